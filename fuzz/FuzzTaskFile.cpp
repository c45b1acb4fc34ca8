// The task file: load (whole, and in two halves at once), prepare as at start-up, save, and
// load again. Every load must give the same tasks, field for field as the file stores them.
#include "storage/TaskFileFormat.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string StoredFields(const TTask& task) {
    std::string out;
    AppendTaskKeyLines(out, task, '.');
    return out;
}

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "task file round trip: %s\n%s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TaskList tasks = ParseTaskFile(bytes, std::string_view::npos);
    // Read in two halves, the same bytes give the same tasks.
    const TaskList halves = ParseTaskFile(bytes, 0);
    if (halves.size() != tasks.size())
        Fail("read in halves, the number of tasks differs", std::string(bytes));
    for (size_t i = 0; i < tasks.size(); ++i)
        if (StoredFields(*halves[i]) != StoredFields(*tasks[i]))
            Fail("read in halves, a task differs", StoredFields(*tasks[i]));
    PrepareLoadedTasks(tasks, EncodeDateTime(2024, 5, 15, 12, 0, 30));
    // Both separators: a file written under a decimal-comma locale reads the same.
    for (const char separator : {'.', ','}) {
        const std::string saved = FormatTaskFile(tasks, separator);
        const TaskList again = ParseTaskFile(saved);
        if (again.size() != tasks.size())
            Fail("the number of tasks changed", saved);
        for (size_t i = 0; i < tasks.size(); ++i)
            if (StoredFields(*again[i]) != StoredFields(*tasks[i]))
                Fail("a task changed", StoredFields(*tasks[i]) + "--\n" + StoredFields(*again[i]));
    }
    return 0;
}

// An iCalendar text comes from files the user picks and from calendar servers we do not
// control: whatever it holds, the import ends without a crash, refuses a file with a line
// number, never takes a component whose UID the book has already, and gives only tasks whose
// start lies on the calendar. (A component without a UID is taken: the book gives it one.)
#include "ICalendarMapping.h"
#include "task/DateTime.h"
#include "task/Task.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // A fixed moment: the same input always takes the same path.
    const TDateTime now = EncodeDateTime(2024, 5, 15, 12);
    const TICalendarImport imported = ImportICalendar(
        text, [](const std::string& uid) { return uid == "known"; }, now);
    if (!imported.Ok) {
        if (imported.Error.rfind("line ", 0) != 0)
            Fail("refused without naming the line");
        if (!imported.Tasks.empty())
            Fail("refused, yet gave tasks");
        return 0;
    }
    if (imported.Modified.size() != imported.Tasks.size())
        Fail("a task without its modification time");
    for (const auto& task : imported.Tasks) {
        if (task->UID == "known")
            Fail("a known UID was taken again");
        if (!IsCalendarDateTime(task->Start))
            Fail("a start outside the calendar");
    }
    return 0;
}

// names.dat: the entries of a file, written and read again, are the same entries; the list
// built from them is sorted.
#include "storage/NameHistory.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> names =
        ParseNameHistory(std::string_view(reinterpret_cast<const char*>(data), size));
    if (ParseNameHistory(FormatNameHistory(names)) != names) {
        std::fprintf(stderr, "names.dat does not read back as written\n");
        std::abort();
    }
    // Sorting inserts one by one: a few hundred names show every ordering case.
    std::vector<std::string> some(
        names.begin(),
        names.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(names.size(), 300)));
    TNameHistory history(some);
    const auto& sorted = history.Names();
    for (size_t i = 1; i < sorted.size(); ++i)
        if (NameSortsBefore(sorted[i], sorted[i - 1])) {
            std::fprintf(stderr, "the name list is out of order at %zu\n", i);
            std::abort();
        }
    if (!some.empty())
        history.AddName(some.back());
    return 0;
}

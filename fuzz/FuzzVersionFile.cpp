// The version file from the maker's web server: whatever it holds, a file name marked safe
// is a plain name.
#include "storage/VersionFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const VersionFileContent content =
        ParseVersionFile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (content.FileNameSafe && (content.FileName.find('/') != std::string::npos ||
                                 content.FileName.find('\\') != std::string::npos ||
                                 content.FileName == ".." || !IsPlainFileName(content.FileName))) {
        std::fprintf(stderr, "an unsafe file name passed: %s\n", content.FileName.c_str());
        std::abort();
    }
    if (content.Version.size() > VersionFileReadLimit ||
        content.FileName.size() > VersionFileReadLimit) {
        std::fprintf(stderr, "read past the limit\n");
        std::abort();
    }
    return 0;
}

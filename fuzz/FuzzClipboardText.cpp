// The clipboard text of a copied task: recognised, read, and written again, which must be
// recognised and read once more.
#include "storage/ClipboardText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool recognised = IsClipboardTask(text);
    TTask task;
    std::string error;
    const bool read = ReadClipboardTask(text, task, error);
    if (read && !recognised) {
        std::fprintf(stderr, "read a text that is not a copied task\n");
        std::abort();
    }
    if (!read)
        return 0;
    const std::string copied = FormatClipboardTask(task, ',');
    TTask again;
    if (!IsClipboardTask(copied) || !ReadClipboardTask(copied, again, error)) {
        std::fprintf(stderr, "a copied task does not read back: %s\n%s\n", error.c_str(),
                     copied.c_str());
        std::abort();
    }
    return 0;
}

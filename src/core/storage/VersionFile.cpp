/*
 * Splits a downloaded version file into its first two lines and stores, beside the second, whether
 * it may serve as a file name.
 */
#include "storage/VersionFile.h"

#include "storage/TextTrim.h"

#include <algorithm>

VersionFileContent ParseVersionFile(std::string_view bytes) {
    bytes = bytes.substr(0, std::min(bytes.size(), VersionFileReadLimit));
    VersionFileContent content;
    content.NonEmpty = !bytes.empty();

    const auto lineFeed = bytes.find('\n');
    if (lineFeed == std::string_view::npos)
        return content;
    std::string_view version = bytes.substr(0, lineFeed);
    if (!version.empty() && version.back() == '\r')
        version.remove_suffix(1);
    content.Version = std::string(version);

    std::string_view rest = bytes.substr(lineFeed + 1);
    // Without another break the search gives npos, which the min turns into the whole rest.
    rest = rest.substr(0, std::min(rest.find_first_of("\r\n"), rest.size()));
    content.FileName = std::string(TrimText(rest, TTrimSet::Blanks));
    content.FileNameSafe = IsPlainFileName(content.FileName);
    return content;
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would compare below 0x20 and be refused.
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
    });
}

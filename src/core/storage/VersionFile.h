#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The version file the maker's web server announces new releases with: the newest version
// text on the first line, the name of the file to download (from the host's "/Files/") on the
// next one. Only its first VersionFileReadLimit bytes are read.

inline constexpr std::size_t VersionFileReadLimit = 511;

struct VersionFileContent {
    // The text before the first line break; "" when the file has no line break.
    std::string Version;
    // The text after the first line break up to the next one, without surrounding blanks.
    std::string FileName;
    // Whether FileName is a plain file name that may be used as one (IsPlainFileName).
    bool FileNameSafe = false;
    // Whether anything at all was read.
    bool NonEmpty = false;
};

// Parses the first VersionFileReadLimit bytes of `bytes`. A line break is CR LF or a lone LF.
VersionFileContent ParseVersionFile(std::string_view bytes);

// True for a name that can only name a file in the folder it is put in: not empty, not "." or
// "..", without '/' or '\\' and without control characters. The name comes from the network,
// so it must never choose where a download lands.
bool IsPlainFileName(std::string_view name);

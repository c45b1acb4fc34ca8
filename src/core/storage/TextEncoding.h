#pragma once

#include <string>
#include <string_view>

// Text files are UTF-8. Files written by older copies of the program are in the
// Windows-1250 code page; they are recognised by not being valid UTF-8.

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// Decodes Windows-1250 bytes. The five bytes the code page leaves undefined (0x81, 0x83,
// 0x88, 0x90, 0x98) become U+FFFD, so a stray byte shows up instead of vanishing.
std::string Windows1250ToUtf8(std::string_view bytes);

// The text of a file: valid UTF-8 as is, without a leading byte-order mark; anything else
// decoded as Windows-1250.
std::string DecodeFileText(std::string_view bytes);

// The UTF-8 part of DecodeFileText without a copy: true and `text` set to the bytes (BOM
// removed) when they are valid UTF-8, false otherwise.
bool ViewAsUtf8(std::string_view bytes, std::string_view& text);

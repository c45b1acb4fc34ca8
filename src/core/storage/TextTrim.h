#pragma once

#include <string_view>

// Which characters TrimText drops from both ends of a UTF-8 text.
enum class TTrimSet {
    // Space and tab: the blanks around a line's parts in the settings and version files.
    Blanks,
    // Space and every character below it (tab, line breaks and the other C0 controls), as
    // the editor's and the settings dialog's boxes may carry them.
    BlanksAndAsciiControls,
    // Space and every control character: the C0 controls, DEL and the C1 controls U+0080 to
    // U+009F (C2 80 to C2 9F in UTF-8), as a text from the windows may carry them.
    BlanksAndControls,
};

// The text without the leading and trailing characters of `set`.
std::string_view TrimText(std::string_view text, TTrimSet set);

// TrimText(text, TTrimSet::Blanks), inline: the task file is read line by line.
inline std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

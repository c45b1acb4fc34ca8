/*
 * Builds iCalendar content lines as plain strings. Text and XValue escape a raw value first, and
 * Append then joins it to its name and folds the result; Append itself escapes nothing, so a raw
 * line break passed to it would split the line. No state is kept between calls.
 */
#include "ICalendarLines.h"

#include <cctype>

namespace ICalendarLines {

void Append(std::string& out, std::string_view name, std::string_view value) {
    constexpr size_t Limit = 75;
    std::string line;
    line.reserve(name.size() + 1 + value.size());
    line.append(name);
    line += ':';
    line.append(value);
    size_t from = 0;
    size_t room = Limit;
    while (line.size() - from > room) {
        // A line of 200 ASCII characters leaves as pieces of 75, 74 and 51; with the leading space
        // the second is 75 octets again. The bound from + 1 keeps cut moving forward even on
        // malformed bytes.
        size_t cut = from + room;
        // Back to the first byte of a UTF-8 character.
        while (cut > from + 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        out.append(line, from, cut - from);
        out += "\r\n ";
        from = cut;
        room = Limit - 1; // the leading space counts
    }
    out.append(line, from, std::string::npos);
    out += "\r\n";
}

std::string Text(std::string_view value) {
    std::string out;
    out.reserve(value.size() + 8);
    for (const char c : value) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case ';':
            out += "\\;";
            break;
        case ',':
            out += "\\,";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string XValue(std::string_view value) {
    std::string out;
    out.reserve(value.size() + 4);
    for (const char c : value) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out += c;
    }
    return out;
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace ICalendarLines

#pragma once

// Content lines as RFC 5545 writes them: the export builds its text with these rather than
// through libical's component tree, whose allocations cost more than the rest of the export.

#include <string>
#include <string_view>

namespace ICalendarLines {

// "name:value" and CR LF, folded so that no line is longer than 75 octets; a fold never
// splits a UTF-8 character.
void Append(std::string& out, std::string_view name, std::string_view value);

// A TEXT value: backslash, semicolon and comma escaped, a line break as \n; a carriage
// return (of CR LF, or alone) is left out.
std::string Text(std::string_view value);

// The value of an X- property as libical writes one: backslash and line break escaped.
std::string XValue(std::string_view value);

// Names, parameters and enumerated values compare without regard to case: their upper-case
// form.
std::string Upper(std::string_view text);

} // namespace ICalendarLines

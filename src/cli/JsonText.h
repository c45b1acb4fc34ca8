#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Values written the way QJsonDocument writes them, byte for byte, so that a document
// streamed piece by piece reads the same as one built whole.

// A string in quotes: '"', '\' and the control characters below 0x20 escaped (\b \f \n \r \t,
// else \u00XX), everything else as UTF-8. Bytes that are not valid UTF-8 become U+FFFD as
// QString::fromUtf8 makes them.
void AppendJsonString(std::string& out, std::string_view utf8);

void AppendJsonInteger(std::string& out, int64_t value);

// A whole number up to 2^53 in size as an integer; any other finite number in the shortest
// form that reads back exactly, in exponent notation ("1e+16", "1.5e-07") only where that
// is shorter; "null" for infinities and NaN.
void AppendJsonNumber(std::string& out, double value);

inline void AppendJsonBool(std::string& out, bool value) {
    if (value)
        out.append("true", 4);
    else
        out.append("false", 5);
}

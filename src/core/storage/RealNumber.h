#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Numbers as the task file writes and reads them. Nothing here depends on the global
// locale: the decimal separator is always passed in or accepted in both forms.

// Shortest general form with at most 15 significant digits: trailing zeros dropped,
// whole numbers without separator, scientific notation ("1E-6", "-1.5E20") only for
// magnitudes below 0.00001 or of 1E15 and above.
std::string FormatReal(double value, char decimalSeparator);
void AppendReal(std::string& out, double value, char decimalSeparator);

// Accepts '.' as well as ',' as the decimal separator, so a file written under another
// locale still reads. Optional sign and exponent, surrounding blanks. Rejects empty text,
// trailing junk, infinities and NaN, and values out of the double range.
bool ParseReal(std::string_view text, double& out);

// INI integer rules: more than two characters starting "0x"/"0X" is hexadecimal;
// otherwise a signed decimal, or hexadecimal after "$" ("$1F", "-$10"). Hexadecimal up to
// FFFFFFFF wraps into the negative numbers as a 32-bit register does.
bool ParseIniInteger(std::string_view text, int32_t& out);

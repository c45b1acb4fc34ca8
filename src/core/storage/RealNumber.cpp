#include "RealNumber.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool ParseHex(std::string_view digits, uint32_t& out) {
    if (digits.empty())
        return false;
    uint64_t value = 0;
    for (const char c : digits) {
        const int d = HexDigit(c);
        if (d < 0)
            return false;
        value = value * 16 + static_cast<uint64_t>(d);
        if (value > 0xFFFFFFFFULL)
            return false;
    }
    out = static_cast<uint32_t>(value);
    return true;
}

} // namespace

void AppendReal(std::string& out, double value, char decimalSeparator) {
    if (std::isnan(value)) {
        out += "NAN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-INF" : "INF";
        return;
    }
    if (value == 0.0) {
        out += '0';
        return;
    }
    // Whole numbers below 1E15 (the usual -1, 1 and whole days) are written exactly as
    // the digits of an integer, which is what the rounding below gives them too.
    if (std::fabs(value) < 1e15 && std::trunc(value) == value) {
        char whole[24];
        const auto res = std::to_chars(whole, whole + sizeof whole, static_cast<int64_t>(value));
        out.append(whole, res.ptr);
        return;
    }
    // Round to 15 significant digits first; the notation is chosen from the rounded
    // exponent, so 9.999999999999999E-6 is written "0.00001".
    char buf[40];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    // Next to the largest double the rounding can pass it, and such a text would not read
    // back: there the shortest digits that read back exactly are written instead.
    if (std::fabs(value) > 1e308) {
        double back = 0.0;
        if (std::from_chars(buf, res.ptr, back).ec == std::errc::result_out_of_range)
            res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    }
    const std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    const size_t ePos = sci.find('e');
    const bool negative = sci[0] == '-';
    std::string_view mantissa = sci.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0));
    int exponent = 0;
    std::from_chars(sci.data() + ePos + (sci[ePos + 1] == '+' ? 2 : 1), sci.data() + sci.size(),
                    exponent);

    // Significant digits without the point and without trailing zeros.
    char digits[24];
    size_t count = 0;
    for (const char c : mantissa)
        if (c != '.')
            digits[count++] = c;
    while (count > 1 && digits[count - 1] == '0')
        --count;

    if (negative)
        out += '-';
    if (exponent < -5 || exponent >= 15) {
        out += digits[0];
        if (count > 1) {
            out += decimalSeparator;
            out.append(digits + 1, count - 1);
        }
        out += 'E';
        char expBuf[8];
        const auto e = std::to_chars(expBuf, expBuf + sizeof expBuf, exponent);
        out.append(expBuf, e.ptr);
        return;
    }
    if (exponent < 0) {
        out += '0';
        out += decimalSeparator;
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out.append(digits, count);
        return;
    }
    const auto whole = static_cast<size_t>(exponent) + 1;
    if (count <= whole) {
        out.append(digits, count);
        out.append(whole - count, '0');
    } else {
        out.append(digits, whole);
        out += decimalSeparator;
        out.append(digits + whole, count - whole);
    }
}

std::string FormatReal(double value, char decimalSeparator) {
    std::string out;
    AppendReal(out, value, decimalSeparator);
    return out;
}

bool ParseReal(std::string_view text, double& out) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    // Check the grammar ourselves: from_chars would also take "inf", "nan" and hex forms.
    // Copy into a buffer with '.' as the separator; long inputs are refused (a real
    // number of the file is never anywhere near this long).
    char buf[128];
    if (text.empty() || text.size() >= sizeof buf)
        return false;
    size_t i = 0, n = 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-')
        negative = text[i++] == '-';
    size_t mantissaDigits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        buf[n++] = text[i++];
        ++mantissaDigits;
    }
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        buf[n++] = '.';
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            buf[n++] = text[i++];
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        buf[n++] = 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            buf[n++] = text[i++];
        size_t expDigits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            buf[n++] = text[i++];
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != text.size())
        return false;
    double value = 0.0;
    const auto res = std::from_chars(buf, buf + n, value);
    if (res.ec != std::errc() || res.ptr != buf + n)
        return false;
    out = negative ? -value : value;
    return true;
}

bool ParseIniInteger(std::string_view text, int32_t& out) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        uint32_t value;
        if (!ParseHex(text.substr(2), value))
            return false;
        out = static_cast<int32_t>(value);
        return true;
    }
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (!text.empty() && text[0] == '$') {
        uint32_t value;
        if (!ParseHex(text.substr(1), value))
            return false;
        // Wraps as 32-bit arithmetic does: "$FFFFFFFF" is -1, "-$10" is -16.
        out = static_cast<int32_t>(negative ? 0U - value : value);
        return true;
    }
    if (text.empty())
        return false;
    int64_t value = 0;
    for (const char c : text) {
        if (!IsDigit(c))
            return false;
        value = value * 10 + (c - '0');
        if (value > 2147483648LL)
            return false;
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

/*
 * Appends JSON strings, integers and doubles straight to a caller's std::string, with no JSON tree
 * in between. Text is copied in runs, with escapes and UTF-8 checks between them, and takes the
 * detour through QString only when a sequence is broken. Doubles come out as integers where that
 * is exact, otherwise as the shortest round-trip digits in fixed or scientific layout, whichever
 * is shorter.
 */
#include "JsonText.h"

#include <QByteArray>
#include <QString>

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// The length of the valid UTF-8 sequence at `p` (2 to 4 bytes), or 0: overlong forms,
// surrogates and code points past U+10FFFF are not valid.
size_t Utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
    const unsigned char lead = *p;
    size_t length;
    uint32_t code;
    // C0 and C1 could only start overlong forms, so two-byte leads begin at C2 and need no range
    // check below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop: a sequence cut off by the end of the text would otherwise be read
    // past it.
    if (static_cast<size_t>(end - p) < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (p[i] & 0x3F);
    }
    // E0 80 80 decodes to 0 and is overlong; ED A0 80 decodes to D800, a surrogate.
    if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
        return 0;
    return length;
}

// Appends valid UTF-8 text with the escapes of a JSON string; false at the first byte that
// does not start a valid sequence (what was appended so far stays).
bool AppendEscaped(std::string& out, std::string_view utf8) {
    static constexpr char Hex[] = "0123456789abcdef";
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = p + utf8.size();
    while (p != end) {
        // The run of bytes that need nothing.
        const auto* run = p;
        while (run != end && *run >= 0x20 && *run != '"' && *run != '\\' && *run < 0x80)
            ++run;
        out.append(reinterpret_cast<const char*>(p), static_cast<size_t>(run - p));
        p = run;
        if (p == end)
            break;
        const unsigned char c = *p;
        if (c >= 0x80) {
            const size_t length = Utf8SequenceLength(p, end);
            if (length == 0)
                return false;
            out.append(reinterpret_cast<const char*>(p), length);
            p += length;
            continue;
        }
        out += '\\';
        switch (c) {
        case '"':
            out += '"';
            break;
        case '\\':
            out += '\\';
            break;
        case '\b':
            out += 'b';
            break;
        case '\f':
            out += 'f';
            break;
        case '\n':
            out += 'n';
            break;
        case '\r':
            out += 'r';
            break;
        case '\t':
            out += 't';
            break;
        default:
            out.append("u00", 3);
            out += Hex[c >> 4];
            out += Hex[c & 0xF];
            break;
        }
        ++p;
    }
    return true;
}

} // namespace

void AppendJsonString(std::string& out, std::string_view utf8) {
    const size_t start = out.size();
    out += '"';
    // On failure the partial text is cut back to just after the opening quote. The second pass
    // cannot fail, because toUtf8 yields valid UTF-8.
    if (!AppendEscaped(out, utf8)) {
        // Rare: let Qt replace the broken sequences as it does when it builds the string.
        out.resize(start + 1);
        const QByteArray valid =
            QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUtf8();
        AppendEscaped(out, std::string_view(valid.constData(), static_cast<size_t>(valid.size())));
    }
    out += '"';
}

void AppendJsonInteger(std::string& out, int64_t value) {
    // The longest int64_t takes 20 characters with its sign, so to_chars always fits.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void AppendJsonNumber(std::string& out, double value) {
    // JSON has no notation for infinities or NaN.
    if (!std::isfinite(value)) {
        out.append("null", 4);
        return;
    }
    // Whole numbers that a double holds exactly are kept as integers.
    constexpr double ExactLimit = 9007199254740992.0; // 2^53
    // The limit also keeps the cast within int64_t. Negative zero passes too and is written as 0.
    if (std::fabs(value) <= ExactLimit && std::trunc(value) == value) {
        AppendJsonInteger(out, static_cast<int64_t>(value));
        return;
    }
    // The shortest digits that read back exactly, and the decimal exponent of the first.
    char sci[32];
    const auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
    const char* p = sci;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    // Shortest form needs at most 17 significant digits; 1.5e-07 leaves "15" here and -7 in
    // exponent.
    char digits[24];
    size_t count = 0;
    for (; p != res.ptr && *p != 'e'; ++p)
        if (*p != '.')
            digits[count++] = *p;
    int exponent = 0;
    // from_chars accepts a minus but no plus, so a plus is stepped over.
    std::from_chars(p + 1 + (p[1] == '+'), res.ptr, exponent);

    const int magnitude = exponent < 0 ? -exponent : exponent;
    const size_t exponentLength = magnitude >= 100 ? 3 : 2;
    // Digits, point if any, 'e' with its sign, and exponent digits; the number's own minus is left
    // out of both lengths. For 1.5e-07 this gives 7 against 10 fixed, so scientific wins.
    const size_t sciLength = count + (count > 1 ? 1 : 0) + 2 + exponentLength;
    size_t fixedLength;
    if (exponent < 0)
        fixedLength = 2 + static_cast<size_t>(-exponent - 1) + count;
    else if (static_cast<size_t>(exponent) + 1 >= count)
        fixedLength = static_cast<size_t>(exponent) + 1;
    else
        fixedLength = count + 1;

    // A tie goes to fixed: 0.001 takes 5 characters either way and stays 0.001.
    if (sciLength < fixedLength) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits + 1, count - 1);
        }
        out += 'e';
        out += exponent < 0 ? '-' : '+';
        if (magnitude < 10)
            out += '0';
        AppendJsonInteger(out, magnitude);
    } else if (exponent < 0) {
        out.append("0.", 2);
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out.append(digits, count);
    } else if (static_cast<size_t>(exponent) + 1 >= count) {
        // Whole numbers above 2^53 land here, padded with zeros up to the exponent.
        out.append(digits, count);
        out.append(static_cast<size_t>(exponent) + 1 - count, '0');
    } else {
        // The point falls inside the digits: "125" with exponent 1 gives 12.5.
        out.append(digits, static_cast<size_t>(exponent) + 1);
        out += '.';
        out.append(digits + exponent + 1, count - static_cast<size_t>(exponent) - 1);
    }
}

/*
 * Tells UTF-8 text from Windows-1250 text and turns either into UTF-8. DecodeFileText first tries
 * ViewAsUtf8, which drops a leading byte-order mark and has IsValidUtf8 check the rest; if that
 * fails, Windows1250ToUtf8 maps the bytes one by one through HighHalf and AppendUtf8. The
 * functions share only constant tables, so they keep no state between calls and need no set order.
 */
#include "TextEncoding.h"

#include <cstdint>
#include <cstring>

namespace {

// Unicode code points of the bytes 0x80-0xFF; 0xFFFD marks the undefined ones.
constexpr char16_t HighHalf[128] = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 88
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};

// Has no one-byte form: cp must be 0x80 or more, which holds for every HighHalf entry, as ASCII
// would come out overlong. 0x0141 gives C5 81; 0x20AC takes the three-byte branch and gives E2 82
// AC.
void AppendUtf8(std::string& out, char16_t cp) {
    if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

constexpr std::string_view Bom = "\xEF\xBB\xBF";

} // namespace

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        // Task files are mostly ASCII: skip it 32 bytes at a time.
        while (end - p >= 32) {
            uint64_t w[4];
            std::memcpy(w, p, 32);
            // The OR has a top bit set when any of the 32 bytes is non-ASCII. The break leaves p
            // at the block's start, so the code below finds the exact byte.
            if ((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ULL)
                break;
            p += 32;
        }
        if (p == end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
        // C0 and C1 could only start overlong forms, so they fall through to the final else, as do
        // stray continuation bytes.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0)
                lo = 0xA0; // overlong
            else if (c == 0xED)
                hi = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0)
                lo = 0x90; // overlong
            else if (c == 0xF4)
                hi = 0x8F; // above U+10FFFF
        } else {
            return false;
        }
        // end - p counts the lead byte too: E2 82 at the end of the text gives 2 <= 2 and is
        // rejected before p[2] is read.
        if (end - p <= extra)
            return false;
        if (p[1] < lo || p[1] > hi)
            return false;
        for (int i = 2; i <= extra; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return false;
        p += extra + 1;
    }
    return true;
}

std::string Windows1250ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char ch : bytes) {
        // Where char is signed, a high byte would be negative, pass the ASCII test and skip the
        // table.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out.push_back(ch);
        else
            AppendUtf8(out, HighHalf[c - 0x80]);
    }
    return out;
}

bool ViewAsUtf8(std::string_view bytes, std::string_view& text) {
    if (bytes.starts_with(Bom))
        bytes.remove_prefix(Bom.size());
    if (!IsValidUtf8(bytes))
        return false;
    // Set only on success, and still points into the caller's bytes, which must outlive it.
    text = bytes;
    return true;
}

std::string DecodeFileText(std::string_view bytes) {
    std::string_view text;
    if (ViewAsUtf8(bytes, text))
        return std::string(text);
    return Windows1250ToUtf8(bytes);
}

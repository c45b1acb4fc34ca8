#include "SmsText.h"

namespace {

// The plain letter of a two-byte UTF-8 Polish letter, or 0 when the pair is none.
char PlainLetter(unsigned char lead, unsigned char next) {
    switch (lead) {
    case 0xC3:
        switch (next) {
        case 0x93:
            return 'O'; // Ó
        case 0xB3:
            return 'o'; // ó
        }
        break;
    case 0xC4:
        switch (next) {
        case 0x84:
            return 'A'; // Ą
        case 0x85:
            return 'a'; // ą
        case 0x86:
            return 'C'; // Ć
        case 0x87:
            return 'c'; // ć
        case 0x98:
            return 'E'; // Ę
        case 0x99:
            return 'e'; // ę
        }
        break;
    case 0xC5:
        switch (next) {
        case 0x81:
            return 'L'; // Ł
        case 0x82:
            return 'l'; // ł
        case 0x83:
            return 'N'; // Ń
        case 0x84:
            return 'n'; // ń
        case 0x9A:
            return 'S'; // Ś
        case 0x9B:
            return 's'; // ś
        case 0xB9:
            return 'Z'; // Ź
        case 0xBA:
            return 'z'; // ź
        case 0xBB:
            return 'Z'; // Ż
        case 0xBC:
            return 'z'; // ż
        }
        break;
    }
    return 0;
}

} // namespace

std::string SmsText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += '+';
            ++i;
            continue;
        }
        // A lead byte is never a continuation byte, so this cannot split another letter.
        if (i + 1 < text.size()) {
            const char plain =
                PlainLetter(static_cast<unsigned char>(c), static_cast<unsigned char>(text[i + 1]));
            if (plain != 0) {
                out += plain;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

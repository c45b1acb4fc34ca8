#include "storage/TextTrim.h"

namespace {

// Drops single bytes for which `dropped` holds. The task file is trimmed line by line, so
// each set gets its own tight loop.
template <typename Dropped> std::string_view TrimBytes(std::string_view text, Dropped dropped) {
    while (!text.empty() && dropped(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && dropped(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool IsAsciiControlOrBlank(unsigned char byte) {
    return byte <= ' ' || byte == 0x7F;
}

// A C1 control is two bytes in UTF-8: C2, then 80 to 9F.
bool IsC1Control(char lead, char trail) {
    const auto second = static_cast<unsigned char>(trail);
    return static_cast<unsigned char>(lead) == 0xC2 && second >= 0x80 && second <= 0x9F;
}

std::string_view TrimControls(std::string_view text) {
    for (;;) {
        if (!text.empty() && IsAsciiControlOrBlank(static_cast<unsigned char>(text.front())))
            text.remove_prefix(1);
        else if (text.size() >= 2 && IsC1Control(text[0], text[1]))
            text.remove_prefix(2);
        else
            break;
    }
    for (;;) {
        const size_t size = text.size();
        if (size != 0 && IsAsciiControlOrBlank(static_cast<unsigned char>(text.back())))
            text.remove_suffix(1);
        else if (size >= 2 && IsC1Control(text[size - 2], text[size - 1]))
            text.remove_suffix(2);
        else
            break;
    }
    return text;
}

} // namespace

std::string_view TrimText(std::string_view text, TTrimSet set) {
    switch (set) {
    case TTrimSet::Blanks:
        return TrimBlanks(text);
    case TTrimSet::BlanksAndAsciiControls:
        return TrimBytes(text, [](unsigned char byte) { return byte <= ' '; });
    case TTrimSet::BlanksAndControls:
        return TrimControls(text);
    }
    return text;
}

#include "IniDocument.h"

#include "storage/TextTrim.h"

#include <bit>
#include <cstdint>
#include <cstring>

std::optional<std::string_view> IniDocument::KeyList::Find(std::string_view key) const {
    for (const Entry& e : FEntries)
        if (EqualsIgnoringCase(e.key, key))
            return e.value;
    return std::nullopt;
}

IniDocument::IniDocument(std::string_view text) : FText(text) {}

namespace {

// The first CR or LF at or after `p`, or `end`. Lines are short, so rather than calling a
// library search twice per line, eight bytes are looked at in one step.
const char* FindLineBreak(const char* p, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t Ones = 0x0101010101010101ULL;
        constexpr uint64_t Highs = 0x8080808080808080ULL;
        while (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            const uint64_t cr = word ^ (Ones * '\r');
            const uint64_t lf = word ^ (Ones * '\n');
            // The high bit of each byte that is zero in `cr` or `lf`; only the lowest set
            // bit is sure, which is the one wanted.
            const uint64_t hits = (((cr - Ones) & ~cr) | ((lf - Ones) & ~lf)) & Highs;
            if (hits != 0)
                return p + (std::countr_zero(hits) >> 3);
            p += 8;
        }
    }
    while (p != end && *p != '\n' && *p != '\r')
        ++p;
    return p;
}

} // namespace

inline bool IniDocument::NextLine(std::string_view& line) {
    if (FPos >= FText.size())
        return false;
    const char* const begin = FText.data() + FPos;
    const char* const end = FText.data() + FText.size();
    const char* p = FindLineBreak(begin, end);
    line = std::string_view(begin, static_cast<size_t>(p - begin));
    if (p != end && *p == '\r' && p + 1 != end && p[1] == '\n')
        ++p;
    FPos = static_cast<size_t>(p - FText.data()) + 1;
    return true;
}

bool IniDocument::IsSectionLine(std::string_view trimmed, std::string_view& name) {
    if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']')
        return false;
    name = TrimBlanks(trimmed.substr(1, trimmed.size() - 2));
    return true;
}

size_t IniDocument::SectionStartAfter(std::string_view text, size_t from) {
    for (size_t lineFeed = text.find('\n', from); lineFeed != std::string_view::npos;
         lineFeed = text.find('\n', lineFeed + 1)) {
        const size_t start = lineFeed + 1;
        const size_t end = text.find_first_of("\r\n", start);
        std::string_view name;
        if (IsSectionLine(TrimBlanks(text.substr(start, end - start)), name))
            return start;
    }
    return std::string_view::npos;
}

bool IniDocument::SplitKeyLine(std::string_view line, std::string_view& key,
                               std::string_view& value) {
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = TrimBlanks(line.substr(0, eq));
    if (!key.empty() && key.front() == ';')
        return false;
    value = TrimBlanks(line.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return true;
}

bool IniDocument::NextSection() {
    std::string_view line, name;
    // Find the start of the next section, unless the previous call stopped on it.
    while (!FAtSection) {
        if (!NextLine(line))
            return false;
        FAtSection = IsSectionLine(TrimBlanks(line), FPendingName);
    }
    FAtSection = false;
    FSectionName = FPendingName;
    FKeys.Clear();
    while (NextLine(line)) {
        const std::string_view trimmed = TrimBlanks(line);
        if (trimmed.empty() || trimmed.front() == ';')
            continue;
        if (IsSectionLine(trimmed, FPendingName)) {
            FAtSection = true;
            break;
        }
        std::string_view key, value;
        if (SplitKeyLine(trimmed, key, value))
            FKeys.Add(key, value);
    }
    return true;
}

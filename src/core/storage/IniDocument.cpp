#include "IniDocument.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

std::optional<std::string_view> IniDocument::KeyList::Find(std::string_view key) const {
    for (const Entry& e : entries_)
        if (EqualsIgnoringCase(e.key, key))
            return e.value;
    return std::nullopt;
}

IniDocument::IniDocument(std::string_view text)
    : text_(text), nextLf_(Find('\n', 0)), nextCr_(Find('\r', 0)) {}

size_t IniDocument::Find(char c, size_t from) const {
    if (from >= text_.size())
        return text_.size();
    const auto* found =
        static_cast<const char*>(std::memchr(text_.data() + from, c, text_.size() - from));
    return found ? static_cast<size_t>(found - text_.data()) : text_.size();
}

bool IniDocument::NextLine(std::string_view& line) {
    if (pos_ >= text_.size())
        return false;
    // The next CR and the next LF are remembered, so each byte is scanned about once,
    // whichever line ends the text uses.
    if (nextLf_ < pos_)
        nextLf_ = Find('\n', pos_);
    if (nextCr_ < pos_)
        nextCr_ = Find('\r', pos_);
    const size_t end = std::min(nextLf_, nextCr_);
    line = text_.substr(pos_, end - pos_);
    pos_ = end + (end == nextCr_ && nextLf_ == end + 1 ? 2 : 1);
    return true;
}

bool IniDocument::IsSectionLine(std::string_view trimmed, std::string_view& name) {
    if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']')
        return false;
    name = Trim(trimmed.substr(1, trimmed.size() - 2));
    return true;
}

bool IniDocument::SplitKeyLine(std::string_view line, std::string_view& key,
                               std::string_view& value) {
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = Trim(line.substr(0, eq));
    if (!key.empty() && key.front() == ';')
        return false;
    value = Trim(line.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return true;
}

bool IniDocument::NextSection() {
    std::string_view line, name;
    // Find the start of the next section, unless the previous call stopped on it.
    while (!atSection_) {
        if (!NextLine(line))
            return false;
        atSection_ = IsSectionLine(Trim(line), pendingName_);
    }
    atSection_ = false;
    sectionName_ = pendingName_;
    keys_.Clear();
    while (NextLine(line)) {
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == ';')
            continue;
        if (IsSectionLine(trimmed, pendingName_)) {
            atSection_ = true;
            break;
        }
        std::string_view key, value;
        if (SplitKeyLine(trimmed, key, value))
            keys_.Add(key, value);
    }
    return true;
}

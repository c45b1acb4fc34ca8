#include "NameHistory.h"

#include "storage/TextEncoding.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

// The next code point of `text` from `pos`, which moves past it. A byte that does not start
// a well-formed sequence stands for itself, mapped above the Unicode range so that it
// never equals a letter.
char32_t NextCodePoint(std::string_view text, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    size_t length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    }
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return 0x110000 + lead;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return 0x110000 + lead;
        }
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    pos += length;
    return cp;
}

// The lower-case form of the letters whose case the list ignores.
char32_t FoldCase(char32_t c) {
    if (c >= 'A' && c <= 'Z')
        return c + 0x20;
    if (c < 0xC0)
        return c;
    if (c <= 0xDE) // Latin-1 capitals, except the multiplication sign
        return c == 0xD7 ? c : c + 0x20;
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs capital and small letter: capital on the even code point in
        // the first and third run, on the odd one in the second and fourth. İ and ı (0x130,
        // 0x131) have no partner of their own and stay as they are.
        if ((c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
            return c | 1;
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
            return (c & 1) ? c + 1 : c;
        if (c == 0x178)
            return 0xFF;
        return c;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) // Greek capitals
        return c + 0x20;
    if (c == 0x3C2) // final sigma
        return 0x3C3;
    if (c >= 0x400 && c <= 0x40F) // Cyrillic capitals with marks
        return c + 0x50;
    if (c >= 0x410 && c <= 0x42F) // basic Cyrillic capitals
        return c + 0x20;
    return c;
}

// -1, 0 or 1 as `a` sorts before, together with or after `b` without regard to case.
int CompareIgnoringCase(std::string_view a, std::string_view b) {
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = FoldCase(NextCodePoint(a, i));
        const char32_t y = FoldCase(NextCodePoint(b, j));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

std::string SystemReason() {
    return errno != 0 ? std::strerror(errno) : "input/output error";
}

} // namespace

std::vector<std::string> ParseNameHistory(std::string_view fileBytes) {
    const std::string text = DecodeFileText(fileBytes);
    std::vector<std::string> names;
    size_t start = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c != '\r' && c != '\n') {
            ++pos;
            continue;
        }
        names.emplace_back(text, start, pos - start);
        pos += (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
        start = pos;
    }
    if (start < text.size())
        names.emplace_back(text, start);
    return names;
}

std::string FormatNameHistory(const std::vector<std::string>& names) {
    std::string text;
    // The reader drops a byte order mark at the start of the file: a first name that starts
    // with one keeps it behind a mark of its own.
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (!names.empty() && names.front().starts_with(ByteOrderMark))
        text += ByteOrderMark;
    for (const auto& name : names) {
        text += name;
        text += "\r\n";
    }
    return text;
}

bool NamesEqualIgnoringCase(std::string_view a, std::string_view b) {
    return CompareIgnoringCase(a, b) == 0;
}

bool NameSortsBefore(std::string_view a, std::string_view b) {
    return CompareIgnoringCase(a, b) < 0;
}

TNameHistory::TNameHistory(const std::vector<std::string>& names) {
    FNames.reserve(names.size());
    for (const auto& name : names)
        Insert(name);
}

size_t TNameHistory::InsertPosition(std::string_view name) const {
    const auto it = std::upper_bound(FNames.begin(), FNames.end(), name,
                                     [](std::string_view value, const std::string& entry) {
                                         return NameSortsBefore(value, entry);
                                     });
    return static_cast<size_t>(it - FNames.begin());
}

size_t TNameHistory::Insert(std::string name) {
    const size_t index = InsertPosition(name);
    FNames.insert(FNames.begin() + static_cast<std::ptrdiff_t>(index), std::move(name));
    return index;
}

int TNameHistory::AddName(std::string_view name) {
    if (name.empty())
        return -1;
    for (const auto& entry : FNames)
        if (NamesEqualIgnoringCase(entry, name))
            return -1;
    return static_cast<int>(Insert(std::string(name)));
}

bool TNameHistory::Load(const std::string& path, std::string* error) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found)
        return true;
    const auto fail = [&](std::string reason) {
        if (error)
            *error = std::move(reason);
        return false;
    };
    if (ec)
        return fail(ec.message());
    if (std::filesystem::is_directory(status))
        return fail(std::make_error_code(std::errc::is_a_directory).message());
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return fail(SystemReason());
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad())
        return fail(SystemReason());
    for (auto& name : ParseNameHistory(bytes))
        Insert(std::move(name));
    return true;
}

bool TNameHistory::Save(const std::string& path, std::string& error) const {
    const std::string temp = path + "$";
    const std::string text = FormatNameHistory(FNames);
    errno = 0;
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file) {
            error = SystemReason();
            return false;
        }
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        file.close();
        if (file.fail()) {
            error = SystemReason();
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = ec.message();
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return false;
    }
    return true;
}

bool RememberTaskName(const std::string& path, std::string_view name, std::string& error) {
    return RememberTaskNames(path, {std::string(name)}, error);
}

bool RememberTaskNames(const std::string& path, const std::vector<std::string>& names,
                       std::string& error) {
    TNameHistory history;
    if (!history.Load(path, &error))
        return false;
    for (const std::string& name : names)
        history.AddName(name);
    return history.Save(path, error);
}

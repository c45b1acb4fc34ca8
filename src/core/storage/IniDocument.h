#pragma once

#include <optional>
#include <string_view>
#include <vector>

// Reads INI text section by section. The document holds views into the text, which must
// outlive it; nothing is copied, so a file of any size reads in one pass.
//
// Rules: lines end in CR LF, LF or CR; a line "[name]" (blanks around it ignored) starts
// a section; "key=value" inside a section defines a key, the value being the rest of the
// line after the first "=" without surrounding blanks and without one enclosing pair of
// matching quotes; lines before the first section, lines without "=" and lines starting
// with ';' are ignored. Names match without regard to ASCII letter case; a key repeated
// in one section keeps its first value. Sections with the same name stay separate.
class IniDocument {
public:
    struct Entry {
        std::string_view key;
        std::string_view value;
    };

    // The keys of one section, in file order.
    class KeyList {
    public:
        void Clear() { FEntries.clear(); }
        void Add(std::string_view key, std::string_view value) { FEntries.push_back({key, value}); }
        // The first value of `key`, or nothing when the key is absent.
        std::optional<std::string_view> Find(std::string_view key) const;
        const std::vector<Entry>& Entries() const { return FEntries; }

    private:
        std::vector<Entry> FEntries;
    };

    explicit IniDocument(std::string_view text);

    // Moves to the next section and reads its keys; false when there is none left.
    bool NextSection();
    std::string_view SectionName() const { return FSectionName; }
    const KeyList& Keys() const { return FKeys; }

    // The offset of the first line at or after `from` that starts a section, counting only
    // lines that begin after a line feed; npos when there is none. Text split there reads
    // as the same sections as the whole.
    static size_t SectionStartAfter(std::string_view text, size_t from);
    // Splits one "key=value" line by the rules above; false when the line defines no key.
    static bool SplitKeyLine(std::string_view line, std::string_view& key, std::string_view& value);
    // Equal when only the case of ASCII letters differs.
    static bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i] == b[i])
                continue;
            const char lower = static_cast<char>(a[i] | 0x20);
            if (lower < 'a' || lower > 'z' || lower != static_cast<char>(b[i] | 0x20))
                return false;
        }
        return true;
    }

private:
    // The next line, without its line end; false at the end of the text.
    bool NextLine(std::string_view& line);
    static bool IsSectionLine(std::string_view trimmed, std::string_view& name);

    std::string_view FText;
    size_t FPos = 0;
    bool FAtSection = false; // the line at FPos is known to start a section
    std::string_view FPendingName;
    std::string_view FSectionName;
    KeyList FKeys;
};

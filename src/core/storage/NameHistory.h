#pragma once

#include <string>
#include <string_view>
#include <vector>

// names.dat: every task name ever confirmed in the task editor, one per line, in this
// module's order (alphabetical without regard to case, by code point; the editor's name box
// shows the names in the user's collation, but the file keeps this order). Written as UTF-8 with
// every line, the last one too, ended by CR LF; files of older copies that are not valid UTF-8 are
// read as Windows-1250.

// The entries of a file, in file order. CR LF, a lone CR and a lone LF each end a line;
// every line is an entry, an empty line an empty one, and text after the last line end is
// an entry too. Nothing is dropped or merged.
std::vector<std::string> ParseNameHistory(std::string_view fileBytes);

// The file text: each name followed by CR LF. A first name that starts with a byte order
// mark gets one more before it, as the reader drops one at the start of the file.
std::string FormatNameHistory(const std::vector<std::string>& names);

// Equality without regard to letter case: ASCII, Latin-1, Latin Extended-A (the Polish
// letters among them), Greek and Cyrillic letters compare equal to their other case.
bool NamesEqualIgnoringCase(std::string_view a, std::string_view b);

// The order of the list: by letters without regard to case (by code point after case
// folding). Names equal without regard to case sort together, in the order they were added.
bool NameSortsBefore(std::string_view a, std::string_view b);

// The list of names, kept sorted, with the rule by which the editor's OK adds a name and
// the reading and writing of the file.
class TNameHistory {
public:
    TNameHistory() = default;
    // The names, each put at its sorted place in the given order.
    explicit TNameHistory(const std::vector<std::string>& names);

    const std::vector<std::string>& Names() const { return FNames; }

    // Where `name` goes in the sorted list: after every entry that does not sort after it.
    size_t InsertPosition(std::string_view name) const;
    // Puts `name` at its sorted place, duplicates and empty names included (loading does
    // not check them); returns its index.
    size_t Insert(std::string name);

    // The rule of the editor's OK: an empty name is never added, and neither is one that
    // some entry equals without regard to case. Returns the index of the added entry, or -1
    // when nothing was added.
    int AddName(std::string_view name);

    // Appends the file's entries to the list at their sorted places. A missing file adds
    // nothing and is no error; a file that exists but cannot be read gives false and the
    // reason in `error`.
    bool Load(const std::string& path, std::string* error = nullptr);

    // Replaces the file at `path` with the whole list. The text goes to `path` + "$" first
    // and then replaces the file, so a failed write leaves the old file as it was. On
    // failure returns false with the reason in `error`.
    bool Save(const std::string& path, std::string& error) const;

private:
    std::vector<std::string> FNames;
};

// What the editor's OK does to names.dat at `path`, for a task added without the editor:
// the file's names with `name` added by AddName, written back. A file that exists but cannot
// be read is left alone (false, with the reason), so that no name in it is lost.
bool RememberTaskName(const std::string& path, std::string_view name, std::string& error);
// The same for several tasks added at once: each name in turn by AddName, one write.
bool RememberTaskNames(const std::string& path, const std::vector<std::string>& names,
                       std::string& error);

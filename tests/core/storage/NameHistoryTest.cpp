#include "storage/NameHistory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

TEST(ParseNameHistory, EveryLineIsAnEntryWhateverItsEnd) {
    struct Case {
        std::string bytes;
        Names names;
    };
    const Case cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},       // lone CR, lone LF, text after the last end
        {"\r\n\r\nx\r\n", {"", "", "x"}},   // empty lines are entries
        {"a\n\rb", {"a", "", "b"}},         // LF CR is two line ends
        {"a\r\r\nb\r", {"a", "", "b"}},     // CR then CR LF
        {"dup\r\ndup\r\n", {"dup", "dup"}}, // nothing merged
        {" x \r\n", {" x "}},               // nothing trimmed
        {"\xEF\xBB\xBFZebra\r\n", {"Zebra"}},
        // Not UTF-8: an old copy's Windows-1250 file ("Łódź").
        {"\xA3\xF3\x64\x9F\r\n", {"\xC5\x81\xC3\xB3\x64\xC5\xBA"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseNameHistory(c.bytes), c.names) << testing::PrintToString(c.bytes);
}

TEST(FormatNameHistory, EndsEveryLineWithCrLf) {
    EXPECT_EQ(FormatNameHistory({}), "");
    EXPECT_EQ(FormatNameHistory({"", "Meeting room", "\xC5\x81\xC3\xB3\x64\xC5\xBA"}),
              "\r\nMeeting room\r\n\xC5\x81\xC3\xB3\x64\xC5\xBA\r\n");
}

TEST(FormatNameHistory, WrittenNamesReadBackWhateverTheyStartWith) {
    const std::string mark = "\xEF\xBB\xBF";
    const std::vector<std::vector<std::string>> lists = {
        {mark + "marked", "plain"}, {mark, ""}, {"plain", mark + "second"}, {mark + mark}};
    for (const auto& names : lists)
        EXPECT_EQ(ParseNameHistory(FormatNameHistory(names)), names) << names.front();
    EXPECT_EQ(FormatNameHistory({"plain", mark}), "plain\r\n" + mark + "\r\n");
}

TEST(NameHistoryOrder, SortsWithoutRegardToCase) {
    // Given in the order loaded; the list keeps names equal but for case in that order.
    const Names loaded = {
        "beta",   "Meeting room", "meet",  "Alpha", "\xC5\x81\xC3\xB3\x64\xC5\xBA",
        "lunch",  "MEET",         "Zebra", "",      "\xC5\x82\xC3\xB3\x64\xC5\xBA",
        "alpha2", "Mee"};
    const Names sorted = {"",
                          "Alpha",
                          "alpha2",
                          "beta",
                          "lunch",
                          "Mee",
                          "meet",
                          "MEET",
                          "Meeting room",
                          "Zebra",
                          "\xC5\x81\xC3\xB3\x64\xC5\xBA",
                          "\xC5\x82\xC3\xB3\x64\xC5\xBA"};
    EXPECT_EQ(TNameHistory(loaded).Names(), sorted);
}

TEST(NamesEqualIgnoringCase, FoldsTheLettersOfTheUsualScripts) {
    struct Case {
        std::string a;
        std::string b;
        bool equal;
    };
    const Case cases[] = {
        {"MEETING ROOM", "Meeting room", true},
        {"Meeting", "Meeting room", false},
        {"", "", true},
        {"\xC5\x81\xC3\x93\x44\xC5\xB9", "\xC5\x82\xC3\xB3\x64\xC5\xBA", true}, // ŁÓDŹ, łódź
        {"\xC4\x84", "\xC4\x85", true},                                         // Ą, ą
        {"\xC4\x84", "\xC4\x86", false},                                        // Ą, Ć
        {"\xC3\x84", "\xC3\xA4", true},                                         // Ä, ä
        {"\xC3\x97", "\xC3\xB7", false},                                        // ×, ÷
        {"\xD0\x9C\xD0\x98\xD0\xA0", "\xD0\xBC\xD0\xB8\xD1\x80", true},         // МИР, мир
        {"\xCE\xA3", "\xCF\x82", true},                                         // Σ, ς
        {"a\xFF", "a\xFF", true},  // a byte that is not UTF-8 equals only itself
        {"a\xC3", "a\xE3", false}, // ...and never a letter of another case
    };
    for (const auto& c : cases)
        EXPECT_EQ(NamesEqualIgnoringCase(c.a, c.b), c.equal)
            << testing::PrintToString(c.a) << " vs " << testing::PrintToString(c.b);
}

TEST(NameHistoryAddName, AddsOnlyANameNotYetThereInAnyCase) {
    struct Case {
        std::string name;
        int index; // -1: nothing added
    };
    const Case cases[] = {
        {"MEETING ROOM", -1}, {"meeting room", -1},  {"", -1},
        {"Meeting", 0},       {"Meeting room 2", 1}, {"zz", 2},
        {"Meeting room ", 1}, // a trailing blank makes another name
    };
    for (const auto& c : cases) {
        TNameHistory history({"Meeting room", "Zebra"});
        const Names before = history.Names();
        EXPECT_EQ(history.AddName(c.name), c.index) << c.name;
        Names expected = before;
        if (c.index >= 0)
            expected.insert(expected.begin() + c.index, c.name);
        EXPECT_EQ(history.Names(), expected) << c.name;
    }
}

class NameHistoryFile : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "mindlark-names-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        FDir = pattern;
        FPath = (FDir / "names.dat").string();
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(FDir, ignored);
    }
    void Write(const std::string& bytes) const { std::ofstream(FPath, std::ios::binary) << bytes; }
    std::string Read() const {
        std::ifstream file(FPath, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path FDir;
    std::string FPath;
};

TEST_F(NameHistoryFile, AMissingFileGivesAnEmptyListWithoutError) {
    TNameHistory history;
    std::string error = "untouched";
    EXPECT_TRUE(history.Load(FPath, &error));
    EXPECT_TRUE(history.Names().empty());
    EXPECT_EQ(error, "untouched");
}

TEST_F(NameHistoryFile, AHandEditedFileIsWrittenBackSortedWithDuplicatesAndEmptyLines) {
    Write("zebra\nMeeting room\r\n\r\nzebra\rAlpha");
    TNameHistory history;
    ASSERT_TRUE(history.Load(FPath));
    EXPECT_EQ(history.AddName("MEETING ROOM"), -1);
    EXPECT_EQ(history.AddName(""), -1);
    std::string error;
    ASSERT_TRUE(history.Save(FPath, error)) << error;
    EXPECT_EQ(Read(), "\r\nAlpha\r\nMeeting room\r\nzebra\r\nzebra\r\n");
    EXPECT_FALSE(std::filesystem::exists(FPath + "$"));
}

TEST_F(NameHistoryFile, SavingAnEmptyListLeavesAnEmptyFile) {
    Write("old\r\n");
    std::string error;
    ASSERT_TRUE(TNameHistory().Save(FPath, error)) << error;
    EXPECT_EQ(Read(), "");
}

TEST_F(NameHistoryFile, AFailedWriteIsReportedAndKeepsTheOldFile) {
    Write("old\r\n");
    // The temporary file cannot be created where a folder of that name stands.
    std::filesystem::create_directory(FPath + "$");
    std::string error;
    EXPECT_FALSE(TNameHistory({"new"}).Save(FPath, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Read(), "old\r\n");

    // A folder that does not exist.
    error.clear();
    EXPECT_FALSE(TNameHistory({"new"}).Save((FDir / "gone" / "names.dat").string(), error));
    EXPECT_FALSE(error.empty());
}

TEST_F(NameHistoryFile, AFolderInPlaceOfTheFileCannotBeRead) {
    std::filesystem::create_directory(FPath);
    TNameHistory history;
    std::string error;
    EXPECT_FALSE(history.Load(FPath, &error));
    EXPECT_FALSE(error.empty());
}

// Tasks added at once (an import) add their names as the editor's OK adds each one: no empty
// name and none that the file or an earlier name of the same call has in any case.
TEST_F(NameHistoryFile, RememberingSeveralNamesAddsEachAsTheEditorWould) {
    Write("meeting\r\n");
    std::string error;
    ASSERT_TRUE(RememberTaskNames(FPath, {"Walk", "", "MEETING", "walk", "Club"}, error)) << error;
    EXPECT_EQ(Read(), "Club\r\nmeeting\r\nWalk\r\n");
}

TEST_F(NameHistoryFile, RememberingLeavesAFileThatCannotBeReadAlone) {
    std::filesystem::create_directory(FPath);
    std::string error;
    EXPECT_FALSE(RememberTaskNames(FPath, {"Walk"}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(FPath));
}

} // namespace

/*
 * Checks the reader that walks an INI text section by section. NextSection moves to the next
 * section and returns false at the end; after each true result, SectionName and Keys describe the
 * current section. Most tests collect everything into plain vectors and compare those.
 * SplitKeyLine and SectionStartAfter are static and are tested on bare text, without a reader.
 */
#include "storage/IniDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds its own strings, so the result stays valid after the reader and the text are gone.
struct ReadSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
};

// NextSection has to succeed before the name and keys are asked for. Sections are kept in text
// order and never merged, so tests can count them.
std::vector<ReadSection> ReadAll(std::string_view text) {
    std::vector<ReadSection> sections;
    IniDocument ini(text);
    while (ini.NextSection()) {
        ReadSection section{std::string(ini.SectionName()), {}};
        for (const auto& e : ini.Keys().Entries())
            section.keys.emplace_back(e.key, e.value);
        sections.push_back(std::move(section));
    }
    return sections;
}

using Keys = std::vector<std::pair<std::string, std::string>>;

// Three kinds of line end are mixed within one section. Empty lines are passed over, and the last
// line counts although no line end follows it.
TEST(IniDocument, ReadsSectionsAndKeysWithAnyLineEnd) {
    const auto sections = ReadAll("[A]\r\nx=1\ny=2\rz=3\r\n\r\n[B]\n\nw=4");
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].name, "A");
    EXPECT_EQ(sections[0].keys, (Keys{{"x", "1"}, {"y", "2"}, {"z", "3"}}));
    EXPECT_EQ(sections[1].name, "B");
    EXPECT_EQ(sections[1].keys, (Keys{{"w", "4"}}));
}

// The lines run from 5 bytes ("k0=" and the two high bytes) to 25 ("k19=", 19 letters and the two
// bytes). As each line begins where the last one ended, the breaks drift through the positions of
// an eight-byte step.
TEST(IniDocument, FindsEveryLineEndWhateverTheLengthOfTheLine) {
    // Line breaks at every offset within and across eight-byte steps, bytes above 0x7F next
    // to them.
    for (const std::string_view lineEnd : {"\r\n", "\n", "\r"}) {
        std::string text = "[S]" + std::string(lineEnd);
        Keys expected;
        for (size_t length = 0; length < 20; ++length) {
            const std::string value = std::string(length, 'v') + "\xC5\x84";
            const std::string key = "k" + std::to_string(length);
            text += key + "=" + value + std::string(lineEnd);
            expected.emplace_back(key, value);
        }
        const auto sections = ReadAll(text);
        ASSERT_EQ(sections.size(), 1u);
        EXPECT_EQ(sections[0].keys, expected);
    }
}

// A key before the first section is dropped. Blanks around the brackets and inside them are
// removed, a semicolon makes a comment even where an equals sign follows, and a key with nothing
// after the sign is kept with an empty value.
TEST(IniDocument, IgnoresLinesOutsideSectionsCommentsAndLinesWithoutEquals) {
    const auto sections = ReadAll("before=1\nloose line\n  [ Sect ]  \n; a=comment\n"
                                  "no equals here\n  ;b=2\nkey = value \nc=\n");
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].name, "Sect");
    EXPECT_EQ(sections[0].keys, (Keys{{"key", "value"}, {"c", ""}}));
}

// Trimming comes before unquoting, so blanks inside the quotes survive. Just one pair is removed,
// and only if the first and last characters are the same quote: "a" and "b" loses its outer two,
// while a lone quote stays.
TEST(IniDocument, ValueIsTheRestAfterTheFirstEqualsTrimmedAndUnquoted) {
    struct Case {
        const char* line;
        const char* value;
    };
    const Case cases[] = {
        {"k=a=b", "a=b"},
        {"k= \t spaced \t ", "spaced"},
        {"k=\"quoted\"", "quoted"},
        {"k='single'", "single"},
        {"k= \" inner blanks \" ", " inner blanks "},
        {"k=\"mixed'", "\"mixed'"},
        {"k=\"", "\""},
        {"k=\"\"", ""},
        {"k=\"a\" and \"b\"", "a\" and \"b"},
        {"k=C:\\path\\[x]", "C:\\path\\[x]"},
    };
    for (const auto& c : cases) {
        std::string_view key, value;
        ASSERT_TRUE(IniDocument::SplitKeyLine(c.line, key, value)) << c.line;
        EXPECT_EQ(key, "k");
        EXPECT_EQ(value, c.value) << c.line;
    }
}

TEST(IniDocument, LookUpIgnoresCaseAndTheFirstOfARepeatedKeyWins) {
    IniDocument ini("[s]\nName=first\nNAME=second\ncycle_1=5\n");
    ASSERT_TRUE(ini.NextSection());
    EXPECT_EQ(ini.Keys().Find("name"), "first");
    EXPECT_EQ(ini.Keys().Find("Cycle_1"), "5");
    EXPECT_FALSE(ini.Keys().Find("Missing").has_value());
    EXPECT_FALSE(ini.NextSection());
}

// A header without keys still counts as a section.
TEST(IniDocument, SectionsWithTheSameNameKeepTheirOwnKeys) {
    const auto sections = ReadAll("[Task 1]\nName=a\n[task 1]\nName=b\n[Task 1]\n");
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].keys, (Keys{{"Name", "a"}}));
    EXPECT_EQ(sections[1].keys, (Keys{{"Name", "b"}}));
    EXPECT_TRUE(sections[2].keys.empty());
}

TEST(IniDocument, HasNoLimitOnValueLengthOrSectionCount) {
    const std::string longValue(100000, 'v');
    std::string text = "[one]\nk=" + longValue + "\n";
    for (int i = 0; i < 5000; ++i)
        text += "[a section name long enough to overflow any fixed list " + std::to_string(i) +
                "]\nk=" + std::to_string(i) + "\n";
    const auto sections = ReadAll(text);
    ASSERT_EQ(sections.size(), 5001u);
    EXPECT_EQ(sections[0].keys[0].second, longValue);
    EXPECT_EQ(sections[5000].keys[0].second, "4999");
}

// Keys alone open no section, and neither does a line whose bracket is not closed.
TEST(IniDocument, EmptyTextOrNoSectionGivesNothing) {
    EXPECT_TRUE(ReadAll("").empty());
    EXPECT_TRUE(ReadAll("a=1\r\nb=2").empty());
    EXPECT_TRUE(ReadAll("[]x\n[unclosed\n").empty());
}

} // namespace

namespace {

// The result is the offset of the line, leading blanks included: from 0 it is 12, where "  [C]"
// begins. The search is strictly after the given offset, so [A] at 0 is not found from 0, nor [D]
// from its own start. A bracket inside a value does not count.
TEST(IniDocument, SectionStartAfterFindsOnlyLinesThatStartASection) {
    const std::string_view text = "[A]\r\nk=[B]\r\n  [C]  \r\nx=1\n[D]\n";
    EXPECT_EQ(IniDocument::SectionStartAfter(text, 0), text.find("  [C]"));
    EXPECT_EQ(IniDocument::SectionStartAfter(text, text.find("x=1")), text.find("[D]"));
    EXPECT_EQ(IniDocument::SectionStartAfter(text, text.find("[D]")), std::string_view::npos);
    // A line ended by a lone CR is never a split point.
    EXPECT_EQ(IniDocument::SectionStartAfter("[A]\rk=1\r[B]\r", 0), std::string_view::npos);
}

} // namespace

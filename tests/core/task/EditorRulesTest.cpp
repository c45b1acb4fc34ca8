/*
 * Checks the small rules behind a task editor: reading a lead time, moving an end date by a
 * default period, wording and encoding shutdown requests, splitting paths, the quick weekend
 * choice and file dialog filters. Most tests compare a table of inputs with exact results. The
 * functions are tested apart from each other, except that a shutdown command is written and then
 * read back.
 */
#include "task/EditorRules.h"
#include "task/ShutdownRequest.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using Status = THotLeadTime::Status;

struct HotCase {
    const char* text;
    Status status;
    // In days, the unit of TDateTime: 10 minutes are 10 / 1440, and 3 weeks are 21.
    double toHot;
    const char* desc;
};

TEST(HotLeadTime, ReadsCountAndUnitLetter) {
    // The plural needs a count above 1, so 0 and -2 keep the singular. A minus is accepted here.
    // Text without a blank, such as "2days", is Unknown, whereas a count that is no whole number
    // gives NotANumber.
    const HotCase cases[] = {
        {"10 m", Status::Ok, 10.0 / 1440.0, "10 minutes"},
        // Only the first letter of the unit counts.
        {"1 month", Status::Ok, 1.0 / 1440.0, "1 minute"},
        {"0 day", Status::Ok, 0.0, "0 day"},
        {"-2 h", Status::Ok, -2.0 / 24.0, "-2 hour"},
        {"2 Days", Status::Ok, 2.0, "2 days"},
        {"3 W", Status::Ok, 21.0, "3 weeks"},
        {"  1 hour ", Status::Ok, 1.0 / 24.0, "1 hour"},
        {"", Status::Ok, 0.0, ""},
        {"   ", Status::Ok, 0.0, ""},
        {"2days", Status::Unknown, 0.0, ""},
        {"2 years", Status::Unknown, 0.0, ""},
        {"2  days", Status::Unknown, 0.0, ""},
        {"two days", Status::NotANumber, 0.0, ""},
        {"1.5 days", Status::NotANumber, 0.0, ""},
        {"99999999999 m", Status::NotANumber, 0.0, ""},
    };
    for (const HotCase& c : cases) {
        SCOPED_TRACE(c.text);
        const THotLeadTime read = ReadHotLeadTime(c.text);
        EXPECT_EQ(read.Result, c.status);
        // For refused input only the status is compared, so the zero and empty text in those rows
        // are fillers.
        if (c.status != Status::Ok)
            continue;
        EXPECT_DOUBLE_EQ(read.ToHot, c.toHot);
        EXPECT_EQ(read.ToHotDesc, c.desc);
    }
    // The refused count is kept as typed, without the unit.
    EXPECT_EQ(ReadHotLeadTime("x1 d").Count, "x1");
}

TEST(DefaultPeriod, MovesTheEndAndKeepsTheTime) {
    struct Case {
        const char* period;
        TDateTime base;
        TDateTime end;
    };
    // Months carry into the year: November 2024 plus 14 months is January 2026, and -1 month from
    // January 2024 is December 2023.
    const Case cases[] = {
        {"1 month", EncodeDateTime(2024, 11, 30, 9, 15), EncodeDateTime(2024, 12, 30, 9, 15)},
        {"1 month", EncodeDateTime(2024, 12, 15, 9, 15), EncodeDateTime(2025, 1, 15, 9, 15)},
        {"1 month", EncodeDateTime(2024, 12, 31), EncodeDateTime(2025, 1, 31)},
        // A day the target month lacks becomes its last day.
        {"1 month", EncodeDateTime(2025, 1, 31, 8), EncodeDateTime(2025, 2, 28, 8)},
        {"1 month", EncodeDateTime(2024, 1, 31, 8), EncodeDateTime(2024, 2, 29, 8)},
        {"1 year", EncodeDateTime(2024, 2, 29, 7), EncodeDateTime(2025, 2, 28, 7)},
        {"14 months", EncodeDateTime(2024, 11, 5), EncodeDateTime(2026, 1, 5)},
        {"-1 month", EncodeDateTime(2024, 1, 10), EncodeDateTime(2023, 12, 10)},
        {"3 days", EncodeDateTime(2024, 12, 30, 23, 59, 59),
         EncodeDateTime(2025, 1, 2, 23, 59, 59)},
        {"2 weeks", EncodeDateTime(2024, 5, 15, 12), EncodeDateTime(2024, 5, 29, 12)},
        // Upper case is no unit: the base's date stays.
        {"2 Weeks", EncodeDateTime(2024, 5, 15, 12), EncodeDateTime(2024, 5, 15, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        const std::optional<TDateTime> end = ApplyDefaultPeriod(c.base, c.period);
        // Must stop the test on an empty result, because the next line dereferences it.
        ASSERT_TRUE(end.has_value());
        // Compared in whole milliseconds, since adding days to a fraction can change the last bits
        // of the double.
        EXPECT_EQ(DateTimeToMs(*end), DateTimeToMs(c.end));
    }
    // Without a number before the unit the result is empty, unlike an unknown unit after a number,
    // which returns the base.
    for (const char* refused : {"month", "x months", ""})
        EXPECT_FALSE(ApplyDefaultPeriod(EncodeDateTime(2024, 5, 15), refused)) << refused;
}

TEST(ShutdownRequestText, NamesKindAndForce) {
    const std::string bullets = "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2";
    const std::string marker(ShutdownMarker);
    struct Case {
        int32_t flags;
        bool force;
        std::string text;
    };
    // A kind is matched as a whole value, not bit by bit: 3 combines 1 and 2 but names neither.
    // The force note depends on its own argument and appears even when 16 names no kind.
    const Case cases[] = {
        {1, false, marker + "Shutdown " + bullets},
        {2, false, marker + "Shutdown and power off " + bullets},
        {20, true, marker + "Shutdown and restart (force) " + bullets},
        {8, false, marker + "Logoff " + bullets},
        {3, false, marker + bullets},
        {16, true, marker + "(force) " + bullets},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShutdownText(c.flags, c.force), c.text) << c.flags;
    // The window's words, for the pieces marked for translation; the marker and the bullets
    // stay.
    const TextTranslation shouting = [](const char* context, const char* text) {
        EXPECT_STREQ(context, "TMindlarkAddForm");
        std::string loud(text);
        // The cast is needed because toupper is undefined for negative values, which a plain char
        // can hold for bytes above 127.
        for (char& c : loud)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return loud;
    };
    EXPECT_EQ(ShutdownText(20, true, shouting), marker + "SHUTDOWN AND RESTART (FORCE) " + bullets);
    EXPECT_EQ(ShutdownText(3, false, shouting), marker + bullets);
    EXPECT_EQ(ShutdownCommand(20), marker + "20");
    // The marker has to be skipped before the number is read back.
    EXPECT_EQ(ShutdownCode(ShutdownCommand(17)), 17);
}

// The root keeps its slash, as an empty result already means that the path has no folder. A
// trailing slash counts as an empty name, so just the slash goes.
TEST(FolderPartOfPath, DropsTheNameAndKeepsTheRoot) {
    EXPECT_EQ(FolderPart("/usr/bin/backup.sh"), "/usr/bin");
    EXPECT_EQ(FolderPart("/backup.sh"), "/");
    EXPECT_EQ(FolderPart("backup.sh"), "");
    EXPECT_EQ(FolderPart("/home/ann/"), "/home/ann");
}

// Unit 2 with a count of 1 gives -1, the value for a choice not offered, although the first
// argument asks for skipping; a count of 2 gives 1. With the first argument false, the result is
// -1 for unit 4 too.
TEST(QuickCycleWeekend, DailyRulesBelowTwoDaysNeverSkipWeekends) {
    EXPECT_EQ(QuickNoWeekend(true, 1, 2, 1), -1);
    EXPECT_EQ(QuickNoWeekend(true, 1, 2, 2), 1);
    EXPECT_EQ(QuickNoWeekend(true, 1, 4, 1), 1);
    EXPECT_EQ(QuickNoWeekend(false, 1, 4, 1), -1);
}

// The input alternates labels and patterns, separated by bars. Each pair becomes a label followed
// by its patterns in parentheses, with semicolons turned into blanks and ;; between pairs. The
// pattern *.* becomes *, which also matches names without a dot, while the label keeps its own
// text.
TEST(FileDialogFilter, BecomesQtsNotation) {
    EXPECT_EQ(DialogFilter("Sound files (*.wav)|*.wav|All files (*.*)|*.*"),
              "Sound files (*.wav) (*.wav);;All files (*.*) (*)");
    EXPECT_EQ(DialogFilter("Executable files (*.exe, *.com, *.bat)|*.exe;*.com;*.bat"),
              "Executable files (*.exe, *.com, *.bat) (*.exe *.com *.bat)");
}

} // namespace

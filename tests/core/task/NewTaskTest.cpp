// A new task made without the editor, by the editor's rules and opening values.
#include "task/NewTask.h"

#include <gtest/gtest.h>

namespace {

// The unit lands in Cycle1, from 0 for minutes up to 5 for years, and the count in Cycle2, so "6
// months" reads as 4 and 6. Letter case does not matter, but exactly one blank must part count and
// unit. A sign, a zero, a shortened unit or a count above 2147483647, the largest int32_t, is
// refused.
TEST(NewTask, RepeatTextsNameTheCycleDialogsUnits) {
    const struct {
        const char* text;
        int32_t unit; // -1: refused
        int32_t count;
    } cases[] = {
        {"15 minutes", 0, 15}, {"1 minute", 0, 1},     {"2 hours", 1, 2},
        {"1 DAY", 2, 1},       {"3 Weeks", 3, 3},      {"1 month", 4, 1},
        {"6 months", 4, 6},    {"10 years", 5, 10},    {"2147483647 days", 2, 2147483647},
        {"0 days", -1, 0},     {"-1 days", -1, 0},     {"+1 day", -1, 0},
        {"1 d", -1, 0},        {"1 fortnight", -1, 0}, {"1  day", -1, 0},
        {"1day", -1, 0},       {"day", -1, 0},         {"", -1, 0},
        {" 1 day", -1, 0},     {"1 days ", -1, 0},     {"2147483648 days", -1, 0},
    };
    for (const auto& c : cases) {
        const std::optional<TCycleValues> read = ReadRepeatText(c.text);
        // A refused row ends here, before the empty optional could be dereferenced below. Its
        // count of 0 is therefore never compared.
        if (c.unit < 0) {
            EXPECT_FALSE(read) << c.text;
            continue;
        }
        ASSERT_TRUE(read) << c.text;
        EXPECT_EQ(read->CycleMode, 1) << c.text;
        EXPECT_EQ(read->Cycle1, c.unit) << c.text;
        EXPECT_EQ(read->Cycle2, c.count) << c.text;
        EXPECT_EQ(read->NoWeekend, -1) << c.text;
        // Reading is not enough: the values must also pass the check for a proper rule, even with
        // the largest count.
        EXPECT_TRUE(IsProperCycle(*read)) << c.text;
    }
}

// Seconds may be left out, but date and time need the T between them and no zone after them. 29
// February passes in 2024 and fails in 2023. The last refused text begins with a full-width 2,
// which looks like a digit but is several bytes in UTF-8.
TEST(NewTask, MomentsAreRealLocalTimes) {
    EXPECT_EQ(ReadMomentText("2024-02-29T23:59:59"), EncodeDateTime(2024, 2, 29, 23, 59, 59));
    EXPECT_EQ(ReadMomentText("0001-01-01T00:00"), EncodeDateTime(1, 1, 1));
    for (const char* bad :
         {"2023-02-29T10:00", "2024-00-10T10:00", "2024-01-01T24:00", "2024-01-01T10:60",
          "2024-01-01T10:00:60", "0000-01-01T10:00", "2024-01-01 10:00", "2024-01-01T10",
          "2024-01-01T10:00Z", "+024-01-01T10:00", "２024-01-01T10:00"})
        EXPECT_FALSE(ReadMomentText(bad)) << bad;
}

// The text row mixes both line ends: a bare line feed gains a carriage return, while the existing
// pair is not doubled.
TEST(NewTask, UntouchedValuesAreTheEditorsOpeningOnes) {
    // The clock stands four days before the start, so the first activation is the start itself.
    const TDateTime now = EncodeDateTime(2030, 1, 1, 12, 0);
    TNewTaskRequest request;
    request.Name = "Dentist";
    request.Text = "bring card\nand money\r\nthanks";
    request.Start = EncodeDateTime(2030, 1, 5, 9, 0);
    const TNewTask made = MakeNewTask(request, now);
    ASSERT_TRUE(made.Task) << made.Error;
    const TTask& task = *made.Task;
    EXPECT_EQ(task.Name, "Dentist");
    EXPECT_EQ(task.Text, "bring card\r\nand money\r\nthanks");
    EXPECT_EQ(task.Sound, "<< Default >>");
    EXPECT_EQ(task.ToHot, 1.0);
    EXPECT_EQ(task.ToHotDesc, "1 day");
    EXPECT_EQ(task.CycleMode, 0);
    EXPECT_EQ(task.Stop, 0.0);
    EXPECT_EQ(task.Activation, request.Start);
    // "Confirm each cycle" is on in a new editor: the first activation is the one to confirm.
    EXPECT_EQ(task.Accepted, task.Activation);
    EXPECT_EQ(task.ID, -1);
}

// Counted from 08:00 in steps of two hours, the occurrences are 08:00, 10:00 and 12:00. At 11:00
// the next one is 12:00, so the activation differs from the start. The short "10 m" is stored in
// its full wording.
TEST(NewTask, ARepeatingTaskStartsAtItsNextOccurrence) {
    TNewTaskRequest request;
    request.Name = "Stand up";
    request.Start = EncodeDateTime(2030, 1, 1, 8, 0);
    request.Repeat = "2 hours";
    request.Hot = "10 m";
    const TNewTask made = MakeNewTask(request, EncodeDateTime(2030, 1, 1, 11, 0));
    ASSERT_TRUE(made.Task) << made.Error;
    EXPECT_EQ(made.Task->Cycle_1, 1);
    EXPECT_EQ(made.Task->Cycle_2, 2);
    EXPECT_EQ(made.Task->ToHotDesc, "10 minutes");
    EXPECT_EQ(made.Task->Activation, EncodeDateTime(2030, 1, 1, 12, 0));
}

// The bytes C2 85 are the UTF-8 form of the next-line character U+0085, which breaks a line just
// as a line feed does, so a name may not hold it.
TEST(NewTask, RefusedValuesSayWhy) {
    const struct {
        const char* name;
        const char* text;
        const char* repeat;
        const char* hot;
        const char* error;
    } cases[] = {
        {"", "", "", "1 day", "the task needs a name"},
        {"a\nb", "", "", "1 day", "the name must be one line"},
        {"a\xC2\x85", "", "", "1 day", "the name must be one line"},
        {"a", "x\x01", "", "1 day", "the text must not hold control characters"},
        {"a", "x\ry", "", "1 day", "carriage return"},
        {"a", "", "1 fortnight", "1 day", "cannot read the repeat '1 fortnight'"},
        {"a", "", "", "later", "I don't know when to show task as Hot..."},
        {"a", "", "", "1x days", "'1x' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        TNewTaskRequest request;
        request.Name = c.name;
        request.Text = c.text;
        request.Repeat = c.repeat;
        request.Hot = c.hot;
        const TNewTask made = MakeNewTask(request, 0.0);
        EXPECT_FALSE(made.Task) << c.error;
        // The expected text is searched for inside the message, so a row may give only a fragment,
        // as "carriage return" does.
        EXPECT_NE(made.Error.find(c.error), std::string::npos) << made.Error;
    }
}

} // namespace

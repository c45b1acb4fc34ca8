/*
 * Checks the text form in which a task travels over the clipboard. FormatClipboardTask turns a
 * TTask into key lines, IsClipboardTask decides whether a text is such a copy, and
 * ReadClipboardTask builds a task from it or returns false with an error text. The tests start
 * either from a filled sample task that goes out and back, or from the text of a default task in
 * which single lines are swapped, removed or given other values. Whole records are compared as
 * text, through the key lines that the storage code writes.
 */
#include "storage/ClipboardText.h"

#include "storage/TaskFileFormat.h"
#include "task/DateTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A task with every stored field away from its default.
TTask SampleTask() {
    // CommandHeld, NoWake, RepeatSound and Speak are not set here. The text of this task therefore
    // ends at the Removed line, and the tests that need those fields set them on their own copy.
    TTask task;
    task.ID = 7;
    task.Name = "Call Ann";
    // The line break matters: each key has to stay on one line, so the CR LF is written as #0 and
    // turned back when the text is read.
    task.Text = "line one\r\nline two";
    task.Type = 2;
    task.NoWindow = true;
    task.Command = "notepad.exe";
    task.RunMinimized = true;
    task.MinimizeOthers = true;
    task.SendSMS = true;
    task.WaitForSMS = 15;
    // 13:00 is 13/24 of a day, a fraction without end. The text holds it rounded, as
    // 37376.5416666667, which makes this a real test of a lossy number. The Stop date at midnight
    // is the whole number 37621.
    task.Start = EncodeDateTime(2002, 4, 30, 13, 0);
    task.Stop = EncodeDateTime(2002, 12, 31, 0, 0);
    task.CycleMode = 3;
    task.Cycle_1 = 0x15;
    task.Cycle_2 = 2;
    task.NoWeekend = 1;
    task.Activation = EncodeDateTime(2002, 5, 1, 13, 0);
    task.DontRemindWhenOvertime = true;
    task.Sound = "<< Default >>";
    task.ToHot = 0.5;
    task.ToHotDesc = "12 hours";
    task.Ended = true;
    task.Snoozed = true;
    task.Accepted = EncodeDateTime(2002, 4, 30, 13, 0);
    task.Removed = true;
    return task;
}

// What a default-constructed task is written as, which the first test below checks. Other tests
// use it as a valid base and change one line at a time. Not every default is 0: Cycle_1,
// NoWeekend, Accepted and ID are -1, ToHot is 1.
const char* const DefaultTaskText = "ID=-1\r\n"
                                    "Name=\r\n"
                                    "Text=\r\n"
                                    "Type=0\r\n"
                                    "NoWindow=0\r\n"
                                    "Command=\r\n"
                                    "RunMinimized=0\r\n"
                                    "MinimizeOthers=0\r\n"
                                    "SendSMS=0\r\n"
                                    "WaitForSMS=0\r\n"
                                    "Start=0\r\n"
                                    "Stop=0\r\n"
                                    "CycleMode=0\r\n"
                                    "Cycle_1=-1\r\n"
                                    "Cycle_2=0\r\n"
                                    "NoWeekend=-1\r\n"
                                    "Activation=0\r\n"
                                    "DontRemindWhenOvertime=0\r\n"
                                    "Sound=\r\n"
                                    "ToHot=1\r\n"
                                    "ToHotDesc=1 day\r\n"
                                    "Ended=0\r\n"
                                    "Snoozed=0\r\n"
                                    "Accepted=-1\r\n"
                                    "Removed=0\r\n";

// Every stored field in key order, for comparing whole records.
std::string StoredFields(const TTask& task) {
    std::string out;
    // The separator is fixed to a point, so two tasks give equal text whichever separator their
    // clipboard text used.
    AppendTaskKeyLines(out, task, '.');
    return out;
}

// The text with the value of the line starting with `prefix` replaced.
std::string WithLine(std::string text, const std::string& prefix, const std::string& value) {
    // This finds the first match anywhere, not only at a line start. Pass the whole key with its
    // equals sign: "SMS=" would hit the SendSMS line before WaitForSMS, and "ToHot" without the
    // sign could not be told from ToHotDesc.
    const size_t at = text.find(prefix);
    EXPECT_NE(at, std::string::npos) << prefix;
    const size_t end = text.find("\r\n", at);
    return text.replace(at + prefix.size(), end - at - prefix.size(), value);
}

// The expected text fixes the key order, flags as 0 or 1, and integers in decimal: Cycle_1 is set
// as 0x15 and written as 21. The separator argument reaches every fraction, in dates as well as in
// ToHot.
TEST(FormatClipboardTask, IsTheTwentyFiveKeyLinesOnly) {
    TTask task = SampleTask();
    // Cleared so that the 1 expected on the Snoozed line can come only from InUse.
    task.Snoozed = false;
    task.InUse = true; // held by a reminder: written as snoozed
    EXPECT_EQ(FormatClipboardTask(task, ','), "ID=7\r\n"
                                              "Name=Call Ann\r\n"
                                              "Text=line one#0line two\r\n"
                                              "Type=2\r\n"
                                              "NoWindow=1\r\n"
                                              "Command=notepad.exe\r\n"
                                              "RunMinimized=1\r\n"
                                              "MinimizeOthers=1\r\n"
                                              "SendSMS=1\r\n"
                                              "WaitForSMS=15\r\n"
                                              "Start=37376,5416666667\r\n"
                                              "Stop=37621\r\n"
                                              "CycleMode=3\r\n"
                                              "Cycle_1=21\r\n"
                                              "Cycle_2=2\r\n"
                                              "NoWeekend=1\r\n"
                                              "Activation=37377,5416666667\r\n"
                                              "DontRemindWhenOvertime=1\r\n"
                                              "Sound=<< Default >>\r\n"
                                              "ToHot=0,5\r\n"
                                              "ToHotDesc=12 hours\r\n"
                                              "Ended=1\r\n"
                                              "Snoozed=1\r\n"
                                              "Accepted=37376,5416666667\r\n"
                                              "Removed=1\r\n");
    EXPECT_EQ(FormatClipboardTask(TTask(), '.'), DefaultTaskText);
}

// The 25 lines must open the text and each must end with CR LF, the last one too. What follows
// that last line end is free, which leaves room for further lines after Removed=.
TEST(IsClipboardTask, RecognisesOnlyTheTwentyFiveKeysInOrder) {
    const std::string good = DefaultTaskText;
    std::string lfOnly;
    for (char c : good)
        if (c != '\r')
            lfOnly += c;
    // Key lookup in an IniDocument ignores case; the recognition of a clipboard text does not.
    std::string wrongCase = good;
    wrongCase.replace(wrongCase.find("Cycle_1="), 8, "cycle_1=");
    std::string noAccepted = good;
    noAccepted.erase(noAccepted.find("Accepted="), std::string("Accepted=-1\r\n").size());
    std::string swapped = good; // Stop before Start
    // Both strings are 15 characters long, so the two lines change places and the rest of the text
    // stays as it was.
    swapped.replace(swapped.find("Start=0\r\nStop=0"), 15, "Stop=0\r\nStart=0");
    const struct {
        const char* what;
        std::string text;
        bool pasteable;
    } cases[] = {
        {"copied task", good, true},
        {"extra text after Removed=", good + "[Task 9]\r\nwhatever", true},
        {"extra text on no line of its own", good + "tail", true},
        {"LF-only lines", lfOnly, false},
        {"key in the wrong case", wrongCase, false},
        {"missing Accepted= line", noAccepted, false},
        {"keys out of order", swapped, false},
        {"last line without CR LF", good.substr(0, good.size() - 2), false},
        {"blank before a key", " " + good, false},
        {"section line first", "[Task 1]\r\n" + good, false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsClipboardTask(c.text), c.pasteable) << c.what;
        TTask task;
        std::string error;
        // Reading must refuse the same texts by itself, so a caller that skips IsClipboardTask
        // gets false and not a half-filled task.
        EXPECT_EQ(ReadClipboardTask(c.text, task, error), c.pasteable) << c.what;
    }
}

TEST(ReadClipboardTask, RoundTripGivesACopyEqualButForIdAndName) {
    // The reader is not told the separator, so it has to accept both.
    for (const char separator : {'.', ','}) {
        const TTask original = SampleTask();
        TTask pasted;
        std::string error;
        ASSERT_TRUE(ReadClipboardTask(FormatClipboardTask(original, separator), pasted, error))
            << error;
        EXPECT_EQ(pasted.ID, -1); // the ID line is not used
        EXPECT_EQ(pasted.Name, "Copy: Call Ann");
        EXPECT_EQ(pasted.Text, original.Text);

        // ID and Name are the two fields meant to differ, so they are taken from the copy. The
        // rest is compared as text because a date read from its rounded digits need not be the
        // same double, though it is written the same way again.
        TTask expected = original;
        expected.ID = pasted.ID;
        expected.Name = pasted.Name;
        EXPECT_EQ(StoredFields(pasted), StoredFields(expected)) << separator;

        // The prefix is added at each paste, even when the name already begins with it.
        TTask again;
        ASSERT_TRUE(ReadClipboardTask(FormatClipboardTask(pasted, separator), again, error));
        EXPECT_EQ(again.Name, "Copy: Copy: Call Ann");
    }
}

// The mark of a held command must survive copy and paste, or pasting would yield a task whose
// command is no longer held. The text still has to pass IsClipboardTask, so the mark can only
// stand after the Removed line.
TEST(ReadClipboardTask, ACopyOfAHeldCommandIsHeldToo) {
    TTask original = SampleTask();
    original.Command = "touch /tmp/owned";
    for (const bool held : {true, false}) {
        original.CommandHeld = held;
        const std::string text = FormatClipboardTask(original, '.');
        EXPECT_TRUE(IsClipboardTask(text)) << "an older copy still reads it";
        TTask pasted;
        std::string error;
        ASSERT_TRUE(ReadClipboardTask(text, pasted, error)) << error;
        EXPECT_EQ(pasted.CommandHeld, held);
    }
}

// A copy keeps the task's own choices for an unanswered reminder, after a held command and
// the line not to wake the computer too; an older copy's text (none) leaves them to the
// settings.
TEST(ReadClipboardTask, ACopyKeepsTheReminderChoices) {
    // With held set, the lines for the held command and NoWake come before the choices; without it
    // the choices follow Removed= directly. Both layouts must be read.
    for (const bool held : {false, true}) {
        TTask original("Call", "", 45000.5);
        original.Command = held ? "touch x" : "";
        original.CommandHeld = held;
        original.NoWake = held;
        original.RepeatSound = 1;
        // 0 is a choice of its own and must not come back as -1, which leaves the matter to the
        // settings.
        original.Speak = 0;
        TTask pasted;
        std::string error;
        ASSERT_TRUE(ReadClipboardTask(FormatClipboardTask(original, '.'), pasted, error)) << error;
        EXPECT_EQ(pasted.CommandHeld, held);
        EXPECT_EQ(pasted.NoWake, held);
        EXPECT_EQ(pasted.RepeatSound, 1);
        EXPECT_EQ(pasted.Speak, 0);
    }
    TTask plain("Call", "", 45000.5);
    TTask pasted;
    // Set beforehand so that the -1 expected below shows that reading resets a field for which the
    // text has no line.
    pasted.RepeatSound = 1;
    std::string error;
    ASSERT_TRUE(ReadClipboardTask(FormatClipboardTask(plain, '.'), pasted, error)) << error;
    EXPECT_EQ(pasted.RepeatSound, -1);
    EXPECT_EQ(pasted.Speak, -1);
}

// All four combinations are tried, because each mark must be read whether or not the other one is
// there.
TEST(ReadClipboardTask, NoWakeTravelsWithOrWithoutAHeldCommand) {
    TTask original = SampleTask();
    original.Command = "touch /tmp/owned";
    for (const bool held : {true, false})
        for (const bool noWake : {true, false}) {
            original.CommandHeld = held;
            original.NoWake = noWake;
            const std::string text = FormatClipboardTask(original, '.');
            EXPECT_TRUE(IsClipboardTask(text)) << "an older copy still reads it";
            TTask pasted;
            std::string error;
            ASSERT_TRUE(ReadClipboardTask(text, pasted, error)) << error;
            EXPECT_EQ(pasted.CommandHeld, held) << noWake;
            EXPECT_EQ(pasted.NoWake, noWake) << held;
        }
}

// The value is everything from the first equals sign to the CR LF. Two leading blanks in the name
// thus follow the blank of "Copy: ", giving three, and the second equals sign in the command is
// kept.
TEST(ReadClipboardTask, TakesStringValuesAsTheyStand) {
    // Unlike the task file: no trimming, no quote removal, no length limit.
    const std::string longValue(5000, 'x');
    std::string text = WithLine(DefaultTaskText, "Name=", "  \"Ann\"  ");
    text = WithLine(text, "Command=", "\"C:\\a b.exe\" = -x");
    text = WithLine(text, "ToHotDesc=", longValue);
    TTask task;
    std::string error;
    ASSERT_TRUE(ReadClipboardTask(text, task, error)) << error;
    EXPECT_EQ(task.Name, "Copy:   \"Ann\"  ");
    EXPECT_EQ(task.Command, "\"C:\\a b.exe\" = -x");
    EXPECT_EQ(task.ToHotDesc, longValue);
}

// Integers are stricter here than in ParseIniInteger, which reads $1F as 31. Flags are converted
// as integers too, hence the integer message for "yes". 2147483648 is one more than an int32_t
// holds.
TEST(ReadClipboardTask, ABadNumberGivesTheConversionErrorAndLeavesTheTaskAlone) {
    const struct {
        const char* prefix;
        const char* value;
        const char* error;
    } cases[] = {
        {"Type=", "x", "'x' is not a valid integer value"},
        {"Cycle_2=", "", "'' is not a valid integer value"},
        {"WaitForSMS=", " 5", "' 5' is not a valid integer value"},
        {"CycleMode=", "1.0", "'1.0' is not a valid integer value"},
        {"NoWeekend=", "$1F", "'$1F' is not a valid integer value"},
        {"WaitForSMS=", "2147483648", "'2147483648' is not a valid integer value"},
        {"Removed=", "yes", "'yes' is not a valid integer value"},
        {"Snoozed=", "+-1", "'+-1' is not a valid integer value"},
        {"Start=", "x", "'x' is not a valid floating point value"},
        {"Accepted=", "", "'' is not a valid floating point value"},
        {"ToHot=", "0,5x", "'0,5x' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        TTask task;
        // The Name line stands before each of the bad lines, and Removed= is the last of the 25.
        // For the name to stay untouched, nothing may be stored in the caller's task until every
        // number has been converted.
        task.Name = "untouched";
        std::string error;
        EXPECT_FALSE(ReadClipboardTask(WithLine(DefaultTaskText, c.prefix, c.value), task, error))
            << c.prefix << c.value;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(task.Name, "untouched");
    }
}

// A plus sign is allowed, the smallest int32_t is in range, and any flag value other than 0 counts
// as set, so -3 gives true.
TEST(ReadClipboardTask, AcceptsSignedDecimalsAndNonZeroFlags) {
    std::string text = WithLine(DefaultTaskText, "Cycle_1=", "+42");
    text = WithLine(text, "NoWeekend=", "-2147483648");
    text = WithLine(text, "Ended=", "-3");
    text = WithLine(text, "Removed=", "0");
    text = WithLine(text, "ToHot=", "1.25");
    TTask task;
    std::string error;
    ASSERT_TRUE(ReadClipboardTask(text, task, error)) << error;
    EXPECT_EQ(task.Cycle_1, 42);
    EXPECT_EQ(task.NoWeekend, INT32_MIN);
    EXPECT_TRUE(task.Ended);
    EXPECT_FALSE(task.Removed);
    EXPECT_DOUBLE_EQ(task.ToHot, 1.25);
}

} // namespace

/*
 * Checks the way of a task list to INI-like text and back, and the step that follows a load. Tests
 * build tasks in memory or as literal text, pass them through FormatTaskFile and ParseTaskFile,
 * and compare either exact lines or whole records rendered to text again. PrepareLoadedTasks is
 * tested apart, on tasks built in memory and with a fixed time in place of the clock. The last
 * tests compare reading a text in one piece with reading it split, which must give the same tasks
 * in the same order.
 */
#include "storage/TaskFileFormat.h"

#include "storage/RealNumber.h"
#include "task/DateTime.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Fields other than the ID and the name keep the defaults of TTask. The tests that compare exact
// lines depend on those defaults, for instance NoWeekend=-1 and Accepted=-1.
std::unique_ptr<TTask> MakeTask(int32_t id, std::string name) {
    auto task = std::make_unique<TTask>();
    task->ID = id;
    task->Name = std::move(name);
    return task;
}

// Every stored field of a task in the file's key order, for comparing whole records.
std::string StoredFields(const TTask& task) {
    std::string out;
    // The UID is not among these lines, so two records that compare equal here may still differ in
    // their UID; tests that care about it look at the field or at the whole file.
    AppendTaskKeyLines(out, task, '.');
    return out;
}

std::string ReadFixture(const char* name) {
    // Binary mode keeps line ends and code page bytes as they are on disk. A file that cannot be
    // opened fails the check below and yields an empty string.
    std::ifstream in(std::string(MINDLARK_TEST_DATA) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FormatTaskFile, EmptyListIsTheHeaderWithoutTrailingEmptyLine) {
    // The header ends with one line break. The empty line seen in the next test comes with the
    // task that follows it.
    EXPECT_EQ(FormatTaskFile({}, ','), "[Mindlark]\r\nVersion=1.0 beta 1\r\n");
}

TEST(FormatTaskFile, WritesTheExactLayoutOfATask) {
    TaskList tasks;
    auto task = MakeTask(3, "Call Ann");
    // A line break inside Text is written as "#0", so that the value stays on one line of the
    // file.
    task->Text = "line one\r\nline two";
    task->Type = 2;
    // Dates are stored as days with the time as a fraction: 13:00 is 13/24 = 0.541666..., which is
    // written below with ten rounded decimals and the decimal comma passed to FormatTaskFile.
    task->Start = EncodeDateTime(2002, 4, 30, 13, 0);
    task->Activation = EncodeDateTime(2002, 5, 1, 13, 0);
    task->CycleMode = 1;
    task->Cycle_1 = 2;
    task->Cycle_2 = 1;
    task->DontRemindWhenOvertime = true;
    task->Sound = "<< Default >>";
    task->ToHot = 0.5;
    task->ToHotDesc = "12 hours";
    task->UID = "0b6f3c1e-2d4a-4e8f-9a1b-7c5d3e2f1a09";
    tasks.push_back(std::move(task));

    // The section name and the ID line both carry the task's own ID, 3, although it is the first
    // in the list. Fields left at their defaults are written as well, as in "Command=" and
    // "Stop=0".
    EXPECT_EQ(FormatTaskFile(tasks, ','), "[Mindlark]\r\n"
                                          "Version=1.0 beta 1\r\n"
                                          "\r\n"
                                          "[Task 3]\r\n"
                                          "ID=3\r\n"
                                          "Name=Call Ann\r\n"
                                          "Text=line one#0line two\r\n"
                                          "Type=2\r\n"
                                          "NoWindow=0\r\n"
                                          "Command=\r\n"
                                          "RunMinimized=0\r\n"
                                          "MinimizeOthers=0\r\n"
                                          "SendSMS=0\r\n"
                                          "WaitForSMS=0\r\n"
                                          "Start=37376,5416666667\r\n"
                                          "Stop=0\r\n"
                                          "CycleMode=1\r\n"
                                          "Cycle_1=2\r\n"
                                          "Cycle_2=1\r\n"
                                          "NoWeekend=-1\r\n"
                                          "Activation=37377,5416666667\r\n"
                                          "DontRemindWhenOvertime=1\r\n"
                                          "Sound=<< Default >>\r\n"
                                          "ToHot=0,5\r\n"
                                          "ToHotDesc=12 hours\r\n"
                                          "Ended=0\r\n"
                                          "Snoozed=0\r\n"
                                          "Accepted=-1\r\n"
                                          "Removed=0\r\n"
                                          "UID=0b6f3c1e-2d4a-4e8f-9a1b-7c5d3e2f1a09\r\n");
}

TEST(TaskFileFormat, UidLoadsFromTheFileAndAnUnknownKeyIsIgnored) {
    // The version number does not keep a file from loading, and a UID need not look like the ones
    // written elsewhere: its text is kept as it stands.
    const TaskList loaded = ParseTaskFile("[Mindlark]\r\nVersion=9.0\r\n\r\n[Task 0]\r\n"
                                          "ID=0\r\nName=From a newer copy\r\n"
                                          "UID=abc-123@elsewhere\r\nColour=red\r\n");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->Name, "From a newer copy");
    EXPECT_EQ(loaded[0]->UID, "abc-123@elsewhere");
    EXPECT_NE(FormatTaskFile(loaded, '.').find("\r\nUID=abc-123@elsewhere\r\n"), std::string::npos);
}

TEST(TaskFileFormat, AHeldCommandIsKeptAfterTheUidOnlyWhileHeld) {
    TaskList loaded = ParseTaskFile("[Mindlark]\r\nVersion=1.0\r\n\r\n[Task 0]\r\nID=0\r\n"
                                    "Command=touch x\r\nUID=u-1\r\nCommandHeld=1\r\n");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_TRUE(loaded[0]->CommandHeld);
    // The leading line break in the searched text makes sure that UID starts a line, and the
    // single string checks the order of the two keys too.
    EXPECT_NE(FormatTaskFile(loaded, '.').find("\r\nUID=u-1\r\nCommandHeld=1\r\n"),
              std::string::npos);
    // Clearing the flag removes the line altogether; it is not written as "CommandHeld=0".
    loaded[0]->CommandHeld = false;
    EXPECT_EQ(FormatTaskFile(loaded, '.').find("CommandHeld"), std::string::npos)
        << "an allowed command writes nothing an older copy would not";
}

// A task's own choices for an unanswered reminder are kept after the UID, and only when it has
// made them: a file of an older copy (no keys) and an unreadable value leave them to the
// settings.
TEST(TaskFileFormat, ReminderChoicesAreKeptOnlyWhenTheTaskMadeThem) {
    struct Case {
        const char* keys;
        // -1 stands for no choice of the task's own, 0 for no and 1 for yes.
        int32_t repeatSound, speak;
        const char* written;
    };
    // Other positive numbers count as 1, so speak=5 is written back as Speak=1. A negative number
    // such as -4 counts as no choice, unlike in a plain flag, where NoWindow=-2 reads as true.
    const Case cases[] = {
        {"", -1, -1, "UID=u-1\r\n"},
        {"RepeatSound=1\r\nSpeak=0\r\n", 1, 0, "UID=u-1\r\nRepeatSound=1\r\nSpeak=0\r\n"},
        {"speak=5\r\n", -1, 1, "UID=u-1\r\nSpeak=1\r\n"},
        {"RepeatSound=often\r\nSpeak=-4\r\n", -1, -1, "UID=u-1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const TaskList loaded =
            ParseTaskFile(std::string("[Mindlark]\r\nVersion=1.0\r\n\r\n[Task 0]\r\nID=0\r\n"
                                      "UID=u-1\r\n") +
                          c.keys);
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_EQ(loaded[0]->RepeatSound, c.repeatSound);
        EXPECT_EQ(loaded[0]->Speak, c.speak);
        const std::string file = FormatTaskFile(loaded, '.');
        // Comparing the end of the file shows that nothing follows the expected keys; in the rows
        // that end with the UID it shows that neither choice was written.
        EXPECT_TRUE(file.ends_with(c.written)) << file;
    }
}

TEST(TaskFileFormat, NoWakeIsKeptAfterCommandHeldOnlyWhileSet) {
    TaskList loaded = ParseTaskFile("[Mindlark]\r\nVersion=1.0\r\n\r\n[Task 0]\r\nID=0\r\n"
                                    "Command=touch x\r\nUID=u-1\r\nCommandHeld=1\r\nNoWake=1\r\n");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_TRUE(loaded[0]->NoWake);
    EXPECT_NE(FormatTaskFile(loaded, '.').find("\r\nUID=u-1\r\nCommandHeld=1\r\nNoWake=1\r\n"),
              std::string::npos);
    loaded[0]->CommandHeld = false;
    // With CommandHeld gone, NoWake moves up to follow the UID directly, so the optional keys do
    // not depend on one another.
    EXPECT_NE(FormatTaskFile(loaded, '.').find("\r\nUID=u-1\r\nNoWake=1\r\n"), std::string::npos);
    loaded[0]->NoWake = false;
    EXPECT_EQ(FormatTaskFile(loaded, '.').find("NoWake"), std::string::npos)
        << "a task to wake for writes nothing an older copy would not";
}

TEST(TaskFileFormat, ATaskWithoutUidIsReadAndWrittenWithoutOne) {
    // Reading makes no UIDs (the task book gives them), so a listing of a large older file
    // costs nothing for them and no "UID=" line appears that an older copy would not write.
    const TaskList first = ParseTaskFile("[Mindlark]\r\nVersion=1.0\r\n\r\n[Task 0]\r\nID=0\r\n"
                                         "\r\n[Task 1]\r\nID=1\r\nUID=\r\n");
    // The first task has no UID key and the second an empty one; both must load as an empty UID
    // and write no line.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->UID, "");
    EXPECT_EQ(first[1]->UID, "");
    EXPECT_EQ(FormatTaskFile(first, '.').find("UID"), std::string::npos);
    // The clipboard text carries no UID either: a pasted copy is a task of its own.
    first[0]->UID = "kept-apart";
    EXPECT_EQ(StoredFields(*first[0]).find("UID"), std::string::npos);
}

TEST(FormatTaskFile, NoValueCanSplitItsLine) {
    TaskList tasks;
    auto task = MakeTask(0, "two\r\nlines\rand\nmore");
    // CR, LF and CR LF each count as one break, but LF CR counts as two. The text therefore
    // becomes a#0b#0c#0d#0#0e, and the reader turns each "#0" into CR LF.
    task->Text = "a\rb\nc\r\nd\n\re";
    task->Command = "cmd\n";
    task->Sound = "\rsnd";
    task->ToHotDesc = "1\nday";
    tasks.push_back(std::move(task));
    const std::string text = FormatTaskFile(tasks, '.');
    // In the other values each CR or LF character becomes one blank, so the CR LF after "two"
    // leaves two blanks and the single CR after "lines" leaves one. These breaks cannot be
    // restored on reading.
    EXPECT_NE(text.find("\r\nName=two  lines and more\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nText=a#0b#0c#0d#0#0e\r\n"), std::string::npos);
    // A blank at either end is kept by quotes.
    EXPECT_NE(text.find("\r\nCommand=\"cmd \"\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nSound=\" snd\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nToHotDesc=1 day\r\n"), std::string::npos);

    const TaskList loaded = ParseTaskFile(text);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->Text, "a\r\nb\r\nc\r\nd\r\n\r\ne");
}

TEST(TaskFileFormat, RoundTripKeepsEveryStoredField) {
    TaskList tasks;
    auto full = MakeTask(7, "Zadzwo\xC5\x84 do \xC5\x81ucji \xE2\x80\xA2");
    full->Text = "first line\r\n\r\nthird \xE2\x82\xAC line\r\n";
    full->Type = 4;
    full->NoWindow = true;
    full->Command = "\"/usr/bin/xdg-open\" /home/ann/notes.txt";
    full->RunMinimized = true;
    full->MinimizeOthers = true;
    full->SendSMS = true;
    full->WaitForSMS = 15;
    full->Start = EncodeDateTime(2024, 2, 29, 8, 30);
    full->Stop = EncodeDateTime(2025, 1, 1);
    full->CycleMode = 3;
    full->Cycle_1 = 0x3E;
    full->Cycle_2 = 2;
    full->NoWeekend = 1;
    full->Activation = EncodeDateTime(2024, 3, 4, 8, 30);
    full->DontRemindWhenOvertime = true;
    full->Sound = "/usr/share/sounds/bell.oga";
    full->ToHot = 2.0 / 24;
    full->ToHotDesc = "2 hours";
    full->Ended = true;
    full->Snoozed = true;
    full->Accepted = EncodeDateTime(2024, 3, 1, 8, 30);
    full->Removed = true;
    tasks.push_back(std::move(full));

    // A task with this negative ID is left out of the file, which is why four tasks go in and
    // three come out.
    tasks.push_back(MakeTask(-10, "deleted for good"));
    auto inUse = MakeTask(42, "held by a reminder window");
    // InUse has no key of its own. Such a task is written as snoozed, so it loads with Snoozed set
    // and InUse clear.
    inUse->InUse = true;
    tasks.push_back(std::move(inUse));
    tasks.push_back(MakeTask(5, "")); // all defaults, empty name

    // The parser is not told which decimal separator was used; it has to accept both.
    for (const char separator : {'.', ','}) {
        const TaskList loaded = ParseTaskFile(FormatTaskFile(tasks, separator));
        ASSERT_EQ(loaded.size(), 3u);
        EXPECT_EQ(loaded[0]->ID, 0);
        EXPECT_EQ(loaded[1]->ID, 1);
        EXPECT_EQ(loaded[2]->ID, 2);
        // Loading numbers the tasks by position, so the original must take ID 0 for the
        // comparison. It gets its 7 back below, so that the second pass writes the same list as
        // the first.
        tasks[0]->ID = 0;
        // Comparing rendered text instead of the numbers allows for fractions such as 2.0 / 24,
        // which a decimal text does not hold exactly.
        EXPECT_EQ(StoredFields(*loaded[0]), StoredFields(*tasks[0]));
        tasks[0]->ID = 7;
        EXPECT_EQ(loaded[1]->Name, "held by a reminder window");
        EXPECT_TRUE(loaded[1]->Snoozed);
        EXPECT_FALSE(loaded[1]->InUse);
        EXPECT_EQ(loaded[2]->Name, "");
        // This is the default of a new task, written out and read back. A file that lacks the key
        // gives the Polish text checked in MissingKeysAndJunkValuesTakeTheirDefaults instead.
        EXPECT_EQ(loaded[2]->ToHotDesc, "1 day");
        EXPECT_FALSE(loaded[2]->Snoozed);
    }
}

TEST(TaskFileFormat, ValuesWithBlanksOrQuotesAroundThemReadBackAsWritten) {
    // The reader strips blanks at the ends and a matching pair of quotes around a value. The
    // writer has to wrap values that would lose something this way in quotes of its own, including
    // those that already have quotes.
    const std::string values[] = {" leading",          "trailing\t", "  both  ", "\"quoted\"",
                                  "'single'",          "\"",         "'",        "\"mixed'",
                                  "in \"the\" middle", " \"both\" "};
    for (const std::string& value : values) {
        TaskList tasks;
        tasks.push_back(MakeTask(0, value));
        // Here the blanks and quotes also stand next to the encoded line break, where they must
        // survive as well as at the ends.
        tasks[0]->Text = value + "\r\n" + value;
        tasks[0]->Command = value;
        tasks[0]->Sound = value;
        tasks[0]->ToHotDesc = value;
        const std::string file = FormatTaskFile(tasks, '.');
        const TaskList loaded = ParseTaskFile(file);
        ASSERT_EQ(loaded.size(), 1u) << value;
        EXPECT_EQ(StoredFields(*loaded[0]), StoredFields(*tasks[0])) << value;
    }
    // What reads back as it stands is written as it stands.
    TaskList plain;
    plain.push_back(MakeTask(0, "in \"the\" middle"));
    EXPECT_NE(FormatTaskFile(plain, '.').find("\r\nName=in \"the\" middle\r\n"), std::string::npos);
}

TEST(ParseTaskFile, MissingKeysAndJunkValuesTakeTheirDefaults) {
    // The first task has no keys at all and the second has unreadable values; both must end with
    // the same fields. A number is refused as a whole if part of it is bad: "1x" gives 0 and not
    // 1, and "12.5.3" gives 0 and not 12.5. The words "yes" and "true" are not numbers, so those
    // flags stay off, and "nan" and "inf" are refused too.
    const TaskList loaded = ParseTaskFile("[Mindlark]\r\nVersion=1\r\n"
                                          "[Task 0]\r\n"
                                          "[Task 1]\r\n"
                                          "ID=junk\r\nName=\r\nType=1x\r\nNoWindow=yes\r\n"
                                          "WaitForSMS=\r\nStart=12.5.3\r\nStop=abc\r\n"
                                          "CycleMode=\r\nCycle_1=--1\r\nCycle_2=2.0\r\n"
                                          "NoWeekend=one\r\nActivation=\r\nToHot=nan\r\n"
                                          "Ended=\r\nSnoozed=true\r\nAccepted=inf\r\n"
                                          "Unknown=1\r\n");
    ASSERT_EQ(loaded.size(), 2u);
    for (const auto& task : loaded) {
        SCOPED_TRACE(task->ID);
        EXPECT_EQ(task->Name, "");
        EXPECT_EQ(task->Text, "");
        EXPECT_EQ(task->Type, 0);
        EXPECT_FALSE(task->NoWindow);
        EXPECT_EQ(task->WaitForSMS, 0);
        EXPECT_EQ(task->Start, 0.0);
        EXPECT_EQ(task->Stop, 0.0);
        EXPECT_EQ(task->CycleMode, 0);
        // The defaults are not uniformly zero: Cycle_1, NoWeekend and Accepted fall back to -1 and
        // ToHot to 1.
        EXPECT_EQ(task->Cycle_1, -1);
        EXPECT_EQ(task->Cycle_2, 0);
        EXPECT_EQ(task->NoWeekend, -1);
        EXPECT_EQ(task->Activation, 0.0);
        EXPECT_EQ(task->ToHot, 1.0);
        EXPECT_EQ(task->ToHotDesc, "1 dzie\xC5\x84");
        EXPECT_FALSE(task->Ended);
        EXPECT_FALSE(task->Snoozed);
        EXPECT_EQ(task->Accepted, -1.0);
        EXPECT_FALSE(task->Removed);
    }
}

TEST(ParseTaskFile, ReadsValuesByTheIniRules) {
    // The header is recognised in any case, so [mindlark] is skipped and [x] becomes the one task.
    // Hexadecimal numbers may start with 0x or $, a nonzero number sets a flag, and of two keys
    // that differ in case the first one counts.
    const TaskList loaded = ParseTaskFile("[mindlark]\n[x]\nType=0x10\nCycle_1=$3E\n"
                                          "NoWindow=-2\nRemoved=7\nEnded=0\n"
                                          "ToHotDesc='quoted'\nStart= 45000,25 \n"
                                          "name=first\nNAME=second\nsound=s\n");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->Type, 16);
    EXPECT_EQ(loaded[0]->Cycle_1, 0x3E);
    EXPECT_TRUE(loaded[0]->NoWindow);
    EXPECT_TRUE(loaded[0]->Removed);
    EXPECT_FALSE(loaded[0]->Ended);
    EXPECT_EQ(loaded[0]->ToHotDesc, "quoted");
    EXPECT_EQ(loaded[0]->Start, 45000.25);
    EXPECT_EQ(loaded[0]->Name, "first");
    EXPECT_EQ(loaded[0]->Sound, "s");
}

TEST(ParseTaskFile, SectionsBecomeTasksInFileOrderWhateverTheirNames) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"header skipped",
         "[Mindlark]\nVersion=1\n[Task 9]\nName=a\n[Other]\nName=b\n",
         {"a", "b"}},
        {"lines before the first section ignored",
         "Name=stray\n[MINDLARK]\n[Task 0]\nName=a\n",
         {"a"}},
        {"file without header keeps its first task",
         "[Task 0]\nName=a\n[Task 1]\nName=b\n",
         {"a", "b"}},
        {"only the first section can be the header",
         "[Task 0]\nName=a\n[Mindlark]\nName=b\n",
         {"a", "b"}},
        {"duplicate section names stay separate",
         "[Mindlark]\n[Task 0]\nName=a\n[Task 0]\n"
         "Name=b\n[task 0]\nName=c\n",
         {"a", "b", "c"}},
        {"empty file", "", {}},
        {"header only", "[Mindlark]\r\nVersion=1.0 beta 1\r\n", {}},
    };
    for (const auto& c : cases) {
        const TaskList loaded = ParseTaskFile(c.text);
        std::vector<std::string> names;
        for (size_t i = 0; i < loaded.size(); ++i) {
            names.push_back(loaded[i]->Name);
            // IDs come from the position and not from the section name: [Task 9] in the first row
            // gets ID 0.
            EXPECT_EQ(loaded[i]->ID, static_cast<int32_t>(i)) << c.name;
        }
        EXPECT_EQ(names, c.names) << c.name;
    }
}

TEST(ParseTaskFile, LoadsLongValuesAndManySectionsWhole) {
    std::string longText;
    for (int i = 0; i < 300; ++i)
        longText += "line " + std::to_string(i) + "#0";
    // The 300 pieces are 8, 9 or 10 bytes long, depending on the digits: 10 x 8 + 90 x 9 + 200 x
    // 10 = 2,890 bytes.
    ASSERT_GT(longText.size(), 2047u);
    std::string file = "[Mindlark]\r\n[Task 0]\r\nText=" + longText + "\r\n";
    // Far more section names than 16 KB can list.
    for (int i = 1; i <= 2000; ++i)
        file += "[Task " + std::to_string(i) + " with a long section name]\r\nName=n" +
                std::to_string(i) + "\r\n";
    const TaskList loaded = ParseTaskFile(file);
    ASSERT_EQ(loaded.size(), 2001u);
    TTask expected;
    // The expected text is decoded from the same string by TTask itself, so this test checks that
    // the value arrives uncut and leaves the coding to other tests.
    expected.DecodeText(longText);
    EXPECT_EQ(loaded[0]->Text, expected.Text);
    EXPECT_EQ(loaded[2000]->Name, "n2000");
}

TEST(ParseTaskFile, ReadsALegacyWindows1250File) {
    // The bytes are passed without naming their encoding. The parser has to notice that they are
    // not UTF-8 and return the strings converted to it.
    const TaskList loaded = ParseTaskFile(ReadFixture("legacy-cp1250.dat"));
    ASSERT_EQ(loaded.size(), 1u);
    const TTask& task = *loaded[0];
    EXPECT_EQ(task.Name, "Zadzwo\xC5\x84 do \xC5\x81ucji");
    EXPECT_EQ(task.Text,
              "\xE2\x80\xA2 kupi\xC4\x87 chleb\r\n\xE2\x80\xA2 za\xC5\xBC\xC3\xB3\xC5\x82"
              "\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 ja\xC5\xBA\xC5\x84");
    EXPECT_EQ(task.Command, "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2 1");
    // This comparison is exact, so the number in the file must give the same double as the literal
    // here.
    EXPECT_EQ(task.Start, 37376.5416666667);
    EXPECT_EQ(task.ToHot, 0.5);
    EXPECT_EQ(task.ToHotDesc, "12 godzin");
}

// The fixed time keeps the expected occurrences independent of the day on which the tests run.
class PrepareLoadedTasksTest : public testing::Test {
protected:
    const TDateTime now = EncodeDateTime(2024, 6, 10, 12, 0);

    // A daily task from 2024-06-01 09:00; its next occurrence after `now` is 06-11 09:00.
    std::unique_ptr<TTask> Daily() {
        auto task = MakeTask(0, "daily");
        task->Start = EncodeDateTime(2024, 6, 1, 9, 0);
        task->CycleMode = 1;
        task->Cycle_1 = 2;
        task->Cycle_2 = 1;
        task->Activation = 1.0; // stale stored value
        return task;
    }
};

TEST_F(PrepareLoadedTasksTest, RecomputesOnlyTasksThatAreNeitherSnoozedNorRemoved) {
    TaskList tasks;
    tasks.push_back(Daily());
    auto snoozed = Daily();
    snoozed->Snoozed = true;
    snoozed->Activation = EncodeDateTime(2024, 6, 10, 12, 15);
    tasks.push_back(std::move(snoozed));
    auto removed = Daily();
    removed->Removed = true;
    tasks.push_back(std::move(removed));

    PrepareLoadedTasks(tasks, now);
    // A computed moment may differ from the encoded one in its last bits, so it is compared in
    // milliseconds. The two tasks below must be left untouched and are compared exactly.
    EXPECT_EQ(DateTimeToMs(tasks[0]->Activation), DateTimeToMs(EncodeDateTime(2024, 6, 11, 9, 0)));
    EXPECT_EQ(tasks[1]->Activation, EncodeDateTime(2024, 6, 10, 12, 15));
    EXPECT_EQ(tasks[2]->Activation, 1.0);
}

TEST_F(PrepareLoadedTasksTest, ALongListIsPreparedAsEachTaskAlone) {
    TaskList tasks;
    for (int i = 0; i < 30000; ++i) {
        tasks.push_back(Daily());
        // The remainders 500, 6, 7 and 5 repeat together after 10,500 tasks, so 30,000 tasks cover
        // every combination of them. The shift of up to 499 days also puts many starts after
        // `now`.
        tasks.back()->Start += i % 500;
        tasks.back()->Cycle_1 = i % 6;
        tasks.back()->Snoozed = i % 7 == 0;
        tasks.back()->Accepted = i % 5 == 0 ? EncodeDateTime(2024, 6, 8, 9, 0) : -1.0;
    }
    TaskList alone;
    for (const auto& task : tasks) {
        TaskList one;
        // The copies have to be made before the long list is prepared, because PrepareLoadedTasks
        // changes the tasks in place.
        one.push_back(std::make_unique<TTask>(*task));
        PrepareLoadedTasks(one, now);
        alone.push_back(std::move(one.front()));
    }
    PrepareLoadedTasks(tasks, now);
    for (size_t i = 0; i < tasks.size(); ++i)
        ASSERT_EQ(StoredFields(*tasks[i]), StoredFields(*alone[i])) << i;
}

TEST_F(PrepareLoadedTasksTest, AnOlderUnconfirmedOccurrenceComesFirst) {
    struct Case {
        TDateTime accepted;
        TDateTime activation;
    };
    // The earlier of Accepted and the next occurrence wins: 8 June comes before 11 June and is
    // taken, while 12 June is not. The value -1 means that there is none and must not be compared
    // as a date, or it would come first.
    const Case cases[] = {
        {-1.0, EncodeDateTime(2024, 6, 11, 9, 0)},
        {EncodeDateTime(2024, 6, 8, 9, 0), EncodeDateTime(2024, 6, 8, 9, 0)},
        {EncodeDateTime(2024, 6, 12, 9, 0), EncodeDateTime(2024, 6, 11, 9, 0)},
    };
    for (const auto& c : cases) {
        TaskList tasks;
        tasks.push_back(Daily());
        tasks[0]->Accepted = c.accepted;
        PrepareLoadedTasks(tasks, now);
        EXPECT_EQ(DateTimeToMs(tasks[0]->Activation), DateTimeToMs(c.activation))
            << FormatReal(c.accepted, '.');
    }
}

} // namespace

namespace {

TEST(ParseTaskFile, ABigFileReadInHalvesGivesEveryTaskOnceInOrder) {
    // Large enough to be read in two halves; the names show order and completeness.
    TaskList tasks;
    for (int32_t i = 0; i < 20000; ++i) {
        tasks.push_back(MakeTask(i, "task " + std::to_string(i)));
        // The second line looks like a section, but it is written after "#0" in the middle of a
        // line and must not start a task, wherever the text is split.
        tasks.back()->Text = std::string(200, 'x') + "\r\n[not a section]";
    }
    const std::string text = FormatTaskFile(tasks, '.');
    // The Text values alone take 20,000 x (200 + 2 + 15) = 4,340,000 bytes, more than the
    // 4,194,304 required here.
    ASSERT_GT(text.size(), size_t{4} << 20);

    const TaskList loaded = ParseTaskFile(text);
    ASSERT_EQ(loaded.size(), tasks.size());
    for (size_t i = 0; i < loaded.size(); ++i) {
        ASSERT_EQ(loaded[i]->ID, static_cast<int32_t>(i));
        ASSERT_EQ(loaded[i]->Name, "task " + std::to_string(i));
    }
}

// The stored fields of every task, one block per task, for comparing whole lists.
std::string AllStoredFields(const TaskList& tasks) {
    std::string out;
    // The closing line marks where a task ends, so the comparison covers the borders between tasks
    // too.
    for (const auto& task : tasks)
        out += StoredFields(*task) + "--\r\n";
    return out;
}

TEST(ParseTaskFile, TheTasksDoNotDependOnWhereTheTextIsSplit) {
    std::string comments;
    // The 40 lines of 36 bytes make 1,440 bytes, against 32 for the header and 71 for the tasks.
    // Placed first, they push the header past the middle: the text is 1,543 bytes long and its
    // half lies at about 771, among the comments.
    for (int i = 0; i < 40; ++i)
        comments += "; a comment line before the header\r\n";
    const std::string header = "[Mindlark]\r\nVersion=1.0 beta 1\r\n";
    // The second [Mindlark] is not the first section of the text, so it counts as a task. A reader
    // of the second half must not drop it as a header.
    const std::string tasks = "[Task 0]\r\nName=a\r\nStart=45000.5\r\n"
                              "[Task 1]\r\nName=b\r\n[Mindlark]\r\nName=c\r\n";
    struct Case {
        const char* name;
        std::string text;
        size_t count;
    };
    // The rows with Windows-1250 bytes have one half in plain ASCII, which tells nothing about the
    // encoding. The halves must still be decoded alike, or the names would differ from those of
    // the whole reading.
    const Case cases[] = {
        {"header past the middle", comments + header + tasks, 3},
        {"header at the start", header + comments + tasks, 3},
        {"header and one task past the middle", comments + header + "[Task 0]\r\nName=a\r\n", 1},
        {"no header", comments + tasks, 3},
        {"no sections at all", comments, 0},
        {"a lone CR before the section", comments + "x=1\r" + header + tasks, 3},
        {"Windows-1250 in the second half",
         header + comments + tasks + "[T]\r\nName=\xB3\xF3\x64\x9F\r\n", 4},
        {"Windows-1250 in the first half", "[T]\r\nName=\xB3\xF3\x64\x9F\r\n" + comments + tasks,
         4},
        {"a byte order mark", "\xEF\xBB\xBF" + header + comments + tasks, 3},
    };
    for (const auto& c : cases) {
        // No text reaches the size npos, so this reading stays in one piece and serves as the
        // reference for the split ones.
        const TaskList whole = ParseTaskFile(c.text, std::string_view::npos);
        EXPECT_EQ(whole.size(), c.count) << c.name;
        // Zero allows a split for a text of any length, and the text's own size tests the limit
        // itself.
        for (size_t splitFrom : {size_t{0}, c.text.size()}) {
            const TaskList split = ParseTaskFile(c.text, splitFrom);
            EXPECT_EQ(AllStoredFields(split), AllStoredFields(whole)) << c.name;
        }
    }
}

TEST(ParseTaskFile, ABigFileWithTheHeaderPastTheMiddleGainsNoTask) {
    std::string text;
    // This test passes no split size and relies on the length, 5 MiB of comments, to reach the
    // default one. The header then lies in the second half with no section before it, and must
    // still be skipped and not counted as a task.
    while (text.size() < (size_t{5} << 20))
        text += "; a long comment line that pads the file before its header ...........\r\n";
    text += "[Mindlark]\r\nVersion=1.0 beta 1\r\n\r\n[Task 0]\r\nName=only\r\n";
    const TaskList loaded = ParseTaskFile(text);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->Name, "only");
}

} // namespace

/*
 * Checks that tasks survive the way out to iCalendar text and back, and that the text means the
 * same to others. Tasks go through ExportICalendar and ImportICalendar and are compared field by
 * field, first with the X- properties and then with the standard ones alone. Fixture files stand
 * for other programs' calendars and for broken input, and an outside reader expands the exported
 * rules for comparison with ComputeActivation. All tests share a fixed Now and the Warsaw time
 * zone, on which the dates in the tables depend.
 */
#include "ICalendarMapping.h"
#include "ICalendarReadBack.h"

#include "storage/TaskFileFormat.h"
#include "task/CycleArithmetic.h"
#include "task/DateTime.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace {

// Every test runs in a zone with summer time, so zone handling is exercised.
const bool ZoneSet = [] {
    // Variables of one file are initialised in the order they are declared, so the zone is set
    // before Now and before a test runs. The last argument replaces a TZ that the environment
    // already has.
    setenv("TZ", "Europe/Warsaw", 1);
    return true;
}();

// A Wednesday at noon, in summer time (UTC+2). "Next occurrence" in these tests is counted from
// here.
const TDateTime Now = EncodeDateTime(2025, 6, 4, 12, 0);

QByteArray Fixture(const char* name) {
    return ICalendarTestFile(QString::fromLatin1(name));
}

// Compares tasks through the lines the task file would hold, so a field added to that format is
// checked without a change here. The UID is added separately.
std::string StoredFields(const TTask& task) {
    std::string out;
    AppendTaskKeyLines(out, task, '.');
    return out + "UID=" + task.UID;
}

// `known` plays the task book: a UID in it counts as already there. By default the book is empty.
TICalendarImport Import(const QByteArray& text, const std::set<std::string>& known = {}) {
    return ImportICalendar(
        text, [&](const std::string& uid) { return known.count(uid) != 0; }, Now);
}

struct RoundTripCase {
    const char* name;
    // Lambdas that capture nothing convert to this plain pointer, which keeps the table a simple
    // constant array.
    void (*setUp)(TTask&);
};

// In mode 1, Cycle_1 is the unit, from 0 for minutes to 5 for years, and Cycle_2 the number of
// them. In mode 2, Cycle_1 is the day of the month less one, so 30 is day 31, while 31 is the next
// to last day and 32 the last; Cycle_2 counts months. In mode 3, Cycle_1 holds one bit per weekday
// from Sunday as bit 0, so 0x3E is Monday to Friday, and Cycle_2 counts weeks.
const RoundTripCase RoundTripCases[] = {
    {"one-time", [](TTask&) {}},
    {"every 15 minutes", [](TTask& t) { t.CycleMode = 1, t.Cycle_1 = 0, t.Cycle_2 = 15; }},
    {"every 2 hours, weekend rule",
     [](TTask& t) { t.CycleMode = 1, t.Cycle_1 = 1, t.Cycle_2 = 2, t.NoWeekend = 1; }},
    {"daily until a stop",
     [](TTask& t) {
         t.CycleMode = 1, t.Cycle_1 = 2, t.Cycle_2 = 1;
         // Clocks jump from 2:00 to 3:00, so 2:30 never happens that night, yet the stop must come
         // back as it was set.
         t.Stop = EncodeDateTime(2026, 3, 29, 2, 30); // the night summer time begins
     }},
    {"every 3 weeks", [](TTask& t) { t.CycleMode = 1, t.Cycle_1 = 3, t.Cycle_2 = 3; }},
    {"monthly from the 31st",
     [](TTask& t) {
         // February has no 31st, so this start meets months that are too short.
         t.Start = EncodeDateTime(2025, 1, 31, 9, 0);
         t.CycleMode = 1, t.Cycle_1 = 4, t.Cycle_2 = 1;
     }},
    {"yearly from 29 February",
     [](TTask& t) {
         // The next year has no 29 February.
         t.Start = EncodeDateTime(2024, 2, 29, 9, 0);
         t.CycleMode = 1, t.Cycle_1 = 5, t.Cycle_2 = 1;
     }},
    {"day 31 of every 2 months", [](TTask& t) { t.CycleMode = 2, t.Cycle_1 = 30, t.Cycle_2 = 2; }},
    {"day 5 of every month", [](TTask& t) { t.CycleMode = 2, t.Cycle_1 = 4, t.Cycle_2 = 1; }},
    {"next to last day", [](TTask& t) { t.CycleMode = 2, t.Cycle_1 = 31, t.Cycle_2 = 1; }},
    {"last day, weekend rule",
     [](TTask& t) { t.CycleMode = 2, t.Cycle_1 = 32, t.Cycle_2 = 1, t.NoWeekend = 1; }},
    {"weekdays every 2 weeks", [](TTask& t) { t.CycleMode = 3, t.Cycle_1 = 0x3E, t.Cycle_2 = 2; }},
    {"Polish text with line breaks",
     [](TTask& t) {
         // Comma, semicolon, backslash and line break must be escaped in iCalendar text, and
         // letters of two bytes must survive the folding of long lines.
         t.Name = "Zadzwo\xC5\x84 do \xC5\x81ucji; dzi\xC5\x9B, jutro";
         t.Text =
             "pierwsza linia\r\n\r\nza\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 "
             "ja\xC5\xBA\xC5\x84, \\ ; :\r\n";
     }},
    {"snoozed with command and sound",
     [](TTask& t) {
         t.Snoozed = true;
         // Ten minutes after Now and unrelated to Start, so it can only come back if the snooze
         // itself is stored.
         t.Activation = EncodeDateTime(2025, 6, 4, 12, 10);
         t.Command = "\"/usr/bin/xdg-open\" /home/ann/a,b;c.txt";
         t.Sound = "/usr/share/sounds/bell.oga";
         t.SendSMS = true, t.WaitForSMS = 15, t.Type = 4, t.NoWindow = true;
         t.RunMinimized = true, t.MinimizeOthers = true, t.DontRemindWhenOvertime = true;
         // Times are counted in days, so two hours are 2/24.
         t.ToHot = 2.0 / 24, t.ToHotDesc = "2 hours";
     }},
    {"ended", [](TTask& t) { t.Ended = true; }},
    {"in the Trash", [](TTask& t) { t.Removed = true, t.Accepted = EncodeDateTime(2025, 6, 1); }},
    {"stop without a rule", [](TTask& t) { t.Stop = EncodeDateTime(2025, 7, 1, 8, 0, 30); }},
};

TEST(ICalendarMapping, ExportThenImportGivesEveryStoredFieldBack) {
    TaskList tasks;
    int id = 0;
    for (const auto& c : RoundTripCases) {
        auto task = std::make_shared<TTask>(c.name);
        task->UID = "round-trip-" + std::to_string(id); // as the task book gives every task
        task->ID = id++;
        task->Start = EncodeDateTime(2025, 6, 6, 8, 30);
        task->Sound = "<< Default >>";
        // Runs after the common values are set, so that a case can override them.
        c.setUp(*task);
        // A snoozed case has set its own Activation; the others get the one that follows from
        // their rule.
        if (!task->Snoozed)
            ComputeActivation(*task, Now);
        tasks.push_back(task);
    }
    // All cases go into one calendar, so the test also covers that the import keeps their order:
    // the loop below pairs tasks by index.
    const QByteArray text = ExportICalendar(tasks, Now);
    EXPECT_TRUE(text.contains("TZID:Europe/Warsaw")) << text.constData();
    const TICalendarImport back = Import(text);
    ASSERT_TRUE(back.Ok) << back.Error;
    EXPECT_TRUE(back.Notes.empty());
    ASSERT_EQ(back.Tasks.size(), tasks.size());
    for (size_t i = 0; i < tasks.size(); ++i) {
        SCOPED_TRACE(RoundTripCases[i].name);
        // An imported task has no number yet and carries -1. The written one is given the same, or
        // the ID alone would make the two differ.
        tasks[i]->ID = -1;
        EXPECT_EQ(StoredFields(*back.Tasks[i]), StoredFields(*tasks[i]));
    }
}

TEST(ICalendarMapping, WritesTheStandardPropertiesOtherCalendarsRead) {
    TaskList tasks;
    auto task = std::make_shared<TTask>("Rent");
    task->Start = EncodeDateTime(2025, 1, 31, 9, 0);
    task->Text = "a\r\nb";
    task->CycleMode = 2, task->Cycle_1 = 30, task->Cycle_2 = 1;
    task->Stop = EncodeDateTime(2025, 12, 31, 10, 0);
    // The rule asks for day 31 and June has 30 days, so the occurrence after Now is 30 June at
    // 9:00, the DUE expected below.
    ComputeActivation(*task, Now);
    // Set after the activation is computed, so the completed to-do still names its current
    // occurrence.
    task->Ended = true;
    tasks.push_back(task);
    // Long lines are folded with a line break and a space; joining them keeps the searches below
    // from missing a property cut in two.
    const QByteArray text = ExportICalendar(tasks, Now).replace("\r\n ", "");
    // A repeating to-do is anchored at DUE, its current occurrence: the start is ours alone.
    EXPECT_FALSE(text.contains("DTSTART;TZID=Europe/Warsaw:2025")) << text.constData();
    // UNTIL is in UTC: the stop at 10:00 on 31 December is 09:00Z in winter time. BYSETPOS=-1
    // takes the last of the days 28 to 31 that the month has, which is how "day 31" falls on the
    // 30th in June.
    for (const char* expected :
         {"BEGIN:VTODO", "SUMMARY:Rent", "DESCRIPTION:a\\nb",
          "DUE;TZID=Europe/Warsaw:20250630T090000", "X-MINDLARK-START:",
          "RRULE:FREQ=MONTHLY;UNTIL=20251231T090000Z;BYMONTHDAY=28,29,30,31;BYSETPOS=-1",
          "STATUS:COMPLETED", "COMPLETED:", "X-MINDLARK-CYCLEMODE:2", "BEGIN:VTIMEZONE"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.constData();
}

TEST(ICalendarMapping, ReadsOurRulesBackWithoutTheirXProperties) {
    struct Case {
        const char* name;
        int32_t mode, cycle1, cycle2;
        TDateTime start;
    } const cases[] = {
        {"day 31", 2, 30, 1, EncodeDateTime(2025, 1, 31, 9, 0)},
        {"day 29 every 3 months", 2, 28, 3, EncodeDateTime(2025, 1, 29, 9, 0)},
        {"last day", 2, 32, 1, EncodeDateTime(2025, 1, 31, 9, 0)},
        {"next to last day", 2, 31, 1, EncodeDateTime(2025, 1, 30, 9, 0)},
        {"day 12", 2, 11, 4, EncodeDateTime(2025, 1, 12, 9, 0)},
        {"weekend days every 2 weeks", 3, 0x41, 2, EncodeDateTime(2025, 6, 7, 9, 0)},
        {"every 10 minutes", 1, 0, 10, EncodeDateTime(2025, 6, 7, 9, 0)},
        {"yearly", 1, 5, 1, EncodeDateTime(2025, 6, 7, 9, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto task = std::make_shared<TTask>(c.name, "", c.start);
        task->CycleMode = c.mode, task->Cycle_1 = c.cycle1, task->Cycle_2 = c.cycle2;
        const QByteArray text = ExportICalendar({task}, Now);
        // Splitting at the line feed leaves the carriage return on each line, so adding the line
        // feed restores the full line end. What remains is what a program would keep that drops
        // our X- properties.
        QByteArray standardOnly;
        for (const QByteArray& line : text.split('\n'))
            if (!line.startsWith("X-MINDLARK-") && !line.isEmpty())
                standardOnly += line + '\n';
        const TICalendarImport back = Import(standardOnly);
        ASSERT_TRUE(back.Ok) << back.Error;
        ASSERT_EQ(back.Tasks.size(), 1u) << standardOnly.constData();
        EXPECT_TRUE(back.Notes.empty());
        // Mode and both cycle values must now come from RRULE alone, so each rule needs a standard
        // form that leads back to just one setting.
        EXPECT_EQ(back.Tasks[0]->CycleMode, c.mode);
        EXPECT_EQ(back.Tasks[0]->Cycle_1, c.cycle1);
        EXPECT_EQ(back.Tasks[0]->Cycle_2, c.cycle2);
        EXPECT_EQ(back.Tasks[0]->Start, c.start);
    }
}

TEST(ICalendarMapping, ImportsForeignComponentsWithTheEditorsDefaults) {
    // A one-time task has mode 0, Cycle_1 -1 and Cycle_2 0, and a stop of 0.0 means no stop. Rules
    // this program cannot express fall back to these values with a note that names the part at
    // issue, such as BYDAY=2MO.
    struct Case {
        const char* file;
        const char* name;
        TDateTime start;
        int32_t mode, cycle1, cycle2;
        TDateTime stop;
        const char* text;
        const char* note; // what the import says; "" for nothing
    } const cases[] = {
        {"all-day.ics", "Birthday", EncodeDateTime(2025, 6, 14), 0, -1, 0, 0.0, "", ""},
        {"weekly-byday-until.ics", "Stand-up", EncodeDateTime(2025, 6, 2, 9, 30), 3, 0x0A, 2,
         EncodeDateTime(2025, 12, 31, 23, 59, 59), "Room 4\r\nbring notes", ""},
        {"alarm-event.ics", "Lunch alarm", EncodeDateTime(2025, 6, 10, 14, 0), 0, -1, 0, 0.0, "",
         ""},
        {"todo-due.ics", "Pay rent", EncodeDateTime(2025, 6, 20, 17, 0), 0, -1, 0, 0.0, "", ""},
        {"monthly-2mo.ics", "Club", EncodeDateTime(2025, 6, 9, 18, 0), 0, -1, 0, 0.0, "",
         "Club: became a one-time task (this program cannot repeat BYDAY=2MO)"},
        {"daily-exdate.ics", "Walk", EncodeDateTime(2025, 6, 6, 8, 0), 0, -1, 0, 0.0, "",
         "Walk: became a one-time task (this program cannot repeat EXDATE)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const TICalendarImport result = Import(Fixture(c.file));
        ASSERT_TRUE(result.Ok) << result.Error;
        ASSERT_EQ(result.Tasks.size(), 1u);
        const TTask& t = *result.Tasks[0];
        EXPECT_EQ(t.Name, c.name);
        EXPECT_EQ(t.Start, c.start);
        EXPECT_EQ(t.CycleMode, c.mode);
        EXPECT_EQ(t.Cycle_1, c.cycle1);
        EXPECT_EQ(t.Cycle_2, c.cycle2);
        EXPECT_EQ(t.Stop, c.stop);
        EXPECT_EQ(t.Text, c.text);
        EXPECT_EQ(t.Sound, "<< Default >>");
        EXPECT_EQ(t.ToHotDesc, "1 day");
        // "Stand-up" starts on 2 June, before Now, so its activation must already have moved on to
        // a later occurrence.
        EXPECT_GE(t.Activation, Now);
        EXPECT_EQ(t.Accepted, t.Activation);
        EXPECT_EQ(t.ID, -1);
        if (*c.note)
            EXPECT_EQ(result.Notes, std::vector<std::string>{c.note});
        else
            EXPECT_TRUE(result.Notes.empty());
    }
}

TEST(ICalendarMapping, AUidAlreadyInTheBookOrTheFileIsSkippedAndListed) {
    QByteArray twice = Fixture("todo-due.ics");
    const auto again = twice.indexOf("BEGIN:VTODO");
    // Copies everything from BEGIN:VTODO up to the end of the calendar and puts it in once more,
    // which gives two to-dos with one UID. The first is taken, the second only noted.
    twice.insert(twice.indexOf("END:VCALENDAR"),
                 twice.mid(again, twice.indexOf("END:VCALENDAR") - again));
    const TICalendarImport first = Import(twice);
    ASSERT_TRUE(first.Ok);
    EXPECT_EQ(first.Tasks.size(), 1u);
    EXPECT_EQ(first.Notes, std::vector<std::string>{"Pay rent: already there"});

    // Here the UID is known from the book instead. The import still succeeds, with no tasks and
    // the same note.
    const TICalendarImport second = Import(Fixture("todo-due.ics"), {"todo-1@test"});
    ASSERT_TRUE(second.Ok);
    EXPECT_TRUE(second.Tasks.empty());
    EXPECT_EQ(second.Notes, std::vector<std::string>{"Pay rent: already there"});
}

TEST(ICalendarMapping, ABrokenFileIsRefusedWithTheLineOfItsFault) {
    struct Case {
        const char* file;
        int line;
    } const cases[] = {{"broken-end.ics", 7}, {"broken-time.ics", 5}, {"broken-line.ics", 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const TICalendarImport result = Import(Fixture(c.file));
        EXPECT_FALSE(result.Ok);
        EXPECT_EQ(result.ErrorLine, c.line);
        // rfind with position 0 finds the text only at the very start, so the message must begin
        // with the line number.
        EXPECT_EQ(result.Error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u)
            << result.Error;
        EXPECT_TRUE(result.Tasks.empty());
    }
    // The calendar is never closed, so the fault is placed on its last line, the second.
    const TICalendarImport unclosed = Import("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n");
    EXPECT_FALSE(unclosed.Ok);
    EXPECT_EQ(unclosed.ErrorLine, 2);
}

// The next occurrences after `now` as the program's arithmetic finds them.
std::vector<std::string> OwnOccurrences(TTask task, TDateTime now, int count) {
    std::vector<std::string> out;
    task.Accepted = -1.0;
    for (int i = 0; i < count; ++i) {
        const TDateTime next = ComputeActivation(task, now);
        // An occurrence exactly at the stop still counts; only a later one ends the list.
        if (task.Ended || (task.Stop > 0.0 && next > task.Stop))
            break;
        const DateTimeParts p = DecodeDateTime(next);
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", static_cast<int>(p.year),
                      p.month, p.day, p.hour, p.minute, p.second);
        out.push_back(text);
        // Each occurrence becomes the moment to search from, so the next call has to give a later
        // one.
        now = next;
    }
    return out;
}

// Every rule is exported and expanded by python3-icalendar and dateutil, which know nothing
// of this program. Left out of the comparison: the weekend rule (an X- property only) and
// "every N months/years" from a day a month may lack, whose cut sticks where no standard rule
// does; the round trip above covers them through their X- properties.
TEST(ICalendarMapping, AnIndependentReaderExpandsEveryRuleAsTheProgramDoes) {
    // Each start lies before Now. The five-hour rule begins on 1 March and so runs across the
    // start of summer time on 30 March, where counting by the clock and counting real hours part.
    struct Case {
        const char* uid;
        TDateTime start;
        int32_t mode, cycle1, cycle2;
        TDateTime stop;
    } const cases[] = {
        {"every-15-minutes", EncodeDateTime(2025, 6, 4, 8, 10), 1, 0, 15, 0.0},
        {"every-5-hours", EncodeDateTime(2025, 3, 1, 1, 0), 1, 1, 5, 0.0},
        {"daily-until", EncodeDateTime(2025, 3, 1, 7, 45), 1, 2, 1,
         EncodeDateTime(2025, 6, 15, 12, 0)},
        {"every-3-weeks", EncodeDateTime(2025, 1, 7, 18, 0), 1, 3, 3, 0.0},
        {"monthly-15th", EncodeDateTime(2025, 1, 15, 9, 0), 1, 4, 1, 0.0},
        {"yearly-10-march", EncodeDateTime(2020, 3, 10, 9, 0), 1, 5, 1, 0.0},
        {"day-31", EncodeDateTime(2025, 1, 31, 9, 0), 2, 30, 1, 0.0},
        {"day-30-every-2-months", EncodeDateTime(2025, 1, 30, 9, 0), 2, 29, 2, 0.0},
        {"day-29-of-february", EncodeDateTime(2024, 2, 29, 9, 0), 2, 28, 12, 0.0},
        {"next-to-last", EncodeDateTime(2025, 1, 30, 9, 0), 2, 31, 1, 0.0},
        {"last-day", EncodeDateTime(2025, 1, 31, 23, 30), 2, 32, 1, 0.0},
        {"day-5-every-3-months", EncodeDateTime(2025, 2, 5, 6, 0), 2, 4, 3, 0.0},
        {"workdays-every-2-weeks", EncodeDateTime(2025, 6, 2, 8, 0), 3, 0x3E, 2, 0.0},
        {"weekends-every-3-weeks", EncodeDateTime(2025, 5, 31, 10, 0), 3, 0x41, 3, 0.0},
    };
    TaskList tasks;
    for (const auto& c : cases) {
        auto task = std::make_shared<TTask>(c.uid, "", c.start, c.stop);
        task->UID = c.uid;
        task->CycleMode = c.mode, task->Cycle_1 = c.cycle1, task->Cycle_2 = c.cycle2;
        tasks.push_back(task);
    }
    // The second argument is Now written as text, and the last is the count given to
    // OwnOccurrences below. They must change together, or the two lists cover different spans.
    auto theirs = ReadBack(tasks, Now, {"occurrences", "2025-06-04T12:00:00", "20"});
    for (size_t i = 0; i < tasks.size(); ++i) {
        SCOPED_TRACE(cases[i].uid);
        const std::vector<std::string> ours = OwnOccurrences(*tasks[i], Now, 20);
        // The daily rule has 11 left: at 7:45 from 5 June to 15 June, whose stop at 12:00 comes
        // after that day's occurrence. The others never stop and fill all 20.
        EXPECT_EQ(ours.size(), cases[i].stop > 0.0 ? 11u : 20u);
        EXPECT_EQ(theirs[cases[i].uid], ours);
    }
}

} // namespace

// libical reads a month 53 into a time past the calendar's end: that event is left out with a
// note, and the rest of the file is taken.
TEST(ICalendarImport, ATimeOutsideTheCalendarLeavesOnlyItsComponentOut) {
    const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n"
                            "BEGIN:VEVENT\r\nUID:bad@test\r\nDTSTAMP:20240101T000000Z\r\n"
                            "DTSTART:20125305T120000Z\r\nSUMMARY:Month 53\r\nEND:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nUID:good@test\r\nDTSTAMP:20240101T000000Z\r\n"
                            "DTSTART:20250610T120000Z\r\nSUMMARY:Lunch\r\nEND:VEVENT\r\n"
                            "END:VCALENDAR\r\n";
    // With null in place of the lookup, no UID counts as known.
    const TICalendarImport imported = ImportICalendar(text, nullptr, Now);
    ASSERT_TRUE(imported.Ok) << imported.Error;
    for (const auto& task : imported.Tasks)
        EXPECT_TRUE(IsCalendarDateTime(task->Start)) << task->Name;
    // Modified runs parallel to Tasks, so a component left out must be left out of both.
    ASSERT_EQ(imported.Tasks.size(), imported.Modified.size());
    ASSERT_FALSE(imported.Tasks.empty());
    // The good event comes after the bad one, so finding it last shows that reading went on.
    EXPECT_EQ(imported.Tasks.back()->Name, "Lunch");
}

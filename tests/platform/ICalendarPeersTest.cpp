// The iCalendar mapping against what other calendar programs write and read: their to-dos
// imported, their changes to our own tasks taken, and what we write read back by an
// independent reader (python3-icalendar with dateutil).
#include "ICalendarMapping.h"
#include "ICalendarReadBack.h"

#include "storage/TaskFileFormat.h"
#include "sync/SyncedFields.h"
#include "task/CycleArithmetic.h"
#include "task/DateTime.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// The tables below count on Warsaw's offset, two hours ahead of UTC in June: 06:40Z there is 8:40
// here.
const bool ZoneSet = [] {
    setenv("TZ", "Europe/Warsaw", 1);
    return true;
}();

// The daily task's 8:30 has passed on this day, so its next occurrence is on 5 June.
const TDateTime Now = EncodeDateTime(2025, 6, 4, 12, 0);

QByteArray Fixture(const char* name) {
    return ICalendarTestFile(QStringLiteral("peers/") + QString::fromLatin1(name));
}

// Times are compared as text down to the second: fractions and rounding of the floating-point
// value do not matter, and a failed check prints a date one can read.
std::string LocalText(TDateTime value) {
    const DateTimeParts p = DecodeDateTime(value);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", static_cast<int>(p.year),
                  p.month, p.day, p.hour, p.minute, p.second);
    return text;
}

// No lookup for known UIDs is passed, so a task is not skipped for being in the book already.
TICalendarImport Import(const QByteArray& text, TDateTime now = Now) {
    return ImportICalendar(text, nullptr, now);
}

// Puts the notes into one string for the messages of failed checks.
std::string Joined(const std::vector<std::string>& notes) {
    std::string out;
    for (const auto& n : notes)
        out += n + "\n";
    return out;
}

// Unfolded, so that a long line can be searched.
QByteArray Unfolded(QByteArray text) {
    // Removes each fold, a line break followed by a space. The edits and searches below rely on a
    // property standing on one line.
    return text.replace("\r\n ", "");
}

// What we write must be readable by everyone: no date before 1900, no year 0.
void ExpectOnlyReadableDates(const QByteArray& text) {
    // Day zero of TDateTime is 30 December 1899, so a date that was never set would show up as
    // 1899 if it were written out.
    EXPECT_FALSE(text.contains(":1899")) << text.constData();
    EXPECT_FALSE(text.contains(":0000")) << text.constData();
    const TICalendarImport back = Import(text);
    EXPECT_TRUE(back.Ok) << back.Error << "\n" << text.constData();
}

TEST(ICalendarPeers, ToDosOfOtherProgramsBecomeTasks) {
    // Start and activation are listed apart because an alarm may ring before the task's own time:
    // the first case is due at 9:00 and rings at 8:45.
    struct Case {
        const char* file;
        const char* name;
        TDateTime start, activation;
        int32_t mode, cycle1, cycle2;
        const char* note; // the start of the one note the import gives; "" for none
    } const cases[] = {
        // relative to DTSTART: the reminder rings 15 minutes before the task's own time
        {"thunderbird.ics", "Call the plumber", EncodeDateTime(2025, 6, 10, 9, 0),
         EncodeDateTime(2025, 6, 10, 8, 45), 0, -1, 0, ""},
        // DUE only, repeating: the rule runs from DUE
        {"tasksorg.ics", "Water the plants", EncodeDateTime(2025, 6, 12, 18, 0),
         EncodeDateTime(2025, 6, 12, 18, 0), 1, 3, 1, ""},
        {"jtx.ics", "Tax return", EncodeDateTime(2025, 6, 15), EncodeDateTime(2025, 6, 15), 0, -1,
         0, ""},
        // an absolute trigger in UTC, before the due moment
        {"apple.ics", "Pick up the parcel", EncodeDateTime(2025, 6, 20, 8, 30),
         EncodeDateTime(2025, 6, 20, 8, 0), 0, -1, 0, ""},
        // no VCALENDAR around it
        {"evolution.ics", "Renew the passport", EncodeDateTime(2025, 6, 30),
         EncodeDateTime(2025, 6, 30), 0, -1, 0, "line 1: a VTODO without a VCALENDAR"},
        // a zone named but not described: the standard zone of that name
        {"todoman.ics", "Book the flight", EncodeDateTime(2025, 6, 7, 15, 0),
         EncodeDateTime(2025, 6, 7, 15, 0), 0, -1, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const TICalendarImport result = Import(Fixture(c.file));
        ASSERT_TRUE(result.Ok) << result.Error;
        ASSERT_EQ(result.Tasks.size(), 1u);
        const TTask& t = *result.Tasks[0];
        EXPECT_EQ(t.Name, c.name);
        EXPECT_EQ(LocalText(t.Start), LocalText(c.start));
        EXPECT_EQ(LocalText(t.Activation), LocalText(c.activation));
        // A fresh import has Accepted equal to Activation, whether or not an alarm moved the
        // latter.
        EXPECT_EQ(LocalText(t.Accepted), LocalText(c.activation));
        EXPECT_EQ(t.CycleMode, c.mode);
        EXPECT_EQ(t.Cycle_1, c.cycle1);
        EXPECT_EQ(t.Cycle_2, c.cycle2);
        EXPECT_FALSE(t.Ended);
        if (*c.note) {
            ASSERT_EQ(result.Notes.size(), 1u) << Joined(result.Notes);
            // Only the start of the note is compared, so its further wording may change freely.
            EXPECT_EQ(result.Notes[0].rfind(c.note, 0), 0u) << result.Notes[0];
        } else {
            EXPECT_TRUE(result.Notes.empty()) << Joined(result.Notes);
        }
        // Written back, it rings at the same moment in every program.
        TTask back = t;
        // Replaces the peer's UID with a plain one, so that the resource is written as one of our
        // own tasks.
        back.UID = "x";
        const QByteArray written = Unfolded(ExportTaskResource(back, Now, Now));
        ExpectOnlyReadableDates(written);
        EXPECT_TRUE(written.contains("BEGIN:VALARM")) << written.constData();
    }
}

// The base of the tasks below: due on Friday 6 June at 8:30, which lies after Now, so that is also
// its activation. All tasks built from it share the UID own-1 until a test gives them another.
TTask OneTime() {
    TTask t("Dentist");
    t.UID = "own-1";
    t.Start = EncodeDateTime(2025, 6, 6, 8, 30);
    t.Sound = "<< Default >>";
    t.Accepted = 0.5; // asks for every occurrence to be confirmed
    ComputeActivation(t, Now);
    t.Accepted = t.Activation;
    return t;
}

// Rings ten minutes after its time. Start stays at 8:30, so the two moments can be told apart in
// the results.
TTask Snoozed() {
    TTask t = OneTime();
    t.Snoozed = true;
    t.Activation = EncodeDateTime(2025, 6, 6, 8, 40);
    return t;
}

TTask Daily() {
    TTask t = OneTime();
    t.Name = "Pills";
    t.CycleMode = 1, t.Cycle_1 = 2, t.Cycle_2 = 1;
    t.Start = EncodeDateTime(2025, 6, 1, 8, 30);
    // OneTime left 6 June here. Going back to the start lets the computation begin from this
    // task's own series; it ends at 5 June 8:30, the DUE that the edits below search for.
    t.Activation = t.Start;
    ComputeActivation(t, Now);
    t.Accepted = t.Activation;
    return t;
}

// What a peer does to one of our own tasks, and what the task here becomes.
TEST(ICalendarPeers, APeersChangeToOurTaskComesThrough) {
    // For a repeating task the new DUE decides what happened. Moved from 5 to 6 June at the same
    // hour, it falls on the next occurrence, so the first one counts as done and the start becomes
    // 6 June. Moved from 8:30 to 10:30 on the same day, it shifts the whole series, and the start
    // goes from 1 June 8:30 to 1 June 10:30. A DUE with a date alone keeps the old hour, 8:30.
    struct Case {
        const char* what;
        TTask (*task)();
        // Applied in order to the unfolded text, each to the first match only.
        std::vector<std::pair<QByteArray, QByteArray>> edits; // replace first with second
        TDateTime start, activation;
        // An acknowledgement at 06:31Z is 8:31 here, one minute after the 8:30 occurrence. It ends
        // a one-time task, while a daily one goes on to the next day. The snooze until 06:40Z
        // gives 8:40 and leaves the start alone.
        bool ended, snoozed;
    } const cases[] = {
        {"a client that completes it and drops the dates",
         OneTime,
         {{"DUE;TZID=Europe/Warsaw:20250606T083000\r\n", ""},
          {"STATUS:NEEDS-ACTION", "STATUS:COMPLETED"}},
         EncodeDateTime(2025, 6, 6, 8, 30),
         EncodeDateTime(2025, 6, 6, 8, 30),
         true,
         false},
        {"a client that drops DTSTART and keeps DUE",
         Snoozed,
         {{"DTSTART;TZID=Europe/Warsaw:20250606T083000\r\n", ""}},
         EncodeDateTime(2025, 6, 6, 8, 30),
         EncodeDateTime(2025, 6, 6, 8, 40),
         false,
         true},
        {"an older export that had lost the start",
         OneTime,
         {{"DUE;", "DTSTART;TZID=Europe/Warsaw:18991230T000000\r\nDUE;"},
          {"X-MINDLARK-START:", "X-OLD-START:"},
          {"X-MINDLARK-ACTIVATION:", "X-OLD-ACTIVATION:"}},
         EncodeDateTime(2025, 6, 6, 8, 30),
         EncodeDateTime(2025, 6, 6, 8, 30),
         false,
         false},
        {"DUE moved",
         OneTime,
         {{"DUE;TZID=Europe/Warsaw:20250606T083000", "DUE;TZID=Europe/Warsaw:20250609T140000"}},
         EncodeDateTime(2025, 6, 9, 14, 0),
         EncodeDateTime(2025, 6, 9, 14, 0),
         false,
         false},
        {"DUE moved to a date without a time",
         OneTime,
         {{"DUE;TZID=Europe/Warsaw:20250606T083000", "DUE;VALUE=DATE:20250612"}},
         EncodeDateTime(2025, 6, 12, 8, 30),
         EncodeDateTime(2025, 6, 12, 8, 30),
         false,
         false},
        {"DUE moved in UTC",
         OneTime,
         {{"DUE;TZID=Europe/Warsaw:20250606T083000", "DUE:20250607T060000Z"}},
         EncodeDateTime(2025, 6, 7, 8, 0),
         EncodeDateTime(2025, 6, 7, 8, 0),
         false,
         false},
        {"an occurrence completed by moving DUE on (tasks.org)",
         Daily,
         {{"DUE;TZID=Europe/Warsaw:20250605T083000", "DUE;TZID=Europe/Warsaw:20250606T083000"}},
         EncodeDateTime(2025, 6, 6, 8, 30),
         EncodeDateTime(2025, 6, 6, 8, 30),
         false,
         false},
        {"the series moved",
         Daily,
         {{"DUE;TZID=Europe/Warsaw:20250605T083000", "DUE;TZID=Europe/Warsaw:20250605T103000"}},
         EncodeDateTime(2025, 6, 1, 10, 30),
         EncodeDateTime(2025, 6, 5, 10, 30),
         false,
         false},
        {"snoozed (Thunderbird)",
         OneTime,
         {{"STATUS:", "X-MOZ-SNOOZE-TIME:20250606T064000Z\r\nSTATUS:"}},
         EncodeDateTime(2025, 6, 6, 8, 30),
         EncodeDateTime(2025, 6, 6, 8, 40),
         false,
         true},
        {"acknowledged (Thunderbird)",
         OneTime,
         {{"STATUS:", "X-MOZ-LASTACK:20250606T063100Z\r\nSTATUS:"}},
         EncodeDateTime(2025, 6, 6, 8, 30),
         EncodeDateTime(2025, 6, 6, 8, 30),
         true,
         false},
        {"acknowledged on the alarm (RFC 9074)",
         Daily,
         {{"END:VALARM", "ACKNOWLEDGED:20250605T063100Z\r\nEND:VALARM"}},
         EncodeDateTime(2025, 6, 6, 8, 30),
         EncodeDateTime(2025, 6, 6, 8, 30),
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TTask mine = c.task();
        QByteArray text = Unfolded(ExportTaskResource(mine, Now, Now));
        for (const auto& [from, to] : c.edits) {
            // An edit that finds nothing would leave the resource as it was, and the case would
            // pass or fail for the wrong reason.
            ASSERT_TRUE(text.contains(from)) << from.constData() << "\n" << text.constData();
            text.replace(text.indexOf(from), from.size(), to);
        }
        const TICalendarImport result = Import(text);
        ASSERT_TRUE(result.Ok) << result.Error;
        ASSERT_EQ(result.Tasks.size(), 1u);
        TTask t = *result.Tasks[0];
        EXPECT_EQ(LocalText(t.Start), LocalText(c.start));
        EXPECT_EQ(LocalText(t.Activation), LocalText(c.activation));
        EXPECT_EQ(t.Ended, c.ended);
        EXPECT_EQ(t.Snoozed, c.snoozed);
        // The change survives the program's own preparation of a loaded task...
        TaskList loaded{std::make_shared<TTask>(t)};
        // Works on a copy, so that the export below starts from the task as it was imported.
        PrepareLoadedTasks(loaded, Now);
        EXPECT_EQ(LocalText(loaded[0]->Activation), LocalText(c.activation));
        // ...and what is written back says it.
        const QByteArray again = Unfolded(ExportTaskResource(t, Now, Now));
        ExpectOnlyReadableDates(again);
        // The second reading shows that the change has settled: written out and read again, it
        // gives the same start and activation.
        const TICalendarImport twice = Import(again);
        ASSERT_EQ(twice.Tasks.size(), 1u);
        EXPECT_EQ(LocalText(twice.Tasks[0]->Activation), LocalText(c.activation));
        EXPECT_EQ(LocalText(twice.Tasks[0]->Start), LocalText(c.start));
    }
}

// A resource nobody changed must read back as the task that was written, or every sync round
// would take a change that is none and write it back.
TEST(ICalendarPeers, AnUnchangedResourceReadsBackAsTheSameTask) {
    // The cases gather states in which the written dates alone say too little: local times that do
    // not exist, moments already past, and occurrences that the weekend rule has moved.
    struct Case {
        const char* what;
        TTask (*task)();
    } const cases[] = {
        {"one-time", OneTime},
        {"snoozed", Snoozed},
        {"daily", Daily},
        {"in the hour summer time skips",
         [] {
             TTask t = OneTime();
             // Clocks go from 2:00 to 3:00 that night, so 2:30 has no moment of its own in UTC and
             // must still come back as 2:30.
             t.Start = t.Activation = t.Accepted = EncodeDateTime(2026, 3, 29, 2, 30);
             return t;
         }},
        {"snoozed into the hour summer time skips",
         [] {
             TTask t = Snoozed();
             // The added term is 0.3 seconds as a part of a day, so the snooze also carries a
             // fraction that iCalendar times, which have whole seconds, cannot hold.
             t.Activation = EncodeDateTime(2026, 3, 29, 2, 45, 12) + 0.3 / 86400000.0 * 1000;
             return t;
         }},
        {"daily, an occurrence waiting for its answer",
         [] {
             TTask t = Daily();
             // This occurrence lies a day before Now and has not been answered. Reading must leave
             // it there and not move it on to 5 June.
             t.Activation = t.Accepted = EncodeDateTime(2025, 6, 3, 8, 30);
             return t;
         }},
        {"daily, snoozed",
         [] {
             TTask t = Daily();
             t.Snoozed = true;
             // Falls between two occurrences of the daily rule, so it cannot be worked out from
             // the rule.
             t.Activation = EncodeDateTime(2025, 6, 4, 12, 7, 30);
             return t;
         }},
        {"last day of the month moved off the weekend",
         [] {
             TTask t = Daily();
             // Cycle_2 stays 1 from Daily, which in this mode means every month.
             t.CycleMode = 2, t.Cycle_1 = 32, t.NoWeekend = 1;
             t.Start = EncodeDateTime(2025, 5, 31, 9, 0);
             ComputeActivation(t, EncodeDateTime(2025, 8, 1)); // 31 August is a Sunday
             t.Accepted = t.Activation;
             return t;
         }},
        {"every 8 days moved off the weekend",
         [] {
             TTask t = Daily();
             // Cycle_1 stays 2 from Daily, so the unit is still the day.
             t.Cycle_2 = 8, t.NoWeekend = 1;
             t.Start = EncodeDateTime(2025, 6, 7, 9, 0); // a Saturday
             ComputeActivation(t, Now);
             t.Accepted = t.Activation;
             return t;
         }},
        {"weekdays with none chosen",
         [] {
             TTask t = Daily();
             // With no weekday bit set the rule has no occurrence at all, and the task must still
             // make the round trip.
             t.CycleMode = 3, t.Cycle_1 = 0;
             ComputeActivation(t, Now);
             return t;
         }},
        {"ended",
         [] {
             TTask t = OneTime();
             t.Ended = true;
             return t;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TTask mine = c.task();
        const TICalendarImport back = Import(ExportTaskResource(mine, Now, Now));
        ASSERT_TRUE(back.Ok) << back.Error;
        ASSERT_EQ(back.Tasks.size(), 1u);
        // Both sides go through SyncedText, so a difference here is one that the comparison of
        // synced fields would see.
        EXPECT_EQ(SyncedText(*back.Tasks[0]), SyncedText(mine));
    }
}

// Thunderbird completes one occurrence of a repeating to-do through an override, which may
// come before its series.
TEST(ICalendarPeers, AnOccurrenceCompletedElsewhereIsAnsweredHere) {
    // The current occurrence is 5 June at 8:30, the one that RECURRENCE-ID names below.
    const TTask mine = Daily();
    QByteArray text = Unfolded(ExportTaskResource(mine, Now, Now));
    // The override goes in front of the only to-do, so the import meets it before it knows the
    // series.
    const auto from = text.indexOf("BEGIN:VTODO");
    const QByteArray occurrence = "BEGIN:VTODO\r\nUID:own-1\r\nDTSTAMP:20250605T070000Z\r\n"
                                  "RECURRENCE-ID;TZID=Europe/Warsaw:20250605T083000\r\n"
                                  "SUMMARY:Pills\r\nSTATUS:COMPLETED\r\n"
                                  "COMPLETED:20250605T070000Z\r\nEND:VTODO\r\n";
    text.insert(from, occurrence);
    const TICalendarImport result = Import(text);
    ASSERT_TRUE(result.Ok) << result.Error;
    // Override and series share a UID and must become one task, not two.
    ASSERT_EQ(result.Tasks.size(), 1u) << Joined(result.Notes);
    // With 5 June answered, the series waits for 6 June and has not ended.
    EXPECT_EQ(LocalText(result.Tasks[0]->Activation), LocalText(EncodeDateTime(2025, 6, 6, 8, 30)));
    EXPECT_FALSE(result.Tasks[0]->Ended);
    // The override has been used in full, so there is nothing to note; an override that changes an
    // occurrence does leave a note, as the next test shows.
    EXPECT_TRUE(result.Notes.empty()) << Joined(result.Notes);
}

} // namespace

namespace {

// Three lines long, which counts in the line numbers that later checks expect.
const char* const Header = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n";

// `more` goes directly in front of END:VTODO, so it must end with its own line break. The four
// fixed lines before it put its first line fifth in the to-do.
QByteArray Todo(const char* uid, const char* summary, const char* more) {
    return QByteArray("BEGIN:VTODO\r\nUID:") + uid +
           "\r\nDTSTAMP:20250101T000000Z\r\nSUMMARY:" + summary + "\r\n" + more + "END:VTODO\r\n";
}

TEST(ICalendarPeers, ImportTakesWhatTheStandardAllows) {
    const QByteArray a = Todo("a", "First", "DUE:20250610T100000Z\r\n");
    const QByteArray b = Todo("b", "Second", "DTSTART;VALUE=DATE:20250611\r\n");
    const QByteArray master =
        Todo("s", "Series", "DTSTART:20250605T080000Z\r\nRRULE:FREQ=DAILY\r\n");
    // Has the UID of `master` and differs by its RECURRENCE-ID, which makes it a changed
    // occurrence of that series and not a second to-do.
    const QByteArray moved =
        Todo("s", "Series moved", "RECURRENCE-ID:20250606T080000Z\r\nDTSTART:20250606T090000Z\r\n");
    // The names are expected in the order of the stream, with one entry for a series and its
    // overrides together.
    struct Case {
        const char* what;
        QByteArray text;
        std::vector<std::string> names;
        const char* note; // the start of the first note; "" for none
    } const cases[] = {
        {"two calendars in one stream",
         Header + a + "END:VCALENDAR\r\n" + Header + b + "END:VCALENDAR\r\n",
         {"First", "Second"},
         ""},
        {"an override before its series",
         Header + moved + master + "END:VCALENDAR\r\n",
         {"Series"},
         "Series: 1 changed occurrence(s) left as the series has them"},
        {"components without a VCALENDAR",
         a + b,
         {"First", "Second"},
         "line 1: a VTODO without a VCALENDAR around it"},
        {"a date with a stray Z",
         Header + Todo("z", "Zulu", "DTSTART:20250612Z\r\n") + "END:VCALENDAR\r\n",
         {"Zulu"},
         "line 8: the date '20250612Z' of DTSTART was read without its 'Z'"},
        {"an override without its series",
         Header + moved + a + "END:VCALENDAR\r\n",
         {"First"},
         "Series moved: left out, a changed occurrence without its series"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TICalendarImport result = Import(c.text);
        ASSERT_TRUE(result.Ok) << result.Error;
        std::vector<std::string> names;
        for (const auto& t : result.Tasks)
            names.push_back(t->Name);
        EXPECT_EQ(names, c.names);
        if (*c.note) {
            ASSERT_FALSE(result.Notes.empty());
            EXPECT_EQ(result.Notes[0].rfind(c.note, 0), 0u) << Joined(result.Notes);
        } else {
            EXPECT_TRUE(result.Notes.empty()) << Joined(result.Notes);
        }
    }
    // What cannot be read is still refused whole, with its line.
    const TICalendarImport broken = Import(Header + a + "END:VCALENDAR\r\n" + Header +
                                           Todo("c", "Bad", "DUE:2025x\r\n") + "END:VCALENDAR\r\n");
    EXPECT_FALSE(broken.Ok);
    // The first calendar takes 10 lines, the second header brings the count to 13, and DUE is the
    // fifth line of the to-do: 18. Lines are counted over the whole stream, not for each calendar.
    EXPECT_EQ(broken.ErrorLine, 18);
    // The first calendar was sound, but nothing of it is kept once a later part is refused.
    EXPECT_TRUE(broken.Tasks.empty());
}

} // namespace

namespace {

// Each of these took longer than half a minute once; now each ends well within seconds, in
// the sanitizer build too.
constexpr qint64 Bound = 15000;

TEST(ICalendarPeers, HostileInputEndsInBoundedTime) {
    QByteArray exdates;
    for (int i = 1; i <= 50; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "EXDATE:20250604T1000%02dZ\r\n", i);
        exdates += line; // 12:00:01... local: the first 50 seconds after now
    }
    // Each of the 1,250,000 rounds adds four escapes of two characters, 10 MB in all.
    QByteArray hugeText = "DESCRIPTION:";
    for (int i = 0; i < 1'250'000; ++i)
        hugeText += "\\n\\,\\;\\\\";
    // Folds by hand: 74 bytes and the leading space make 75, the most that iCalendar advises for a
    // line. The first piece has no space, as it begins the property.
    QByteArray folded;
    for (qsizetype i = 0; i < hugeText.size(); i += 74)
        folded += (i ? " " : "") + hugeText.mid(i, 74) + "\r\n";
    // Both offsets are the same, so the rule only repeats a change that changes nothing, from the
    // year 1600 on. The cases expect a DUE of 10:00 in this zone to become 10:00 here, the hour as
    // written; the offset +0100 would make it 11:00 in Warsaw in June.
    const auto zone = [](const char* rule) {
        return QByteArray("BEGIN:VTIMEZONE\r\nTZID:Odd\r\nBEGIN:STANDARD\r\n"
                          "DTSTART:16000101T000000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\n"
                          "RRULE:") +
               rule + "\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    };
    const QByteArray inOdd = Todo("odd", "Odd zone", "DUE;TZID=Odd:20250610T100000\r\n");
    // Each to-do gets its own number as UID, or all but the first would be skipped as already
    // there.
    QByteArray many = Header;
    for (int i = 0; i < 100'000; ++i)
        many += Todo(QByteArray::number(i).constData(), "Many", "DUE:20250610T100000Z\r\n");
    many += "END:VCALENDAR\r\n";

    // The starts follow from Now, Wednesday at 12:00. Every second gives 12:00:01, and with the
    // first 50 seconds excluded 12:00:51. The rule for Mondays and Tuesdays gives Monday 9 June.
    // COUNT=2000000000 is far more than the minutes since 1900, so that series still runs and
    // gives 12:01.
    struct Case {
        const char* what;
        QByteArray text;
        size_t tasks;
        TDateTime start; // of the first task; 0 to leave unchecked
    } const cases[] = {
        {"every second from 1970",
         Header + Todo("s", "Seconds", "DTSTART:19700101T000000Z\r\nRRULE:FREQ=SECONDLY\r\n") +
             "END:VCALENDAR\r\n",
         1, EncodeDateTime(2025, 6, 4, 12, 0, 1)},
        {"every second from 1970 with 50 EXDATEs",
         Header +
             Todo("s", "Seconds", "DTSTART:19700101T000000Z\r\nRRULE:FREQ=SECONDLY\r\n" + exdates) +
             "END:VCALENDAR\r\n",
         1, EncodeDateTime(2025, 6, 4, 12, 0, 51)},
        {"every minute from 1900, a huge COUNT",
         Header +
             Todo("m", "Minutes",
                  "DTSTART:19000101T000000Z\r\nRRULE:FREQ=MINUTELY;COUNT=2000000000\r\n") +
             "END:VCALENDAR\r\n",
         1, EncodeDateTime(2025, 6, 4, 12, 1)},
        {"every second on Mondays from 1970",
         Header +
             Todo("b", "By day", "DTSTART:19700101T000000Z\r\nRRULE:FREQ=SECONDLY;BYDAY=MO\r\n") +
             "END:VCALENDAR\r\n",
         0, 0.0},
        {"daily from 1900",
         Header +
             Todo("d", "Days",
                  "DTSTART:19000101T090000\r\nRRULE:FREQ=DAILY;"
                  "BYDAY=MO,TU\r\nEXDATE:19000102T090000\r\n") +
             "END:VCALENDAR\r\n",
         1, EncodeDateTime(2025, 6, 9, 9, 0)},
        {"a zone ruled by the second", Header + zone("FREQ=SECONDLY") + inOdd + "END:VCALENDAR\r\n",
         1, EncodeDateTime(2025, 6, 10, 10, 0)},
        {"a zone ruled by the minute", Header + zone("FREQ=MINUTELY") + inOdd + "END:VCALENDAR\r\n",
         1, EncodeDateTime(2025, 6, 10, 10, 0)},
        {"a zone ruled by the hour from 1600",
         Header + zone("FREQ=HOURLY") + inOdd + "END:VCALENDAR\r\n", 1,
         EncodeDateTime(2025, 6, 10, 10, 0)},
        {"10 MB of escapes",
         Header + Todo("e", "Escapes", "DUE:20250610T100000Z\r\n" + folded) + "END:VCALENDAR\r\n",
         1, EncodeDateTime(2025, 6, 10, 12, 0)},
        {"100,000 to-dos", many, 100'000, EncodeDateTime(2025, 6, 10, 12, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QElapsedTimer timer;
        timer.start();
        const TICalendarImport result = Import(c.text);
        // Read right after the import, so the checks below do not count towards the time.
        EXPECT_LT(timer.elapsed(), Bound);
        ASSERT_TRUE(result.Ok) << result.Error;
        EXPECT_EQ(result.Tasks.size(), c.tasks) << Joined(result.Notes);
        if (c.tasks > 0 && c.start != 0.0) {
            EXPECT_EQ(LocalText(result.Tasks[0]->Start), LocalText(c.start));
        }
        // A to-do that is left out must be accounted for, with one note.
        if (c.tasks == 0) {
            EXPECT_EQ(result.Notes.size(), 1u);
        }
    }

    // Thousands of rules whose BY parts pick no day: libical would look for each one for
    // centuries. The file's walking ends at its budget; what is left is noted, not lost quietly.
    QByteArray never = Header;
    // Grown by size, not by count, up to about 1 MB. The rule asks for 30 February, a day that
    // never comes.
    for (int i = 0; never.size() < 1'000'000; ++i)
        never += Todo(QByteArray::number(i).constData(), "Never",
                      "DTSTART:19000101T090000\r\nRRULE:FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30\r\n");
    never += "END:VCALENDAR\r\n";
    QElapsedTimer timer;
    timer.start();
    const TICalendarImport result = Import(never);
    EXPECT_LT(timer.elapsed(), Bound);
    // Running out of the budget is not an error of the file: the import succeeds and says so in
    // its notes.
    ASSERT_TRUE(result.Ok) << result.Error;
    ASSERT_FALSE(result.Notes.empty());
    // The last note is the one about the budget, whatever was noted for single to-dos before it.
    EXPECT_NE(result.Notes.back().find("took too long"), std::string::npos) << result.Notes.back();
}

} // namespace

namespace {


TEST(ICalendarPeers, EveryExportedReminderHasAnAlarmAtItsActivation) {
    TaskList tasks;
    // The task is copied and given its own UID, because the builders all use own-1 and the
    // reader's answer is looked up by UID.
    auto add = [&](const char* uid, TTask t) {
        t.UID = uid;
        tasks.push_back(std::make_shared<TTask>(t));
    };
    add("one-time", OneTime());
    add("snoozed", Snoozed());
    add("daily", Daily());
    TTask snoozedDaily = Daily();
    snoozedDaily.Snoozed = true;
    // Set by hand ten minutes after Now, while the daily rule would ring on 5 June at 8:30. The
    // alarm must follow the snooze.
    snoozedDaily.Activation = EncodeDateTime(2025, 6, 4, 12, 10);
    add("daily-snoozed", snoozedDaily);
    TTask monthEnd = Daily();
    monthEnd.CycleMode = 2, monthEnd.Cycle_1 = 32, monthEnd.NoWeekend = 1;
    // Gives 30 June, a Monday, so the weekend rule is present here but moves nothing.
    ComputeActivation(monthEnd, Now);
    add("last-day-no-weekend", monthEnd);
    TTask gap = OneTime(); // the hour the clocks skip: rings at 03:30
    gap.Start = gap.Activation = EncodeDateTime(2026, 3, 29, 2, 30);
    add("spring-gap", gap);
    TTask ended = OneTime();
    ended.Ended = true;
    add("ended", ended);
    TTask never = Daily(); // a weekday rule without a weekday never rings
    never.CycleMode = 3, never.Cycle_1 = 0;
    ComputeActivation(never, Now);
    add("never", never);

    const auto alarms = ReadBack(tasks, Now, {"alarms"});
    for (const auto& task : tasks) {
        SCOPED_TRACE(task->UID);
        // No entry at all is expected for these two: an ended task and one without occurrences
        // must not ring in another program either.
        if (task->Ended || task->UID == "never") {
            EXPECT_EQ(alarms.count(task->UID), 0u);
            continue;
        }
        // Read with the offset before the change, UTC+1, the skipped 2:30 is 01:30Z, which the
        // clocks show as 3:30 after the jump.
        const TDateTime rings =
            task->UID == "spring-gap" ? EncodeDateTime(2026, 3, 29, 3, 30) : task->Activation;
        // Comparing the whole list also rules out a second alarm, such as one left at the rule's
        // own time beside a snooze.
        EXPECT_EQ(alarms.at(task->UID), std::vector<std::string>{LocalText(rings)});
    }
    // The task that never rings still makes a file everyone reads.
    ExpectOnlyReadableDates(ExportICalendar(tasks, Now));
}

} // namespace

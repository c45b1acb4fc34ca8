// Writing a task back over another program's copy keeps what this program cannot express.
#include "ICalendarMapping.h"
#include "ICalendarReadBack.h"
#include "ICalendarServerCopy.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Tests merging this program's export of one task into a server's copy of the same task. Each test
// takes a peer's file, or bytes that are no calendar, as the server side and a fresh export as the
// other, passes both to MergeIntoServerCopy, and checks the merged body and the list of kept
// property names. Checks on single properties look only at the main to-do, while those on alarms
// and changed occurrences search the whole body. Now is fixed two days before the task's start, so
// results don't depend on the clock.
const TDateTime Now = EncodeDateTime(2026, 12, 18, 9, 0);

QByteArray Fixture(const char* name) {
    return ICalendarTestFile(QStringLiteral("peers/") + QString::fromLatin1(name));
}

QByteArray Ours(const char* uid, const char* name, bool ended) {
    TTask task(name, "", EncodeDateTime(2026, 12, 20, 9, 0));
    task.Activation = task.Start;
    task.UID = uid;
    task.Ended = ended;
    return ExportTaskResource(task, Now, Now);
}

// Matches by prefix, so "RECURRENCE-ID" also finds "RECURRENCE-ID;VALUE=DATE:20261217";
// QList::contains, used beside it in the tests, needs the whole line.
bool Has(const QList<QByteArray>& lines, const char* start) {
    for (const QByteArray& line : lines)
        if (line.startsWith(start))
            return true;
    return false;
}

// The unfolded lines of the main to-do (the one without RECURRENCE-ID), alarms included.
QList<QByteArray> MainTodoLines(const QByteArray& text) {
    QByteArray unfolded = text;
    // The CRLF folds must go first: replacing "\n " first would leave a stray "\r" inside each
    // joined line.
    unfolded.replace("\r\n ", "").replace("\n ", "");
    QList<QByteArray> block;
    for (QByteArray line : unfolded.split('\n')) {
        line = line.trimmed();
        if (line == "BEGIN:VTODO") {
            // Drops the calendar's header lines, or a changed occurrence that came before, so that
            // the block holds one to-do only.
            block.clear();
        } else if (line == "END:VTODO") {
            if (!Has(block, "RECURRENCE-ID"))
                return block;
        } else {
            block << line;
        }
    }
    // With no main to-do the list is empty and every "is absent" check would pass, so each test
    // also needs lines that must be present.
    return {};
}

} // namespace

TEST(ServerCopy, WhatWeManageIsOursAndWhatWeCannotExpressStays) {
    const QByteArray server = Fixture("phone-with-extras.ics");
    const TServerCopyMerge merged = MergeIntoServerCopy(server, Ours("shared-1", "Water them", false));
    const QList<QByteArray> lines = MainTodoLines(merged.body);

    EXPECT_TRUE(lines.contains("SUMMARY:Water them"));
    EXPECT_FALSE(lines.contains("SUMMARY:Water the plants")) << "one SUMMARY only";
    EXPECT_FALSE(Has(lines, "DESCRIPTION:old words")) << "a text we cleared is cleared";
    EXPECT_TRUE(lines.contains("STATUS:NEEDS-ACTION"));
    EXPECT_FALSE(Has(lines, "COMPLETED:"));
    EXPECT_FALSE(Has(lines, "PERCENT-COMPLETE")) << "reopened here, it is not done there";
    EXPECT_FALSE(Has(lines, "DUE;VALUE=DATE:20261210"));
    for (const char* kept : {"PRIORITY:1", "CATEGORIES:home", "X-APPLE-SORT-ORDER:12345",
                             "CREATED:20261201T080000Z"})
        EXPECT_TRUE(lines.contains(kept)) << kept;
    EXPECT_TRUE(merged.body.contains("RECURRENCE-ID;VALUE=DATE:20261217"))
        << "the peer's change of one occurrence stays";
    EXPECT_FALSE(merged.body.contains("Default Tasks.org description"))
        << "our alarm is the reminder as it rings here, in place of the peer's";
    // Counted over the whole body, so an alarm left in the changed occurrence would fail here too.
    EXPECT_EQ(merged.body.count("BEGIN:VALARM"), 1);
    for (const char* name : {"CATEGORIES", "PRIORITY", "RECURRENCE-ID"})
        EXPECT_NE(std::find(merged.kept.begin(), merged.kept.end(), name), merged.kept.end())
            << name;

    // Read back, it is the task we wrote.
    const TICalendarImport back = ImportICalendar(merged.body, nullptr, Now);
    // ASSERT rather than EXPECT, as front() on an empty list is undefined.
    ASSERT_TRUE(back.Ok) << back.Error;
    ASSERT_FALSE(back.Tasks.empty());
    EXPECT_EQ(back.Tasks.front()->Name, "Water them");
    EXPECT_EQ(back.Tasks.front()->Start, EncodeDateTime(2026, 12, 20, 9, 0));
    EXPECT_FALSE(back.Tasks.front()->Ended);
}

TEST(ServerCopy, CompletingHereMarksItDoneThere) {
    // The peer's copy is first turned into an open task at 40 percent, so the completed state
    // found below can only come from our side.
    const TServerCopyMerge merged =
        MergeIntoServerCopy(Fixture("phone-with-extras.ics").replace("STATUS:COMPLETED", "STATUS:NEEDS-ACTION")
                                .replace("PERCENT-COMPLETE:100", "PERCENT-COMPLETE:40"),
                            Ours("shared-1", "Water them", true));
    const QList<QByteArray> lines = MainTodoLines(merged.body);
    EXPECT_TRUE(lines.contains("STATUS:COMPLETED"));
    EXPECT_TRUE(lines.contains("PERCENT-COMPLETE:100"));
    EXPECT_FALSE(lines.contains("PERCENT-COMPLETE:40"));
    // A finished task rings no more here: the peer's own alarm stays, and is named as kept.
    EXPECT_TRUE(merged.body.contains("Default Tasks.org description"));
    EXPECT_NE(std::find(merged.kept.begin(), merged.kept.end(), "VALARM"), merged.kept.end());
}

TEST(ServerCopy, AnotherTaskOrAnUnreadableCopyIsReplacedByOurs) {
    // The UID differs from the "shared-1" merged with the same fixture above, which makes this
    // another task.
    const QByteArray ours = Ours("mine-2", "Mine", false);
    for (const QByteArray& server :
         {Fixture("phone-with-extras.ics"), QByteArray("not a calendar"), QByteArray()}) {
        const TServerCopyMerge merged = MergeIntoServerCopy(server, ours);
        EXPECT_EQ(merged.body, ours);
        EXPECT_TRUE(merged.kept.empty());
    }
}

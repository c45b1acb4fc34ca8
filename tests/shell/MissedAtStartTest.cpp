// Reminders that fell due while the program was not running: the first tick fires them as
// ever, and this start says how many and since when, in the tray's tooltip and in the main
// window's status bar, until the notices next change.
#include "AnimatedTrayIcon.h"
#include "DateTimeConversion.h"
#include "ProgramTray.h"
#include "TrayProgramFixture.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QStatusBar>

namespace {

// Thursday 17 December 2026, 16:01: the moment the program starts.
const TDateTime Start = EncodeDateTime(2026, 12, 17, 16, 1);
const TDateTime Hour = 1.0 / 24;

class MissedAtStart : public TrayProgramFixture {
protected:
    MissedAtStart() : TrayProgramFixture(Start) {}

    QString Hint() const { return Program->Tray().Icon().Hint(); }
    // The status bar's notice, empty while it is not shown.
    QString StatusNotice() const {
        auto* label = Form->statusBar()->findChild<QLabel*>("MissedNotice");
        return label != nullptr && label->isVisibleTo(Form) ? label->text() : QString();
    }

    static TTask Due(const char* name, TDateTime activation) { return TTask(name, "", activation); }
};

TEST_F(MissedAtStart, CountsWhatTheFirstTickFiresForAMomentBeforeTheStart) {
    TTask ended = Due("ended", Start - 3 * Hour);
    ended.Ended = true;
    TTask removed = Due("removed", Start - 4 * Hour);
    removed.Removed = true;
    TTask unset = Due("no moment", 0.0);
    const QString since = FormatDateTime(Start - 2 * 24 * Hour, Locale);
    const struct Case {
        const char* what;
        std::vector<TTask> tasks;
        QString notice; // empty: nothing is said
    } cases[] = {
        {"none missed", {Due("later", Start + Hour), ended, removed, unset}, QString()},
        {"one",
         {Due("yesterday", Start - 24 * Hour), Due("later", Start + Hour)},
         "1 reminder fell due while Mindlark was not running (since " +
             FormatDateTime(Start - 24 * Hour, Locale) + ")"},
        {"several, the earliest named",
         {Due("a", Start - Hour), Due("b", Start - 2 * 24 * Hour), Due("c", Start - 1.0 / 1440),
          Due("at the start", Start), ended, removed, unset},
         "3 reminders fell due while Mindlark was not running (since " + since + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Close();
        Write(c.tasks);
        Open();
        EXPECT_EQ(StatusNotice(), c.notice);
        if (c.notice.isEmpty())
            EXPECT_FALSE(Hint().contains("not running")) << Hint().toStdString();
        else
            EXPECT_TRUE(Hint().endsWith('\n' + c.notice)) << Hint().toStdString();
    }
}

// Said once for the start: a later tick counts nothing again, and the next notice takes its
// place.
TEST_F(MissedAtStart, TheNoticeStaysThroughTicksUntilTheNoticesChange) {
    Write({Due("a", Start - Hour), Due("b", Start - 2 * Hour)});
    OpenWithoutWindow();
    const QString notice = Program->Status().MissedNotice();
    ASSERT_TRUE(notice.startsWith("2 reminders")) << notice.toStdString();

    // The first tick fires both; the tick after it says nothing new.
    Tick().TimerTimer();
    Clock.Set(Start + Hour);
    Tick().TimerTimer();
    Form = &Program->Window(); // built now: it shows what the start said
    EXPECT_EQ(StatusNotice(), notice);
    EXPECT_TRUE(Hint().contains(notice)) << Hint().toStdString();

    emit Program->Book().SavingAside(Dir.filePath("tasks.dat$"));
    EXPECT_EQ(StatusNotice(), QString());
    EXPECT_FALSE(Hint().contains(notice)) << Hint().toStdString();
    EXPECT_TRUE(Hint().contains("Changes are saved to")) << Hint().toStdString();
}

} // namespace

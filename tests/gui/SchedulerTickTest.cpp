// The scheduler tick of the main window, under a clock the test moves.
#include "EventuallyTrue.h"
#include "FakeSoundPlayer.h"
#include "FakeTaskCommands.h"
#include "MainFormFixture.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "TaskFile.h"
#include "main/AnimatedTrayIcon.h"
#include "main/MindlarkMainForm.h"
#include "reminders/MsgFrm.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

namespace {

// Drives the main form's scheduler tick by hand: a test writes a task list, opens the form and
// calls TimerTimer itself, so none waits out the real interval. Time comes from the fixture's
// clock, and a test that needs a later moment sets it before the next tick. Sounds and commands go
// to fakes whose records are compared afterwards. Reminders are counted within the tick but their
// windows come through the event loop, so windows have to be awaited.
TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return EncodeDateTime(year, month, day, hour, minute, second);
}

const TDateTime Now = At(2024, 5, 15, 12);
const std::string Marker(ShutdownMarker);

// Activation is counted in days: Now - 0.001 is about 86 seconds ago, and Now + 0.5 is the coming
// midnight.
TTask Due(const char* name, TDateTime activation) {
    TTask task(name, "", activation);
    return task;
}

class SchedulerTick : public MainFormFixture {
protected:
    // The fakes are members of this class and are built after the base, so they are handed over in
    // the body. This has to happen before Open creates the form.
    SchedulerTick() : MainFormFixture(Now) {
        Sounds = &FakeSounds;
        Commands = &FakeCommands;
    }

    // Hides the fixture's Open, hence the qualified call. The file is written first because the
    // form loads its tasks from it.
    void Open(const std::vector<TTask>& tasks) {
        Write(tasks);
        MainFormFixture::Open();
    }

    // Reads the rows from the view's model, so a test sees what the list shows and not what the
    // task list would imply.
    QStringList HotNames() {
        QStringList names;
        auto* hot = Form->findChild<QTreeView*>("lvHot");
        for (int row = 0; row < hot->model()->rowCount(); ++row)
            names << hot->model()->index(row, 0).data().toString();
        return names;
    }

    FakeSoundPlayer FakeSounds;
    FakeTaskCommands FakeCommands;
};

TEST_F(SchedulerTick, FirstTickAfterTwoSecondsThenTenSecondsAfterEachTick) {
    Open({});
    EXPECT_TRUE(Form->Timer->isActive());
    EXPECT_TRUE(Form->Timer->isSingleShot());
    EXPECT_EQ(Form->Timer->interval(), 2000);
    // Called directly while the two-second wait is still running; the tick itself must restart the
    // timer with the longer interval.
    Form->TimerTimer();
    EXPECT_TRUE(Form->Timer->isActive());
    EXPECT_EQ(Form->Timer->interval(), 10000);
}

TEST_F(SchedulerTick, DueTasksFireOnceEachAndHeldOrUnscheduledOnesNever) {
    std::vector<TTask> tasks = {Due("first", Now - 0.001), Due("second", Now),
                                Due("later", Now + 0.5), Due("unscheduled", 0.0),
                                Due("held", Now - 1)};
    tasks[0].Command = "one";
    tasks[1].Command = "two";
    tasks[3].Command = "never";
    Open(tasks);
    // Set on the form's own task after loading; the vector above has already been written to the
    // file. Though a day overdue, a task in use must be passed over.
    Form->Tasks()[4]->InUse = true;
    const QByteArray before = FileHash();

    Form->TimerTimer();
    EXPECT_EQ(Form->OpenReminders, 2);
    EXPECT_EQ(Form->ReminderThreads().size(), 2u);
    EXPECT_EQ(FakeCommands.Started, (std::vector<std::string>{"one", "two"}));
    EXPECT_NE(FileHash(), before);

    // The windows come up once the tick is over, and hold their tasks.
    EXPECT_EVENTUALLY(Form->Tasks()[0]->InUse && Form->Tasks()[1]->InUse);
    EXPECT_EQ(Form->findChildren<TMsgFrm*>().size(), 2);
    // The clock has not moved; firing the same two again would raise the count to 4.
    Form->TimerTimer();
    EXPECT_EQ(Form->OpenReminders, 2);
}

TEST_F(SchedulerTick, SavesOnlyWhenSomethingFired) {
    Open({Due("later", Now + 3)});
    // Taken after opening, so only a write by the tick can change it.
    const QByteArray before = FileHash();
    Form->TimerTimer();
    EXPECT_EQ(FileHash(), before);
}

TEST_F(SchedulerTick, ANewlyHotTaskRebuildsTheHotListAndStartsFlashingOnce) {
    Settings->WriteRegInteger(Keys::FlashingTrayIcon, 1);
    Open({Due("soon", Now + 1.5)});
    EXPECT_TRUE(HotNames().isEmpty());
    // A day and a half is left, so this tick finds nothing Hot and the tray icon stays still.
    Form->TimerTimer();
    EXPECT_FALSE(Form->TrayIcon().IsFlashing());

    Clock.Set(Now + 0.75); // within a day of its activation now
    Form->TimerTimer();
    EXPECT_EQ(HotNames(), QStringList{"soon"});
    EXPECT_TRUE(Form->TrayIcon().IsFlashing());

    // Listed already: not newly Hot, so the flashing is not started again.
    Form->StopFlashing();
    Form->TimerTimer();
    EXPECT_FALSE(Form->TrayIcon().IsFlashing());
}

TEST_F(SchedulerTick, RefreshesTheTooltipInTheFirstMinuteAfterMidnight) {
    Open({});
    for (const auto& [time, refreshed] : {std::pair{At(2024, 5, 16, 0, 0, 30), true},
                                          std::pair{At(2024, 5, 16, 0, 1, 30), false}}) {
        Clock.Set(time);
        // A hint the program would not produce itself: if it is still there after the tick, the
        // tooltip was not refreshed.
        Form->TrayIcon().SetHint("stale");
        Form->TimerTimer();
        EXPECT_EQ(Form->TrayIcon().Hint() != "stale", refreshed);
    }
}

TEST_F(SchedulerTick, SoundChoices) {
    const QString wave = Dir.filePath("ring tone.wav");
    QFile(wave).open(QIODevice::WriteOnly);
    struct Case {
        std::string sound;
        QString favourite;
        QStringList played;
    };
    // An empty sound is silence, while a favourite that is not set and a file that is missing both
    // fall back to the event sound. The space in the file name matters to the quoted and unquoted
    // path cases alike.
    const Case cases[] = {
        {"", "", {}},
        {"<< Default >>", "", {"event"}},
        {"<< Favourite >>", wave, {"file:" + wave}},
        {"<< Favourite >>", "", {"event"}},
        {"\"" + wave.toStdString() + "\"", "", {"file:" + wave}},
        {wave.toStdString(), "", {"file:" + wave}},
        {Dir.filePath("missing.wav").toStdString(), "", {"event"}},
    };
    for (const Case& c : cases) {
        // The old form goes before the settings and the task file change, so the next one starts
        // from the new values.
        Form.reset();
        FakeSounds.Played.clear();
        Settings->WriteRegString(Keys::FavouriteSound, c.favourite);
        TTask task = Due("ring", Now);
        task.Sound = c.sound;
        Open({task});
        Form->TimerTimer();
        EXPECT_EQ(FakeSounds.Played, c.played) << c.sound;
    }
}

TEST_F(SchedulerTick, AFailingTaskDoesNotStopTheOthersNorTheScheduler) {
    // The two that fail stand before the good one, so an exception that escaped its task would
    // keep "fine" from starting.
    std::vector<TTask> tasks = {Due("refused", Now), Due("bad shutdown", Now), Due("fine", Now)};
    tasks[0].Command = "refused";
    tasks[1].Command = Marker + "soon";
    tasks[2].Command = "fine";
    FakeCommands.ThrowFor = "refused";
    Open(tasks);
    Form->TimerTimer();
    EXPECT_EQ(FakeCommands.Started, std::vector<std::string>{"fine"});
    EXPECT_TRUE(FakeCommands.Shutdowns.empty());
    // All three reminders count, also those whose command failed.
    EXPECT_EQ(Form->OpenReminders, 3);
    EXPECT_TRUE(Form->Timer->isActive());
    EXPECT_TRUE(Form->statusBar()->currentMessage().contains("bad shutdown"));
}

TEST_F(SchedulerTick, AShutdownRequestIsSettledAndSavedBeforeItRuns) {
    TTask task = Due("power off", Now);
    task.Command = Marker + "2";
    Settings->WriteRegInteger(Keys::MoveFinishedToTrash, 1);
    Open({task});
    Form->TimerTimer();
    ASSERT_EQ(FakeCommands.Shutdowns.size(), 1u);
    EXPECT_TRUE(FakeCommands.Shutdowns[0] == ShutdownFlags{ShutdownFlag::sfPOWEROFF});
    TaskList saved;
    // Loaded from the file and not taken from the form, so Ended and Removed are known to have
    // been written.
    ASSERT_TRUE(File->LoadTasks(saved, Now).ok);
    EXPECT_TRUE(saved[0]->Ended);
    EXPECT_TRUE(saved[0]->Removed);
}

} // namespace

// The tick, without any window: a fake view and a fake reminder host under a clock the test
// moves.
#include "Scheduler.h"
#include "FakeReminderHost.h"
#include "FakeSchedulerView.h"
#include "FakeSoundPlayer.h"
#include "FakeTaskCommands.h"
#include "FixedClock.h"
#include "KeptSettings.h"
#include "SettingsStore.h"
#include "TaskBook.h"
#include "TaskFile.h"
#include "task/ReminderRules.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return EncodeDateTime(year, month, day, hour, minute, second);
}

// A TDateTime counts days, so the offsets added to this moment are fractions of a day: 0.5 is
// twelve hours, 0.001 is 86.4 seconds and 1.0 / 86400 is one second.
const TDateTime Now = At(2024, 5, 15, 12);
// Held as a std::string so that a test can append the rest of the command to it, as in Marker +
// "2".
const std::string Marker(ShutdownMarker);

TTask Due(const char* name, TDateTime activation) {
    return TTask(name, "", activation);
}

// The members are destroyed in reverse order, so the scheduler goes before the book, and both go
// before the clock, file, settings and fakes they were given. Keep Book and Tick last when adding
// a member.
class SchedulerTick : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Settings =
            std::make_unique<SettingsStore>(Dir.filePath("settings.ini"), QSettings::IniFormat);
        File = std::make_unique<TaskFile>(Dir.path());
    }

    // Puts the tasks through the real file: they are saved, then loaded into a new book, and a new
    // scheduler is started on it. The tasks a test checks are therefore the loaded ones, reached
    // through Task(), not the objects it passed in. Clock, Host, View, Sounds and Commands carry
    // over from an earlier call, so a test that opens twice clears what it counts.
    void Open(const std::vector<TTask>& tasks) {
        TaskList list;
        for (const TTask& task : tasks)
            list.push_back(std::make_unique<TTask>(task));
        ASSERT_TRUE(File->SaveTasks(list));
        // Kept takes its values here, so a test writes the settings it needs before it calls Open.
        Kept.Read(*Settings);
        Book = std::make_unique<TaskBook>(*File, Clock);
        ASSERT_TRUE(Book->Load().ok);
        Tick = std::make_unique<Scheduler>(
            Scheduler::Services{*Book, Clock, *Settings, Kept, Host, &Sounds, &Commands});
        Tick->Attach(View);
        // Start only arms the timer. Most tests then call TimerTimer() themselves, which runs one
        // tick at once under the fixed clock without waiting for real time.
        Tick->Start();
    }

    // Tells whether the content of the task file changed between two moments. A save that writes
    // identical bytes goes unnoticed, and a file that cannot be opened gives an empty array.
    QByteArray FileHash() const {
        QFile file(File->FilePath());
        return file.open(QIODevice::ReadOnly)
                   ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                   : QByteArray();
    }

    // The index is the place in the book's present list, so it shifts when an earlier task is
    // deleted, and a reference from before another Open must not be used.
    TTask& Task(size_t index) { return *Book->Tasks()[index]; }

    QTemporaryDir Dir;
    std::unique_ptr<SettingsStore> Settings;
    std::unique_ptr<TaskFile> File;
    FixedClock Clock{Now};
    KeptSettings Kept;
    FakeReminderHost Host;
    FakeSchedulerView View;
    FakeSoundPlayer Sounds;
    FakeTaskCommands Commands;
    std::unique_ptr<TaskBook> Book;
    std::unique_ptr<Scheduler> Tick;
};

// The timer is single-shot, so the rhythm goes on only because each tick arms it again; a tick
// that left without doing so would be the last.
TEST_F(SchedulerTick, FirstTickAfterTwoSecondsThenTenSecondsAfterEachTick) {
    Open({});
    EXPECT_TRUE(Tick->Timer().isActive());
    EXPECT_TRUE(Tick->Timer().isSingleShot());
    EXPECT_EQ(Tick->Timer().interval(), 2000);
    Tick->TimerTimer();
    EXPECT_TRUE(Tick->Timer().isActive());
    EXPECT_EQ(Tick->Timer().interval(), 10000);
}

// The wait ends at the nearest coming moment, either an activation or the activation less ToHot,
// but lasts ten seconds at most. In the second case 3600 s - 3596 s leaves 4 s, hence 4000 ms.
// Moments already past and ended tasks do not shorten it.
TEST_F(SchedulerTick, TheNextTickComesOnTheSecondATaskFallsDueOrTurnsHot) {
    const TDateTime second = 1.0 / 86400;
    struct Case {
        const char* what;
        TDateTime activation;
        double toHot;
        bool ended;
        int ms;
    };
    const Case cases[] = {
        {"due in 3 s", Now + 3 * second, 1.0, false, 3000},
        {"Hot in 4 s, due in an hour", Now + 3600 * second, 3596 * second, false, 4000},
        {"due in an hour, Hot already", Now + 3600 * second, 1.0, false, 10000},
        {"due in 2 s but ended", Now + 2 * second, 1.0, true, 10000},
        {"due in a minute", Now + 60 * second, 1.0, false, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTask task = Due(c.what, c.activation);
        task.ToHot = c.toHot;
        task.Ended = c.ended;
        Open({task});
        Tick->TimerTimer();
        // A second is not an exact fraction of a day in a double, so the milliseconds may come out
        // one off.
        EXPECT_NEAR(Tick->Timer().interval(), c.ms, 1);
    }
}

// Adding to the book is followed by Rearm(), which may only shorten the wait: the task 2 s away
// brings 10000 ms down to 2000 ms, and the one 5 s away then changes nothing.
TEST_F(SchedulerTick, ATaskAddedToFallDueWithinTheTickBringsTheTimerForward) {
    Open({});
    Tick->TimerTimer();
    EXPECT_EQ(Tick->Timer().interval(), 10000);
    Book->Append(std::make_unique<TTask>(Due("soon", Now + 2.0 / 86400)));
    Tick->Rearm();
    // The new interval is awaited through the event loop, not expected by the time Rearm()
    // returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Tick->Timer().interval() < 10000; }, 5000));
    EXPECT_TRUE(Tick->Timer().isActive());
    EXPECT_NEAR(Tick->Timer().interval(), 2000, 1);

    // A later task leaves an earlier moment alone, and a stopped scheduler stays stopped.
    Book->Append(std::make_unique<TTask>(Due("later", Now + 5.0 / 86400)));
    Tick->Rearm();
    // Lets a queued rearm run before the check; otherwise the old interval would prove nothing.
    QCoreApplication::processEvents();
    EXPECT_NEAR(Tick->Timer().interval(), 2000, 1);
    Tick->Stop();
    Tick->Rearm();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Tick->Timer().isActive());
}

// "second" falls due exactly now, so the limit is inclusive. "unscheduled" has activation 0.0,
// which is earlier than any clock here and yet means no time at all, so a plain comparison with
// now would wrongly fire it.
TEST_F(SchedulerTick, DueTasksFireOnceEachAndHeldOrUnscheduledOnesNever) {
    std::vector<TTask> tasks = {Due("first", Now - 0.001), Due("second", Now),
                                Due("later", Now + 0.5), Due("unscheduled", 0.0),
                                Due("held", Now - 1)};
    tasks[0].Command = "one";
    tasks[1].Command = "two";
    tasks[3].Command = "never";
    Open(tasks);
    // Set on the loaded task, as if a reminder for it were already open.
    Task(4).InUse = true;
    const QByteArray before = FileHash();

    Tick->TimerTimer();
    EXPECT_EQ(Host.RaisedNames(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(Tick->OpenReminders(), 2);
    EXPECT_EQ(Commands.Started, (std::vector<std::string>{"one", "two"}));
    EXPECT_NE(FileHash(), before);

    // A reminder holds its task while it is open: no second fire.
    for (const auto& raised : Host.Raised)
        raised->InUse = true;
    Tick->TimerTimer();
    EXPECT_EQ(Host.Raised.size(), 2u);
    EXPECT_EQ(Tick->OpenReminders(), 2);
    // One answered reminder takes one off the count; the other is still open.
    Tick->ReminderHandled();
    EXPECT_EQ(Tick->OpenReminders(), 1);
}

// The steps are recorded from inside the callbacks, so they show the state at that instant. The
// count is still 0 while the reminder is being raised and becomes 1 only after the host returns.
TEST_F(SchedulerTick, OrderWithinAFire) {
    // Sound, reminder, count, the task's state on disk, then the command.
    TTask task = Due("power off", Now);
    task.Sound = "<< Default >>";
    task.Command = Marker + "2";
    Open({task});
    std::vector<std::string> steps;
    Host.OnRaise = [&](TTask&) {
        steps.push_back("reminder after " + std::to_string(Sounds.Played.size()) + " sound");
        steps.push_back("count " + std::to_string(Tick->OpenReminders()));
    };
    // Taken after Open has written the file, so a different hash in OnShutdown can only come from
    // a save within the tick.
    const QByteArray before = FileHash();
    Commands.OnShutdown = [&] { steps.push_back(FileHash() != before ? "saved" : "unsaved"); };
    Tick->TimerTimer();
    EXPECT_EQ(steps, (std::vector<std::string>{"reminder after 1 sound", "count 0", "saved"}));
    EXPECT_EQ(Tick->OpenReminders(), 1);
}

TEST_F(SchedulerTick, SavesOnlyWhenSomethingFired) {
    // Three days ahead is neither due nor within the day that makes a task Hot, so the tick has
    // nothing to write.
    Open({Due("later", Now + 3)});
    const QByteArray before = FileHash();
    Tick->TimerTimer();
    EXPECT_EQ(FileHash(), before);
}

// At first 1.5 days remain, more than the one day of the default ToHot; with the clock moved by
// 0.75, only 0.75 days remain and the task turns Hot. Whether it is new is judged by the ids the
// view already lists, which the test fills in for the third tick.
TEST_F(SchedulerTick, ANewlyHotTaskRebuildsTheHotListAndIsAnnouncedOnce) {
    Open({Due("soon", Now + 1.5)});
    Tick->TimerTimer();
    EXPECT_TRUE(View.Refreshes.empty());
    EXPECT_EQ(View.NewlyHotCount, 0);

    Clock.Set(Now + 0.75); // within a day of its activation now
    Tick->TimerTimer();
    EXPECT_EQ(View.Refreshes, std::vector<ListScope>{ListScope::HotOnly});
    EXPECT_EQ(View.NewlyHotCount, 1);

    // Listed already: not newly Hot.
    View.Hot = {Task(0).ID};
    Tick->TimerTimer();
    EXPECT_EQ(View.NewlyHotCount, 1);
    EXPECT_EQ(View.Refreshes.size(), 1u);
}

// "soon" is twelve hours away and so already Hot. The fire and the newly Hot task share a single
// rebuild of both lists instead of causing one each.
TEST_F(SchedulerTick, AFireWithANewlyHotTaskRebuildsBothLists) {
    Open({Due("now", Now), Due("soon", Now + 0.5)});
    Tick->TimerTimer();
    EXPECT_EQ(View.Refreshes, std::vector<ListScope>{ListScope::Both});
    EXPECT_EQ(View.NewlyHotCount, 1);
    // Found again after the fire; the fired task is held only once its window is up.
    EXPECT_EQ(Book->NextTask(), &Task(0));
}

// The tray hint can name a day, which goes out of date at midnight. With ticks at most ten seconds
// apart, a running clock cannot pass through that first minute without one.
TEST_F(SchedulerTick, RefreshesTheTooltipInTheFirstMinuteAfterMidnight) {
    Open({});
    for (const auto& [time, refreshed] :
         {std::pair{At(2024, 5, 16, 0, 0, 30), 1}, std::pair{At(2024, 5, 16, 0, 1, 30), 0}}) {
        View.TooltipRefreshes = 0;
        Clock.Set(time);
        Tick->TimerTimer();
        EXPECT_EQ(View.TooltipRefreshes, refreshed);
    }
}

// An empty sound plays nothing, but a chosen sound that cannot be found, be it a missing file or
// an unset favourite, falls back to the event sound. A path may stand in quotes, which are taken
// off before the file is looked up.
TEST_F(SchedulerTick, SoundChoices) {
    const QString wave = Dir.filePath("ring tone.wav");
    // Creates an empty file. It only has to exist, since the fake player records the request and
    // decodes nothing.
    QFile(wave).open(QIODevice::WriteOnly);
    struct Case {
        std::string sound;
        QString favourite;
        QStringList played;
    };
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
        // Open replaces the book before the scheduler, so the old scheduler is dropped first and
        // does not outlive its book.
        Tick.reset();
        Sounds.Played.clear();
        Settings->WriteRegString(Keys::FavouriteSound, c.favourite);
        TTask task = Due("ring", Now);
        task.Sound = c.sound;
        Open({task});
        Tick->TimerTimer();
        EXPECT_EQ(Sounds.Played, c.played) << c.sound;
    }
}

// Looks at Sounding, what is still playing at the end, where SoundChoices looks at Played, all
// that was started.
TEST_F(SchedulerTick, ATaskSoundEndsTheSoundOfTheTaskBefore) {
    const QString wave = Dir.filePath("ring tone.wav");
    QFile(wave).open(QIODevice::WriteOnly);
    struct Case {
        std::string first, second;
        QStringList sounding;
    };
    const Case cases[] = {
        {wave.toStdString(), "<< Default >>", {"event"}},
        {"<< Default >>", wave.toStdString(), {"file:" + wave}},
        {"<< Default >>", "<< Default >>", {"event"}},
        // A task without a sound leaves the one before it playing.
        {wave.toStdString(), "", {"file:" + wave}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + " then " + c.second);
        // Two tasks that fall due in one tick, and two that fall due a tick apart while the
        // first one's reminder is still open.
        for (const TDateTime gap : {0.0, 0.01}) {
            Tick.reset();
            Host.Raised.clear();
            // Holds each task as an open reminder would, so the second tick does not fire "first"
            // again.
            Host.OnRaise = [](TTask& task) { task.InUse = true; };
            Sounds.Sounding.clear();
            // The pass before may have left the clock 0.01 days, or 864 seconds, ahead.
            Clock.Set(Now);
            std::vector<TTask> tasks = {Due("first", Now), Due("second", Now + gap)};
            tasks[0].Sound = c.first;
            tasks[1].Sound = c.second;
            Open(tasks);
            Tick->TimerTimer();
            Clock.Set(Now + gap);
            // With no gap both tasks fired in the first tick and this one finds nothing; with a
            // gap it is the tick that fires "second".
            Tick->TimerTimer();
            EXPECT_EQ(Host.RaisedNames(), (std::vector<std::string>{"first", "second"}));
            EXPECT_EQ(Sounds.Sounding, c.sounding);
        }
    }
}

// The first command throws as it is started and the second has a shutdown text that cannot be
// read. Each error must be caught per task: caught around the whole walk, it would lose "fine" and
// might leave the timer unarmed.
TEST_F(SchedulerTick, AFailingTaskDoesNotStopTheOthersNorTheScheduler) {
    std::vector<TTask> tasks = {Due("refused", Now), Due("bad shutdown", Now), Due("fine", Now)};
    tasks[0].Command = "refused";
    tasks[1].Command = Marker + "soon";
    tasks[2].Command = "fine";
    Commands.ThrowFor = "refused";
    Open(tasks);
    Tick->TimerTimer();
    EXPECT_EQ(Commands.Started, std::vector<std::string>{"fine"});
    EXPECT_TRUE(Commands.Shutdowns.empty());
    // All three are counted, as a command runs only after its reminder was raised.
    EXPECT_EQ(Tick->OpenReminders(), 3);
    EXPECT_TRUE(Tick->Timer().isActive());
    ASSERT_EQ(View.Failures.size(), 2);
    EXPECT_EQ(View.Failures[0], "Task \"refused\" could not be carried out: the desktop refused");
    EXPECT_TRUE(View.Failures[1].contains("bad shutdown"));
}

TEST_F(SchedulerTick, AHeldCommandDoesNotRunButItsReminderComes) {
    std::vector<TTask> tasks = {Due("from a calendar", Now), Due("held shutdown", Now),
                                Due("allowed", Now)};
    tasks[0].Command = "touch /tmp/owned";
    // Set before Open, so the hold must also survive being saved and loaded; lost there, the
    // command would run.
    tasks[0].CommandHeld = true;
    tasks[1].Command = Marker + "2";
    tasks[1].CommandHeld = true;
    tasks[2].Command = "mine";
    Open(tasks);
    Tick->TimerTimer();
    EXPECT_EQ(Host.RaisedNames(),
              (std::vector<std::string>{"from a calendar", "held shutdown", "allowed"}));
    EXPECT_EQ(Commands.Started, std::vector<std::string>{"mine"});
    EXPECT_TRUE(Commands.Shutdowns.empty());
    EXPECT_FALSE(Task(1).Ended) << "a held shutdown does not settle its occurrence either";
    ASSERT_EQ(View.Failures.size(), 2);
    EXPECT_TRUE(View.Failures[0].contains("waits until you allow it")) << View.Failures[0].toStdString();
}

// With a shutdown the occurrence is ended by the tick itself, not by an answer to the reminder.
// Were that not on disk first, the task would still stand as due when the program next starts.
TEST_F(SchedulerTick, AShutdownRequestIsSettledAndSavedBeforeItRuns) {
    TTask task = Due("power off", Now);
    task.Command = Marker + "2";
    Settings->WriteRegInteger(Keys::MoveFinishedToTrash, 1);
    Open({task});
    Tick->TimerTimer();
    ASSERT_EQ(Commands.Shutdowns.size(), 1u);
    EXPECT_TRUE(Commands.Shutdowns[0] == ShutdownFlags{ShutdownFlag::sfPOWEROFF});
    TaskList saved;
    // Read back from the file into a fresh list, since the book in memory would not show whether
    // the save took place.
    ASSERT_TRUE(File->LoadTasks(saved, Now).ok);
    EXPECT_TRUE(saved[0]->Ended);
    EXPECT_TRUE(saved[0]->Removed);
}

TEST_F(SchedulerTick, TasksDeletedWhileTheTickWalksTheListLeaveItAfterwards) {
    // A save error inside a fire runs a message box, in which the user may delete tasks.
    Open({Due("first", Now), Due("second", Now), Due("third", Now)});
    // A weak pointer does not keep the task alive, so it can show at the end that the book has
    // really let go of it.
    std::weak_ptr<TTask> second = Book->Hold(Task(1).ID);
    Host.OnRaise = [&](TTask& task) {
        if (task.Name == "first") {
            // The higher index goes first, so both indices hold whether a deleted task leaves the
            // list at once or after the walk.
            Book->DeleteForGood(Task(1).ID);
            Book->DeleteForGood(Task(0).ID);
        }
    };
    Tick->TimerTimer();
    // "second" was deleted before its turn and must not fire, while "third" must not be skipped
    // because entries before it went.
    EXPECT_EQ(Host.RaisedNames(), (std::vector<std::string>{"first", "third"}));
    ASSERT_EQ(Book->Tasks().size(), 1u);
    EXPECT_EQ(Task(0).Name, "third");
    EXPECT_TRUE(second.expired());
}

} // namespace

TEST_F(SchedulerTick, AWakeUpBringsTheNextTickForwardOnlyWhileTheTimerWaits) {
    Open({Due("due", Now)});
    Tick->TimerTimer();
    Host.Raised.clear();
    Task(0).InUse = false;
    Task(0).Activation = Now;
    // An hour's wait, so that a tick within the five seconds below can only come from TickSoon().
    Tick->Timer().setInterval(3600 * 1000);
    Tick->Timer().start();
    Tick->TickSoon();
    // The tick is due at once but has not run inside TickSoon(); it needs the event loop, which
    // qWaitFor turns.
    EXPECT_EQ(Tick->Timer().remainingTime(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Host.Raised.empty(); }, 5000));
    EXPECT_EQ(Tick->Timer().interval(), 10000); // the usual rhythm afterwards

    Tick->Stop();
    Tick->TickSoon();
    EXPECT_FALSE(Tick->Timer().isActive()); // a stopped scheduler (the program ends) stays so
}

// A wall-clock jump (a time zone change, an NTP step, the user setting the clock) is met at
// the next tick: an hourly task fires once for a jump over several of its hours and never
// twice for one occurrence when the clock goes back.
TEST_F(SchedulerTick, ClockJumpsFireEachOccurrenceOnce) {
    TTask hourly("hourly", "", At(2024, 5, 15, 9), 0.0, false, "", -1, 1, 1, 1);
    Open({hourly});
    TTask& task = Task(0);
    // The 12:00 occurrence equals the clock at loading and counts as past, so the first one to
    // come is 13:00.
    ASSERT_EQ(task.Activation, At(2024, 5, 15, 13));
    struct Step {
        TDateTime clock;
        // A running total: Host.Raised is not cleared between the steps, so an unchanged number
        // means that nothing fired.
        size_t raisedSoFar;
        TDateTime activationAfterAnswer; // 0: nothing to answer
    };
    const Step steps[] = {
        {At(2024, 5, 15, 16, 30), 1, At(2024, 5, 15, 17)}, // forward over 13, 14, 15 and 16
        {At(2024, 5, 15, 16, 45), 1, 0.0},                 // same hour: nothing new
        {At(2024, 5, 15, 12, 30), 1, 0.0},                 // back before the answered hours
        {At(2024, 5, 15, 16, 59), 1, 0.0},
        {At(2024, 5, 15, 17), 2, At(2024, 5, 15, 18)},
    };
    for (const Step& step : steps) {
        Clock.Set(step.clock);
        Tick->TimerTimer();
        ASSERT_EQ(Host.Raised.size(), step.raisedSoFar) << DecodeDateTime(step.clock).hour;
        // The answer is given at the clock's time, not at the missed activation. At 16:30 the task
        // due at 13:00 therefore moves straight to 17:00, and setting the clock back to 12:30
        // finds nothing due.
        if (step.activationAfterAnswer != 0.0) {
            // OK in the reminder, at the same moment
            AcceptOccurrence(task, Clock.Now());
            task.InUse = false;
            EXPECT_EQ(task.Activation, step.activationAfterAnswer);
        }
    }
}

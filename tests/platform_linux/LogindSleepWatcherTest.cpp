// Waking from sleep: logind (a mock on a private system bus) says the computer has woken, and
// the task that fell due while it slept is raised then, not at the next ten-second tick.
#include "LogindSleepWatcher.h"
#include "DBusMock.h"
#include "FakeReminderHost.h"
#include "FakeSchedulerView.h"
#include "FixedClock.h"
#include "KeptSettings.h"
#include "PrivateBus.h"
#include "Scheduler.h"
#include "SettingsStore.h"
#include "TaskBook.h"
#include "TaskFile.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

const QString Login1 = QStringLiteral("org.freedesktop.login1");
const QString ManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString ManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");

// Unlike the calls and inhibitors of a single watcher, the bus and the mock last for the whole
// suite. Nothing is reset between cases, so a case that counts calls or inhibitors has to start by
// clearing or waiting.
class SleepAndWake : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bus = std::make_unique<PrivateBus>(QStringLiteral("mindlark-test-sleep"));
        logind = std::make_unique<DBusMock>();
        failure = bus->Start();
        if (failure.isEmpty())
            failure =
                logind->Start(*bus, "DBUS_SYSTEM_BUS_ADDRESS", Login1, {"--template", "logind"});
    }

    static void TearDownTestSuite() {
        // The mock is connected to the bus, so it is ended first.
        logind.reset();
        bus.reset();
    }

    void SetUp() override { ASSERT_TRUE(failure.isEmpty()) << failure.toStdString(); }

    // Makes the mock send logind's signal: true before sleep, false after waking. A failed
    // assertion leaves only this helper, not the calling case, which then fails at its own wait.
    static void PrepareForSleep(bool sleeping) {
        const QDBusMessage reply =
            logind->EmitSignal(ManagerPath, ManagerInterface, QStringLiteral("PrepareForSleep"),
                               QStringLiteral("b"), QVariantList{sleeping});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // The inhibitors the mock holds, as "what who mode" each.
    static QStringList Inhibitors() {
        QStringList held;
        const QDBusMessage reply = bus->Connection().call(
            QDBusMessage::createMethodCall(Login1, ManagerPath, ManagerInterface,
                                           QStringLiteral("ListInhibitors")),
            QDBus::Block, PrivateBus::TimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage)
            return {QStringLiteral("error: ") + reply.errorMessage()};
        // Qt has no ready type for an array of such structures, so the value arrives still packed
        // and is read by hand.
        const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString what, who, why, mode;
            uint uid = 0, pid = 0;
            list.beginStructure();
            // Fields can only be read in the order they were sent, so the reason, user id and
            // process id are taken out too, though they are not used.
            list >> what >> who >> why >> mode >> uid >> pid;
            list.endStructure();
            held << what + ' ' + who + ' ' + mode;
        }
        list.endArray();
        return held;
    }

    static inline std::unique_ptr<PrivateBus> bus;
    static inline std::unique_ptr<DBusMock> logind;
    static inline QString failure;
};

TEST_F(SleepAndWake, WatcherTellsSleepFromWaking) {
    LogindSleepWatcher watcher(bus->Connection());
    ASSERT_TRUE(watcher.Start());
    // The spies may be attached after Start because no signal is sent before PrepareForSleep
    // below. Their waits run the event loop, which delivers the D-Bus signals.
    QSignalSpy sleeping(&watcher, &LogindSleepWatcher::Sleeping);
    QSignalSpy resumed(&watcher, &LogindSleepWatcher::Resumed);
    PrepareForSleep(true);
    ASSERT_TRUE(sleeping.wait(PrivateBus::TimeoutMs));
    EXPECT_EQ(resumed.count(), 0);
    PrepareForSleep(false);
    ASSERT_TRUE(resumed.wait(PrivateBus::TimeoutMs));
    EXPECT_EQ(sleeping.count(), 1);
}

TEST_F(SleepAndWake, HoldsSleepUntilThePreparationsAreDoneAndAgainAfterWaking) {
    const QStringList ours{QStringLiteral("sleep Mindlark delay")};
    // Inhibitors of earlier cases go as their descriptors close.
    ASSERT_TRUE(QTest::qWaitFor([] { return Inhibitors().isEmpty(); }, PrivateBus::TimeoutMs))
        << Inhibitors().join(", ").toStdString();
    // Earlier cases start watchers as well, and their Inhibit calls would spoil the count of
    // exactly one below.
    logind->ClearCalls(ManagerPath);
    LogindSleepWatcher watcher(bus->Connection());
    QSignalSpy taken(&watcher, &LogindSleepWatcher::InhibitorTaken);
    ASSERT_TRUE(watcher.Start());
    // This wait needs an emission that comes after it begins, so the inhibitor has to arrive
    // through the event loop once Start has returned.
    ASSERT_TRUE(taken.wait(PrivateBus::TimeoutMs));
    EXPECT_EQ(Inhibitors(), ours);
    const auto calls = logind->Calls(ManagerPath, QStringLiteral("Inhibit"));
    ASSERT_EQ(calls.size(), 1u);
    // The arguments of Inhibit are what, who, why and mode, so positions 0 and 3 are the ones that
    // matter for holding sleep back.
    EXPECT_EQ(calls[0].Arguments.value(0).toString(), "sleep");
    EXPECT_EQ(calls[0].Arguments.value(3).toString(), "delay");

    // What the program does before sleep runs while the inhibitor is still held.
    QStringList heldWhilePreparing;
    // Connected before the spy, so the list is already filled when the spy sees the signal and its
    // wait ends.
    QObject::connect(&watcher, &LogindSleepWatcher::Sleeping, &watcher,
                     [&] { heldWhilePreparing = Inhibitors(); });
    QSignalSpy sleeping(&watcher, &LogindSleepWatcher::Sleeping);
    PrepareForSleep(true);
    ASSERT_TRUE(sleeping.wait(PrivateBus::TimeoutMs));
    EXPECT_EQ(heldWhilePreparing, ours);
    EXPECT_FALSE(watcher.HoldsInhibitor());
    // The watcher knows at once that it let go, but the mock is another process and notices the
    // closed descriptor a little later, so its list is polled.
    EXPECT_TRUE(QTest::qWaitFor([] { return Inhibitors().isEmpty(); }, PrivateBus::TimeoutMs))
        << "released once the preparations returned: " << Inhibitors().join(", ").toStdString();

    PrepareForSleep(false);
    // The spy already holds the first emission; the wait is satisfied only by a new one, which
    // shows that the inhibitor was taken again.
    ASSERT_TRUE(taken.wait(PrivateBus::TimeoutMs));
    EXPECT_TRUE(watcher.HoldsInhibitor());
    EXPECT_EQ(Inhibitors(), ours);
}

// The clock stands at 8:00, the task is due at 9:30, and the clock jumps to 10:00 while the
// computer sleeps. With the timer out of the way, only waking can raise the task.
TEST_F(SleepAndWake, ATaskDueDuringSleepIsRaisedOnWakingNotAtTheNextTick) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TDateTime beforeSleep = EncodeDateTime(2026, 12, 16, 8, 0);
    TaskList list;
    list.push_back(std::make_unique<TTask>("Call Ann", "", EncodeDateTime(2026, 12, 16, 9, 30)));
    TaskFile file(dir.path());
    // The book reads its tasks from the file, so the list has to be saved before Load.
    ASSERT_TRUE(file.SaveTasks(list));
    SettingsStore settings(dir.filePath("settings.ini"), QSettings::IniFormat);
    KeptSettings kept;
    kept.Read(settings);
    FixedClock clock(beforeSleep);
    TaskBook book(file, clock);
    ASSERT_TRUE(book.Load().ok);
    FakeReminderHost host;
    FakeSchedulerView view;
    Scheduler tick(Scheduler::Services{book, clock, settings, kept, host});
    tick.Attach(view);
    tick.Start();
    tick.TimerTimer(); // the tick before the lid closed: nothing due
    ASSERT_TRUE(host.Raised.empty());
    // The next tick is ten seconds away; the test would run out long before it.
    tick.Timer().setInterval(3600 * 1000);
    tick.Timer().start();

    LogindSleepWatcher watcher(bus->Connection());
    ASSERT_TRUE(watcher.Start());
    // This is the link under test: without it the waking signal would never reach the scheduler.
    QObject::connect(&watcher, &LogindSleepWatcher::Resumed, &tick, &Scheduler::TickSoon);
    PrepareForSleep(true);
    // The clock moves before the waking signal is sent, so the tick that follows it already sees
    // 10:00 and finds the task overdue.
    clock.Set(EncodeDateTime(2026, 12, 16, 10, 0)); // slept through 9:30
    PrepareForSleep(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.Raised.empty(); }, PrivateBus::TimeoutMs));
    EXPECT_EQ(host.Raised.front()->Name, "Call Ann");
}

} // namespace

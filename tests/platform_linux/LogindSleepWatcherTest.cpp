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
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

const QString Login1 = QStringLiteral("org.freedesktop.login1");
const QString ManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString ManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");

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
        logind.reset();
        bus.reset();
    }

    void SetUp() override { ASSERT_TRUE(failure.isEmpty()) << failure.toStdString(); }

    static void PrepareForSleep(bool sleeping) {
        const QDBusMessage reply =
            logind->EmitSignal(ManagerPath, ManagerInterface, QStringLiteral("PrepareForSleep"),
                               QStringLiteral("b"), QVariantList{sleeping});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    static inline std::unique_ptr<PrivateBus> bus;
    static inline std::unique_ptr<DBusMock> logind;
    static inline QString failure;
};

TEST_F(SleepAndWake, WatcherTellsSleepFromWaking) {
    LogindSleepWatcher watcher(bus->Connection());
    ASSERT_TRUE(watcher.Start());
    QSignalSpy sleeping(&watcher, &LogindSleepWatcher::Sleeping);
    QSignalSpy resumed(&watcher, &LogindSleepWatcher::Resumed);
    PrepareForSleep(true);
    ASSERT_TRUE(sleeping.wait(PrivateBus::TimeoutMs));
    EXPECT_EQ(resumed.count(), 0);
    PrepareForSleep(false);
    ASSERT_TRUE(resumed.wait(PrivateBus::TimeoutMs));
    EXPECT_EQ(sleeping.count(), 1);
}

TEST_F(SleepAndWake, ATaskDueDuringSleepIsRaisedOnWakingNotAtTheNextTick) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TDateTime beforeSleep = EncodeDateTime(2026, 12, 16, 8, 0);
    TaskList list;
    list.push_back(std::make_unique<TTask>("Call Ann", "", EncodeDateTime(2026, 12, 16, 9, 30)));
    TaskFile file(dir.path());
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
    QObject::connect(&watcher, &LogindSleepWatcher::Resumed, &tick, &Scheduler::TickSoon);
    PrepareForSleep(true);
    clock.Set(EncodeDateTime(2026, 12, 16, 10, 0)); // slept through 9:30
    PrepareForSleep(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.Raised.empty(); }, PrivateBus::TimeoutMs));
    EXPECT_EQ(host.Raised.front()->Name, "Call Ann");
}

} // namespace

// How long a due task takes to reach the desktop's notifications: from the tick that finds
// the task due to the Notify call arriving at a notification server on a private session bus.
// The server runs in this process on a thread and a bus connection of its own, and takes the
// time the moment the call reaches it. Reported as the median of the manual times.
#include "FixedClock.h"
#include "FreedesktopNotifications.h"
#include "PrivateBus.h"
#include "ReminderSet.h"
#include "Scheduler.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "TaskBook.h"
#include "TaskFile.h"
#include "TrayProgram.h"
#include "reminders/ReminderViewSetting.h"
#include "task/Task.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QVariantMap>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>

namespace {

using SteadyClock = std::chrono::steady_clock;

const TDateTime Now = EncodeDateTime(2024, 5, 15, 12, 0);
const QLocale Locale(QLocale::English, QLocale::UnitedKingdom);

// The server side: answers as a notification server with actions does and notes when each
// Notify arrived.
class BenchNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    std::atomic<int> Count = 0;
    std::atomic<SteadyClock::rep> Arrived = 0;

public slots:
    QStringList GetCapabilities() { return {"body", "body-markup", "actions", "persistence"}; }
    uint Notify(const QString&, uint, const QString&, const QString&, const QString&,
                const QStringList&, const QVariantMap&, int) {
        Arrived = SteadyClock::now().time_since_epoch().count();
        return uint(++Count);
    }
    void CloseNotification(uint) {}
};

void BM_DueTaskToNotify(benchmark::State& state) {
    PrivateBus bus(QStringLiteral("mindlark-bench-client"));
    if (const QString failure = bus.Start(); !failure.isEmpty()) {
        state.SkipWithError(failure.toStdString().c_str());
        return;
    }
    QThread serverThread;
    serverThread.start();
    BenchNotificationServer server;
    server.moveToThread(&serverThread);
    QDBusConnection serverBus =
        QDBusConnection::connectToBus(bus.Address(), QStringLiteral("mindlark-bench-server"));
    serverBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                             QDBusConnection::ExportAllSlots);
    if (!serverBus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        state.SkipWithError("cannot own org.freedesktop.Notifications on the private bus");
        return;
    }

    QTemporaryDir dir;
    TaskFile file(dir.path());
    SettingsStore settings(dir.filePath("settings.ini"), QSettings::IniFormat);
    settings.WriteRegInteger(Keys::ShowRemindersAs, int(ReminderView::Notification));
    FixedClock clock(Now);
    TaskList tasks;
    tasks.push_back(std::make_unique<TTask>("Call Bob about the car", "Ring him", Now));
    if (!file.SaveTasks(tasks)) {
        state.SkipWithError("cannot write the task file");
        return;
    }
    FreedesktopNotifications notifications(bus.Connection(),
                                           FreedesktopNotifications::DefaultTimeoutMs);
    TrayProgramServices services{settings, clock, file, Locale, [] { return true; }};
    services.Notifications = &notifications;
    {
        TrayProgram program(services);
        program.Tick().Stop();
        TTask& task = *program.Book().Tasks().front();
        for (auto _ : state) {
            task.Ended = false;
            task.InUse = false;
            task.Snoozed = false;
            task.Activation = Now;
            const int before = server.Count;
            const SteadyClock::time_point start = SteadyClock::now();
            program.Tick().TimerTimer();
            if (!QTest::qWaitFor([&] { return server.Count > before; }, 10000)) {
                state.SkipWithError("no Notify arrived");
                break;
            }
            const SteadyClock::time_point arrived{SteadyClock::duration(server.Arrived.load())};
            state.SetIterationTime(std::chrono::duration<double>(arrived - start).count());
            // The reminder goes unanswered and its notification with it.
            program.Reminders().CloseAll();
            while (program.Tick().OpenReminders() > 0)
                program.Tick().ReminderHandled();
        }
    }
    serverBus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    QDBusConnection::disconnectFromBus(QStringLiteral("mindlark-bench-server"));
    serverThread.quit();
    serverThread.wait();
}

} // namespace

BENCHMARK(BM_DueTaskToNotify)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(50)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

#include "NotificationLatencyBench.moc"

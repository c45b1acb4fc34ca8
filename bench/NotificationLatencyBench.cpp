// How long a due task takes to reach the desktop's notifications: from the tick that finds
// the task due to the Notify call arriving at a notification server on a private session bus.
// Reported as the median of the manual times.
#include "BenchNotificationServer.h"
#include "FixedClock.h"
#include "FreedesktopNotifications.h"
#include "ReminderSet.h"
#include "Scheduler.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "TaskBook.h"
#include "TaskFile.h"
#include "TrayProgram.h"
#include "reminders/ReminderViewSetting.h"
#include "task/Task.h"

#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

    namespace {

    using SteadyClock = BenchNotificationServer::SteadyClock;

    const TDateTime Now = EncodeDateTime(2024, 5, 15, 12, 0);
    const QLocale Locale(QLocale::English, QLocale::UnitedKingdom);

    // Each repetition calls this anew and gets its own bus, server thread, task file and program;
    // the iterations within it reuse one program and one task.
    void BM_DueTaskToNotify(benchmark::State & state) {
        BenchNotificationServer server;
        if (const QString failure = server.Start(QStringLiteral("mindlark-bench"));
            !failure.isEmpty()) {
            state.SkipWithError(failure.toStdString().c_str());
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
        FreedesktopNotifications notifications(server.ClientConnection(),
                                               FreedesktopNotifications::DefaultTimeoutMs);
        TrayProgramServices services{settings, clock, file, Locale, [] { return true; }};
        services.Notifications = &notifications;
        {
            // Ends with this block, while the notifications and the server behind them still
            // exist.
            TrayProgram program(services);
            // With the timer stopped, the explicit TimerTimer call below is the tick that finds
            // the task due, so `start` marks its beginning.
            program.Tick().Stop();
            TTask& task = *program.Book().Tasks().front();
            for (auto _ : state) {
                // Undoes what the previous reminder left on the task; with the clock fixed at Now,
                // an activation of Now is due at once.
                task.Ended = false;
                task.InUse = false;
                task.Snoozed = false;
                task.Activation = Now;
                // Read before the tick: Notify is counted on the server's thread, perhaps before
                // the wait begins, and a later reading could already include it.
                const int before = server.Count;
                const SteadyClock::time_point start = SteadyClock::now();
                program.Tick().TimerTimer();
                if (!QTest::qWaitFor([&] { return server.Count > before; }, 10000)) {
                    state.SkipWithError("no Notify arrived");
                    break;
                }
                // Uses the server's own stamp, so the polling interval of qWaitFor does not add to
                // the latency. Notify stores the stamp before it raises Count, so a raised Count
                // means the stamp is this round's.
                state.SetIterationTime(
                    std::chrono::duration<double>(server.LastArrival() - start).count());
                // The reminder goes unanswered and its notification with it.
                program.Reminders().CloseAll();
                while (program.Tick().OpenReminders() > 0)
                    program.Tick().ReminderHandled();
            }
        }
    }

} // namespace

// Each repetition yields the mean of its 50 latencies, and the reported median is taken over the
// five means.
BENCHMARK(BM_DueTaskToNotify)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(50)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

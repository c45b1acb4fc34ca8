// How late a reminder comes after its due second, with the computer's own clock and the
// scheduler's own timer: from the moment a task falls due to its reminder window being shown,
// and to the Notify call arriving at a notification server on a private session bus.
// Each iteration sets the task to fall due 1 to 3 s ahead, at a different point of the tick,
// and waits for it. Reported as the median of the 20 latencies (the time column is their mean).
#include "BenchNotificationServer.h"
#include "FreedesktopNotifications.h"
#include "ReminderSet.h"
#include "Scheduler.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "SystemClock.h"
#include "TaskBook.h"
#include "TaskFile.h"
#include "TrayProgram.h"
#include "reminders/MsgFrm.h"
#include "reminders/ReminderViewSetting.h"
#include "task/Task.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

using SteadyClock = BenchNotificationServer::SteadyClock;

const QLocale Locale(QLocale::English, QLocale::UnitedKingdom);
constexpr int Iterations = 20;

// Notes when a reminder window is shown.
class WindowShowWatch : public QObject {
public:
    std::atomic<int> Count = 0;
    SteadyClock::time_point Shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<TMsgFrm*>(watched) != nullptr) {
            Shown = SteadyClock::now();
            ++Count;
        }
        return false;
    }
};

// Runs the program on the system clock with the reminders shown as `view`; `arrived` waits for
// the next reminder after `before` and gives the moment it reached the screen or the server.
struct LatencyRun {
    ReminderView View;
    std::function<int()> Count;
    std::function<SteadyClock::time_point()> Arrived;
};

void MeasureDueLatency(benchmark::State& state, const LatencyRun& run,
                       FreedesktopNotifications* notifications) {
    QTemporaryDir dir;
    TaskFile file(dir.path());
    SettingsStore settings(dir.filePath("settings.ini"), QSettings::IniFormat);
    settings.WriteRegInteger(Keys::ShowRemindersAs, int(run.View));
    SystemClock clock;
    TaskList tasks;
    // Due in an hour: the program starts with nothing due.
    tasks.push_back(
        std::make_unique<TTask>("Call Bob about the car", "Ring him", clock.Now() + 1.0 / 24.0));
    if (!file.SaveTasks(tasks)) {
        state.SkipWithError("cannot write the task file");
        return;
    }
    TrayProgramServices services{settings, clock, file, Locale, [] { return true; }};
    services.Notifications = notifications;
    TrayProgram program(services);
    TTask& task = *program.Book().Tasks().front();
    int iteration = 0;
    std::vector<double> latenciesMs;
    for (auto _ : state) {
        // 1.0 to 3.0 s ahead, at a different point of the tick each time.
        const int aheadMs = 1000 + (iteration++ * 397) % 2000;
        task.Ended = false;
        task.InUse = false;
        task.Snoozed = false;
        const SteadyClock::time_point due = SteadyClock::now() + std::chrono::milliseconds(aheadMs);
        task.Activation = clock.Now() + static_cast<double>(aheadMs) / MsPerDay;
        program.Tick().Rearm(); // as every change of a task through the commands does
        const int before = run.Count();
        if (!QTest::qWaitFor([&] { return run.Count() > before; }, 15000)) {
            state.SkipWithError("the reminder did not come");
            break;
        }
        const double latency = std::chrono::duration<double>(run.Arrived() - due).count();
        state.SetIterationTime(latency);
        latenciesMs.push_back(latency * 1000.0);
        // Unanswered; the next iteration makes the task due again.
        program.Reminders().CloseAll();
        while (program.Tick().OpenReminders() > 0)
            program.Tick().ReminderHandled();
    }
    if (!latenciesMs.empty()) {
        std::sort(latenciesMs.begin(), latenciesMs.end());
        state.counters["median_ms"] = latenciesMs[latenciesMs.size() / 2];
        state.counters["max_ms"] = latenciesMs.back();
    }
}

void BM_DueSecondToWindowShown(benchmark::State& state) {
    WindowShowWatch watch;
    qApp->installEventFilter(&watch);
    MeasureDueLatency(
        state,
        {ReminderView::Window, [&] { return watch.Count.load(); }, [&] { return watch.Shown; }},
        nullptr);
    qApp->removeEventFilter(&watch);
}

void BM_DueSecondToNotify(benchmark::State& state) {
    BenchNotificationServer server;
    if (const QString failure = server.Start(QStringLiteral("mindlark-bench-due"));
        !failure.isEmpty()) {
        state.SkipWithError(failure.toStdString().c_str());
        return;
    }
    FreedesktopNotifications notifications(server.ClientConnection(),
                                           FreedesktopNotifications::DefaultTimeoutMs);
    MeasureDueLatency(state,
                      {ReminderView::Notification, [&] { return server.Count.load(); },
                       [&] { return server.LastArrival(); }},
                      &notifications);
}

} // namespace

BENCHMARK(BM_DueSecondToWindowShown)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(Iterations);
BENCHMARK(BM_DueSecondToNotify)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(Iterations);

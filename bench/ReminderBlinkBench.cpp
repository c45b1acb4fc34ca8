// What an open reminder window costs while it waits for its answer, in this process on the
// offscreen platform, over a stretch of event loop (the names blink twice a second
// meanwhile): the processor time of the whole process as a share of one core, and how often
// timers woke it, per second.
//   BM_IdleWithoutReminder  the tray program with its main window shown, no reminder open
//   BM_IdleWithReminders/N  the same with N reminder windows open (1, and 300 as after a
//                           holiday): all names blink to one beat, so the wake-ups stay those
//                           of one window and the processor time grows only by the painting
//   BM_NameBlink            one blink of the name in a shown reminder, painted and flushed
// The cost of one open window is (with N - without) / N. The counters: core_pct, the
// processor time; timer_wakeups_per_s, the timers that ran out; loop_wakeups_per_s, the times
// the event loop woke from waiting (timers and the painting they ask for).
#include "FixedClock.h"
#include "MindlarkMainForm.h"
#include "ReminderSet.h"
#include "Scheduler.h"
#include "SettingsStore.h"
#include "TaskBook.h"
#include "TaskFile.h"
#include "TrayProgram.h"
#include "reminders/BlinkingNameLabel.h"
#include "reminders/MsgFrm.h"
#include "reminders/ReminderWindowHost.h"
#include "task/Task.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

namespace {

const TDateTime Now = EncodeDateTime(2024, 5, 15, 12, 0);
const QLocale Locale(QLocale::English, QLocale::UnitedKingdom);
constexpr int StretchMs = 10000; // twenty blinks

// Counts the timer events the application delivers (each one a timer that ran out) and the
// times the event loop woke from waiting.
class WakeUpCounter : public QObject {
public:
    WakeUpCounter() {
        QCoreApplication::instance()->installEventFilter(this);
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
            connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { ++Awake; });
    }
    ~WakeUpCounter() override { QCoreApplication::instance()->removeEventFilter(this); }

    long long Timers = 0;
    long long Awake = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer)
            ++Timers;
        return QObject::eventFilter(watched, event);
    }
};

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void IdleWithReminders(benchmark::State& state, int reminders) {
    QTemporaryDir dir;
    TaskFile file(dir.path());
    SettingsStore settings(dir.filePath("settings.ini"), QSettings::IniFormat);
    FixedClock clock(Now);
    TaskList tasks;
    for (int i = 0; i < reminders; ++i)
        tasks.push_back(std::make_unique<TTask>("Call Bob about the car", "Ring him", Now));
    if (!file.SaveTasks(tasks)) {
        state.SkipWithError("cannot write the task file");
        return;
    }
    auto program = std::make_unique<TrayProgram>(
        TrayProgramServices{settings, clock, file, Locale, [] { return true; }});
    program->Tick().Stop();
    program->Window().show();
    for (const auto& task : program->Book().Tasks())
        program->Reminders().Open(program->Book().Hold(task->ID)); // its window shows
    QTest::qWait(1000); // shown and laid out before measuring

    double cpu = 0, wall = 0;
    long long timers = 0, awake = 0;
    for (auto _ : state) {
        WakeUpCounter wakeUps;
        QElapsedTimer elapsed;
        elapsed.start();
        const double before = ProcessCpuSeconds();
        // A plain event loop, idle but for the program's own timers.
        QEventLoop loop;
        QTimer::singleShot(StretchMs, &loop, &QEventLoop::quit);
        loop.exec();
        cpu = ProcessCpuSeconds() - before;
        wall = static_cast<double>(elapsed.nsecsElapsed()) / 1e9;
        timers = wakeUps.Timers;
        awake = wakeUps.Awake;
        state.SetIterationTime(wall);
    }
    state.counters["core_pct"] = 100.0 * cpu / wall;
    state.counters["timer_wakeups_per_s"] = static_cast<double>(timers) / wall;
    state.counters["loop_wakeups_per_s"] = static_cast<double>(awake) / wall;
    program.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_IdleWithoutReminder(benchmark::State& state) {
    IdleWithReminders(state, 0);
}
BENCHMARK(BM_IdleWithoutReminder)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_IdleWithReminders(benchmark::State& state) {
    IdleWithReminders(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_IdleWithReminders)
    ->Arg(1)
    ->Arg(300)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_NameBlink(benchmark::State& state) {
    QTemporaryDir dir;
    TaskFile file(dir.path());
    SettingsStore settings(dir.filePath("settings.ini"), QSettings::IniFormat);
    FixedClock clock(Now);
    TaskList tasks;
    tasks.push_back(std::make_unique<TTask>("Call Bob about the car", "Ring him", Now));
    if (!file.SaveTasks(tasks)) {
        state.SkipWithError("cannot write the task file");
        return;
    }
    TrayProgram program(TrayProgramServices{settings, clock, file, Locale, [] { return true; }});
    program.Tick().Stop();
    Reminder* reminder =
        program.Reminders().Open(program.Book().Hold(program.Book().Tasks().front()->ID));
    TMsgFrm* window = program.ReminderWindows().WindowOf(*reminder);
    QTest::qWait(200);
    auto* name = window->findChild<BlinkingNameLabel*>("lblFading");
    bool shown = true;
    for (auto _ : state) {
        shown = !shown;
        name->SetLettersShown(shown);
        name->repaint();
    }
    delete window;
}
BENCHMARK(BM_NameBlink)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

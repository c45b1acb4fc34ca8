// The main window in this process, on the offscreen platform:
//   BM_RefreshTaskLists   rebuilding the Hot and All lists of 10,000 tasks, including the
//                         layout and painting the views do after the reset
//   BM_SchedulerTick      one tick over 100,000 tasks with none due
//   BM_MainWindowStartUp  loading 1,000 tasks and building the window until it is exposed
#include "BenchTasks.h"
#include "FixedClock.h"
#include "MindlarkMainForm.h"
#include "Scheduler.h"
#include "SettingsStore.h"
#include "TaskBook.h"
#include "TaskFile.h"
#include "TrayProgram.h"
#include "TrayStatus.h"
#include "task/TaskQueries.h"
#include <QTimer>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

const TDateTime Now = EncodeDateTime(2024, 5, 15, 12, 0);
const QLocale Locale(QLocale::English, QLocale::UnitedKingdom);

// A data folder with a generated task file, and the services a window runs on.
struct Folder {
    QTemporaryDir dir;
    TaskFile file{dir.path()};
    SettingsStore settings{dir.filePath("settings.ini"), QSettings::IniFormat};
    FixedClock clock{Now};
    size_t live = 0, hot = 0, trash = 0;

    explicit Folder(int taskCount) {
        const TaskList tasks = MakeBenchTasks(taskCount, Now);
        if (!file.SaveTasks(tasks))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.FilePath()));
        // What the lists should show, from the tasks as the window will load them.
        TaskList loaded;
        file.LoadTasks(loaded, Now);
        for (const auto& task : loaded) {
            live += IsLiveTask(*task) ? 1 : 0;
            hot += IsHotForRebuild(*task, Now) ? 1 : 0;
            trash += task->Removed ? 1 : 0;
        }
    }

    std::unique_ptr<TrayProgram> OpenProgram() {
        return std::make_unique<TrayProgram>(
            TrayProgramServices{settings, clock, file, Locale, [] { return true; }});
    }
};

// Counts the paint events of a widget, to show that the views really drew their rows.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

void BM_RefreshTaskLists(benchmark::State& state) {
    static Folder folder(10'000);
    const auto program = folder.OpenProgram();
    TMindlarkMainForm* form = &program->Window();
    form->show();
    if (!QTest::qWaitForWindowExposed(form)) {
        state.SkipWithError("the window was not exposed");
        return;
    }
    auto* all = form->findChild<QTreeView*>("lvAll");
    auto* hot = form->findChild<QTreeView*>("lvHot");
    auto* trash = form->findChild<QTreeView*>("lvTrash");
    if (all->model()->rowCount() != static_cast<int>(folder.live) ||
        hot->model()->rowCount() != static_cast<int>(folder.hot) ||
        trash->model()->rowCount() != static_cast<int>(folder.trash)) {
        state.SkipWithError("the lists do not show the generated tasks");
        return;
    }
    PaintCounter counter;
    all->viewport()->installEventFilter(&counter);
    QCoreApplication::processEvents();
    counter.paints = 0;

    for (auto _ : state) {
        program->Status().Refresh(ListScope::Both);
        // The reset makes the views lay their rows out again (a zero timer) and repaint
        // (a posted update): both belong to the cost of a rebuild.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    all->viewport()->removeEventFilter(&counter);
    state.counters["all_rows"] = static_cast<double>(all->model()->rowCount());
    state.counters["hot_rows"] = static_cast<double>(hot->model()->rowCount());
    state.counters["trash_rows"] = static_cast<double>(trash->model()->rowCount());
    state.counters["paints_per_refresh"] =
        benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RefreshTaskLists)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One scheduler tick over 100,000 tasks of which none is due; the Hot ones are listed
// already, so each of them is looked up in the Hot list.
void BM_SchedulerTick(benchmark::State& state) {
    static Folder folder(100'000);
    const auto program = folder.OpenProgram();
    TMindlarkMainForm* form = &program->Window();
    Scheduler& tick = program->Tick();
    tick.Stop();
    for (const auto& task : program->Book().Tasks())
        if (task->Activation != 0.0 && task->Activation <= Now)
            task->Activation = Now + 1.0 / 24;
    program->Status().Refresh(ListScope::Both);
    const int hotRows = form->findChild<QTreeView*>("lvHot")->model()->rowCount();
    for (auto _ : state) {
        tick.TimerTimer();
        tick.Stop();
    }
    if (tick.OpenReminders() != 0)
        state.SkipWithError("a task fell due");
    state.counters["tasks"] = static_cast<double>(program->Book().Tasks().size());
    state.counters["hot_rows"] = hotRows;
}
BENCHMARK(BM_SchedulerTick)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_MainWindowStartUp(benchmark::State& state) {
    static Folder folder(1'000);
    for (auto _ : state) {
        auto program = folder.OpenProgram();
        program->Window().show();
        if (!QTest::qWaitForWindowExposed(&program->Window())) {
            state.SkipWithError("the window was not exposed");
            break;
        }
        state.PauseTiming(); // the end saves the tasks: not part of start-up
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainWindowStartUp)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

// Loading and saving a task file of 100,000 tasks (about 44 MB).
//
//   bench_task_file                 the benchmarks (medians of 5 repetitions)
//   bench_task_file --load-once     one load only, for measuring peak memory
//   bench_task_file --save-once     one save only, for measuring peak memory
#include "TaskFile.h"

#include "task/DateTime.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

// Also the number of tasks a load must give back to count as good.
constexpr int TaskCount = 100'000;
// Handed to each load in place of the clock, so runs on different days do the same work.
const TDateTime Now = EncodeDateTime(2026, 12, 15, 10, 30, 17);

// Most fields follow from i modulo a table size, the rest from a generator with a fixed seed, so
// repeated runs work on the same tasks. Task 7, for example, gets Names[7] with " #7" added,
// Commands[2], Sounds[3] and Rules[1].
TaskList MakeTasks() {
    static const char* const Names[] = {"Call Ann about the invoice",
                                        "Dentist",
                                        "Back up the photo archive",
                                        "Pay the rent",
                                        "Water the plants",
                                        "Weekly team report",
                                        "Zadzwo\xC5\x84 do \xC5\x81ucji",
                                        "Renew the car insurance"};
    static const char* const Commands[] = {"", "", "/usr/bin/thunderbird -compose",
                                           "\"/home/ann/Documents/report template.odt\"",
                                           "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2 1"};
    static const char* const Sounds[] = {"", "<< Default >>", "<< Favourite >>",
                                         "/usr/share/sounds/freedesktop/stereo/bell.oga"};
    // The rows of Rules fill these by position: reordering the members would silently swap values.
    struct Rule {
        int mode, cycle1, cycle2, noWeekend;
    };
    static const Rule Rules[] = {{0, -1, 0, -1}, {1, 1, 4, -1}, {1, 2, 1, 1},
                                 {1, 4, 1, -1},  {2, 14, 1, 1}, {3, 2 | 8 | 32, 1, -1}};
    std::mt19937 random(12345);
    TaskList tasks;
    tasks.reserve(TaskCount);
    for (int i = 0; i < TaskCount; ++i) {
        auto task = std::make_unique<TTask>();
        task->ID = i;
        task->Name = std::string(Names[i % 8]) + " #" + std::to_string(i);
        // One to three short lines, about 44 MB for the whole file.
        static const char* const Lines[] = {"Bring the signed contract", "Ask about the dates",
                                            "Check the notes first", "Room 12, second floor"};
        std::string text;
        const int lines = 1 + static_cast<int>(random() % 3);
        for (int l = 0; l < lines; ++l) {
            if (l > 0)
                text += "\r\n";
            // With i = 5 and three lines this takes Lines[1], Lines[2] and Lines[3]. Three at most
            // out of four, so no line comes twice in one task.
            text += Lines[(i + l) % 4];
        }
        task->Text = text;
        task->Command = Commands[i % 5];
        task->Sound = Sounds[i % 4];
        const Rule& rule = Rules[i % 6];
        task->CycleMode = rule.mode;
        task->Cycle_1 = rule.cycle1;
        task->Cycle_2 = rule.cycle2;
        task->NoWeekend = rule.noWeekend;
        // Days stop at 28, so every month and year drawn gives a real date; minutes are 0, 15, 30
        // or 45.
        task->Start = EncodeDateTime(
            2000 + static_cast<int>(random() % 27), 1 + static_cast<int>(random() % 12),
            1 + static_cast<int>(random() % 28), static_cast<int>(random() % 24), 15 * (i % 4));
        task->Activation = task->Start;
        // A fraction of a day: i = 7 gives 2 / 24.0, and the description below, built from the
        // same expression, says "2 hours".
        task->ToHot = (1 + i % 3) / 24.0;
        task->ToHotDesc = std::to_string(1 + i % 3) + " hours";
        // 2,000 tasks are snoozed and 2,500 removed; the 500 whose number divides by 200 are both.
        task->Snoozed = i % 50 == 0;
        task->Removed = i % 40 == 0;
        task->Accepted = i % 7 == 0 ? task->Start : -1.0;
        task->SendSMS = i % 9 == 0;
        task->WaitForSMS = i % 9 == 0 ? 15 : 0;
        tasks.push_back(std::move(task));
    }
    return tasks;
}

// The task file, written once per run into a temporary folder.
struct Fixture {
    // Declared before file, which takes its path, and so destroyed after it; the folder is deleted
    // with it.
    QTemporaryDir dir;
    TaskFile file{dir.path()};
    TaskList tasks = MakeTasks();

    Fixture() {
        // A failed write is only reported here; the load benchmark checks the task count itself.
        if (!file.SaveTasks(tasks))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.FilePath()));
    }
};

// Built on the first call, which both benchmarks make ahead of their timed loop, so making the
// tasks is not measured. The single-run modes never call it and don't carry its memory.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_LoadTasks(benchmark::State& state) {
    Fixture& f = Shared();
    state.counters["bytes"] = static_cast<double>(QFile(f.file.FilePath()).size());
    for (auto _ : state) {
        TaskList tasks;
        const auto result = f.file.LoadTasks(tasks, Now);
        if (!result.ok || tasks.size() != TaskCount)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(tasks.data());
        state.PauseTiming(); // releasing the list is not part of loading
        // Destroys the tasks while the clock stands still; left to the end of the body, that would
        // fall after ResumeTiming and be measured.
        tasks.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadTasks)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Writes the same list over the same file each time, so the load benchmark finds the same number
// of tasks whichever runs first.
void BM_SaveTasks(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state)
        if (!f.file.SaveTasks(f.tasks))
            state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveTasks)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One load or one save in a fresh process, for /usr/bin/time -v. The file is prepared by
// a child run first so its memory does not count.
int RunOnce(const char* self, bool load) {
    // The same path as in main's --prepare branch: the two must change together, or the prepared
    // file is not found. Unlike the fixture's folder it outlives the process.
    const QString folder = QDir::tempPath() + "/mindlark-bench-once";
    QDir().mkpath(folder);
    TaskFile file(folder);
    if (!QFile::exists(file.FilePath())) {
        std::fprintf(stderr, "%s: run with --prepare first\n", self);
        return 1;
    }
    if (load) {
        TaskList tasks;
        const auto start = std::chrono::steady_clock::now();
        const auto result = file.LoadTasks(tasks, Now);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        std::printf("loaded %zu tasks in %.0f ms\n", tasks.size(), took.count());
        return result.ok ? 0 : 1;
    }
    // Made before the clock starts, so the time is the save alone, though peak memory includes the
    // list.
    TaskList tasks = MakeTasks();
    const auto start = std::chrono::steady_clock::now();
    const bool ok = file.SaveTasks(tasks);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("saved %zu tasks in %.0f ms\n", tasks.size(), took.count());
    return ok ? 0 : 1;
}

} // namespace

// The single-run options are compared before the library sees the arguments, as it would refuse
// them as unknown. Each must be the only argument.
int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--prepare") == 0) {
        const QString folder = QDir::tempPath() + "/mindlark-bench-once";
        QDir().mkpath(folder);
        return TaskFile(folder).SaveTasks(MakeTasks()) ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--load-once") == 0)
        return RunOnce(argv[0], true);
    if (argc == 2 && std::strcmp(argv[1], "--save-once") == 0)
        return RunOnce(argv[0], false);
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the options it knows; whatever is left stops the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// `mindlark list --json` without the load: the JSON text of 100,000 tasks, streamed.
//
//   BM_TaskJson       one task's object, the cost per task
//   BM_TaskListJson   the whole array of 100,000 tasks, handed out piece by piece
#include "BenchTasks.h"
#include "TaskListing.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int TaskCount = 100'000;
const TDateTime Now = EncodeDateTime(2026, 12, 15, 10, 30, 17);

const TaskList& Tasks() {
    static const TaskList tasks = MakeBenchTasks(TaskCount, Now);
    return tasks;
}

void BM_TaskJson(benchmark::State& state) {
    const TaskList& tasks = Tasks();
    std::string out;
    size_t i = 0;
    for (auto _ : state) {
        out.clear();
        AppendTaskJson(out, *tasks[i], Now);
        benchmark::DoNotOptimize(out.data());
        if (++i == tasks.size())
            i = 0;
    }
    state.SetLabel("per task");
}
BENCHMARK(BM_TaskJson)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TaskListJson(benchmark::State& state) {
    const TaskList& tasks = Tasks();
    for (auto _ : state) {
        size_t bytes = 0;
        WriteTaskListJson(tasks, Now, [&](std::string_view piece) { bytes += piece.size(); });
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["tasks"] = TaskCount;
}
BENCHMARK(BM_TaskListJson)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();

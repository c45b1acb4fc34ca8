// ComputeActivation must cost the same for a task started yesterday and one started thirty
// years ago: the catch-up jumps to the wanted period instead of walking to it.
#include "task/CycleArithmetic.h"
#include "task/Task.h"

#include <benchmark/benchmark.h>

namespace {

const TDateTime Now = EncodeDateTime(2026, 12, 15, 10, 30, 17);

struct Rule {
    const char* name;
    int mode, cycle1, cycle2, noWeekend;
};

constexpr Rule Rules[] = {
    {"minute", 1, 0, 1, -1},
    {"hour", 1, 1, 1, -1},
    {"day", 1, 2, 1, -1},
    {"week", 1, 3, 1, -1},
    {"month", 1, 4, 1, -1},
    {"year", 1, 5, 1, -1},
    {"month-day-31st", 2, 30, 1, -1},
    {"weekdays-mon-wed-fri", 3, 2 | 8 | 32, 1, -1},
    {"day-no-weekend", 1, 2, 1, 1},
    {"month-day-no-weekend", 2, 14, 1, 1},
};

void BM_ComputeActivation(benchmark::State& state) {
    const Rule& rule = Rules[state.range(0)];
    const int yearsBack = static_cast<int>(state.range(1));
    // 31 January, so that the month rules have a day to cut.
    TTask task("bench", "", EncodeDateTime(2026 - yearsBack, 1, 31, 9, 0), 0.0, false, "", 0,
               rule.mode, rule.cycle1, rule.cycle2, rule.noWeekend);
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeActivation(task, Now));
    state.SetLabel(std::string(rule.name) + ", start " + std::to_string(yearsBack) + " years back");
}

void Arguments(benchmark::internal::Benchmark* b) {
    for (int rule = 0; rule < static_cast<int>(std::size(Rules)); ++rule)
        for (int years : {1, 30})
            b->Args({rule, years});
}

} // namespace

BENCHMARK(BM_ComputeActivation)->Apply(Arguments)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();

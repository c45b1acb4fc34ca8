// Export and import of 10,000 tasks as iCalendar (medians of 5 repetitions).
#include "BenchTasks.h"
#include "ICalendarMapping.h"

#include "task/DateTime.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int TaskCount = 10'000;
const TDateTime Now = EncodeDateTime(2026, 12, 15, 10, 30, 17);

void BM_ExportICalendar(benchmark::State& state) {
    const TaskList tasks = MakeBenchTasks(TaskCount, Now);
    for (auto _ : state) {
        const QByteArray text = ExportICalendar(tasks, Now);
        benchmark::DoNotOptimize(text.data());
    }
}

void BM_ImportICalendar(benchmark::State& state) {
    const QByteArray text = ExportICalendar(MakeBenchTasks(TaskCount, Now), Now);
    for (auto _ : state) {
        const TICalendarImport imported = ImportICalendar(
            text, [](const std::string&) { return false; }, Now);
        if (!imported.Ok || imported.Tasks.size() != static_cast<size_t>(TaskCount))
            state.SkipWithError("the import did not give the tasks back");
        benchmark::DoNotOptimize(imported.Tasks.data());
    }
}

} // namespace

BENCHMARK(BM_ExportICalendar)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ImportICalendar)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    // A fixed zone with summer time, so the figures do not depend on the machine's.
    setenv("TZ", "Europe/Warsaw", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

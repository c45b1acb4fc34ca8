// Reading an SMS.dat of 20,000 gateway sections: the cost grows with the sections, not with
// their square.
#include "storage/SmsGateway.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int SectionCount = 20'000;

// The file, written once per run into a temporary folder.
struct Fixture {
    std::filesystem::path dir;
    std::string path;

    Fixture() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "mindlark-sms-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        dir = pattern;
        path = (dir / "SMS.dat").string();
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < SectionCount; ++i)
            out << "[gateway" << i << ".example]\r\nAddPlus=" << i % 2 << "\r\nPostfix=.sms\r\n";
    }
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

void BM_ReadSmsGateways(benchmark::State& state) {
    static Fixture fixture;
    for (auto _ : state) {
        const auto gateways = ReadSmsGateways(fixture.path);
        if (gateways.size() != SectionCount)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(gateways.data());
    }
}
BENCHMARK(BM_ReadSmsGateways)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();

// One sync round of a task book of 1,000 tasks against a real Radicale on this machine, when
// nothing changed on either side: the time of the round (snapshot, the server's report, the
// book's update) and the requests it makes. The first round, which puts every task on the
// server, is reported once as the counter first_round_s.
#include "BenchTasks.h"
#include "CalDavClient.h"
#include "FixedClock.h"
#include "RadicaleServer.h"
#include "TaskBook.h"
#include "TaskFile.h"
#include "sync/SyncBookUpdate.h"
#include "sync/SyncRound.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

const TDateTime Now = EncodeDateTime(2026, 12, 16, 9, 0);

void BM_SyncRoundNothingChanged(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RadicaleServer server(QStringLiteral("ann"), QStringLiteral("bench"));
    QUrl collection;
    if (const QString failure = server.Start();
        !failure.isEmpty() || !server.CreateCalendar("tasks", collection).isEmpty()) {
        state.SkipWithError("Radicale did not start");
        return;
    }
    QTemporaryDir dir;
    TaskFile file(dir.path(), dir.filePath("fallback"));
    file.SaveTasks(MakeBenchTasks(count, Now));
    FixedClock clock(Now);
    TaskBook book(file, clock);
    book.Load();
    CalDavOptions options;
    options.collection = collection;
    options.user = QStringLiteral("ann");
    options.password = QStringLiteral("bench");
    CalDavClient client(options);
    SyncState syncState;

    auto round = [&] {
        const std::vector<SyncLocalTask> local = SyncSnapshot(book);
        StampLocalChanges(local, syncState, Now);
        const SyncOutcome outcome =
            RunSyncRound(client, collection.toString(), local, syncState, Now);
        ApplySyncOutcome(outcome, book, syncState);
        return outcome;
    };
    const auto firstStart = std::chrono::steady_clock::now();
    const SyncOutcome first = round();
    const double firstSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - firstStart).count();
    if (!first.ok) {
        state.SkipWithError(qPrintable(first.error));
        return;
    }
    int requests = 0;
    int changes = 0;
    for (auto _ : state) {
        const SyncOutcome outcome = round();
        if (!outcome.ok) {
            state.SkipWithError(qPrintable(outcome.error));
            return;
        }
        requests = outcome.requests;
        changes = static_cast<int>(outcome.changes.size());
    }
    state.counters["requests"] = requests;
    state.counters["changes"] = changes;
    state.counters["first_round_s"] = firstSeconds;
    state.counters["first_round_requests"] = first.requests;
}
BENCHMARK(BM_SyncRoundNothingChanged)->Arg(1'000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Sync rounds of a task book of 1,000 tasks against real CalDAV servers on this machine
// (Radicale and Xandikos, the first argument picks one):
// - BM_SyncFirstUpload: the first round, which puts every task on the server (a fresh
//   collection each iteration); its wall time and requests.
// - BM_SyncRoundNothingChanged: a round when nothing changed on either side: the time of the
//   round (snapshot, the server's report, the book's update) and the requests it makes.
// Run by hand (the suite does not run it); --benchmark_repetitions gives medians (each
// repetition of the first upload is a thousand PUTs: minutes on Radicale).
#include "BenchTasks.h"
#include "CalDavClient.h"
#include "FixedClock.h"
#include "RadicaleServer.h"
#include "TaskBook.h"
#include "TaskFile.h"
#include "XandikosServer.h"
#include "sync/SyncBookUpdate.h"
#include "sync/SyncRound.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

const TDateTime Now = EncodeDateTime(2026, 12, 16, 9, 0);
const QString User = QStringLiteral("ann");
const QString Password = QStringLiteral("bench");

std::unique_ptr<CalDavTestServer> MakeServer(int64_t which) {
    if (which == 0)
        return std::make_unique<RadicaleServer>(User, Password);
    return std::make_unique<XandikosServer>(User);
}

const char* ServerName(int64_t which) {
    return which == 0 ? "Radicale" : "Xandikos";
}

// A book of `count` tasks in a folder of its own, and its sync state.
struct BenchBook {
    explicit BenchBook(int count) {
        file.SaveTasks(MakeBenchTasks(count, Now));
        book.Load();
    }

    SyncOutcome Round(const QUrl& collection, int inFlight) {
        CalDavOptions options;
        options.collection = collection;
        options.user = User;
        options.password = Password;
        CalDavClient client(options);
        const std::vector<SyncLocalTask> local = SyncSnapshot(book);
        StampLocalChanges(local, state, Now);
        SyncRoundOptions round;
        round.inFlight = inFlight;
        SyncOutcome outcome = RunSyncRound(client, collection.toString(), local, state, Now, round);
        ApplySyncOutcome(outcome, book, state);
        return outcome;
    }

    QTemporaryDir dir;
    TaskFile file{dir.path(), dir.filePath("fallback")};
    FixedClock clock{Now};
    TaskBook book{file, clock};
    SyncState state;
};

void BM_SyncFirstUpload(benchmark::State& state) {
    const int count = 1'000;
    const int inFlight = static_cast<int>(state.range(1));
    auto server = MakeServer(state.range(0));
    if (const QString failure = server->Start(); !failure.isEmpty()) {
        state.SkipWithError(qPrintable(failure));
        return;
    }
    state.SetLabel(ServerName(state.range(0)));
    int made = 0;
    int requests = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QUrl collection;
        const QString created =
            server->CreateCalendar(QStringLiteral("tasks%1").arg(++made), collection);
        BenchBook book(count);
        state.ResumeTiming();
        if (!created.isEmpty()) {
            state.SkipWithError(qPrintable(created));
            return;
        }
        const SyncOutcome outcome = book.Round(collection, inFlight);
        if (!outcome.ok) {
            state.SkipWithError(qPrintable(outcome.error));
            return;
        }
        requests = outcome.requests;
    }
    state.counters["requests"] = requests;
    state.counters["in_flight"] = inFlight;
}
BENCHMARK(BM_SyncFirstUpload)
    ->ArgsProduct({{0, 1}, {1, SyncWritesInFlight}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// A server with a collection the book was uploaded to once, kept for every repetition.
struct SyncedPeer {
    std::unique_ptr<CalDavTestServer> server;
    QUrl collection;
    std::unique_ptr<BenchBook> book;
    QString failure;
};

SyncedPeer& Synced(int64_t which) {
    static std::map<int64_t, SyncedPeer> peers;
    SyncedPeer& peer = peers[which];
    if (peer.server != nullptr)
        return peer;
    peer.server = MakeServer(which);
    peer.failure = peer.server->Start();
    if (peer.failure.isEmpty())
        peer.failure = peer.server->CreateCalendar("tasks", peer.collection);
    if (!peer.failure.isEmpty())
        return peer;
    peer.book = std::make_unique<BenchBook>(1'000);
    const SyncOutcome first = peer.book->Round(peer.collection, SyncWritesInFlight);
    if (!first.ok)
        peer.failure = first.error;
    return peer;
}

void BM_SyncRoundNothingChanged(benchmark::State& state) {
    SyncedPeer& peer = Synced(state.range(0));
    if (!peer.failure.isEmpty()) {
        state.SkipWithError(qPrintable(peer.failure));
        return;
    }
    state.SetLabel(ServerName(state.range(0)));
    int requests = 0;
    int changes = 0;
    for (auto _ : state) {
        const SyncOutcome outcome = peer.book->Round(peer.collection, SyncWritesInFlight);
        if (!outcome.ok) {
            state.SkipWithError(qPrintable(outcome.error));
            return;
        }
        requests = outcome.requests;
        changes = static_cast<int>(outcome.changes.size());
    }
    state.counters["requests"] = requests;
    state.counters["changes"] = changes;
}
BENCHMARK(BM_SyncRoundNothingChanged)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

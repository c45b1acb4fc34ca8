#include "sync/SyncService.h"

#include "CalDavClient.h"
#include "Clock.h"
#include "SecretStore.h"
#include "TaskBook.h"
#include "TaskCommands.h"
#include "sync/SyncBookUpdate.h"
#include "sync/SyncRound.h"

#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcSync, "mindlark.sync")

// A server that hangs is given up after this; the round then counts as failed.
constexpr std::chrono::milliseconds RequestTimeout{20000};
// How long the end of the program waits for a round under way.
constexpr unsigned long ExitWaitMs = 2000;

} // namespace

SyncService::SyncService(TaskCommands& commands, const Clock& clock, SecretStore* secrets,
                         QObject* parent)
    : QObject(parent), FCommands(commands), FBook(commands.Book()), FClock(clock),
      FSecrets(secrets) {
    FRelay->service = this;
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, &SyncService::StartRound);
}

SyncService::~SyncService() {
    {
        const std::lock_guard<std::mutex> hold(FRelay->lock);
        FRelay->service = nullptr;
    }
    if (FThread == nullptr)
        return;
    FThread->disconnect(this);
    if (!FThread->wait(ExitWaitMs)) {
        // The thread owns everything it uses; it ends on its own when its request times out.
        qCWarning(lcSync) << "a sync round was still running at exit";
        return;
    }
    delete FThread;
}

void SyncService::Configure(const SyncSettings& settings) {
    FSettings = settings;
    FFailures = 0;
    if (!FSettings.enabled) {
        FTimer.stop();
        SetStatus(QString());
        return;
    }
    Schedule(0);
}

void SyncService::BookChanged() {
    if (FSaving || !FSettings.enabled)
        return;
    // Sooner than the periodic round, but never sooner than a retry after a failure.
    if (FFailures == 0 && (!FTimer.isActive() || FTimer.remainingTime() > ChangeDelayMs))
        Schedule(ChangeDelayMs);
}

void SyncService::SyncNow(std::function<void(QString)> done, bool allowRemovals) {
    if (!FSettings.enabled) {
        done(QStringLiteral("sync is off"));
        return;
    }
    FAllowRemovals = FAllowRemovals || allowRemovals;
    // The round under way may have looked at the book before the call: the caller's round
    // is the next one.
    FWaiting.push_back(std::move(done));
    Schedule(0);
}

void SyncService::Schedule(int delayMs) {
    if (!FRunning)
        FTimer.start(delayMs);
}

void SyncService::StartRound() {
    if (FRunning || !FSettings.enabled)
        return;
    if (FBook.SavingBlocked()) {
        // The book lacks what tasks.dat holds: a round would take the missing tasks for
        // tasks deleted here and delete them on the server.
        // The status line in the user's language; the callers (the command line over the bus)
        // get the English text.
        SetStatus(tr("Sync is paused: the task file could not be read."));
        for (const auto& done : std::exchange(FWaiting, {}))
            done(QStringLiteral("Sync is paused: the task file could not be read."));
        return;
    }
    FRunning = true;
    FAnswering = std::exchange(FWaiting, {});
    if (const std::optional<QString> password = SyncPasswordFromEnvironment()) {
        RunRound(*password);
        return;
    }
    if (FSettings.user.isEmpty() || FSecrets == nullptr) {
        RunRound(QString());
        return;
    }
    // The store answers later, maybe after this service has gone.
    QPointer<SyncService> self(this);
    FSecrets->Read(SecretKeys::SyncPassword, [self](std::optional<QString> secret, QString error) {
        if (!self)
            return;
        if (!error.isEmpty()) {
            SyncOutcome failed;
            failed.error = QStringLiteral("the sync password cannot be read: %1").arg(error);
            self->Finish(failed);
            return;
        }
        self->RunRound(secret.value_or(QString()));
    });
}

void SyncService::RunRound(const QString& password) {
    if (!FStateLoaded) {
        QString error;
        if (!LoadSyncStateOf(FBook, FState, error))
            // A state file that cannot be read only costs a comparison of every task.
            qCWarning(lcSync) << "the sync state cannot be read, starting afresh:" << error;
        FStateLoaded = true;
    }
    const TDateTime now = FClock.Now();
    std::vector<SyncLocalTask> local = SyncSnapshot(FBook);
    StampLocalChanges(local, FState, now);

    CalDavOptions options;
    options.collection = QUrl(FSettings.url);
    options.user = FSettings.user;
    options.password = password;
    options.allowUnencrypted = FSettings.allowUnencrypted;
    options.timeout = RequestTimeout;
    options.deadline = QDeadlineTimer(std::chrono::seconds(FSettings.roundLimitSeconds));
    options.caFile = FSettings.caFile;
    options.certificateSha256 = FSettings.certificateSha256;
    auto outcome = std::make_shared<SyncOutcome>();
    const QString refused =
        CalDavClient::RefusedAddress(options.collection, options.allowUnencrypted);
    if (!refused.isEmpty()) {
        outcome->error = refused;
        Finish(*outcome);
        return;
    }
    SyncRoundOptions round;
    round.allowRemovals = std::exchange(FAllowRemovals, false);
    round.inFlight = SyncWritesInFlight;
    FRoundHeldBack = false;
    const QString collection = options.collection.toString();
    round.progress = [relay = FRelay, collection](std::vector<SyncChange> changes) {
        const std::lock_guard<std::mutex> hold(relay->lock);
        if (relay->service == nullptr)
            return;
        QMetaObject::invokeMethod(
            relay->service,
            [service = relay->service, collection, changes = std::move(changes)]() mutable {
                service->TakeProgress(collection, std::move(changes));
            },
            Qt::QueuedConnection);
    };
    // The thread gets copies of everything: the book may change while it runs.
    FThread = QThread::create(
        [options, local = std::move(local), state = FState, now, outcome, round, collection] {
            CalDavClient client(options);
            *outcome = RunSyncRound(client, collection, local, state, now, round);
        });
    connect(FThread, &QThread::finished, this, [this, outcome] {
        FThread->deleteLater();
        FThread = nullptr;
        Finish(*outcome);
    });
    FThread->start();
}

void SyncService::TakeProgress(const QString& collection, std::vector<SyncChange> changes) {
    SyncOutcome part;
    part.collection = collection;
    part.changes = std::move(changes);
    SyncBookChanges taken;
    // The book's save below is the round's own: it is no change that asks for another round.
    FSaving = true;
    FHeldCommands << FCommands.ApplySync(part, FState, taken).HeldCommands;
    FSaving = false;
    if (!taken.allTaken)
        FRoundHeldBack = true;
    for (const int32_t id : taken.answeredElsewhere)
        emit AnsweredElsewhere(id);
    if (taken.stateChanged)
        SaveState();
}

void SyncService::SaveState() {
    QString error;
    if (!SaveSyncState(SyncStatePath(FBook.File().FilePath()), FState, error))
        qCWarning(lcSync) << "the sync state cannot be saved:" << error;
}

void SyncService::Finish(const SyncOutcome& finished) {
    SyncOutcome outcome = finished;
    // A change of the round handed over earlier that the book did not take (the task changed
    // meanwhile) has to be reported again: the token stays.
    if (FRoundHeldBack && outcome.collection == FState.collection)
        outcome.syncToken = FState.syncToken;
    FLastRequests = outcome.requests;
    SyncBookChanges changes;
    FSaving = true;
    const TaskCommands::SyncApplied applied = FCommands.ApplySync(outcome, FState, changes);
    FSaving = false;
    for (const int32_t id : changes.answeredElsewhere)
        emit AnsweredElsewhere(id);
    if (changes.stateChanged)
        SaveState();
    FRunning = false;

    // A command the round brought waits for the user: the status says so until the next
    // round.
    FHeldCommands << applied.HeldCommands;
    QStringList lines(outcome.notes.begin(), outcome.notes.end());
    lines << std::exchange(FHeldCommands, {});
    const QString notes = lines.join(QStringLiteral("; "));
    int next = PeriodMs;
    if (outcome.ok) {
        FFailures = 0;
        SetStatus(notes.isEmpty() ? QString() : tr("Sync: %1.").arg(notes));
        if (!changes.allTaken || FRoundHeldBack)
            next = ChangeDelayMs;
    } else {
        next = std::min(MaxRetryMs, FirstRetryMs << std::min(FFailures, 10));
        ++FFailures;
        SetStatus(tr("Sync failed: %1. Changes are kept and sent when the server answers.")
                      .arg(outcome.error));
        qCInfo(lcSync) << "sync round failed:" << outcome.error;
    }
    const QString answer =
        !outcome.ok ? outcome.error : (outcome.removalsRefused ? notes : QString());
    for (const auto& done : std::exchange(FAnswering, {}))
        done(answer);
    emit RoundFinished(outcome.ok);
    if (!FSettings.enabled)
        return;
    Schedule(FWaiting.empty() ? next : 0);
}

void SyncService::SetStatus(const QString& text) {
    if (text == FStatus)
        return;
    FStatus = text;
    emit StatusChanged(text);
}

#pragma once

#include "SyncState.h"
#include "sync/SyncSettings.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class Clock;
class SecretStore;
class TaskBook;
class TaskCommands;
struct SyncChange;
struct SyncOutcome;

// Keeps the book in step with a calendar collection: a round at start, a few seconds after
// every change, and every minute. Each round runs on a thread of its own, so the window never
// waits for the network; what it decided is given to the book here, on the book's thread. A
// round that fails leaves every change where it is (the next round sends it) and is tried
// again after a growing pause; the failure is one line of status, never a message box.
class SyncService : public QObject {
    Q_OBJECT

public:
    // `secrets` holds the password (SecretKeys::SyncPassword); MINDLARK_SYNC_PASSWORD in the
    // environment takes its place on a machine without a secret service.
    // Without `secrets` a user's password comes only from the environment.
    // What a round brings in goes to the book through `commands`.
    SyncService(TaskCommands& commands, const Clock& clock, SecretStore* secrets,
                QObject* parent = nullptr);
    // Waits a moment for a round under way; a round still running after that is left to end
    // alone (what it wrote is found again by the next start's round).
    ~SyncService() override;

    // Takes new settings; with sync on, a round follows at once.
    void Configure(const SyncSettings& settings);
    const SyncSettings& Settings() const { return FSettings; }
    // After the book changed: a round a few seconds later, so a burst of edits is one round.
    void BookChanged();
    // A round as soon as possible (after the one under way); `done` gets "" or the failure
    // (also the note of a round that refused to move many tasks to the Trash).
    // `allowRemovals` lets that round move them, once.
    void SyncNow(std::function<void(QString error)> done, bool allowRemovals = false);

    // "" while sync is off or the last round went well and left nothing alone; else one
    // line for the status bar and the tray's tooltip.
    QString StatusText() const { return FStatus; }
    bool RoundRunning() const { return FRunning; }
    // The requests of the last round, for benchmarks.
    int LastRequests() const { return FLastRequests; }

    // The pause between rounds while they go well, and the first pause after a failure (it
    // doubles with each failure up to MaxRetry).
    static constexpr int PeriodMs = 60000;
    static constexpr int ChangeDelayMs = 3000;
    static constexpr int FirstRetryMs = 15000;
    static constexpr int MaxRetryMs = 15 * 60000;

signals:
    void StatusChanged(const QString& text);
    // The reminder of this task was answered on another machine: its window goes here.
    void AnsweredElsewhere(int32_t id);
    void RoundFinished(bool ok);

private:
    void Schedule(int delayMs);
    void StartRound();
    void RunRound(const QString& password);
    void Finish(const SyncOutcome& outcome);
    // A round's decisions so far: into the book and the state file at once, so a round cut
    // short keeps them.
    void TakeProgress(const QString& collection, std::vector<SyncChange> changes);
    void SaveState();
    void SetStatus(const QString& text);

    // How a round's thread reaches the service; the service may be gone before the round.
    struct Relay {
        std::mutex lock;
        SyncService* service = nullptr;
    };

    TaskCommands& FCommands;
    TaskBook& FBook;
    const Clock& FClock;
    SecretStore* FSecrets;
    SyncSettings FSettings;
    SyncState FState;
    bool FStateLoaded = false;
    QTimer FTimer;
    bool FRunning = false;
    bool FSaving = false; // our own save is not a change of the user
    int FFailures = 0;
    int FLastRequests = 0;
    bool FAllowRemovals = false; // for the next round
    bool FRoundHeldBack = false; // some progress of the round under way was not taken
    QStringList FHeldCommands;   // the commands the round under way brought, held
    std::shared_ptr<Relay> FRelay = std::make_shared<Relay>();
    QString FStatus;
    std::vector<std::function<void(QString)>> FWaiting;   // for the next round
    std::vector<std::function<void(QString)>> FAnswering; // for the round under way
    QThread* FThread = nullptr;
};

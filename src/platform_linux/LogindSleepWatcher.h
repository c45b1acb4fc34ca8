#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>

#include <optional>

// Tells when the computer goes to sleep and when it wakes, from systemd-logind's
// PrepareForSleep signal on the system bus. A timer does not run while the computer sleeps, so
// whatever fell due meanwhile would otherwise wait for the next tick. While the program runs
// it holds a delay inhibitor, so that logind waits for what the program does before sleep
// (saving the tasks, setting the wake alarm): the inhibitor is let go once everything
// connected to Sleeping has returned, and taken again on waking.
class LogindSleepWatcher : public QObject {
    Q_OBJECT

public:
    // Watches the system bus.
    explicit LogindSleepWatcher(QObject* parent = nullptr);
    // Watches `bus` instead (a private bus in tests).
    explicit LogindSleepWatcher(QDBusConnection bus, QObject* parent = nullptr);

    // Subscribes to the signal and asks for the inhibitor. False when there is no bus or the
    // subscription was refused: the program then simply catches up at its next tick, as
    // without the watcher.
    bool Start();

    // Whether the delay inhibitor is held now.
    bool HoldsInhibitor() const { return FInhibitor.isValid(); }

signals:
    // The computer is about to sleep; the sleep waits until every receiver has returned (or
    // logind's delay runs out).
    void Sleeping();
    void Resumed();
    // The delay inhibitor was taken (after a start or a wake-up).
    void InhibitorTaken();

private slots:
    void PrepareForSleep(bool sleeping);

private:
    // Asks logind for a delay inhibitor, without waiting for the answer.
    void TakeInhibitor();
    void ReleaseInhibitor();

    std::optional<QDBusConnection> FBus;
    QDBusUnixFileDescriptor FInhibitor;
    bool FAsleep = false;
    // Counts the requests, so that an answer that comes after a newer request (or after the
    // sleep began) is dropped.
    int FRequest = 0;
};

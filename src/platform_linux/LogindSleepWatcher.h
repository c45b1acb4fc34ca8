#pragma once

#include <QDBusConnection>
#include <QObject>

#include <optional>

// Tells when the computer wakes from sleep, from systemd-logind's PrepareForSleep signal on
// the system bus. A timer does not run while the computer sleeps, so whatever fell due
// meanwhile would otherwise wait for the next tick.
class LogindSleepWatcher : public QObject {
    Q_OBJECT

public:
    // Watches the system bus.
    explicit LogindSleepWatcher(QObject* parent = nullptr);
    // Watches `bus` instead (a private bus in tests).
    explicit LogindSleepWatcher(QDBusConnection bus, QObject* parent = nullptr);

    // Subscribes to the signal. False when there is no bus or the subscription was refused:
    // the program then simply catches up at its next tick, as without the watcher.
    bool Start();

signals:
    void Sleeping();
    void Resumed();

private slots:
    void PrepareForSleep(bool sleeping);

private:
    std::optional<QDBusConnection> FBus;
};

#pragma once

#include "PrivateBus.h"

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QVariantMap>

#include <atomic>
#include <chrono>
#include <memory>

// A notification server with actions for the latency benchmarks, on a private session bus:
// it runs on a thread and a bus connection of its own, and notes when each Notify arrived.
class BenchNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    using SteadyClock = std::chrono::steady_clock;

    BenchNotificationServer() = default;
    ~BenchNotificationServer() override;

    // Starts the bus, the thread and the server; the reason when it cannot, else empty.
    QString Start(const QString& name);
    // The program's side of the bus.
    QDBusConnection ClientConnection() const { return FBus->Connection(); }

    std::atomic<int> Count = 0;
    std::atomic<SteadyClock::rep> Arrived = 0;
    SteadyClock::time_point LastArrival() const {
        return SteadyClock::time_point(SteadyClock::duration(Arrived.load()));
    }

public slots:
    QStringList GetCapabilities() { return {"body", "body-markup", "actions", "persistence"}; }
    uint Notify(const QString&, uint, const QString&, const QString&, const QString&,
                const QStringList&, const QVariantMap&, int) {
        Arrived = SteadyClock::now().time_since_epoch().count();
        return uint(++Count);
    }
    void CloseNotification(uint) {}

private:
    std::unique_ptr<PrivateBus> FBus;
    QThread FThread;
    QString FConnectionName;
};

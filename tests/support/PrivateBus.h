#pragma once

// A dbus-daemon of our own for tests, so that nothing reaches the machine's buses.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include <csignal>

#include <sys/types.h>

namespace TestBus {
constexpr int TimeoutMs = 15000;
} // namespace TestBus

// A dbus-daemon of our own, under a connection name of its own.
class PrivateBus {
public:
    explicit PrivateBus(QString name) : FName(std::move(name)) {}
    ~PrivateBus() { Stop(); }

    // Empty on success, else what went wrong.
    QString Start() {
        QProcess daemon;
        daemon.start(QStringLiteral("dbus-daemon"),
                     {"--session", "--fork", "--print-address=1", "--print-pid=1"});
        if (!daemon.waitForFinished(TestBus::TimeoutMs) || daemon.exitCode() != 0)
            return "dbus-daemon did not start: " + daemon.errorString() + " " +
                   QString::fromLocal8Bit(daemon.readAllStandardError());
        const QStringList lines =
            QString::fromLocal8Bit(daemon.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        if (lines.size() < 2)
            return "dbus-daemon printed " + lines.join(' ');
        FAddress = lines[0].trimmed();
        FPid = lines[1].trimmed().toLongLong();
        if (!Connection().isConnected())
            return "cannot connect to " + FAddress;
        return {};
    }

    void Stop() {
        QDBusConnection::disconnectFromBus(FName);
        if (FPid > 0)
            ::kill(pid_t(FPid), SIGTERM);
        FPid = 0;
    }

    QString Address() const { return FAddress; }
    QDBusConnection Connection() const { return QDBusConnection::connectToBus(FAddress, FName); }

private:
    QString FName;
    QString FAddress;
    qint64 FPid = 0;
};

// Waits until `service` has an owner on `bus` (or none, when `owned` is false).
inline bool WaitForOwner(const QDBusConnection& bus, const QString& service, bool owned) {
    return QTest::qWaitFor(
        [&] { return bus.interface()->isServiceRegistered(service).value() == owned; }, TestBus::TimeoutMs);
}


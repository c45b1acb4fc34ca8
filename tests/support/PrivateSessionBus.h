#pragma once

// A dbus-daemon of the test's own, as the session bus of the processes it starts, so that
// nothing reaches the machine's buses. Start() says what went wrong, so that a test whose
// peer is missing fails with that message rather than passing.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTest>

#include <csignal>
#include <sys/types.h>

class PrivateSessionBus {
public:
    explicit PrivateSessionBus(QString connectionName = QStringLiteral("private-session-bus"))
        : FName(std::move(connectionName)) {}
    ~PrivateSessionBus() { Stop(); }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty on success, else what went wrong.
    QString Start() {
        QProcess daemon;
        daemon.start(QStringLiteral("dbus-daemon"),
                     {"--session", "--fork", "--print-address=1", "--print-pid=1"});
        if (!daemon.waitForFinished(kTimeoutMs) || daemon.exitStatus() != QProcess::NormalExit ||
            daemon.exitCode() != 0)
            return "dbus-daemon did not start (is the dbus-daemon package installed?): " +
                   daemon.errorString() + " " +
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

    // `environment` with this bus as its session bus.
    QProcessEnvironment Environment(QProcessEnvironment environment) const {
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), FAddress);
        return environment;
    }

    // Waits until `service` is owned (or no longer owned) on this bus.
    bool WaitForOwner(const QString& service, bool owned = true, int timeoutMs = kTimeoutMs) {
        const QDBusConnection bus = Connection();
        return QTest::qWaitFor(
            [&] { return bus.interface()->isServiceRegistered(service).value() == owned; },
            timeoutMs);
    }

    static constexpr int kTimeoutMs = 15000;

private:
    QString FName;
    QString FAddress;
    qint64 FPid = 0;
};

#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QTest>

#include <csignal>

#include <sys/types.h>

// A dbus-daemon of the test's own, so that nothing reaches the machine's buses. The test names
// the connection it makes to it.
class PrivateBus {
public:
    static constexpr int TimeoutMs = 15000;

    explicit PrivateBus(QString name) : FName(std::move(name)) {}
    ~PrivateBus() { Stop(); }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty on success, else what went wrong (dbus-daemon missing, for one).
    QString Start() {
        // The session bus's own setup, but without the machine's service folders: a name
        // nobody on this bus owns stays unowned, rather than starting the machine's service
        // (a secret service on the user's own keyring, for one).
        if (!FConfig.open() || FConfig.write(R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)") < 0 || !FConfig.flush())
            return "cannot write the bus configuration: " + FConfig.errorString();
        QProcess daemon;
        daemon.start(QStringLiteral("dbus-daemon"),
                     {"--config-file=" + FConfig.fileName(), "--fork", "--print-address=1",
                      "--print-pid=1"});
        if (!daemon.waitForFinished(TimeoutMs) || daemon.exitCode() != 0)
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

    // `environment` with this bus as its session bus.
    QProcessEnvironment Environment(QProcessEnvironment environment) const {
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), FAddress);
        return environment;
    }

    // Waits until `service` is owned (or no longer owned) on this bus.
    bool WaitForOwner(const QString& service, bool owned = true, int timeoutMs = TimeoutMs) {
        const QDBusConnection bus = Connection();
        return QTest::qWaitFor(
            [&] { return bus.interface()->isServiceRegistered(service).value() == owned; },
            timeoutMs);
    }

private:
    QString FName;
    QTemporaryFile FConfig;
    QString FAddress;
    qint64 FPid = 0;
};

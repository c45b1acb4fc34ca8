#pragma once

#include "PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTest>

// gnome-keyring-daemon's Secret Service on a private bus. Its home, keyrings and runtime
// folder lie in a folder the test gives, so the user's own keyring is never touched. Started
// with --unlock, it creates the "login" collection with the password it reads on its standard
// input, unlocked, and makes it the default one: a secret can be stored without a prompt.
class KeyringDaemon {
public:
    static constexpr const char* ServiceName = "org.freedesktop.secrets";

    KeyringDaemon() = default;
    ~KeyringDaemon() { Stop(); }
    KeyringDaemon(const KeyringDaemon&) = delete;
    KeyringDaemon& operator=(const KeyringDaemon&) = delete;

    // The environment of a process that uses this daemon: the bus, and the home and XDG
    // folders under `root`.
    static QProcessEnvironment Environment(const PrivateBus& bus, const QString& root) {
        QProcessEnvironment environment = bus.Environment(QProcessEnvironment::systemEnvironment());
        const QDir folder(root);
        environment.insert(QStringLiteral("HOME"), folder.filePath("home"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath("data"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath("config"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder.filePath("cache"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.filePath("run"));
        // A daemon of the user's session must not be found through its control socket.
        environment.remove(QStringLiteral("GNOME_KEYRING_CONTROL"));
        return environment;
    }

    // Empty once the service owns its name on `bus` and has a default collection, else what
    // went wrong.
    QString Start(const PrivateBus& bus, const QString& root) {
        const QDir folder(root);
        for (const char* sub : {"home", "data", "config", "cache", "run"})
            if (!folder.mkpath(QString::fromLatin1(sub)))
                return "cannot make " + folder.filePath(sub);
        // The daemon refuses a runtime folder that others can read.
        QFile::setPermissions(folder.filePath("run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        FProcess.setProcessEnvironment(Environment(bus, root));
        FProcess.setProcessChannelMode(QProcess::MergedChannels);
        FProcess.start(QStringLiteral("gnome-keyring-daemon"),
                       {"--foreground", "--components=secrets", "--unlock"});
        if (!FProcess.waitForStarted(PrivateBus::TimeoutMs))
            return "gnome-keyring-daemon did not start (gnome-keyring installed?): " +
                   FProcess.errorString();
        FProcess.write("keyring-test-password");
        FProcess.closeWriteChannel();

        const QDBusConnection connection = bus.Connection();
        const auto running = [&] { return FProcess.state() != QProcess::NotRunning; };
        if (!QTest::qWaitFor(
                [&] {
                    return !running() ||
                           connection.interface()->isServiceRegistered(ServiceName).value();
                },
                PrivateBus::TimeoutMs) ||
            !running())
            return QStringLiteral("%1 never appeared on the bus; gnome-keyring-daemon said: %2")
                .arg(ServiceName, Output());
        // The login collection is made on unlock; until then "default" names no collection.
        if (!QTest::qWaitFor([&] { return !DefaultCollection(connection).isEmpty(); },
                             PrivateBus::TimeoutMs))
            return "the secret service has no default collection; gnome-keyring-daemon said: " +
                   Output();
        return {};
    }

    void Stop() {
        if (FProcess.state() == QProcess::NotRunning)
            return;
        FProcess.terminate();
        if (!FProcess.waitForFinished(PrivateBus::TimeoutMs))
            FProcess.kill();
        FProcess.waitForFinished(PrivateBus::TimeoutMs);
    }

    // What the daemon has printed so far.
    QString Output() { return QString::fromLocal8Bit(FProcess.readAll()); }

private:
    // The object path of the collection the "default" alias names, or "" for none.
    static QString DefaultCollection(const QDBusConnection& connection) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            ServiceName, QStringLiteral("/org/freedesktop/secrets"),
            QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("ReadAlias"));
        call.setArguments({QStringLiteral("default")});
        const QDBusMessage reply = connection.call(call, QDBus::Block, PrivateBus::TimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage)
            return {};
        const QString path = reply.arguments().value(0).value<QDBusObjectPath>().path();
        return path == QLatin1String("/") ? QString() : path;
    }

    QProcess FProcess;
};

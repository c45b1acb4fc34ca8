#pragma once

#include "PrivateBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QVariant>

#include <vector>

// A python3-dbusmock process serving a name on a private bus, started from a template
// ("--template notification_daemon") or as a bare object; it records the calls it gets and
// emits signals when asked.
class DBusMock {
public:
    struct Call {
        QString Method;
        // As the mock got them: strings, numbers, QStringList; dictionaries and structures as
        // QDBusArgument (see Map).
        QVariantList Arguments;
    };

    DBusMock() = default;
    ~DBusMock() { Stop(); }
    DBusMock(const DBusMock&) = delete;
    DBusMock& operator=(const DBusMock&) = delete;

    // Empty on success, else what went wrong. `addressVariable` is the bus variable the mock
    // reads (DBUS_SESSION_BUS_ADDRESS, or the system one for a system service).
    QString Start(const PrivateBus& bus, const char* addressVariable, const QString& service,
                  const QStringList& arguments) {
        FBus = bus.Connection();
        FService = service;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(addressVariable, bus.Address());
        FProcess.setProcessEnvironment(environment);
        // The mock logs every call on stdout; nobody reads it, so it must not fill a pipe.
        FProcess.setStandardOutputFile(QProcess::nullDevice());
        FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's interpreter: the python3 first on PATH may lack the module.
        FProcess.start(QStringLiteral("/usr/bin/python3"),
                       QStringList{"-m", "dbusmock"} + arguments);
        if (!FProcess.waitForStarted(PrivateBus::TimeoutMs))
            return "/usr/bin/python3 -m dbusmock did not start (python3-dbusmock installed?): " +
                   FProcess.errorString();
        if (!QTest::qWaitFor(
                [&] {
                    return FProcess.state() == QProcess::NotRunning ||
                           FBus.interface()->isServiceRegistered(service).value();
                },
                PrivateBus::TimeoutMs) ||
            FProcess.state() == QProcess::NotRunning)
            return service + " never appeared on the bus (python3-dbusmock installed?)";
        return {};
    }

    // Ends the mock and waits until its name has left the bus.
    void Stop() {
        if (FProcess.state() == QProcess::NotRunning)
            return;
        FProcess.terminate();
        if (!FProcess.waitForFinished(PrivateBus::TimeoutMs))
            FProcess.kill();
        FProcess.waitForFinished(PrivateBus::TimeoutMs);
        // Later cases must not find the name still taken.
        [[maybe_unused]] const bool gone = QTest::qWaitFor(
            [&] { return !FBus.interface()->isServiceRegistered(FService).value(); },
            PrivateBus::TimeoutMs);
    }

    // Calls a method of the mock's own interface on the object at `path`.
    QDBusMessage Control(const QString& path, const QString& method,
                         const QVariantList& arguments = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            FService, path, QStringLiteral("org.freedesktop.DBus.Mock"), method);
        message.setArguments(arguments);
        return FBus.call(message, QDBus::Block, PrivateBus::TimeoutMs);
    }

    // Adds or replaces a method; `code` is Python run by the mock (`args` are the arguments,
    // `ret` the answer).
    QDBusMessage AddMethod(const QString& path, const QString& interface, const QString& name,
                           const QString& inSignature, const QString& outSignature = {},
                           const QString& code = {}) {
        return Control(path, QStringLiteral("AddMethod"),
                       {interface, name, inSignature, outSignature, code});
    }

    QDBusMessage ClearCalls(const QString& path) {
        return Control(path, QStringLiteral("ClearCalls"));
    }

    // Emits a signal of the object at `path`; `signature` types `arguments`.
    QDBusMessage EmitSignal(const QString& path, const QString& interface, const QString& name,
                            const QString& signature, const QVariantList& arguments) {
        return Control(path, QStringLiteral("EmitSignal"), {interface, name, signature, arguments});
    }

    // The calls the object at `path` has got, oldest first.
    std::vector<Call> Calls(const QString& path) {
        std::vector<Call> calls;
        const QDBusMessage reply = Control(path, QStringLiteral("GetCalls"));
        if (reply.type() != QDBusMessage::ReplyMessage)
            return calls;
        const QDBusArgument log = reply.arguments().value(0).value<QDBusArgument>();
        log.beginArray();
        while (!log.atEnd()) {
            quint64 time = 0;
            Call call;
            log.beginStructure();
            log >> time >> call.Method >> call.Arguments;
            log.endStructure();
            calls.push_back(call);
        }
        log.endArray();
        return calls;
    }

    // The calls of one method.
    std::vector<Call> Calls(const QString& path, const QString& method) {
        std::vector<Call> calls;
        for (const Call& call : Calls(path))
            if (call.Method == method)
                calls.push_back(call);
        return calls;
    }

    // A dictionary argument (a{sv}) as a map.
    static QVariantMap Map(const QVariant& argument) {
        if (argument.canConvert<QDBusArgument>())
            return qdbus_cast<QVariantMap>(argument.value<QDBusArgument>());
        return argument.toMap();
    }

private:
    QProcess FProcess;
    QDBusConnection FBus{QString()};
    QString FService;
};

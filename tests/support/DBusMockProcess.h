#pragma once

#include "PrivateBus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QProcessEnvironment>
#include <QVariantList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A python3-dbusmock process serving `service` on a private bus.
class DBusMockProcess {
public:
    ~DBusMockProcess() { Stop(); }

    // `addressVariable` is the bus variable the mock reads (the system bus for logind).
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
        if (!FProcess.waitForStarted(TestBus::TimeoutMs))
            return "python3 -m dbusmock did not start: " + FProcess.errorString();
        if (!QTest::qWaitFor(
                [&] {
                    return FProcess.state() == QProcess::NotRunning ||
                           FBus.interface()->isServiceRegistered(service).value();
                },
                TestBus::TimeoutMs) ||
            FProcess.state() == QProcess::NotRunning)
            return service + " never appeared on the bus";
        return {};
    }

    void Stop() {
        if (FProcess.state() == QProcess::NotRunning)
            return;
        FProcess.terminate();
        if (!FProcess.waitForFinished(TestBus::TimeoutMs))
            FProcess.kill();
        FProcess.waitForFinished(TestBus::TimeoutMs);
        // Later cases must not find the name still taken.
        WaitForOwner(FBus, FService, false);
    }

    // Calls a method of the mock's own interface on the object at `path`.
    QDBusMessage Control(const QString& path, const QString& method,
                         const QVariantList& arguments = {}) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(FService, path, QStringLiteral("org.freedesktop.DBus.Mock"), method);
        message.setArguments(arguments);
        return FBus.call(message, QDBus::Block, TestBus::TimeoutMs);
    }

    // Adds or replaces a method; `code` is Python run by the mock.
    void AddMethod(const QString& path, const QString& interface, const QString& name,
                   const QString& inSignature, const QString& outSignature = {},
                   const QString& code = {}) {
        const QDBusMessage reply = Control(path, QStringLiteral("AddMethod"),
                                           {interface, name, inSignature, outSignature, code});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // A method that answers with the D-Bus error `error`.
    void AddFailingMethod(const QString& path, const QString& interface, const QString& name,
                          const QString& inSignature, const QString& error) {
        AddMethod(
            path, interface, name, inSignature, {},
            QStringLiteral("raise dbus.exceptions.DBusException('refused', name='%1')").arg(error));
    }

    void ClearCalls(const QString& path) {
        const QDBusMessage reply = Control(path, QStringLiteral("ClearCalls"));
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // The calls the object at `path` received, each as "Method(type value, ...)".
    std::vector<std::string> Calls(const QString& path) {
        const QDBusMessage reply = Control(path, QStringLiteral("GetCalls"));
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        std::vector<std::string> calls;
        if (reply.type() != QDBusMessage::ReplyMessage)
            return calls;
        const QDBusArgument log = reply.arguments().value(0).value<QDBusArgument>();
        log.beginArray();
        while (!log.atEnd()) {
            quint64 time = 0;
            QString name;
            QVariantList arguments;
            log.beginStructure();
            log >> time >> name >> arguments;
            log.endStructure();
            QStringList shown;
            for (const QVariant& argument : arguments)
                shown << QString::fromLatin1(argument.typeName()) + ' ' + argument.toString();
            calls.push_back((name + '(' + shown.join(QStringLiteral(", ")) + ')').toStdString());
        }
        log.endArray();
        return calls;
    }

private:
    QProcess FProcess;
    QDBusConnection FBus{QString()};
    QString FService;
};


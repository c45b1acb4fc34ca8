#pragma once

#include "DBusMock.h"
#include "PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <vector>

// A desktop notification server for tests: python3-dbusmock's notification_daemon template on
// a private session bus. It records Notify and CloseNotification calls and sends the server's
// signals when told. Start() says what went wrong when the peer is missing, so a test fails
// with a clear message instead of passing without a server.
class NotificationServerMock {
public:
    static inline const QString Path = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString Interface = QStringLiteral("org.freedesktop.Notifications");

    // One Notify call, its arguments by name.
    struct Notification {
        QString AppName;
        uint ReplacesId = 0;
        QString AppIcon;
        QString Summary;
        QString Body;
        QStringList Actions;
        QVariantMap Hints;
        int ExpireTimeout = -1;
    };

    explicit NotificationServerMock(const QString& connectionName) : FBus(connectionName) {}

    // The bus alone; StartServer() puts the server on it.
    QString StartBus() { return FBus.Start(); }

    // `capabilities` as GetCapabilities lists them, separated by blanks.
    QString StartServer(const QString& capabilities = "body body-markup actions persistence") {
        FServer = std::make_unique<DBusMock>();
        return FServer->Start(FBus, "DBUS_SESSION_BUS_ADDRESS",
                              QStringLiteral("org.freedesktop.Notifications"),
                              {"--template", "notification_daemon", "-p",
                               QStringLiteral("{\"capabilities\": \"%1\"}").arg(capabilities)});
    }
    // The server leaves the bus.
    void StopServer() { FServer.reset(); }

    QDBusConnection Connection() const { return FBus.Connection(); }
    // The bus address, for the processes a test starts.
    QString Address() const { return FBus.Address(); }
    DBusMock& Server() { return *FServer; }

    std::vector<Notification> Notifies() {
        std::vector<Notification> shown;
        for (const DBusMock::Call& call : FServer->Calls(Path, QStringLiteral("Notify"))) {
            const QVariantList& a = call.Arguments;
            if (a.size() != 8)
                continue;
            shown.push_back({a[0].toString(), a[1].toUInt(), a[2].toString(), a[3].toString(),
                             a[4].toString(), a[5].toStringList(), DBusMock::Map(a[6]),
                             a[7].toInt()});
        }
        return shown;
    }

    // The ids of the CloseNotification calls, in order.
    std::vector<uint> Closes() {
        std::vector<uint> ids;
        for (const DBusMock::Call& call : FServer->Calls(Path, QStringLiteral("CloseNotification")))
            ids.push_back(call.Arguments.value(0).toUInt());
        return ids;
    }

    void ClearCalls() { FServer->ClearCalls(Path); }

    // The user chose the action `key` of notification `id`.
    QDBusMessage InvokeAction(uint id, const QString& key) {
        return FServer->EmitSignal(Path, Interface, QStringLiteral("ActionInvoked"),
                                   QStringLiteral("us"), {id, key});
    }
    // The notification went (1 expired, 2 dismissed, 3 closed by a call, 4 other).
    QDBusMessage EmitClosed(uint id, uint reason) {
        return FServer->EmitSignal(Path, Interface, QStringLiteral("NotificationClosed"),
                                   QStringLiteral("uu"), {id, reason});
    }

    // Replaces Notify with one that answers only after `seconds`.
    QDBusMessage AnswerNotifyAfter(double seconds) {
        return FServer->AddMethod(
            Path, Interface, QStringLiteral("Notify"), QStringLiteral("susssasa{sv}i"),
            QStringLiteral("u"),
            QStringLiteral("import time; time.sleep(%1); ret = 4242").arg(seconds));
    }

private:
    PrivateBus FBus;
    std::unique_ptr<DBusMock> FServer;
};

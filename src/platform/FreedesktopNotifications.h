#pragma once

#include "DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QList>

#include <optional>
#include <set>

class QDBusMessage;

// Desktop notifications through the freedesktop notification server
// (org.freedesktop.Notifications on the session bus). Every call is asynchronous with a time
// limit of its own: a server that does not answer in time counts as none. The bus is reached
// on first use, so a program that never notifies never starts D-Bus.
class FreedesktopNotifications : public DesktopNotifications {
    Q_OBJECT

public:
    static constexpr int DefaultTimeoutMs = 3000;

    // On the session bus.
    explicit FreedesktopNotifications(QObject* parent = nullptr);
    FreedesktopNotifications(QDBusConnection bus, int timeoutMs, QObject* parent = nullptr);
    // Waits, each within the time limit, for the Close calls still on their way: the program
    // may be ending, and a notification it leaves behind could never be answered.
    ~FreedesktopNotifications() override;

    void Capabilities(QObject* context, CapabilitiesReply reply) override;
    void Notify(const Message& message, QObject* context, NotifyReply reply) override;
    void Close(uint32_t id) override;

private slots:
    void OnActionInvoked(uint id, const QString& key);
    void OnNotificationClosed(uint id, uint reason);

private:
    QDBusConnection& Bus();
    QDBusPendingCall Call(const QString& method, const QVariantList& arguments);
    // Runs `done` on `context` once `call` has finished.
    void WhenFinished(const QDBusPendingCall& call, QObject* context,
                      std::function<void(const QDBusMessage&)> done);

    std::optional<QDBusConnection> FBus;
    int FTimeoutMs;
    bool FListening = false; // the server's signals are connected
    // The notifications this program has on screen: the server's signals about others are
    // not ours.
    std::set<uint32_t> FShown;
    QList<QDBusPendingCall> FClosing;
};

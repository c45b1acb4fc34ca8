/*
 * Runs the notification server on a private bus with its own connection and thread, so Notify is
 * stamped without waiting for the caller's event loop. Start must come before ClientConnection,
 * and returns at its first failure. The destructor leaves the bus before it ends the thread.
 */
#include "BenchNotificationServer.h"

namespace {

const QString ServiceName = QStringLiteral("org.freedesktop.Notifications");

} // namespace

QString BenchNotificationServer::Start(const QString& name) {
    FBus = std::make_unique<PrivateBus>(name + QStringLiteral("-client"));
    if (const QString failure = FBus->Start(); !failure.isEmpty())
        return failure;
    FThread.start();
    moveToThread(&FThread);
    FConnectionName = name + QStringLiteral("-server");
    QDBusConnection bus = QDBusConnection::connectToBus(FBus->Address(), FConnectionName);
    bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                       QDBusConnection::ExportAllSlots);
    if (!bus.registerService(ServiceName))
        return QStringLiteral("cannot own org.freedesktop.Notifications on the private bus");
    return QString();
}

BenchNotificationServer::~BenchNotificationServer() {
    // Still empty when the private bus did not start: there is no connection to close.
    if (!FConnectionName.isEmpty()) {
        QDBusConnection(FConnectionName).unregisterService(ServiceName);
        QDBusConnection::disconnectFromBus(FConnectionName);
    }
    FThread.quit();
    FThread.wait();
}

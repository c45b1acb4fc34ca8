/*
 * Sends blocking method calls to the process that owns the ControlBus service name and turns each
 * D-Bus answer into a Reply. Callers look at IsRunning first; a missing session bus and an unowned
 * name both count as not running there.
 */
#include "ControlClient.h"

#include "ControlBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

ControlClient::ControlClient() : FBus(QDBusConnection::sessionBus()) {}

bool ControlClient::IsRunning() const {
    if (!FBus.isConnected() || FBus.interface() == nullptr)
        return false;
    return FBus.interface()->isServiceRegistered(ControlBus::ServiceName()).value();
}

ControlClient::Reply ControlClient::Call(const char* method, const QVariantList& arguments,
                                         int timeoutMs) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(ControlBus::ServiceName(), ControlBus::ObjectPath(),
                                       ControlBus::InterfaceName(), QString::fromUtf8(method));
    call.setArguments(arguments);
    const QDBusMessage answer = FBus.call(call, QDBus::Block, timeoutMs);
    Reply reply;
    // Anything but a reply message, a timeout included, leaves ok false and carries an error name
    // that callers use to pick the exit code.
    if (answer.type() == QDBusMessage::ReplyMessage) {
        reply.ok = true;
        reply.values = answer.arguments();
        if (!reply.values.isEmpty())
            reply.value = reply.values.first();
    } else {
        reply.errorName = answer.errorName();
        reply.error = answer.errorMessage();
    }
    return reply;
}

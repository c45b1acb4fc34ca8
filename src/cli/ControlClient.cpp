#include "ControlClient.h"

#include "ControlBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace {

// Long enough for a program busy saving; a program that does not answer at all is reported.
constexpr int kCallTimeMs = 30000;

} // namespace

ControlClient::ControlClient() : FBus(QDBusConnection::sessionBus()) {}

bool ControlClient::IsRunning() const {
    if (!FBus.isConnected() || FBus.interface() == nullptr)
        return false;
    return FBus.interface()->isServiceRegistered(ControlBus::ServiceName()).value();
}

ControlClient::Reply ControlClient::Call(const char* method, const QVariantList& arguments) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(ControlBus::ServiceName(), ControlBus::ObjectPath(),
                                       ControlBus::InterfaceName(), QString::fromUtf8(method));
    call.setArguments(arguments);
    const QDBusMessage answer = FBus.call(call, QDBus::Block, kCallTimeMs);
    Reply reply;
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

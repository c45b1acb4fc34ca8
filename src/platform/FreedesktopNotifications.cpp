/*
 * Sends the desktop's notification requests over D-Bus and passes the server's signals on. Each
 * request goes through Call, which obtains the bus through Bus and returns a pending call;
 * WhenFinished later hands the answer, or an error in its place, to the callback. FShown ties the
 * parts together: an answered Notify adds its id, Close and the server's closing signal remove it,
 * and signals about other ids are dropped. FClosing holds the closing calls that the destructor
 * waits for.
 */
#include "FreedesktopNotifications.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QLoggingCategory>
#include <QPointer>

namespace {

// Debug messages of this category stay silent unless a logging rule turns them on.
Q_LOGGING_CATEGORY(lcNotifications, "mindlark.notifications", QtCriticalMsg)

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

FreedesktopNotifications::FreedesktopNotifications(QObject* parent)
    : DesktopNotifications(parent), FTimeoutMs(DefaultTimeoutMs) {}

FreedesktopNotifications::FreedesktopNotifications(QDBusConnection bus, int timeoutMs,
                                                   QObject* parent)
    : DesktopNotifications(parent), FTimeoutMs(timeoutMs) {
    FBus = std::move(bus);
}

FreedesktopNotifications::~FreedesktopNotifications() {
    for (QDBusPendingCall& call : FClosing)
        call.waitForFinished();
}

QDBusConnection& FreedesktopNotifications::Bus() {
    if (!FBus)
        FBus = QDBusConnection::sessionBus();
    // Call passes through here before it sends, so the signals are connected before the first
    // notification can exist. FListening keeps a later call from connecting them again, which
    // would deliver each signal twice.
    if (FBus->isConnected() && !FListening) {
        // The server's signals go to every client; only the ids of FShown are passed on.
        FBus->connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                      SLOT(OnActionInvoked(uint, QString)));
        FBus->connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                      SLOT(OnNotificationClosed(uint, uint)));
        FListening = true;
    }
    return *FBus;
}

// A missing bus comes back as a call that has already failed, so callers handle it like an error
// from the server.
QDBusPendingCall FreedesktopNotifications::Call(const QString& method,
                                                const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(Service, Path, Interface, method);
    message.setArguments(arguments);
    // A connection that never reached a bus would leave the call unanswered for good.
    if (!Bus().isConnected())
        return QDBusPendingCall::fromError(
            Bus().lastError().isValid()
                ? Bus().lastError()
                : QDBusError(QDBusError::Disconnected, QStringLiteral("no session bus")));
    return Bus().asyncCall(message, FTimeoutMs);
}

void FreedesktopNotifications::WhenFinished(const QDBusPendingCall& call, QObject* context,
                                            std::function<void(const QDBusMessage&)> done) {
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    // deleteLater waits for the event loop, so the handler connected next can still read the
    // watcher.
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher, &QObject::deleteLater);
    connect(watcher, &QDBusPendingCallWatcher::finished, context,
            [done = std::move(done)](QDBusPendingCallWatcher* finished) {
                const QDBusMessage reply = finished->reply();
                if (reply.type() == QDBusMessage::ErrorMessage)
                    qCDebug(lcNotifications)
                        << "notification server:" << reply.errorName() << reply.errorMessage();
                // Runs for errors and time-outs too, so each `done` has to check the message type.
                done(reply);
            });
}

void FreedesktopNotifications::Capabilities(QObject* context, CapabilitiesReply reply) {
    WhenFinished(Call(QStringLiteral("GetCapabilities"), {}), context,
                 [reply = std::move(reply)](const QDBusMessage& answer) {
                     if (answer.type() != QDBusMessage::ReplyMessage ||
                         answer.arguments().size() != 1) {
                         reply(std::nullopt);
                         return;
                     }
                     reply(answer.arguments().constFirst().toStringList());
                 });
}

void FreedesktopNotifications::Notify(const Message& message, QObject* context, NotifyReply reply) {
    // Order and types must match the server's Notify method: the id is unsigned, the time-out
    // signed.
    const QVariantList arguments = {message.AppName,
                                    uint(0), // replaces no earlier notification
                                    message.AppIcon, message.Summary, message.Body,
                                    message.Actions, message.Hints,   message.ExpireTimeoutMs};
    // Answered here rather than on `context`: a notification whose asker has gone meanwhile
    // would stay on screen with nobody to answer it, so it is closed at once.
    WhenFinished(Call(QStringLiteral("Notify"), arguments), this,
                 [this, asker = QPointer<QObject>(context),
                  reply = std::move(reply)](const QDBusMessage& answer) {
                     uint32_t id = 0;
                     if (answer.type() == QDBusMessage::ReplyMessage &&
                         answer.arguments().size() == 1)
                         id = answer.arguments().constFirst().toUInt();
                     // Recorded before `reply` runs, since Close ignores an id that is not in
                     // FShown; both the callback and the branch below may close it.
                     if (id != 0)
                         FShown.insert(id);
                     if (asker)
                         reply(id);
                     else if (id != 0)
                         Close(id);
                 });
}

void FreedesktopNotifications::Close(uint32_t id) {
    // Erased before the server is asked: after Close(7), the server's closing signal for 7 finds
    // no entry and Closed is not emitted. An unknown id or a second Close sends nothing.
    if (FShown.erase(id) == 0)
        return;
    FClosing.append(Call(QStringLiteral("CloseNotification"), {uint(id)}));
    // Keep only the calls still on their way.
    FClosing.removeIf([](const QDBusPendingCall& call) { return call.isFinished(); });
}

void FreedesktopNotifications::OnActionInvoked(uint id, const QString& key) {
    // The id stays in FShown, as a notification may remain on screen after an action and report
    // another.
    if (FShown.contains(id))
        emit ActionInvoked(id, key);
}

void FreedesktopNotifications::OnNotificationClosed(uint id, uint reason) {
    // Erasing first means Closed comes at most once for an id, and a Close called from its handler
    // sends nothing.
    if (FShown.erase(id) != 0)
        emit Closed(id, reason);
}

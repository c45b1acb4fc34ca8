#include "LogindSessionControl.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcShutdown, "mindlark.shutdown", QtCriticalMsg)

const QString Login1Service = QStringLiteral("org.freedesktop.login1");
const QString Login1Path = QStringLiteral("/org/freedesktop/login1");
const QString ManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString SessionInterface = QStringLiteral("org.freedesktop.login1.Session");

// The *WithFlags flag that makes logind go ahead despite blocking inhibitors, as far as the
// caller's privileges allow (recent logind only).
constexpr quint64 SkipInhibitorsFlag = quint64(1) << 4;

// A desktop session manager that can log the user out.
struct SessionManager {
    const char* service;
    const char* path;
    const char* interface;
    const char* method;
    QVariantList arguments;
};

} // namespace

LogindSessionControl::LogindSessionControl() : FTimeoutMs(DefaultTimeoutMs) {}

LogindSessionControl::LogindSessionControl(QDBusConnection systemBus, QDBusConnection sessionBus,
                                           int timeoutMs)
    : FSystemBus(std::move(systemBus)), FSessionBus(std::move(sessionBus)), FTimeoutMs(timeoutMs) {}

QDBusConnection& LogindSessionControl::SystemBus() {
    if (!FSystemBus)
        FSystemBus = QDBusConnection::systemBus();
    return *FSystemBus;
}

QDBusConnection& LogindSessionControl::SessionBus() {
    if (!FSessionBus)
        FSessionBus = QDBusConnection::sessionBus();
    return *FSessionBus;
}

bool LogindSessionControl::PowerOff(bool force) {
    return ManagerAction(QStringLiteral("PowerOff"), force);
}

bool LogindSessionControl::Reboot(bool force) {
    return ManagerAction(QStringLiteral("Reboot"), force);
}

bool LogindSessionControl::Halt(bool force) {
    return ManagerAction(QStringLiteral("Halt"), force);
}

bool LogindSessionControl::LogOff(bool force) {
    if (!force) {
        if (const std::optional<bool> asked = AskSessionManagerToLogOut())
            return *asked;
    }
    // Terminating the session ends its processes at once, whatever they would have said.
    const QString session = OwnSessionPath();
    if (session.isEmpty())
        return false;
    const QDBusMessage terminate = QDBusMessage::createMethodCall(
        Login1Service, session, SessionInterface, QStringLiteral("Terminate"));
    return Call(SystemBus(), terminate).type() == QDBusMessage::ReplyMessage;
}

bool LogindSessionControl::ManagerAction(const QString& method, bool force) {
    if (force) {
        // Only recent logind knows the skip-inhibitors flag: older ones either lack the
        // *WithFlags methods (UnknownMethod) or reject a flag they do not know (InvalidArgs).
        // Their plain call already goes ahead despite inhibitors where the caller may
        // override them (root, or a polkit rule), which is the most force they permit.
        const QDBusMessage reply = CallManager(method + QStringLiteral("WithFlags"),
                                               {QVariant::fromValue(SkipInhibitorsFlag)});
        if (reply.type() == QDBusMessage::ReplyMessage)
            return true;
        const QDBusError::ErrorType error = QDBusError(reply).type();
        if (error != QDBusError::UnknownMethod && error != QDBusError::InvalidArgs)
            return false;
        qCDebug(lcShutdown) << "logind knows no skip-inhibitors flag; plain" << method;
    }
    // interactive=false: never let polkit ask the user for a password.
    return CallManager(method, {false}).type() == QDBusMessage::ReplyMessage;
}

std::optional<bool> LogindSessionControl::AskSessionManagerToLogOut() {
    if (!SessionBus().isConnected())
        return std::nullopt;
    // In the order they are tried. GNOME's mode 1 logs out without the confirmation dialog
    // (applications may still object); ksmserver's 0, 0, 0 is no confirmation, log out only,
    // default mode.
    static const SessionManager managers[] = {
        {"org.gnome.SessionManager",
         "/org/gnome/SessionManager",
         "org.gnome.SessionManager",
         "Logout",
         {uint(1)}},
        {"org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown", "logout", {}},
        {"org.kde.ksmserver", "/KSMServer", "org.kde.KSMServerInterface", "logout", {0, 0, 0}},
    };
    QDBusConnectionInterface* bus = SessionBus().interface();
    for (const SessionManager& manager : managers) {
        const QDBusReply<bool> present = bus->isServiceRegistered(manager.service);
        if (!present.isValid() || !present.value())
            continue;
        QDBusMessage logout = QDBusMessage::createMethodCall(manager.service, manager.path,
                                                             manager.interface, manager.method);
        logout.setArguments(manager.arguments);
        qCDebug(lcShutdown) << "asking" << manager.service << "to log out";
        return Call(SessionBus(), logout).type() == QDBusMessage::ReplyMessage;
    }
    return std::nullopt;
}

QString LogindSessionControl::OwnSessionPath() {
    const QDBusMessage byPid =
        CallManager(QStringLiteral("GetSessionByPID"), {uint(QCoreApplication::applicationPid())});
    if (byPid.type() == QDBusMessage::ReplyMessage)
        return qdbus_cast<QDBusObjectPath>(byPid.arguments().value(0)).path();

    // A process started outside the session (a user service, for instance) has no session
    // of its own; the session it was started for is the one to end.
    const QString id = qEnvironmentVariable("XDG_SESSION_ID");
    if (id.isEmpty()) {
        qCWarning(lcShutdown) << "no logind session to end";
        return {};
    }
    const QDBusMessage byId = CallManager(QStringLiteral("GetSession"), {id});
    if (byId.type() != QDBusMessage::ReplyMessage)
        return {};
    return qdbus_cast<QDBusObjectPath>(byId.arguments().value(0)).path();
}

QDBusMessage LogindSessionControl::CallManager(const QString& method,
                                               const QVariantList& arguments) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(Login1Service, Login1Path, ManagerInterface, method);
    message.setArguments(arguments);
    return Call(SystemBus(), message);
}

QDBusMessage LogindSessionControl::Call(QDBusConnection& bus, const QDBusMessage& message) {
    const QDBusMessage reply = bus.call(message, QDBus::Block, FTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        qCWarning(lcShutdown).noquote() << message.service() << message.path() << message.member()
                                        << "failed:" << reply.errorName() << reply.errorMessage();
    return reply;
}

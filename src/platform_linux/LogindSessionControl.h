#pragma once

#include "SessionControl.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariantList>

#include <optional>

// Ends the session or the computer through systemd-logind. Power off, restart and halt go to
// logind's manager on the system bus; a log off ends the user's own logind session, but
// without force it first lets the desktop's session manager on the session bus log out, so
// that applications get their chance to save. Every call blocks for at most the time-out and
// is true only when the service answered without an error; nothing is ever shown.
class LogindSessionControl : public SessionControl {
public:
    static constexpr int DefaultTimeoutMs = 5000;

    LogindSessionControl();
    LogindSessionControl(QDBusConnection systemBus, QDBusConnection sessionBus,
                         int timeoutMs = DefaultTimeoutMs);

    bool PowerOff(bool force) override;
    bool Reboot(bool force) override;
    bool Halt(bool force) override;
    bool LogOff(bool force) override;

private:
    bool ManagerAction(const QString& method, bool force);
    // The session manager's answer when one is on the session bus; nothing when none is.
    std::optional<bool> AskSessionManagerToLogOut();
    // The object path of the logind session this process belongs to; empty when unknown.
    QString OwnSessionPath();

    QDBusMessage CallManager(const QString& method, const QVariantList& arguments);
    QDBusMessage Call(QDBusConnection& bus, const QDBusMessage& message);

    // The buses, connected on first use: a program that never ends the session never
    // starts D-Bus.
    QDBusConnection& SystemBus();
    QDBusConnection& SessionBus();

    std::optional<QDBusConnection> FSystemBus;
    std::optional<QDBusConnection> FSessionBus;
    int FTimeoutMs;
};

#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <optional>

// The desktop's own notification bubbles. Every call returns at once; an answer comes back
// later on the caller's thread, through a callback that is dropped when its `context` object
// goes first. A desktop without a notification server answers with a failure, never a wait.
class DesktopNotifications : public QObject {
    Q_OBJECT

public:
    struct Message {
        QString AppName;
        // An icon name of the desktop's theme or a file:// address; may be empty.
        QString AppIcon;
        QString Summary;
        QString Body;
        // Action keys and their labels, in turn: {"accept", "Accept", "open", "Open"}. The key
        // "default" is the click on the bubble itself and needs no label of its own.
        QStringList Actions;
        // The server's hints by name ("urgency", "desktop-entry", "resident"...).
        QVariantMap Hints;
        // Milliseconds; -1 leaves it to the server, 0 never expires.
        int ExpireTimeoutMs = -1;
    };

    using CapabilitiesReply = std::function<void(std::optional<QStringList> capabilities)>;
    using NotifyReply = std::function<void(uint32_t id)>;

    explicit DesktopNotifications(QObject* parent = nullptr) : QObject(parent) {}

    // What the server can show ("body", "body-markup", "actions", "persistence"...); nothing
    // when no server answered.
    virtual void Capabilities(QObject* context, CapabilitiesReply reply) = 0;
    // Shows a notification; `reply` gets its id, 0 when no server showed it (none on the bus,
    // an error, no answer in time).
    virtual void Notify(const Message& message, QObject* context, NotifyReply reply) = 0;
    // Takes a notification off the screen; nothing more is reported about it.
    virtual void Close(uint32_t id) = 0;

signals:
    // The user chose an action of a notification shown by this program.
    void ActionInvoked(uint32_t id, const QString& key);
    // A notification went without a Close call of this program (1 expired, 2 dismissed by
    // the user, 4 any other reason).
    void Closed(uint32_t id, uint32_t reason);
};

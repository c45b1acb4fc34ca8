#pragma once

#include "DesktopNotifications.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class SettingsStore;
class TMsgFrm;

// Shows reminder windows as desktop notifications too, as the user chose ("Show reminders
// as"). The window stays the reminder: a notification carries its heading and text and
// answers through it (accept, postpone, open), so the task book, the lists and the SMS wait
// cannot tell where an answer came from.
//
// Shown as a notification only, a window is built but stays hidden until the user opens it
// from the notification, the notification goes unanswered (the user dismissed it, the server
// dropped it), or no server shows it at all: a reminder is never lost. A window answered or
// released closes its notification.
class ReminderNotifications : public QObject {
    Q_OBJECT

public:
    // `showWindow` puts a reminder window on the screen the way the host that raised it shows
    // its windows (a call rather than the host itself: the host holds these notifications).
    // `iconFolder` is where the task types' pictures are written for the server to read; an
    // empty one is the user's runtime folder.
    ReminderNotifications(DesktopNotifications& notifications,
                          std::function<void(TMsgFrm*)> showWindow, const SettingsStore& settings,
                          QString iconFolder = {}, QObject* parent = nullptr);
    ~ReminderNotifications() override;

    // A reminder window has been built: true when it is to be shown at once, as the host does
    // without notifications.
    bool Present(TMsgFrm& window);
    // Takes every notification off the screen; their windows stay as they are.
    void CloseAll();
    // The id of the notification the server shows for `window`; 0 when there is none (yet).
    uint32_t NotificationOf(const TMsgFrm* window) const;

private:
    struct Shown {
        const TMsgFrm* Key; // still valid as a key while the window is being destroyed
        QPointer<TMsgFrm> Window;
        uint32_t Id = 0; // 0 until the server has answered
        // What "Postpone" answers.
        QString Postponement;
        bool Remember = false;
    };

    void Notify(TMsgFrm& window, const QStringList& capabilities, bool windowShown);
    DesktopNotifications::Message Compose(const Shown& shown, const QStringList& capabilities);
    void ActionInvoked(uint32_t id, const QString& key);
    void NotificationClosed(uint32_t id);
    // The window was answered or released: its notification goes.
    void Forget(const TMsgFrm* window);
    void Answer(TMsgFrm& window, const QString& postponement, bool remember);
    // A file:// address of the type's picture; empty when there is none.
    QString TypeIcon(int type);

    Shown* Find(const TMsgFrm* window);
    Shown* Find(uint32_t id);

    DesktopNotifications& FNotifications;
    std::function<void(TMsgFrm*)> FShowWindow;
    const SettingsStore& FSettings;
    QString FIconFolder;
    QSet<int> FWrittenIcons;
    std::vector<Shown> FShown;
};

#pragma once

#include "DesktopNotifications.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class Reminder;
class SettingsStore;

// Shows reminders as desktop notifications, beside their windows or instead of them, as the
// user chose ("Show reminders as"). A notification is a view of its reminder, as the window
// is: it carries the reminder's heading and text and answers through it (accept, postpone,
// open), so the task book, the lists and the SMS wait cannot tell where an answer came from.
//
// Shown as a notification only, a reminder has no window until the user opens it from the
// notification, the notification goes unanswered (the user dismissed it, the server dropped
// it), or no server shows it at all: a reminder is never lost. A notification dismissed
// without an answer comes back when its reminder repeats, if the settings say so. A reminder
// answered, withdrawn or released closes its notification.
class ReminderNotifications : public QObject {
    Q_OBJECT

public:
    // `showWindow` puts a reminder's window on the screen the way the host that shows windows
    // does, building it when there is none yet (a call rather than the host itself: the host
    // holds these notifications). `locale` writes the heading's dates. `iconFolder` is where
    // the task types' pictures are written for the server to read; an empty one is the user's
    // runtime folder.
    ReminderNotifications(DesktopNotifications& notifications,
                          std::function<void(Reminder&)> showWindow, const SettingsStore& settings,
                          QLocale locale, QString iconFolder = {}, QObject* parent = nullptr);
    ~ReminderNotifications() override;

    // A reminder waits for its answer: true when its window is to be shown at once, as the
    // host does without notifications.
    bool Present(Reminder& reminder);
    // Takes every notification off the screen; their reminders stay as they are.
    void CloseAll();
    // The id of the notification the server shows for `reminder`; 0 when there is none (yet).
    uint32_t NotificationOf(const Reminder* reminder) const;

private:
    struct Shown {
        const Reminder* Key = nullptr; // still valid as a key while the reminder is being destroyed
        QPointer<Reminder> Subject;
        uint32_t Id = 0; // 0 until the server has answered
        // What "Postpone" answers.
        QString Postponement;
        bool Remember = false;
        // The reminder's window is on the screen too.
        bool WindowShown = false;
    };

    // Puts the reminder's notification on the screen; `windowShown` when its window is there
    // too.
    void Show(Reminder& reminder, bool windowShown);
    void Notify(Reminder& reminder, const QStringList& capabilities);
    DesktopNotifications::Message Compose(const Shown& shown, const QStringList& capabilities);
    void ActionInvoked(uint32_t id, const QString& key);
    void NotificationClosed(uint32_t id);
    // The reminder was answered, withdrawn or released: its notification goes.
    void Forget(const Reminder* reminder);
    void Answer(Reminder& reminder, const QString& postponement, bool remember);
    void ShowWindow(Reminder& reminder);
    // A file:// address of the type's picture; empty when there is none.
    QString TypeIcon(int type);

    Shown* Find(const Reminder* reminder);
    Shown* Find(uint32_t id);

    DesktopNotifications& FNotifications;
    std::function<void(Reminder&)> FShowWindow;
    const SettingsStore& FSettings;
    QLocale FLocale;
    QString FIconFolder;
    QSet<int> FWrittenIcons;
    std::vector<Shown> FShown;
};

#pragma once

#include "ReminderBlink.h"
#include "ReminderContext.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

class Reminder;
class ReminderNotifications;
class ReminderSet;
class TMsgFrm;

// Shows the reminders of a ReminderSet as windows ("Do You remember..."), and the failures of
// their SMS as message boxes. A reminder's window is built when it is to be shown: at once,
// or, where a desktop notification shows the reminder, only once the notification needs it.
// A window that opens while others are open is cascaded from the newest of them, so that
// every title stays in sight; the names of all windows blink to one beat.
class ReminderWindowHost : public QObject {
    Q_OBJECT

public:
    // `base` holds what every window gets; the host adds the window they stay above.
    ReminderWindowHost(ReminderSet& reminders, ReminderContext base, QObject* parent = nullptr);
    ~ReminderWindowHost() override;

    // The window reminders belong to; they are raised above it.
    void SetMainWindow(QWidget* window) { FMainWindow = window; }
    // Shows reminders also (or only) as desktop notifications; null: windows only.
    void SetNotifications(ReminderNotifications* notifications) { FNotifications = notifications; }

    // The reminder windows built and not yet closed, oldest first.
    std::vector<TMsgFrm*> Windows() const;
    // The open window of the task with this ID, or null.
    TMsgFrm* WindowOf(int32_t id) const;
    // The window of `reminder`, or null while it has none.
    TMsgFrm* WindowOf(const Reminder& reminder) const;
    // Shows the window of `reminder`, built first when it has none yet, and raises it above
    // the others.
    TMsgFrm* ShowWindow(Reminder& reminder);
    // What a reminder window of this host gets.
    ReminderContext Context() const;
    // The beat the names of the open windows blink to.
    const ReminderBlink& Blink() const { return *FBlink; }

private:
    void Present(Reminder* reminder);
    void ShowSmsFailure(const QString& text);
    // Moves a new window down and right of the newest open one.
    void Cascade(TMsgFrm& window) const;

    ReminderContext FBase;
    std::unique_ptr<ReminderBlink> FBlink;
    QWidget* FMainWindow = nullptr;
    ReminderNotifications* FNotifications = nullptr;
    std::vector<QPointer<TMsgFrm>> FWindows;
};

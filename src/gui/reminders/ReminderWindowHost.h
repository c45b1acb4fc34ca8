#pragma once

#include "ReminderContext.h"
#include "ReminderHost.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class ReminderNotifications;
class TMsgFrm;

// Raises reminders as windows ("Do You remember..."). A fired task's SMS settings are read at
// once; its window is built and shown once the tick that fired it has returned to the event
// loop, unless the task fires without window, which the window's constructor handles whole.
// The window is the reminder: it holds the task, runs the SMS wait and takes the answer. A
// desktop notification, where one is set, is another view of it and may keep it hidden until
// it is needed.
class ReminderWindowHost : public QObject, public ReminderHost {
    Q_OBJECT

public:
    // `base` holds what every reminder gets; the host adds the window and the answers.
    explicit ReminderWindowHost(ReminderContext base, QObject* parent = nullptr);
    ~ReminderWindowHost() override;

    // The window reminders belong to; they are raised above it.
    void SetMainWindow(QWidget* window) { FMainWindow = window; }
    // Shows reminders also (or only) as desktop notifications; null: windows only.
    void SetNotifications(ReminderNotifications* notifications) { FNotifications = notifications; }

    void Raise(std::shared_ptr<TTask> task) override;
    void CloseAll() override;

    // The reminder windows built and not yet closed, oldest first.
    std::vector<TMsgFrm*> Windows() const;
    // The open reminder of the task with this ID, or null.
    TMsgFrm* WindowOf(int32_t id) const;
    // The task's reminder was answered on another machine: its window (and notification) goes
    // without an answer from here.
    void Withdraw(int32_t id);
    // What a reminder window of this host gets.
    ReminderContext Context();
    // Shows a built reminder window and raises it above the others.
    void ShowWindow(TMsgFrm* window);

signals:
    // A reminder was answered; delivered through the event loop, after the window has
    // closed. `editRequest` is the ID of a task to open in the editor, or NoTaskToEdit.
    void Closed(int editRequest, int lParam);
    // A reminder window now holds its task.
    void Shown();

private:
    void Build(std::shared_ptr<TTask> task, QString smsAddress, QString userID, int port,
               QString serverIP, bool useSMTP);

    ReminderContext FBase;
    QWidget* FMainWindow = nullptr;
    ReminderNotifications* FNotifications = nullptr;
    std::vector<QPointer<TMsgFrm>> FWindows;
};

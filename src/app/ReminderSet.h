#pragma once

#include "EscalationSettings.h"
#include "ReminderHost.h"
#include "SmsSettings.h"

#include <QLocale>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

class Clock;
class MailTransport;
class Reminder;
class SecretStore;
class SmsSender;
class Speaker;
class TaskSound;
class TaskCommands;

// The reminders of the tasks that fell due and wait for an answer: what the scheduler raises
// into. Each reminder is opened once the tick that fired its task has returned to the event
// loop; a task without window is handled whole then and waits for nothing. Views (the
// reminder windows, the desktop's notifications) show the reminders it announces as opened,
// and whoever keeps the lists hears when each one closes.
class ReminderSet : public QObject, public ReminderHost {
    Q_OBJECT

public:
    // Without `mail` no SMS goes out; without `secrets` an SMTP login has no password.
    ReminderSet(TaskCommands& commands, const Clock& clock, MailTransport* mail = nullptr,
                SecretStore* secrets = nullptr, QObject* parent = nullptr);
    ~ReminderSet() override;

    // The SMS settings the reminders opened from now on send with.
    void Configure(SmsSettings sms) { FSms = std::move(sms); }
    // How the reminders opened from now on ask again while nobody answers.
    void Configure(EscalationSettings escalation) { FEscalation = escalation; }
    // How they are heard again and spoken, in `language`; without them they are not.
    void SetVoices(const TaskSound* sound, Speaker* voice, QLocale language);

    void Raise(std::shared_ptr<TTask> task) override;
    // Opens the reminder of `task` now, as Raise does after the tick: the reminder that waits
    // for an answer, or null when the task fires without window (handled whole already).
    Reminder* Open(std::shared_ptr<TTask> task);
    // The program ends: the open reminders go without an answer and their tasks stay as
    // they are.
    void CloseAll() override;

    // The reminders waiting for an answer, oldest first.
    std::vector<Reminder*> Waiting() const;
    // The waiting reminder of the task with this ID, or null.
    Reminder* Find(int32_t id) const;
    // The task's reminder was answered on another machine.
    void Withdraw(int32_t id);

signals:
    // A reminder waits for its answer: the views show it.
    void Opened(Reminder* reminder);
    // A reminder now holds its task.
    void Held();
    // A reminder has been answered or withdrawn; delivered through the event loop, after its
    // views have closed. `editRequest` is the ID of a task to open in the editor, or
    // Reminder::NoTaskToEdit; the second value is always 0.
    void Closed(int editRequest, int lParam);
    // An SMS could not be sent: the text for the user.
    void SmsFailed(const QString& text);

private:
    void Finished(Reminder* reminder, int editRequest);

    TaskCommands& FCommands;
    const Clock& FClock;
    SmsSender* FSmsSender;
    SmsSettings FSms;
    EscalationSettings FEscalation;
    const TaskSound* FSound = nullptr;
    Speaker* FVoice = nullptr;
    QLocale FLanguage = QLocale::system();
    std::vector<QPointer<Reminder>> FWaiting;
};

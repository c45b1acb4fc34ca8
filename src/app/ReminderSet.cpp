/*
 * Turns each task that fell due into a Reminder and keeps it until it is answered, withdrawn or
 * the set closes. Raise queues Open, which builds the reminder from the settings held at that
 * moment, lists it in FWaiting and starts it. Answered and Withdrawn both lead to Finished, which
 * unlists the reminder, queues Closed and schedules the deletion.
 */
#include "ReminderSet.h"

#include "Reminder.h"
#include "SmsSender.h"
#include "task/Task.h"

ReminderSet::ReminderSet(TaskCommands& commands, const Clock& clock, MailTransport* mail,
                         SecretStore* secrets, QObject* parent)
    : QObject(parent), FCommands(commands), FClock(clock),
      FSmsSender(new SmsSender(mail, secrets, this)) {
    connect(FSmsSender, &SmsSender::Failed, this, &ReminderSet::SmsFailed);
}

// Deletes the waiting reminders while the members they refer to still exist; as children they
// would otherwise go only in QObject's destructor, after those members.
ReminderSet::~ReminderSet() {
    CloseAll();
}

void ReminderSet::SetVoices(const TaskSound* sound, Speaker* voice, QLocale language) {
    FSound = sound;
    FVoice = voice;
    FLanguage = std::move(language);
}

void ReminderSet::Raise(std::shared_ptr<TTask> task) {
    // The reminder opens after the tick that fired the task has finished.
    QMetaObject::invokeMethod(
        this, [this, task] { Open(task); }, Qt::QueuedConnection);
}

Reminder* ReminderSet::Open(std::shared_ptr<TTask> task) {
    auto* reminder =
        new Reminder(ReminderServices{FCommands, FClock, *FSmsSender, FSound, FVoice, FLanguage},
                     FSms, std::move(task), this, FEscalation);
    connect(reminder, &Reminder::Held, this, &ReminderSet::Held);
    connect(reminder, &Reminder::Answered, this,
            [this, reminder](int editRequest) { Finished(reminder, editRequest); });
    connect(reminder, &Reminder::Withdrawn, this,
            [this, reminder] { Finished(reminder, Reminder::NoTaskToEdit); });
    // Listed and connected before Open(), because a task without window is answered inside that
    // call and Finished must find it here.
    FWaiting.emplace_back(reminder);
    reminder->Open();
    // Finished only schedules the deletion, so the reminder can still be asked here.
    if (!reminder->IsOpen())
        return nullptr; // a task without window, handled whole
    emit Opened(reminder);
    return reminder;
}

void ReminderSet::Finished(Reminder* reminder, int editRequest) {
    std::erase(FWaiting, QPointer<Reminder>(reminder));
    // The views close as they hear of the answer; the notice follows through the event loop.
    QMetaObject::invokeMethod(
        this, [this, editRequest] { emit Closed(editRequest, 0); }, Qt::QueuedConnection);
    // Deferred, since this runs inside a signal of the reminder itself.
    reminder->deleteLater();
}

void ReminderSet::CloseAll() {
    // Released without an answer: their views go with them.
    const std::vector<QPointer<Reminder>> waiting = std::move(FWaiting);
    // Emptied before the deletions, so Waiting() lists no reminder that is being destroyed.
    FWaiting.clear();
    for (const QPointer<Reminder>& reminder : waiting)
        delete reminder.data();
}

std::vector<Reminder*> ReminderSet::Waiting() const {
    std::vector<Reminder*> open;
    for (const QPointer<Reminder>& reminder : FWaiting)
        if (reminder)
            open.push_back(reminder.data());
    return open;
}

Reminder* ReminderSet::Find(int32_t id) const {
    for (Reminder* reminder : Waiting())
        if (reminder->Task().ID == id)
            return reminder;
    return nullptr;
}

void ReminderSet::Withdraw(int32_t id) {
    if (Reminder* reminder = Find(id))
        reminder->Withdraw();
}

#include "Reminder.h"

#include "Clock.h"
#include "SmsSender.h"
#include "Speaker.h"
#include "TaskCommands.h"
#include "TaskSound.h"
#include "task/ReminderRules.h"
#include "task/Task.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <climits>

namespace {

// The SMS of a reminder that has no wait goes right after the reminder opens.
constexpr int ImmediateSmsMs = 50;

} // namespace

Reminder::Reminder(ReminderServices services, SmsSettings sms, std::shared_ptr<TTask> task,
                   QObject* parent, EscalationSettings escalation)
    : QObject(parent), FServices(services), FSms(std::move(sms)), FEscalation(escalation),
      FTask(std::move(task)), FFired(FTask->Activation), FSmsWait(new QTimer(this)),
      FRepeat(new QTimer(this)) {
    FSmsWait->setObjectName("Timer1");
    connect(FSmsWait, &QTimer::timeout, this, &Reminder::SmsWaitRanOut);
    FRepeat->setObjectName("repeatTimer");
    // Minutes apart, to the second at best: many open reminders wake the program together.
    FRepeat->setTimerType(Qt::VeryCoarseTimer);
    connect(FRepeat, &QTimer::timeout, this, &Reminder::RepeatDue);
}

void Reminder::Open() {
    TTask& task = *FTask;
    TaskCommands& commands = FServices.Commands;
    if (task.NoWindow) {
        commands.AcceptWithoutWindow(task);
        // With a wait of a minute or more such a task sends nothing: nobody would answer.
        if (task.SendSMS && task.WaitForSMS == 0) {
            SendSms(true);
            // Nothing holds a task without window: the SMS step marked it as held.
            commands.ReleaseReminder(task);
        }
        FOpen = false;
        emit Answered(NoTaskToEdit);
        return;
    }

    commands.HoldForReminder(task);
    // The postponement remembered by the last answer is offered again.
    if (task.Snoozed && !task.SnoozeDesc.empty())
        FDraft = {QString::fromStdString(task.SnoozeDesc), true};
    commands.KeepEarlierPostponement(task);
    emit Held();
    if (task.SendSMS) {
        const long long waitMs = std::clamp<long long>(task.WaitForSMS, 0, INT_MAX) * 60000LL;
        FSmsWait->setInterval(waitMs == 0 ? ImmediateSmsMs
                                          : static_cast<int>(std::min<long long>(waitMs, INT_MAX)));
        FSmsWait->start();
    }
    // The sound was heard as the task fell due; the voice joins it.
    if (FEscalation.Speaks(task))
        Speak();
    if (FEscalation.RepeatsSoundOf(task) || FEscalation.Speaks(task) ||
        FEscalation.NotificationReturns) {
        FRepeat->setInterval(std::chrono::minutes(std::max(1, FEscalation.RepeatMinutes)));
        FRepeat->start();
    }
}

void Reminder::RepeatDue() {
    if (!FOpen)
        return;
    const TTask& task = *FTask;
    if (FEscalation.RepeatsSoundOf(task) && FServices.Sound != nullptr)
        FServices.Sound->Play(task);
    if (FEscalation.Speaks(task))
        Speak();
    emit Repeated(FEscalation.NotificationReturns);
}

void Reminder::Speak() {
    if (FServices.Voice == nullptr)
        return;
    const TTask& task = *FTask;
    QString words = QString::fromStdString(task.Name);
    const QString text = QString::fromStdString(task.Text).replace(QStringLiteral("\r\n"), "\n");
    if (!text.trimmed().isEmpty())
        words += QStringLiteral(".\n") + text;
    FServices.Voice->Say(words, FServices.Language);
}

void Reminder::SetDraft(const QString& text, bool remember) {
    FDraft = {text, remember};
}

Reminder::Outcome Reminder::Answer(const QString& postponement, bool remember, int editRequest) {
    Outcome outcome;
    if (!FOpen)
        return outcome;
    const TReminderAnswer answer =
        FServices.Commands.AnswerReminder(*FTask, postponement.toStdString(), remember);
    switch (answer.Result) {
    case TReminderAnswer::Outcome::NotUnderstood:
        outcome.Refusal = tr("I don't know when to remaind it again...");
        return outcome;
    case TReminderAnswer::Outcome::NotANumber:
        outcome.Refusal =
            tr("'%1' is not a valid integer value").arg(QString::fromStdString(answer.Count));
        outcome.BadCount = true;
        return outcome;
    case TReminderAnswer::Outcome::Accepted:
    case TReminderAnswer::Outcome::Postponed:
        break;
    }
    outcome.Taken = true;
    Close();
    emit Answered(editRequest);
    return outcome;
}

Reminder::Outcome Reminder::AnswerAsDrafted(int editRequest) {
    const Outcome outcome = Answer(FDraft.Text, FDraft.Remember, editRequest);
    if (!outcome.Taken && !outcome.Refusal.isEmpty())
        emit DraftRefused(outcome.Refusal, outcome.BadCount);
    return outcome;
}

void Reminder::EndCycle() {
    if (!FOpen)
        return;
    FServices.Commands.EndCycle(*FTask);
    Close();
    emit Answered(NoTaskToEdit);
}

void Reminder::Withdraw() {
    if (!FOpen)
        return;
    FServices.Commands.ReleaseReminder(*FTask);
    Close();
    emit Withdrawn();
}

void Reminder::SmsWaitRanOut() {
    FSmsWait->stop();
    SendSms(FSmsWait->interval() <= ImmediateSmsMs);
}

void Reminder::SendSms(bool immediate) {
    if (immediate) {
        // Sent as the reminder opened: the occurrence is closed now, while the reminder stays
        // open and keeps the task from firing again.
        FServices.Commands.CloseOccurrenceForImmediateSms(*FTask);
    }
    SmsSender& sms = FServices.Sms;
    if (!sms.CanSend()) {
        if (!immediate)
            AnswerAsDrafted();
        return;
    }
    sms.Send(FSms, *FTask, FServices.Now.Now(), this, [this, immediate] {
        // The user did not answer in time: OK is given for them.
        if (!immediate && FOpen)
            AnswerAsDrafted();
    });
}

void Reminder::Close() {
    FSmsWait->stop();
    FRepeat->stop();
    // Answered: the name read aloud need not be finished.
    if (FServices.Voice != nullptr && FEscalation.Speaks(*FTask))
        FServices.Voice->Stop();
    FOpen = false;
}

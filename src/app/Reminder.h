#pragma once

#include "EscalationSettings.h"
#include "SmsSettings.h"
#include "task/DateTime.h"

#include <QLocale>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class Clock;
class QTimer;
class SmsSender;
class Speaker;
class TaskSound;
class TaskCommands;
struct TTask;

// What every reminder needs from the program.
struct ReminderServices {
    // How the reminder's answers change its task.
    TaskCommands& Commands;
    const Clock& Now;
    SmsSender& Sms;
    // How an unanswered reminder is heard again; without them nothing is.
    const TaskSound* Sound = nullptr;
    Speaker* Voice = nullptr;
    // The language a reminder is spoken in.
    QLocale Language = QLocale::system();
};

// The reminder of one task that fell due: it holds the task's record while it waits for an
// answer, runs the SMS wait and sends the SMS when nobody answers in time, and takes the
// answer (accept, postpone, end the cycle, edit) through the task commands, whoever gives it:
// its window, a desktop notification, the command line. The window and the notification are
// views of it; they follow what it announces. While nobody answers it asks again at the set
// interval, by the steps the settings and the task choose: its sound once more, its name and
// text spoken, its dismissed notification back; the SMS goes out at its own time whatever the
// repeats do. A task set to fire without window is handled whole by Open() and needs no view.
class Reminder : public QObject {
    Q_OBJECT

public:
    // The edit request of an answer that opens no editor.
    static constexpr int NoTaskToEdit = -666;

    // The postponement the reminder's window holds (its box and "remember"): OK answers with
    // it, and so does the SMS step for a user who did not answer in time.
    struct Postponement {
        QString Text;
        bool Remember = false;
    };

    // How an answer was taken; a refused one leaves the reminder open and waiting.
    struct Outcome {
        bool Taken = false;
        // Why the text was refused, for the user; empty when taken or already answered.
        QString Refusal;
        // The count was the fault (not a whole number), not the text's form.
        bool BadCount = false;
    };

    // `sms` says how its SMS goes out and `escalation` how it asks again: the settings as they
    // were when the reminder opened.
    Reminder(ReminderServices services, SmsSettings sms, std::shared_ptr<TTask> task,
             QObject* parent = nullptr, EscalationSettings escalation = {});

    TTask& Task() const { return *FTask; }
    // The occurrence that fell due, before anything was recomputed.
    TDateTime Fired() const { return FFired; }
    // Neither answered nor withdrawn yet.
    bool IsOpen() const { return FOpen; }
    // The wait for an answer before the SMS goes out; runs only for a task with an SMS.
    const QTimer& SmsWait() const { return *FSmsWait; }
    // The interval of the repeats; runs only while one of their steps is on.
    const QTimer& RepeatTimer() const { return *FRepeat; }

    // The task falls due now. A task without window is answered at once (and its SMS sent
    // when it goes without a wait); any other is held, its postponement checked against its
    // course, the remembered postponement offered, and its SMS wait started.
    void Open();

    const Postponement& Draft() const { return FDraft; }
    void SetDraft(const QString& text, bool remember);

    // An answer with the OK button's rules: an empty `postponement` accepts the occurrence,
    // a count and unit ("15 minutes") postpones it. `editRequest` is the ID of a task to open
    // in the editor once the reminder has closed, or NoTaskToEdit.
    Outcome Answer(const QString& postponement, bool remember, int editRequest = NoTaskToEdit);
    // OK with the drafted postponement; a refusal is announced for the window to show.
    Outcome AnswerAsDrafted(int editRequest = NoTaskToEdit);
    // "End this task".
    void EndCycle();
    // Answered on another machine (the task's fields came from there): the reminder goes
    // without touching the task.
    void Withdraw();
    // The SMS wait has run out: the SMS goes out, then OK is given for the user, unless the
    // SMS goes as the reminder opens, which closes the occurrence at once and keeps waiting.
    void SmsWaitRanOut();
    // The repeat interval has passed without an answer: the sound plays again and the
    // reminder is spoken as the settings and the task say, and the views hear Repeated.
    void RepeatDue();

signals:
    // The reminder holds its task now.
    void Held();
    // Answered here (by the user, or by the SMS step for the user); `editRequest` as given to
    // the answer.
    void Answered(int editRequest);
    // Gone without an answer from here.
    void Withdrawn();
    // OK's drafted postponement was refused: the window says why.
    void DraftRefused(const QString& message, bool badCount);
    // Still unanswered after another interval: a dismissed notification comes back when
    // `notificationReturns`.
    void Repeated(bool notificationReturns);

private:
    void SendSms(bool immediate);
    void Speak();
    void Close();

    ReminderServices FServices;
    SmsSettings FSms;
    EscalationSettings FEscalation;
    std::shared_ptr<TTask> FTask;
    TDateTime FFired;
    Postponement FDraft;
    QTimer* FSmsWait;
    QTimer* FRepeat;
    bool FOpen = true;
};

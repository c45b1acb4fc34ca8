#pragma once

#include "CoalescedCall.h"
#include "TaskSound.h"
#include "task/DateTime.h"

#include <QObject>
#include <QString>

#include <memory>

class Clock;
class QTimer;
class ReminderHost;
class SchedulerView;
class SettingsStore;
class SoundPlayer;
class TaskBook;
class TaskCommandServices;
struct KeptSettings;
struct TTask;

// The tick: every task that has fallen due plays its sound, raises its reminder and runs its
// command, and tasks that come within their Hot lead time reach the Hot list.
class Scheduler : public QObject {
    Q_OBJECT

public:
    struct Services {
        TaskBook& Book;
        const Clock& Now;
        SettingsStore& Settings;
        const KeptSettings& Kept;
        ReminderHost& Reminders;
        // Without them (tests of other parts) nothing is heard and no command runs.
        SoundPlayer* Sounds = nullptr;
        TaskCommandServices* Commands = nullptr;
    };

    explicit Scheduler(Services services, QObject* parent = nullptr);

    // The lists and the tray that show what the tick changes; set before Start.
    void Attach(SchedulerView& view);
    // The first tick comes 2 s from now, every later one 10 s after the previous one ended, or
    // sooner: at the second the next task falls due or reaches its Hot lead time.
    void Start();
    void Stop();
    QTimer& Timer() const { return *FTimer; }
    // The computer has woken up: what fell due while it slept is raised at once instead of at
    // the next tick. Nothing happens while the scheduler is stopped or inside a tick.
    void TickSoon();
    // The tasks changed (added, edited, answered, synced): a waiting timer is brought forward
    // to a moment that now comes sooner, once the event loop runs (an import of thousands of
    // tasks looks once, not once per task). Nothing happens while stopped or inside a tick.
    void Rearm();

    void TimerTimer();

    // Reminders raised and not yet answered.
    int OpenReminders() const { return FOpenReminders; }
    void ReminderRaised() { ++FOpenReminders; }
    void ReminderHandled() { --FOpenReminders; }

    // A task that is due within its Hot lead time but not on the Hot list yet.
    bool IsNewlyHot(const TTask& task) const;

private:
    // Milliseconds from `now` to the next moment a task falls due or reaches its Hot lead
    // time, at most the tick's 10 s.
    int MsToNextMoment(TDateTime now) const;
    // A waiting timer comes no later than the next moment.
    void BringTimerForward();
    void FireTask(std::shared_ptr<TTask> held, TDateTime now);
    void ReportTaskFailure(const TTask& task, const QString& what);

    Services FServices;
    TaskSound FSound;
    SchedulerView* FView = nullptr;
    QTimer* FTimer = nullptr;
    int FOpenReminders = 0;
    CoalescedCall FRearm;
};

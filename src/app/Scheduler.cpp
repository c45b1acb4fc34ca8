#include "Scheduler.h"

#include "Clock.h"
#include "ReminderHost.h"
#include "SchedulerView.h"
#include "SettingsStore.h"
#include "TaskBook.h"
#include "task/ShutdownRequest.h"
#include "task/TaskCommandRun.h"
#include "task/TaskCommandServices.h"
#include "task/TaskQueries.h"

#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

Q_LOGGING_CATEGORY(lcScheduler, "mindlark.scheduler", QtCriticalMsg)

namespace {

constexpr int FirstTickMs = 2000;
constexpr int TickMs = 10000;

} // namespace

Scheduler::Scheduler(Services services, QObject* parent)
    : QObject(parent), FServices(services), FSound(services.Sounds, services.Kept),
      FRearm(this, [this] { BringTimerForward(); }) {
    FTimer = new QTimer(this);
    FTimer->setObjectName("Timer");
    FTimer->setSingleShot(true);
    FTimer->setInterval(FirstTickMs);
    connect(FTimer, &QTimer::timeout, this, &Scheduler::TimerTimer);
}

void Scheduler::Attach(SchedulerView& view) {
    FView = &view;
}

void Scheduler::Start() {
    FTimer->start();
}

void Scheduler::Stop() {
    FTimer->stop();
}

void Scheduler::TickSoon() {
    // The timer is stopped while a tick runs and after Stop; only a waiting timer is moved.
    if (FTimer->isActive())
        FTimer->start(0);
}

void Scheduler::Rearm() {
    FRearm.Request();
}

void Scheduler::BringTimerForward() {
    if (!FTimer->isActive())
        return;
    const int ms = MsToNextMoment(FServices.Now.Now());
    if (ms < FTimer->remainingTime())
        FTimer->start(ms);
}

int Scheduler::MsToNextMoment(TDateTime now) const {
    TDateTime next = now + static_cast<double>(TickMs) / MsPerDay;
    for (const auto& held : FServices.Book.Tasks()) {
        const TTask& task = *held;
        if (!IsWatchedByTick(task))
            continue;
        for (const TDateTime moment : {task.Activation, task.Activation - task.ToHot})
            if (moment > now && moment < next)
                next = moment;
    }
    // Rounded up: a timer that comes a little early finds nothing due and waits again.
    return std::clamp(static_cast<int>(std::ceil((next - now) * MsPerDay)), 0, TickMs);
}

bool Scheduler::IsNewlyHot(const TTask& task) const {
    if (task.Activation - FServices.Now.Now() >= task.ToHot)
        return false;
    const std::vector<int32_t> listed = FView->HotListIds();
    return std::find(listed.begin(), listed.end(), task.ID) == listed.end();
}

void Scheduler::TimerTimer() {
    FTimer->stop();
    FTimer->setInterval(TickMs);
    bool fired = false;
    bool newlyHot = false;
    const TDateTime now = FServices.Now.Now();

    // Which tasks the Hot list shows, gathered once and only when a task needs it.
    std::vector<int32_t> hotIds;
    bool hotIdsKnown = false;
    auto listedAsHot = [&](int32_t id) {
        if (!hotIdsKnown) {
            hotIds = FView->HotListIds();
            std::sort(hotIds.begin(), hotIds.end());
            hotIdsKnown = true;
        }
        return std::binary_search(hotIds.begin(), hotIds.end(), id);
    };

    {
        // A save error inside a fire shows a message box, in whose event loop the user may
        // delete tasks: the records stay in place until the walk is over.
        TaskBook::Walk walk(FServices.Book);
        const TaskList& tasks = FServices.Book.Tasks();
        // By index: a task added meanwhile is seen too.
        for (size_t i = 0; i < tasks.size(); ++i) {
            TTask& task = *tasks[i];
            if (!IsWatchedByTick(task))
                continue;
            if (now >= task.Activation) {
                // One task's failure must neither stop the others nor the scheduler.
                try {
                    // The fire keeps its own hold: the list may grow meanwhile.
                    FireTask(tasks[i], now);
                } catch (const std::exception& error) {
                    ReportTaskFailure(task, QString::fromUtf8(error.what()));
                } catch (...) {
                    ReportTaskFailure(task, QStringLiteral("unknown error"));
                }
                fired = true;
                hotIdsKnown = false;
            }
            if (!newlyHot && task.Activation - now < task.ToHot && !listedAsHot(task.ID))
                newlyHot = true;
        }
    }

    if (fired) {
        FServices.Book.FindNextTask();
        if (newlyHot)
            FView->RefreshLists(ListScope::Both);
        FServices.Book.Save();
    } else if (newlyHot) {
        FView->RefreshLists(ListScope::HotOnly);
    }
    if (newlyHot)
        FView->NewlyHot();
    // In the first minute after midnight the tooltip's "today" and "tomorrow" move on.
    const TDateTime timeOfDay = now - std::floor(now);
    if (timeOfDay < 1.0 / 1440.0)
        FView->RefreshTooltip();
    FTimer->start(MsToNextMoment(FServices.Now.Now()));
}

void Scheduler::FireTask(std::shared_ptr<TTask> held, TDateTime now) {
    TTask& task = *held;
    FSound.Play(task);

    FServices.Reminders.Raise(held);
    ReminderRaised();

    if (task.CommandHeld && !task.Command.empty()) {
        ReportTaskFailure(task, tr("its command came from a calendar and waits until you allow "
                                   "it in the task editor"));
        return;
    }
    const bool moveToTrash = FServices.Settings.ReadRegInteger(Keys::MoveFinishedToTrash) != 0;
    // The task's state is on disk before its command, above all a shutdown, runs.
    if (PrepareCommand(task, moveToTrash, now))
        FServices.Book.Save();
    if (FServices.Commands != nullptr && !RunCommand(task, *FServices.Commands) &&
        IsShutdownRequest(task.Command) && !ShutdownCode(task.Command))
        ReportTaskFailure(task, QStringLiteral("its shutdown code is not a number"));
}

void Scheduler::ReportTaskFailure(const TTask& task, const QString& what) {
    const QString name = QString::fromStdString(task.Name);
    qCWarning(lcScheduler).noquote()
        << QStringLiteral("Task \"%1\" could not be carried out: %2").arg(name, what);
    FView->TaskFailed(tr("Task \"%1\" could not be carried out: %2").arg(name, what));
}

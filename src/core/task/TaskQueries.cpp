/*
 * Answers questions about tasks from their stored fields without changing them. Most tests start
 * from IsLiveTask, but IsTaskHot, FindTaskById and TaskStateImage do not look at liveness.
 */
#include "TaskQueries.h"

namespace {

bool IsOverdueWithoutReminder(const TTask& task, TDateTime now) {
    return now > task.Activation && task.DontRemindWhenOvertime;
}

} // namespace

bool IsLiveTask(const TTask& task) {
    return !task.Removed && task.ID != -10;
}

bool IsWatchedByTick(const TTask& task) {
    return IsLiveTask(task) && task.Activation != 0.0 && !task.Ended && !task.InUse;
}

bool IsHotForRebuild(const TTask& task, TDateTime now) {
    // Times are in days, so with ToHot 1.0 a task due in 12 hours gives 0.5 and is hot, while one
    // due in exactly a day is not. An overdue task gives a negative difference and counts as hot.
    return IsLiveTask(task) && task.Activation != 0.0 && !task.Ended && !task.InUse &&
           !IsOverdueWithoutReminder(task, now) && task.Activation - now < task.ToHot;
}

bool IsTaskHot(const TTask& task, TDateTime now) {
    return !task.Ended && !task.InUse && task.Activation - now < task.ToHot;
}

TTask* FindNextTask(const TaskList& tasks, TDateTime now) {
    // Activations are compared to the millisecond: a pasted copy reads its activation back
    // from 15 digits and may differ from the original's in the last bits only.
    int64_t best = DateTimeToMs(NeverDateTime());
    TTask* next = nullptr;
    for (const auto& task : tasks) {
        if (!IsLiveTask(*task) || task->Activation == 0.0 || task->Ended || task->InUse ||
            IsOverdueWithoutReminder(*task, now))
            continue;
        const int64_t activation = DateTimeToMs(task->Activation);
        // The strict comparison lets the first task in list order win a tie.
        if (activation < best) {
            best = activation;
            // The pointer does not own the record; it is valid only while the list or another
            // holder keeps it.
            next = task.get();
        }
    }
    return next;
}

TTask* FindTaskById(const TaskList& tasks, int32_t id) {
    for (const auto& task : tasks)
        if (task->ID == id)
            return task.get();
    return nullptr;
}

int TaskStateImage(const TTask& task) {
    // Tested first so that an ended repeating task shows as ended.
    if (task.Ended)
        return 2;
    return task.CycleMode > 0 ? 0 : 1;
}

#include "TaskQueries.h"

namespace {

bool IsOverdueWithoutReminder(const TTask& task, TDateTime now) {
    return now > task.Activation && task.DontRemindWhenOvertime;
}

} // namespace

bool IsLiveTask(const TTask& task) {
    return !task.Removed && task.ID != -10;
}

bool IsHotForRebuild(const TTask& task, TDateTime now) {
    return IsLiveTask(task) && task.Activation != 0.0 && !task.Ended && !task.InUse &&
           !IsOverdueWithoutReminder(task, now) && task.Activation - now < task.ToHot;
}

bool IsTaskHot(const TTask& task, TDateTime now) {
    return !task.Ended && !task.InUse && task.Activation - now < task.ToHot;
}

TTask* FindNextTask(const TaskList& tasks, TDateTime now) {
    TDateTime best = NeverDateTime();
    TTask* next = nullptr;
    for (const auto& task : tasks) {
        if (!IsLiveTask(*task) || task->Activation == 0.0 || task->Ended || task->InUse ||
            IsOverdueWithoutReminder(*task, now))
            continue;
        if (task->Activation < best) {
            best = task->Activation;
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
    if (task.Ended)
        return 2;
    return task.CycleMode > 0 ? 0 : 1;
}

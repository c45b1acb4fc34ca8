/*
 * Keeps a task's activation and its Accepted marker in step whenever its course is set.
 */
#include "ActivationToConfirm.h"

#include "CycleArithmetic.h"
#include "Task.h"

TDateTime ComputeActivationToConfirm(TTask& task, TDateTime now) {
    ComputeActivation(task, now);
    if (task.Accepted != -1.0)
        task.Accepted = task.Activation;
    return task.Activation;
}

void SetConfirmEachCycle(TTask& task, bool confirm) {
    if (!confirm)
        task.Accepted = -1.0;
    else if (task.Accepted == -1.0)
        task.Accepted = 0.0;
}

TDateTime ScheduleFromStart(TTask& task, TDateTime now) {
    task.Snoozed = false;
    // ComputeActivation sets Ended but never clears it, so an old end must go before the call.
    task.Ended = false;
    task.Activation = task.Start;
    return ComputeActivationToConfirm(task, now);
}

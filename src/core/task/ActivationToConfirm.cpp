#include "ActivationToConfirm.h"

#include "CycleArithmetic.h"
#include "Task.h"

TDateTime ComputeActivationToConfirm(TTask& task, TDateTime now) {
    ComputeActivation(task, now);
    if (task.Accepted != -1.0)
        task.Accepted = task.Activation;
    return task.Activation;
}

TDateTime ScheduleFromStart(TTask& task, TDateTime now) {
    task.Snoozed = false;
    task.Ended = false;
    task.Activation = task.Start;
    return ComputeActivationToConfirm(task, now);
}

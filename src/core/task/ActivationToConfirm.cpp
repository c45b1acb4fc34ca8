#include "ActivationToConfirm.h"

#include "CycleArithmetic.h"
#include "Task.h"

TDateTime ComputeActivationToConfirm(TTask& task, TDateTime now) {
    ComputeActivation(task, now);
    if (task.Accepted != -1.0)
        task.Accepted = task.Activation;
    return task.Activation;
}

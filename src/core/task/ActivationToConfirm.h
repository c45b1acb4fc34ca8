#pragma once

#include "DateTime.h"

struct TTask;

// Computes the task's activation at `now` (as ComputeActivation does, from its current value)
// and, when the task asks for each occurrence to be confirmed (Accepted is not -1), makes that
// activation the occurrence to confirm. Every place that sets a task's course anew (the
// editor, a new or added task, an import, an accepted occurrence) goes through here. Returns
// the activation.
TDateTime ComputeActivationToConfirm(TTask& task, TDateTime now);

// A task whose fields the user has just set (in the editor, or as a new task's values): a
// postponement and an end are dropped, and its course starts afresh from Start at `now`, as
// ComputeActivationToConfirm computes it. Returns the activation.
TDateTime ScheduleFromStart(TTask& task, TDateTime now);

// The user's choice whether each occurrence waits for confirmation, kept in Accepted: -1 says
// no; any other value says yes and becomes the occurrence to confirm when the course is set.
void SetConfirmEachCycle(TTask& task, bool confirm);

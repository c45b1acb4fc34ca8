#pragma once

#include "DateTime.h"

struct TTask;
class TaskCommandServices;

// Carrying out a task's Command when the task fires: first settling what the command means
// for the task, then handing the command to the desktop.

// Settles the occurrence before the command runs: false when there is no command. A
// shutdown request leaves no time to answer the reminder, so its occurrence counts as
// accepted: a single task ends (and goes to the Trash when `moveToTrash`), a repeating
// one moves on to its next occurrence. `now` is the current time.
bool PrepareCommand(TTask& task, bool moveToTrash, TDateTime now);

// Performs the command: true for none; for a shutdown request, whether the system
// accepted it (false for a code that is not a decimal number); otherwise whether the
// worker that opens or starts the command could be started.
bool RunCommand(const TTask& task, TaskCommandServices& services);

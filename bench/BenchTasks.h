#pragma once

#include "task/TaskList.h"

// A task list as a long-time user might have it, around the moment `now`: single and
// repeating tasks of every rule, some due within their lead time (Hot), some overdue, some
// ended, a few in the Trash, texts of one to three lines and all five task types.
TaskList MakeBenchTasks(int count, TDateTime now);

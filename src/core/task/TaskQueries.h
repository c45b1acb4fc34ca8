#pragma once

#include "TaskList.h"

// The scheduler's and the lists' decisions about tasks, all at a given moment `now`.

// Not in the Trash and not deleted for good.
bool IsLiveTask(const TTask& task);

// Whether the tick looks at the task at all: live, with an activation, not ended and not held
// by a reminder or the editor.
bool IsWatchedByTick(const TTask& task);

// Whether a task belongs in the Hot list when both lists are rebuilt: a live task with an
// activation, not ended, not held by a window, not overdue with DontRemindWhenOvertime,
// and due within its ToHot span (or overdue).
bool IsHotForRebuild(const TTask& task, TDateTime now);

// The looser test of a Hot-only rebuild: not ended, not held, due within ToHot. It does not
// look at liveness, a missing activation or DontRemindWhenOvertime.
bool IsTaskHot(const TTask& task, TDateTime now);

// The coming task: the earliest activation among live tasks that have one, are not ended or
// held, and are not overdue with DontRemindWhenOvertime; the earlier task wins a tie, and
// activations in the same millisecond tie.
// nullptr when there is none.
TTask* FindNextTask(const TaskList& tasks, TDateTime now);

// The first task with that ID, or nullptr.
TTask* FindTaskById(const TaskList& tasks, int32_t id);

// State picture of a row: 2 ended, 0 repeating, 1 single.
int TaskStateImage(const TTask& task);

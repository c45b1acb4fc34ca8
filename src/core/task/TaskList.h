#pragma once

#include "Task.h"

#include <memory>
#include <vector>

// The task list in load order. Records are held by pointer so that a record handed to a
// worker or a window stays where it is while the list grows; records are never released
// during a run (a task deleted for good only gets ID -10).
using TaskList = std::vector<std::unique_ptr<TTask>>;

#pragma once

#include "Task.h"

#include <memory>
#include <vector>

// The task list in load order. Records are shared: whoever shows a task (a list row, a
// reminder window) holds its record, so a task deleted for good can leave the list while a
// window still shows it, and is freed when the last holder lets go.
using TaskList = std::vector<std::shared_ptr<TTask>>;

#pragma once

#include "ListScope.h"

#include <QString>

#include <cstdint>
#include <vector>

// What the scheduler needs from whoever shows the tasks: the main window, or a fake in tests.
class SchedulerView {
public:
    virtual ~SchedulerView() = default;
    // The IDs the Hot list shows now, in any order.
    virtual std::vector<int32_t> HotListIds() const = 0;
    virtual void RefreshLists(ListScope scope) = 0;
    // A task has come within its Hot lead time and the Hot list did not show it yet.
    virtual void NewlyHot() = 0;
    virtual void RefreshTooltip() = 0;
    // A task could not be carried out; the message names it and says why.
    virtual void TaskFailed(const QString& message) = 0;
};

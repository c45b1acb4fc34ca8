#pragma once

#include "ListScope.h"
#include "task/DateTime.h"
#include "task/Task.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <vector>

class TaskBook;

// The tasks the Hot list shows. It lives with the program, not with a window: the scheduler
// asks it which tasks are already listed as Hot (a task that is not is newly Hot, and the tray
// flashes), also while the program runs in the tray with no window built. A window shows these
// tasks as they are. Rebuilt on request; a task leaves it the moment it goes to the Trash or
// out of the book.
class HotList : public QObject {
public:
    explicit HotList(TaskBook& book, QObject* parent = nullptr);

    // Rebuilds from the book when `scope` takes in the Hot list. A rebuild of both lists asks
    // the stricter rule (no task overdue without a reminder, none outside the lists); one of
    // the Hot list alone asks only whether a task is due within its lead time.
    void Rebuild(ListScope scope, TDateTime now);

    const std::vector<std::shared_ptr<TTask>>& Tasks() const { return FTasks; }
    // In the order listed.
    std::vector<int32_t> Ids() const;
    bool IsEmpty() const { return FTasks.empty(); }

private:
    void Drop(int32_t id);

    TaskBook& FBook;
    std::vector<std::shared_ptr<TTask>> FTasks;
};

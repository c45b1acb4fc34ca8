#pragma once

#include <memory>

struct TTask;

// Raises the reminder of a task that fell due: the program's ReminderSet.
class ReminderHost {
public:
    virtual ~ReminderHost() = default;
    // Called inside the tick; whatever it shows appears after the tick has returned.
    virtual void Raise(std::shared_ptr<TTask> task) = 0;
    // The program ends: every open reminder goes without an answer.
    virtual void CloseAll() = 0;
};

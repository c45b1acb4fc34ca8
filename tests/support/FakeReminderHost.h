#pragma once

#include "ReminderHost.h"
#include "task/Task.h"

#include <functional>
#include <memory>
#include <vector>

// Records the reminders raised; `OnRaise` lets a test act as the user would meanwhile.
class FakeReminderHost : public ReminderHost {
public:
    void Raise(std::shared_ptr<TTask> task) override {
        Raised.push_back(task);
        if (OnRaise)
            OnRaise(*task);
    }
    void CloseAll() override { ++ClosedAll; }

    std::vector<std::string> RaisedNames() const {
        std::vector<std::string> names;
        for (const auto& task : Raised)
            names.push_back(task->Name);
        return names;
    }

    std::vector<std::shared_ptr<TTask>> Raised;
    std::function<void(TTask&)> OnRaise;
    int ClosedAll = 0;
};

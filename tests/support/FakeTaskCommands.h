#pragma once

#include "task/Task.h"
#include "task/TaskCommandServices.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// Records the commands and shutdowns a tick asks for; can be told to fail by throwing.
class FakeTaskCommands : public TaskCommandServices {
public:
    bool StartCommandThread(const TTask& task) override {
        if (!ThrowFor.empty() && task.Command == ThrowFor)
            throw std::runtime_error("the desktop refused");
        Started.push_back(task.Command);
        return true;
    }
    bool Shutdown(ShutdownFlags flags) override {
        if (OnShutdown)
            OnShutdown();
        Shutdowns.push_back(flags);
        return false;
    }
    std::vector<std::string> Started;
    std::vector<ShutdownFlags> Shutdowns;
    std::string ThrowFor;
    std::function<void()> OnShutdown;
};

#pragma once

#include "CallSequence.h"
#include "WindowMinimizer.h"

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

// Records the requests it gets; any thread may call it.
class FakeWindowMinimizer : public WindowMinimizer {
public:
    struct WindowsOf {
        qint64 Pid;
        int WithinMs;
    };

    // Runs inside MinimizeOthers, on the caller's thread.
    explicit FakeWindowMinimizer(std::function<void()> onMinimizeOthers = {})
        : FOnMinimizeOthers(std::move(onMinimizeOthers)) {}

    void MinimizeOthers() override {
        if (FOnMinimizeOthers)
            FOnMinimizeOthers();
        std::lock_guard lock(FMutex);
        FOthersCall = NextCallNumber();
    }
    void MinimizeWindowsOf(qint64 pid, int withinMs) override {
        std::lock_guard lock(FMutex);
        FWindowsOf.push_back({pid, withinMs});
    }

    // The call number of the last MinimizeOthers, 0 before any.
    int OthersCall() const {
        std::lock_guard lock(FMutex);
        return FOthersCall;
    }
    std::vector<WindowsOf> WindowsOfCalls() const {
        std::lock_guard lock(FMutex);
        return FWindowsOf;
    }

private:
    const std::function<void()> FOnMinimizeOthers;
    mutable std::mutex FMutex;
    int FOthersCall = 0;
    std::vector<WindowsOf> FWindowsOf;
};

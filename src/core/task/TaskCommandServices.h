#pragma once

#include "ShutdownRequest.h"

struct TTask;

// What carrying out a task's command needs from the desktop.
class TaskCommandServices {
public:
    virtual ~TaskCommandServices() = default;

    // Starts the worker that opens or starts the task's command (after minimizing the
    // other windows when the task asks for it). Does not wait for it; false when the
    // worker could not be started.
    virtual bool StartCommandThread(const TTask& task) = 0;

    // Carries out a shutdown request; true when the system accepted it.
    virtual bool Shutdown(ShutdownFlags flags) = 0;
};

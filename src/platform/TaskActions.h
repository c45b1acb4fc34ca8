#pragma once

#include "CommandLauncher.h"
#include "task/TaskCommandServices.h"

#include <memory>

class SessionControl;

// Carries out task commands on this desktop: ordinary commands through the launcher's
// worker thread, shutdown requests through the session control.
class TaskActions : public TaskCommandServices {
public:
    TaskActions(CommandLauncher launcher, std::shared_ptr<SessionControl> session);

    bool StartCommandThread(const TTask& task) override;
    bool Shutdown(ShutdownFlags flags) override;

private:
    CommandLauncher FLauncher;
    std::shared_ptr<SessionControl> FSession;
};

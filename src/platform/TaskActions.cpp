/*
 * Passes task commands on to the launcher and shutdown requests to the session control, returning
 * their answers unchanged.
 */
#include "TaskActions.h"

#include "SessionControl.h"
#include "TARGShutdown.h"

#include <utility>

TaskActions::TaskActions(CommandLauncher launcher, std::shared_ptr<SessionControl> session)
    : FLauncher(std::move(launcher)), FSession(std::move(session)) {}

bool TaskActions::StartCommandThread(const TTask& task) {
    return FLauncher.StartCommandThread(task);
}

bool TaskActions::Shutdown(ShutdownFlags flags) {
    // A new component for each request, because its flag word never loses bits.
    TARGShutdown shutdown(*FSession);
    shutdown.Flags = flags;
    return shutdown.Shutdown();
}

/*
 * Carries out a task's command in two steps: PrepareCommand settles the occurrence in the task,
 * then RunCommand, which cannot change the task, hands the command to the services.
 */
#include "TaskCommandRun.h"

#include "ReminderRules.h"
#include "ShutdownRequest.h"
#include "Task.h"
#include "TaskCommandServices.h"

#include <optional>

bool PrepareCommand(TTask& task, bool moveToTrash, TDateTime now) {
    if (task.Command.empty())
        return false;
    // AcceptOccurrence changes the task, so it must stay behind the marker test; other commands
    // leave the occurrence open.
    if (IsShutdownRequest(task.Command) && AcceptOccurrence(task, now))
        task.Removed = moveToTrash;
    return true;
}

bool RunCommand(const TTask& task, TaskCommandServices& services) {
    if (task.Command.empty())
        return true;
    if (IsShutdownRequest(task.Command)) {
        const std::optional<int32_t> code = ShutdownCode(task.Command);
        if (!code)
            return false;
        return services.Shutdown(ShutdownFlags::FromCode(*code));
    }
    return services.StartCommandThread(task);
}

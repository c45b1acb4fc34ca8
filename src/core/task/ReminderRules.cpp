/*
 * Applies the answer to a reminder to the task record in place. AnswerReminder and
 * AcceptWithoutWindow both end in KeepEarlierPostponement, which weighs a postponed Activation
 * against the regular one. The task's later course is carried by Activation, Snoozed, Ended and
 * InUse, so the order in which these are set matters.
 */
#include "task/ReminderRules.h"

#include "task/ActivationToConfirm.h"
#include "task/CountAndUnit.h"
#include "task/CycleArithmetic.h"
#include "task/Task.h"

bool AcceptOccurrence(TTask& task, TDateTime now) {
    if (task.CycleMode == 0) {
        task.Ended = true;
        return true;
    }
    ComputeActivationToConfirm(task, now);
    return false;
}

void KeepEarlierPostponement(TTask& task, TDateTime now) {
    if (!task.Snoozed) {
        ComputeActivation(task, now);
        return;
    }
    // Saved first because ComputeActivation also writes the regular moment into the task.
    const TDateTime postponed = task.Activation;
    const TDateTime regular = ComputeActivation(task, now);
    if (task.CycleMode == 0) {
        // A single task due at 10:00 and postponed to 10:15 keeps 10:15, since its regular moment
        // stays the earlier one.
        if (postponed > regular)
            task.Activation = postponed;
    } else if (postponed < regular) {
        task.Activation = postponed;
    } else {
        // A daily 10:00 task postponed past tomorrow's 10:00 ends up here: the regular moment
        // stays in Activation. A tie counts as not earlier.
        task.Snoozed = false;
    }
}

TReminderAnswer AnswerReminder(TTask& task, std::string_view snooze, bool remember, TDateTime now) {
    using Status = TCountAndUnit::Status;
    TReminderAnswer answer;
    task.SnoozeDesc.clear();
    task.Snoozed = false;
    const TCountAndUnit read = ReadCountAndUnit(snooze, SnoozeRules);
    switch (read.Result) {
    case Status::Empty:
        answer.Finished = AcceptOccurrence(task, now);
        break;
    case Status::Unrecognized:
    case Status::UnknownUnit:
        answer.Result = TReminderAnswer::Outcome::NotUnderstood;
        // Leaving before InUse is cleared keeps the task held by its open reminder.
        return answer;
    case Status::NotANumber:
        answer.Result = TReminderAnswer::Outcome::NotANumber;
        answer.Count = read.CountText;
        return answer;
    case Status::Ok:
        answer.Result = TReminderAnswer::Outcome::Postponed;
        // "2 h" answered at 10:00 adds 2 times 3,600,000 ms and gives 12:00. Snoozed must be set
        // before KeepEarlierPostponement runs, or the regular activation would replace this one.
        task.Activation = MsToDateTime(DateTimeToMs(now) + read.Count * UnitMs(read.Unit));
        task.Snoozed = true;
        if (remember)
            task.SnoozeDesc = read.Text();
        break;
    }
    task.InUse = false;
    KeepEarlierPostponement(task, now);
    return answer;
}

void EndTaskCycle(TTask& task) {
    task.Snoozed = false;
    task.Ended = true;
    task.InUse = false;
}

void CloseOccurrenceForImmediateSms(TTask& task, TDateTime now) {
    if (task.CycleMode != 0)
        ComputeActivation(task, now);
    else
        task.Ended = true;
    task.InUse = true;
}

bool AcceptWithoutWindow(TTask& task, TDateTime now) {
    task.InUse = false;
    task.SnoozeDesc.clear();
    task.Snoozed = false;
    const bool finished = AcceptOccurrence(task, now);
    KeepEarlierPostponement(task, now);
    return finished;
}

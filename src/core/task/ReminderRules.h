#pragma once

#include "DateTime.h"

#include <string>
#include <string_view>

struct TTask;

// How a reminder's answers change its task, whichever window, notification or command gives
// them. `now` is the moment of the answer. Moving a finished task to the Trash needs the task
// book: the functions that may finish a task say so, and the caller moves it when the user
// wants finished tasks in the Trash (MoveFinishedToTrash).

// Accepts the occurrence that fired: a single task ends; a repeating one moves on to its next
// occurrence and, when it asks for confirmation (Accepted is not -1), counts that one as
// confirmed. True when the task ended.
bool AcceptOccurrence(TTask& task, TDateTime now);

// Keeps a postponement only while it comes before the task's regular course: a single task
// keeps the later of the two, a repeating one keeps the postponement only when it comes
// before its next occurrence, and is no longer postponed otherwise. A task that is not
// postponed simply gets its regular activation.
void KeepEarlierPostponement(TTask& task, TDateTime now);

struct TReminderAnswer {
    enum class Outcome {
        Accepted,      // no postponement given: the occurrence was accepted
        Postponed,     // Activation is the postponed moment
        NotUnderstood, // "I don't know when to remaind it again..."
        NotANumber,    // "'<Count>' is not a valid integer value"
    };
    Outcome Result = Outcome::Accepted;
    // Accepted and the task ended: the caller may move it to the Trash.
    bool Finished = false;
    // NotANumber: the text read as the count.
    std::string Count;
};

// The answer of the reminder's OK button: `snooze` is the postponement typed or chosen ("15
// minutes", "2 h"), `remember` whether the next reminder of the task offers it again. The
// earlier postponement is dropped first (SnoozeDesc and Snoozed cleared), also when the text
// is refused; a refused text changes nothing else and the reminder stays open. An empty text
// accepts the occurrence; otherwise the task is postponed to `now` plus the count of units,
// whole milliseconds. Either way the task is then no longer held by its reminder, and a
// postponement is kept only as KeepEarlierPostponement says.
TReminderAnswer AnswerReminder(TTask& task, std::string_view snooze, bool remember, TDateTime now);

// "End this task": the task ends, postponed or not, and its reminder lets go of it.
void EndTaskCycle(TTask& task);

// An SMS sent as the reminder opened closes the occurrence at once: a repeating task moves on
// to its next occurrence, a single one ends. The open reminder keeps holding the task (InUse)
// so that it does not fire again.
void CloseOccurrenceForImmediateSms(TTask& task, TDateTime now);

// A task that fires without a window is answered at once, as if its reminder had been
// accepted without a postponement: nothing holds it, a remembered postponement is dropped, the
// occurrence is accepted. True when the task ended.
bool AcceptWithoutWindow(TTask& task, TDateTime now);

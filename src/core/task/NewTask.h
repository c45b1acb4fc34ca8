#pragma once

#include "CycleSettings.h"
#include "DateTime.h"
#include "Task.h"

#include <optional>
#include <string>
#include <string_view>

// A new task as the task editor makes it when only the name, the text, the start, the repeat
// rule and the "Show in Hot" lead time are chosen: every other box keeps the value the editor
// opens with. The editor shows these values; the command line and the program's bus interface
// build their tasks from them.

// The sound box of a new task.
inline constexpr const char* NewTaskSound = "<< Default >>";
// The "Show in Hot" box of a new task.
inline constexpr const char* NewTaskToHot = "1 day";
// "Confirm each cycle" as a new task has it: on (0.0), as opposed to -1.0, off.
inline constexpr double NewTaskConfirmMarker = 0.0;

// A moment written YYYY-MM-DDTHH:MM[:SS], local wall-clock time, a real calendar date from
// the year 1 on; nothing for any other text.
std::optional<TDateTime> ReadMomentText(std::string_view text);

// A repeat rule written as a whole count from 1, one blank and a unit of the cycle dialog's
// first row ("minute(s)" ... "year(s)") as a word, singular or plural, in either case:
// "15 minutes", "1 day", "2 Weeks". It gives rule 1 (every N units) without the weekend
// choice, as the editor's quick cycle menu sets it; nothing for any other text.
std::optional<TCycleValues> ReadRepeatText(std::string_view text);

struct TNewTaskRequest {
    std::string Name;
    std::string Text; // line breaks as LF or CR LF
    TDateTime Start = 0.0;
    std::string Repeat; // "" = no repeat
    std::string Hot = NewTaskToHot;
};

struct TNewTask {
    std::optional<TTask> Task; // nothing when a value is refused
    std::string Error;         // why, in one line, when refused
};

// The task the editor's OK stores for these values at `now`: with its first activation
// computed and, as "confirm each cycle" is on, that activation marked as the one to confirm.
// Refused: an empty name or one with a control character, a text with a control character
// other than a line break or a tab, a repeat text ReadRepeatText does not read, a Hot text
// the editor's rule does not read.
TNewTask MakeNewTask(const TNewTaskRequest& request, TDateTime now);

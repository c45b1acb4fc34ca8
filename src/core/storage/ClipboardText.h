#pragma once

#include "task/Task.h"

#include <string>
#include <string_view>

// One task as clipboard text: the 25 key lines of the task file in file order, each ended
// by CR LF, with no section line. Unlike the task file, the text is read by position:
// line i must start with the i-th key and "=", in exact letter case, and every number
// must convert.

// The text of a copied task, values written as in the task file.
std::string FormatClipboardTask(const TTask& task, char decimalSeparator);

// A task whose command is held gets a 26th line, "CommandHeld=1"; a task not to wake the
// computer for a line "NoWake=1" after it, and a task with its own choices for an unanswered
// reminder a line for each ("RepeatSound=1", "Speak=0"); an older copy ignores them all.

// True when the first 25 CR LF-ended lines start with the 25 keys in order. Anything
// after the 25th line is ignored here.
bool IsClipboardTask(std::string_view text);

// The name a pasted task gets: a copy of a copy starts with "Copy: " twice.
std::string CopiedTaskName(std::string_view name);

// Reads a recognised text into `task`: every value is taken as it stands (nothing is
// recomputed), Name gets the "Copy: " prefix, the ID line is not used and Text is
// decoded. Reals take '.' or ',' as the decimal separator. On failure returns false,
// sets `error` to the conversion message (e.g. "'x' is not a valid integer value") and
// leaves `task` untouched.
bool ReadClipboardTask(std::string_view text, TTask& task, std::string& error);

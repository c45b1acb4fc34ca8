#pragma once

#include "storage/IniDocument.h"
#include "task/TaskList.h"

#include <array>
#include <string>
#include <string_view>

// The task file: a "[Mindlark]" header with the version, then one section per task with
// one "key=value" line per stored field. The same key lines make the clipboard text.

// The stored fields' keys, in the order the file and the clipboard text write them.
inline constexpr std::array<std::string_view, 25> TaskFileKeys = {
    "ID",           "Name",           "Text",
    "Type",         "NoWindow",       "Command",
    "RunMinimized", "MinimizeOthers", "SendSMS",
    "WaitForSMS",   "Start",          "Stop",
    "CycleMode",    "Cycle_1",        "Cycle_2",
    "NoWeekend",    "Activation",     "DontRemindWhenOvertime",
    "Sound",        "ToHot",          "ToHotDesc",
    "Ended",        "Snoozed",        "Accepted",
    "Removed"};

// The key of the task's UID, written after the 25 keys above (the task file only).
inline constexpr std::string_view TaskUidKey = "UID";
// The key of CommandHeld, after the UID and only while the command is held (the task file
// only; an older copy ignores it, as it ignores the UID).
inline constexpr std::string_view TaskCommandHeldKey = "CommandHeld";
// The key of NoWake, after CommandHeld and only while set (an older copy ignores it too).
inline constexpr std::string_view TaskNoWakeKey = "NoWake";
// The keys of the task's own choices for an unanswered reminder (RepeatSound, Speak), after
// the UID and only when they are not left to the settings (the task file and the clipboard
// text; an older copy ignores them).
inline constexpr std::string_view TaskRepeatSoundKey = "RepeatSound";
inline constexpr std::string_view TaskSpeakKey = "Speak";

// ToHotDesc of a task whose key is missing: "1 dzień", the lead time of old files.
inline constexpr std::string_view DefaultLoadedToHotDesc = "1 dzie\xC5\x84";

// The 25 key lines of one task, each ended by CR LF. Every kind of line break in Text is
// stored as "#0"; in the one-line strings a CR or LF is written as a blank, so no value
// can split its line. Snoozed is written as 1 while the task is snoozed or in use.
void AppendTaskKeyLines(std::string& out, const TTask& task, char decimalSeparator);

// The lines of the task's own choices for an unanswered reminder, none for a task that
// leaves them to the settings.
void AppendReminderChoiceLines(std::string& out, const TTask& task);
// One such choice as read: -1 (the settings decide) for a negative or unreadable value.
int32_t ReadReminderChoice(std::string_view text);

// The whole file, with the key lines above, except that a string value that would not read
// back as written (blanks at either end, or a pair of enclosing quotes, which the reader
// drops) is enclosed in double quotes. Tasks deleted for good (ID -10) are left out; the
// text ends with the CR LF of the last key line, or of the Version line when there are no
// tasks.
std::string FormatTaskFile(const TaskList& tasks, char decimalSeparator);

// The file in pieces, for writing it without building it whole: the header, then one
// section per task that is to be stored (ID != -10). Each section starts with the empty
// line that separates it from what comes before, so the file ends with a key line.
void AppendTaskFileHeader(std::string& out);
void AppendTaskSection(std::string& out, const TTask& task, char decimalSeparator);

// Reads the stored fields of `task` from the keys of one section. A key that is missing
// or does not convert gives the field its default for loading; Text is decoded. A missing or
// empty UID keeps the task's own (the task book gives one to a task that has none, so that
// reading a large file for a listing makes no UIDs), and so does a missing CommandHeld or
// NoWake (a synced text, which never carries them, leaves this machine's choices alone);
// unknown keys are ignored.
void ReadTaskKeys(const IniDocument::KeyList& keys, TTask& task);

// The tasks of a file, in file order, with IDs 0, 1, 2, ... A first section named
// "Mindlark" is the header; every other section is a task, whatever its name. Bytes that
// are not valid UTF-8 are read as Windows-1250 (files of older copies). A file of 4 MiB or
// more is read in two halves at once when the machine has more than one core.
TaskList ParseTaskFile(std::string_view fileBytes);
// The same, read in two halves at once from `splitFrom` bytes of text on (npos: never).
// The tasks do not depend on where, or whether, the text is split.
TaskList ParseTaskFile(std::string_view fileBytes, size_t splitFrom);

// After loading: a task in the Trash is left as stored; a snoozed task keeps its stored
// Activation; any other gets its Activation recomputed for `now`, moved back to Accepted
// when an unconfirmed occurrence is older.
void PrepareLoadedTasks(TaskList& tasks, TDateTime now);

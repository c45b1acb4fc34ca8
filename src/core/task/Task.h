#pragma once

#include "DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>

// One task of the user. The stored members carry the names of the task file's keys.
struct TTask {
    std::string Name;
    std::string Text; // may hold line breaks (CR LF)
    std::string Command;
    bool RunMinimized = false;
    bool MinimizeOthers = false;
    TDateTime Start = 0.0;
    TDateTime Stop = 0.0; // 0.0 = no end
    bool DontRemindWhenOvertime = false;
    std::string Sound;
    int32_t ID = -1; // -10 = deleted for good, -1 = not in the task list
    int32_t Type = 0;
    bool SendSMS = false;
    int32_t WaitForSMS = 0;
    int32_t CycleMode = 0; // 0 none, 1 every N units, 2 day D of N months, 3 weekdays
    int32_t Cycle_1 = -1;
    int32_t Cycle_2 = 0;
    double ToHot = 1.0; // days
    std::string ToHotDesc = "1 day";
    bool Ended = false;
    TDateTime Activation = 0.0; // 0.0 = never
    TDateTime Accepted = -1.0;  // -1.0 = occurrences need no confirmation
    bool NoWindow = false;
    bool Snoozed = false;
    std::string SnoozeDesc;
    int32_t NoWeekend = -1; // 1 = weekend occurrences move to Friday
    bool WeekendShifted = false;
    bool InUse = false;
    bool Removed = false;
    // The task's identity in calendars: kept in the task file after the 25 keys above (not
    // in the clipboard text, so a pasted copy is a new task with a fresh one). Empty until the
    // task book takes the task.
    std::string UID;
    // A Command (or shutdown request) that came from outside, by a calendar import or a sync
    // round: anyone who can write a calendar file or a server's task could otherwise run
    // programs here. It does not run until the user confirms it in the editor. Kept in the
    // task file after the UID; it stays on this machine (not in the synced text nor the
    // clipboard text).
    bool CommandHeld = false;
    // The user does not want the computer woken from sleep for this task. Kept in the task
    // file after CommandHeld and in the clipboard text; it stays on this machine (not in the
    // synced text).
    bool NoWake = false;
    // How an unanswered reminder of this task goes on asking: its sound again, and spoken,
    // at the settings' interval. -1 leaves it to the settings, 0 is off, 1 on. Kept in the
    // task file after the UID, only when the task has its own choice.
    int32_t RepeatSound = -1;
    int32_t Speak = -1;

    // The defaults make the usual empty record of the editor, the loader and paste.
    explicit TTask(std::string Name = "", std::string Text = "", TDateTime Start = 0.0,
                   TDateTime Stop = 0.0, bool DontRemindWhenOvertime = false,
                   std::string Sound = "", int32_t ID = -1, int32_t CycleMode = 0,
                   int32_t Cycle_1 = -1, int32_t Cycle_2 = 0, int32_t NoWeekend = -1,
                   std::string Command = "", bool RunMinimized = false, bool MinimizeOthers = false,
                   bool SendSMS = false, int32_t WaitForSMS = 0, TDateTime Accepted = -1.0,
                   int32_t Type = 0);

    // Text on one line: every CR LF becomes "#0". There is no escape for a literal "#0".
    std::string EncodeText() const;
    // Sets Text from its one-line form: every "#0" becomes CR LF.
    void DecodeText(std::string_view coded);
};

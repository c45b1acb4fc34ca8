#pragma once

#include "Translatable.h"

#include <array>
#include <cstdint>

// The translation between the cycle dialog's controls and the repeat rule of a task, kept
// apart from the window so that it can be checked without one.
//
// The dialog has three rows, one per repeat rule: "every N unit" (rule 1), "each day of every
// N months" (rule 2) and "every N weeks on weekdays" (rule 3), plus the weekend and the
// confirmation check boxes. TCycleValues is what the task (and the editor) stores;
// TCycleControls is what the dialog shows.

// The five values the dialog hands back: the task fields CycleMode, Cycle_1, Cycle_2 and
// NoWeekend, and whether every cycle has to be confirmed.
struct TCycleValues {
    int32_t CycleMode = 0;  // 0 none, 1 every N units, 2 a day of every N months, 3 weekdays
    int32_t Cycle1 = -1;    // unit index, day index or weekday mask; -1 = nothing chosen
    int32_t Cycle2 = 0;     // N; 0 only for "no cycle"
    int32_t NoWeekend = -1; // -1 = weekend choice not offered, 0 = offered and off, 1 = on
    bool Confirm = false;

    bool operator==(const TCycleValues&) const = default;
};

// The state of the dialog's controls.
struct TCycleControls {
    static constexpr int32_t NoSelection = -1;

    int32_t Mode = 1;                  // the selected row: 1, 2 or 3
    int32_t UnitIndex = 0;             // row 1's unit list; NoSelection when empty
    int32_t UnitCount = 1;             // row 1's N
    int32_t DayIndex = NoSelection;    // row 2's day list; NoSelection when empty
    int32_t MonthCount = 1;            // row 2's N
    std::array<bool, 7> Weekdays = {}; // row 3's check list, Sunday first
    int32_t WeekCount = 1;             // row 3's N
    bool WeekendEnabled = false;       // "activate on Friday if weekend"
    bool WeekendChecked = false;
    bool Confirm = false; // "confirm each cycle"

    bool operator==(const TCycleControls&) const = default;
};

// The entries of the dialog's lists, in list order. The dialog shows them in the user's
// language; the command line reads the units in English.
inline constexpr std::array<const char*, 6> CycleUnitEntries = {
    MINDLARK_TEXT("TMindlarkCycleForm", "minute(s)"),
    MINDLARK_TEXT("TMindlarkCycleForm", "hour(s)"),
    MINDLARK_TEXT("TMindlarkCycleForm", "day(s)"),
    MINDLARK_TEXT("TMindlarkCycleForm", "week(s)"),
    MINDLARK_TEXT("TMindlarkCycleForm", "month(s)"),
    MINDLARK_TEXT("TMindlarkCycleForm", "year(s)")};
// Day index 0 to 30 is day 1 to 31; the day suffix follows the last digit alone, so the
// teens read "11st", "12nd", "13rd", as the rule's description writes them.
inline constexpr std::array<const char*, 33> CycleDayEntries = {
    MINDLARK_TEXT("TMindlarkCycleForm", "1st"),
    MINDLARK_TEXT("TMindlarkCycleForm", "2nd"),
    MINDLARK_TEXT("TMindlarkCycleForm", "3rd"),
    MINDLARK_TEXT("TMindlarkCycleForm", "4th"),
    MINDLARK_TEXT("TMindlarkCycleForm", "5th"),
    MINDLARK_TEXT("TMindlarkCycleForm", "6th"),
    MINDLARK_TEXT("TMindlarkCycleForm", "7th"),
    MINDLARK_TEXT("TMindlarkCycleForm", "8th"),
    MINDLARK_TEXT("TMindlarkCycleForm", "9th"),
    MINDLARK_TEXT("TMindlarkCycleForm", "10th"),
    MINDLARK_TEXT("TMindlarkCycleForm", "11st"),
    MINDLARK_TEXT("TMindlarkCycleForm", "12nd"),
    MINDLARK_TEXT("TMindlarkCycleForm", "13rd"),
    MINDLARK_TEXT("TMindlarkCycleForm", "14th"),
    MINDLARK_TEXT("TMindlarkCycleForm", "15th"),
    MINDLARK_TEXT("TMindlarkCycleForm", "16th"),
    MINDLARK_TEXT("TMindlarkCycleForm", "17th"),
    MINDLARK_TEXT("TMindlarkCycleForm", "18th"),
    MINDLARK_TEXT("TMindlarkCycleForm", "19th"),
    MINDLARK_TEXT("TMindlarkCycleForm", "20th"),
    MINDLARK_TEXT("TMindlarkCycleForm", "21st"),
    MINDLARK_TEXT("TMindlarkCycleForm", "22nd"),
    MINDLARK_TEXT("TMindlarkCycleForm", "23rd"),
    MINDLARK_TEXT("TMindlarkCycleForm", "24th"),
    MINDLARK_TEXT("TMindlarkCycleForm", "25th"),
    MINDLARK_TEXT("TMindlarkCycleForm", "26th"),
    MINDLARK_TEXT("TMindlarkCycleForm", "27th"),
    MINDLARK_TEXT("TMindlarkCycleForm", "28th"),
    MINDLARK_TEXT("TMindlarkCycleForm", "29th"),
    MINDLARK_TEXT("TMindlarkCycleForm", "30th"),
    MINDLARK_TEXT("TMindlarkCycleForm", "31st"),
    MINDLARK_TEXT("TMindlarkCycleForm", "next to last"),
    MINDLARK_TEXT("TMindlarkCycleForm", "last")};
inline constexpr std::array<const char*, 7> CycleWeekdayEntries = {
    MINDLARK_TEXT("TMindlarkCycleForm", "Sundays"),
    MINDLARK_TEXT("TMindlarkCycleForm", "Mondays"),
    MINDLARK_TEXT("TMindlarkCycleForm", "Tuesdays"),
    MINDLARK_TEXT("TMindlarkCycleForm", "Wednesdays"),
    MINDLARK_TEXT("TMindlarkCycleForm", "Thursdays"),
    MINDLARK_TEXT("TMindlarkCycleForm", "Fridays"),
    MINDLARK_TEXT("TMindlarkCycleForm", "Saturdays")};

// Whether "activate on Friday if weekend" is offered for a row: rule 1 with a unit longer than
// a day, or days counted by more than one; rule 2 always; rule 3 never.
bool WeekendChoiceOffered(int32_t mode, int32_t unitIndex, int32_t unitCount);

// Selecting a row: the row becomes the mode, an empty list of that row takes its first entry
// and the weekend box is enabled by the rule above (its check mark is kept).
void SelectCycleRow(TCycleControls& controls, int32_t mode);

// The controls a dialog opened on these values shows. A unit or day index outside its list
// leaves that list empty; a negative weekday mask checks no day; counts below 1 show 1.
// An unknown mode (0 included) leaves the first row selected on "minute(s)". A weekend value
// other than -1 enables the weekend box whatever the row, so a loaded choice stays visible.
TCycleControls DecodeCycle(const TCycleValues& values);

// The values OK writes from the controls. Check the result with IsProperCycle.
TCycleValues EncodeCycle(const TCycleControls& controls);

// False for the settings OK refuses: nothing chosen (Cycle1 -1) or a zero count.
bool IsProperCycle(const TCycleValues& values);

// The values of "No cycle".
TCycleValues NoCycleValues();

// The weekday mask of the checked days (Sunday 1, Monday 2, ... Saturday 64); -1 when none.
int32_t WeekdayMask(const std::array<bool, 7>& weekdays);

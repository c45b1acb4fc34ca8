#pragma once

#include "DateTime.h"
#include "Translatable.h"

#include <string>

struct TTask;

// The repeat arithmetic of a task. The catch-up of every rule jumps straight to the
// wanted period instead of walking period by period, so its cost does not grow with
// the age of Start; the result is the first occurrence a period-by-period walk gives.

// True when the task's repeat rule holds values the arithmetic can follow. A rule with
// a count below 1, a unit or day outside its range or a negative weekday mask is not;
// such a task is treated as one without repeat rule.
bool HasValidCycle(const TTask& task);

// Recomputes Activation from Start and the repeat rule, and returns it: the first occurrence
// after `now` that is not before Start. May set Ended; sets or clears WeekendShifted. A rule
// whose next occurrence would pass 9999-12-31 23:59:59.999 ends there: Ended is set and
// Activation becomes NeverDateTime(), the moment that never comes.
TDateTime ComputeActivation(TTask& task, TDateTime now);

// The rule in words ("every 2 hours", "each 1st day of every 1 month", "on Mon, Fri every
// 1 week", with " (no weekend)"), built from phrases in the "CycleDescription" context whose
// %1 and %2 take the numbers and days, so that a window can give each phrase in its language.
std::string CycleDescription(const TTask& task, const TextTranslation& translate = {});

// The per-rule steps; each moves Activation forward from its current value.
void AdvanceByUnits(TTask& task, TDateTime now);
void AdvanceByMonthDay(TTask& task, TDateTime now);
void AdvanceByWeekdays(TTask& task, TDateTime now);

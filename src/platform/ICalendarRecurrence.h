#pragma once

// A foreign component's recurrence as this program can follow it: its RRULE read as one of
// our rules where one says the same, and the next occurrence it names, found by a walk that
// is bounded however old or dense the rule.

#include "task/DateTime.h"

#include <QtGlobal>

#include <libical/ical.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ICalendarRecurrence {

// Following rules may take this long for a whole file; a file of thousands of rules built to
// be slow then ends with the rest left out, noted.
constexpr qint64 WalkBudgetMs = 2000;

struct RuleReading {
    bool followed = false;
    int32_t CycleMode = 0, Cycle_1 = -1, Cycle_2 = 0;
    std::vector<std::string> leftOut; // the parts this program cannot follow
};

// A foreign RRULE as one of our rules, where one says the same.
RuleReading ReadRule(const std::string& rule, TDateTime start);

// The next occurrence after `now` of the component's own recurrence (RRULE, RDATE, EXDATE),
// or its last one when none is left. The walk along a rule is bounded; a rule whose next
// occurrence it does not reach leaves `reached` false. `walkedMs` adds up the time a whole
// file has spent walking, against WalkBudgetMs.
TDateTime NextOccurrence(icalcomponent* c, icaltimetype dtstart, TDateTime now, bool& reached,
                         qint64& walkedMs);

} // namespace ICalendarRecurrence

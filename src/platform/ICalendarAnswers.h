#pragma once

// What a peer did to one of our own tasks, read from the standard properties it changed: a
// moved due moment, a dropped date, a postponement (X-MOZ-SNOOZE-TIME), an acknowledgement
// (X-MOZ-LASTACK, RFC 9074 ACKNOWLEDGED), a completed task or occurrence (RECURRENCE-ID). A
// value is a change where it differs from what this program writes for the task its
// X-MINDLARK- keys describe (see ICalendarMoments.h); a value left out keeps ours.

#include "task/Task.h"

#include <libical/ical.h>

#include <string>
#include <vector>

namespace ICalendarAnswers {

// Applies to `task` (as its X- keys describe it) what a peer changed in component `c`.
void TakePeerChanges(icalcomponent* c, TTask& task);

// The occurrences of the task a peer changed (RECURRENCE-ID). A completed one answers the
// occurrence here; any other change is noted (under `name`) and the series goes on as it is.
void TakeOverrides(const std::vector<icalcomponent*>& occurrences, TTask& task,
                   const std::string& name, std::vector<std::string>& notes);

} // namespace ICalendarAnswers

#pragma once

// The moments a task's VTODO states, worked out from the task alone, so that the import can
// tell what a peer changed: a value that differs from what this program would write for the
// task its X-MINDLARK- keys describe was changed elsewhere, and a value left out was dropped,
// not set to zero.

#include "task/DateTime.h"
#include "task/Task.h"

#include <optional>

struct TWrittenMoments {
    std::optional<TDateTime> Start; // DTSTART; none where it would equal DUE
    std::optional<TDateTime> Due;   // DUE: the ring moment; none for a task that never rings
    // Whether an RRULE is written: it is expanded from Due (the occurrence the rule has reached).
    bool Repeats = false;
    // The reminder every peer rings: at AlarmAt, written relative to DUE where it is DUE itself
    // (a repeating task, so every occurrence rings) and as a date-time otherwise.
    bool Alarm = false;
    bool AlarmRelative = false;
    TDateTime AlarmAt = 0.0;
    std::optional<TDateTime> Snooze;       // X-MOZ-SNOOZE-TIME: a postponement
    std::optional<TDateTime> Acknowledged; // X-MOZ-LASTACK, ACKNOWLEDGED: answered up to here
};

// True for a moment every RFC 5545 reader takes: from 1900 to the end of year 9999, and not
// the moment that never comes.
bool IsWritableMoment(TDateTime value);

TWrittenMoments WrittenMoments(const TTask& task);

// True for a task with a repeat rule that still has occurrences to give: a valid rule, and
// weekdays chosen where the rule is one of weekdays.
bool RepeatsByRule(const TTask& task);

// `value` as it is written: a wall-clock time the zone skips (the hour lost when summer time
// begins) becomes the moment it rings at, which is what every reader makes of it too.
TDateTime AsWritten(TDateTime value);

// The occurrence of a repeating task at or after `moment`, a postponement left aside, and the
// weekend rule too unless `withWeekend`.
TDateTime RuleOccurrenceFrom(const TTask& task, TDateTime moment, bool withWeekend = false);

// True where the standard rule says the weekend rule too: a day of the month (or of a month
// of the year) from the 3rd on moves to the last weekday among it and the two days before,
// which BYDAY and BYSETPOS say. Elsewhere (the 1st or 2nd, which move into the month before;
// days, weeks, hours) other programs ring on the weekend day itself.
bool WeekendInRule(const TTask& task);

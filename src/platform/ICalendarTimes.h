#pragma once

// Times of an iCalendar file as this program's local wall-clock times.

#include "task/DateTime.h"

#include <libical/ical.h>

#include <optional>

namespace ICalendarTimes {

// A date is its day's midnight, floating time and time in the system zone are taken as
// written, anything else is converted.
TDateTime ToLocal(icaltimetype t);

// DTSTART or DUE of a component; nothing when it does not carry it, or carries a date
// before 1900: older versions of this program wrote 30 December 1899 for a start they had lost.
std::optional<icaltimetype> TimeOf(icalcomponent* c, icalproperty_kind kind);

// A date-only value keeps the time of day of `timeFrom`: a peer that shows dates only has
// not moved the time.
TDateTime MomentOf(icaltimetype t, TDateTime timeFrom);

} // namespace ICalendarTimes

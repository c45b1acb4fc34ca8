#pragma once

#include "task/DateTime.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

// Bridges between the program's date-time values (local wall-clock time) and Qt's.

// The local wall-clock time of `value`, exact to the millisecond. An invalid QDateTime
// gives 0.0.
TDateTime FromQDateTime(const QDateTime& value);

// The local time whose wall-clock parts are those of `value`. A wall-clock time that the
// local zone skips (the hour lost when summer time begins) moves forward by the length of
// the gap, so it still names a real moment.
QDateTime ToQDateTime(TDateTime value);

// The user's short date format followed by " hh:nn" (24-hour clock): how the lists, the
// tooltip and the command line show a moment.
QString FormatDateTime(TDateTime value, const QLocale& locale = QLocale::system());

// The short name of the day in `locale`: "Sun" .. "Sat" in the C locale and in English.
QString ShortDayName(TDateTime value, const QLocale& locale = QLocale::system());

/*
 * Reads the system time afresh on each call and converts it to TDateTime.
 */
#include "SystemClock.h"

#include "DateTimeConversion.h"

#include <QDateTime>

TDateTime SystemClock::Now() const {
    return FromQDateTime(QDateTime::currentDateTime());
}

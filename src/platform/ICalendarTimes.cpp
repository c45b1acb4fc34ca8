/*
 * Turns libical times into local wall-clock times. TimeOf fetches a start or due time from a
 * component, and ToLocal or MomentOf converts it; those two differ only for date-only values,
 * which get midnight from the first and a given time of day from the second.
 */
#include "ICalendarTimes.h"

#include "DateTimeConversion.h"

#include <QDateTime>
#include <QTimeZone>

#include <string>

namespace ICalendarTimes {

namespace {

std::string ZoneName(const icaltimezone* zone) {
    auto* z = const_cast<icaltimezone*>(zone);
    if (const char* location = icaltimezone_get_location(z))
        return location;
    const char* tzid = icaltimezone_get_tzid(z);
    return tzid ? tzid : "";
}

} // namespace

TDateTime ToLocal(icaltimetype t) {
    if (icaltime_is_null_time(t))
        return 0.0;
    if (t.is_date)
        return EncodeDateTime(t.year, t.month, t.day);
    const bool utc = icaltime_is_utc(t);
    const icaltimezone* zone = t.zone;
    const std::string system = QTimeZone::systemTimeZoneId().toStdString();
    // The suffix test accepts a zone name with a prefix: "/example/Europe/Berlin" matches the
    // system zone "Europe/Berlin", and its time is taken as written.
    if (!utc &&
        (zone == nullptr || ZoneName(zone) == system || ZoneName(zone).ends_with("/" + system)))
        return EncodeDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
    const time_t secs = icaltime_as_timet_with_zone(t, utc ? icaltimezone_get_utc_timezone()
                                                           : const_cast<icaltimezone*>(zone));
    return FromQDateTime(QDateTime::fromSecsSinceEpoch(secs));
}

std::optional<icaltimetype> TimeOf(icalcomponent* c, icalproperty_kind kind) {
    icalproperty* p = icalcomponent_get_first_property(c, kind);
    if (!p)
        return std::nullopt;
    // libical can work out a due time from DTSTART and DURATION; the check above returns first
    // when there is no DUE property.
    const icaltimetype t =
        kind == ICAL_DUE_PROPERTY ? icalcomponent_get_due(c) : icalcomponent_get_dtstart(c);
    if (icaltime_is_null_time(t) || t.year < 1900)
        return std::nullopt;
    return t;
}

TDateTime MomentOf(icaltimetype t, TDateTime timeFrom) {
    if (!t.is_date)
        return ToLocal(t);
    // The date 10 May with a `timeFrom` at 14:30 gives 10 May 14:30.
    const DateTimeParts p = DecodeDateTime(timeFrom);
    return EncodeDateTime(t.year, t.month, t.day, p.hour, p.minute, p.second);
}

} // namespace ICalendarTimes

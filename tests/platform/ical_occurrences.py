"""Reads an iCalendar file with python3-icalendar and dateutil, independently of the program.

occurrences FILE NOW COUNT: the repeat rule of every VTODO, expanded from DTSTART (or DUE where
a to-do has no DTSTART, as task programs anchor it), DTSTART itself being the first occurrence
as RFC 5545 says, with its RDATEs and without its EXDATEs: "UID occurrence" lines, the next COUNT occurrences after NOW.

alarms FILE: every VALARM of every VTODO resolved to the moment it rings: "UID moment" lines.

Moments are local wall-clock times YYYY-MM-DDTHH:MM:SS in the zone of the task's own times."""
import sys
from datetime import datetime, timedelta

from dateutil.rrule import rruleset, rrulestr
from dateutil.tz import gettz
from icalendar import Calendar

FORMAT = "%Y-%m-%dT%H:%M:%S"


def local(moment, zone):
    if moment.tzinfo is not None and zone is not None:
        moment = moment.astimezone(zone)
    return moment.replace(tzinfo=None).strftime(FORMAT)


def anchor(todo):
    return todo.decoded("DTSTART") if "DTSTART" in todo else todo.decoded("DUE")


def zone_of(todo):
    """The zone of the task's own times, as dateutil knows it: the offset of every moment is
    then that of its own date, whichever zone library python3-icalendar uses."""
    name = "DTSTART" if "DTSTART" in todo else "DUE"
    tzid = todo[name].params.get("TZID")
    return gettz(str(tzid)) if tzid else None


def in_zone(moment, zone):
    """A moment of the file in `zone`: a UTC one converted, a wall-clock one kept."""
    if moment.tzinfo is None:
        return moment.replace(tzinfo=zone)
    if moment.utcoffset() == timedelta(0) and moment.tzname() in ("UTC", "Z"):
        return moment.astimezone(zone)
    return moment.replace(tzinfo=zone)


def dates(todo, name):
    """The moments of every RDATE or EXDATE property of a component."""
    values = todo.get(name, [])
    if not isinstance(values, list):
        values = [values]
    return [item.dt for value in values for item in value.dts]


def occurrences(calendar, now_text, count):
    for todo in calendar.walk("VTODO"):
        if "RRULE" not in todo:
            continue
        start = anchor(todo)
        zone = zone_of(todo)
        if zone is not None:
            start = in_zone(start, zone)
        rules = rruleset()
        rules.rrule(rrulestr(todo["RRULE"].to_ical().decode(), dtstart=start))
        rules.rdate(start)
        for name, add in (("RDATE", rules.rdate), ("EXDATE", rules.exdate)):
            for moment in dates(todo, name):
                add(in_zone(moment, zone) if zone is not None else moment)
        now = datetime.fromisoformat(now_text)
        if start.tzinfo is not None:
            now = now.replace(tzinfo=start.tzinfo)
        moment = now
        for _ in range(count):
            moment = rules.after(moment)
            if moment is None:
                break
            print(str(todo["UID"]), local(moment, start.tzinfo))


def alarms(calendar):
    zone = gettz()
    for todo in calendar.walk("VTODO"):
        for alarm in todo.walk("VALARM"):
            trigger = alarm.decoded("TRIGGER")
            if isinstance(trigger, timedelta):
                related = alarm["TRIGGER"].params.get("RELATED", "START")
                base = todo.decoded("DUE" if related == "END" else "DTSTART")
                moment = base + trigger
                zone_of = base.tzinfo
            else:
                moment = trigger
                zone_of = zone
            print(str(todo["UID"]), local(moment, zone_of or zone))


def main():
    mode, path = sys.argv[1], sys.argv[2]
    with open(path, "rb") as f:
        calendar = Calendar.from_ical(f.read())
    if mode == "occurrences":
        occurrences(calendar, sys.argv[3], int(sys.argv[4]))
    elif mode == "alarms":
        alarms(calendar)
    else:
        sys.exit("unknown mode " + mode)


if __name__ == "__main__":
    main()

"""Expands the repeat rule of every VTODO of an iCalendar file with python3-icalendar and
dateutil, independently of the program: prints "UID occurrence" lines, the next COUNT
occurrences after NOW, as local wall-clock times YYYY-MM-DDTHH:MM:SS."""
import sys
from datetime import datetime

from dateutil.rrule import rrulestr
from icalendar import Calendar


def main():
    path, now_text, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with open(path, "rb") as f:
        calendar = Calendar.from_ical(f.read())
    for todo in calendar.walk("VTODO"):
        if "RRULE" not in todo:
            continue
        start = todo.decoded("DTSTART")
        rule = rrulestr(todo["RRULE"].to_ical().decode(), dtstart=start)
        now = datetime.fromisoformat(now_text)
        if start.tzinfo is not None:
            now = now.replace(tzinfo=start.tzinfo)
        moment = now
        for _ in range(count):
            moment = rule.after(moment)
            if moment is None:
                break
            print(str(todo["UID"]), moment.replace(tzinfo=None).strftime("%Y-%m-%dT%H:%M:%S"))


if __name__ == "__main__":
    main()

"""A phone's task app for tests: Debian's python3-caldav (a CalDAV client of its own, not
Mindlark's) changes the tasks of a collection as a phone would.

Usage: caldav_phone.py URL USER PASSWORD STEPS.json

STEPS.json is a list of steps, done in turn; each names what it does and the task by its UID:
  {"do": "create", "uid": "...", "summary": "...", "due": "20261217T100000Z"}   a new task
  {"do": "rename", "uid": "...", "summary": "..."}   another SUMMARY for a task
  {"do": "delete", "uid": "..."}                     the task's resource deleted
  {"do": "read", "uid": "..."}                       prints {"uid", "summary"} as a JSON line
  {"do": "change", "uid": "...", "lines": ["DUE:20261220T090000Z", ...], "remove": ["DTSTART"]}
      sets each content line's property (in place of any of that name) and drops the named
      ones, as a client that edits the fields it knows does
  {"do": "dump", "uid": "..."}                       prints the task's resource as the server
                                                      holds it
A new kind of step is one more function in STEPS below. Every step goes through the library's
own calls (a REPORT to find a task by its UID, PUT with its own serialisation, DELETE), so what
Mindlark meets is what a real client writes. Exits 1 with the reason on standard error when a
step fails.
"""

import json
import sys
from datetime import datetime, timezone

import caldav
import icalendar


def find(calendar, uid):
    return calendar.todo_by_uid(uid)


def create(calendar, step):
    ical = ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test phone//python3-caldav//EN\r\n"
            "BEGIN:VTODO\r\nUID:%s\r\nDTSTAMP:%s\r\nSUMMARY:%s\r\nDUE:%s\r\nEND:VTODO\r\n"
            "END:VCALENDAR\r\n" % (step["uid"],
                                   datetime.now(timezone.utc).strftime("%Y%m%dT%H%M%SZ"),
                                   step["summary"], step["due"]))
    calendar.save_todo(ical)


def rename(calendar, step):
    todo = find(calendar, step["uid"])
    component = todo.icalendar_instance.walk("VTODO")[0]
    component["SUMMARY"] = step["summary"]
    todo.save()


def delete(calendar, step):
    find(calendar, step["uid"]).delete()


def read(calendar, step):
    component = find(calendar, step["uid"]).icalendar_instance.walk("VTODO")[0]
    print(json.dumps({"uid": step["uid"], "summary": str(component.get("SUMMARY", ""))}),
          flush=True)


def change(calendar, step):
    todo = find(calendar, step["uid"])
    component = todo.icalendar_instance.walk("VTODO")[0]
    for name in step.get("remove", []):
        component.pop(name, None)
    for line in step.get("lines", []):
        # The library reads the line as it reads any calendar, parameters and value type
        # included.
        parsed = icalendar.Todo.from_ical("BEGIN:VTODO\r\n%s\r\nEND:VTODO\r\n" % line)
        for name, value in parsed.property_items(recursive=False):
            if name in ("BEGIN", "END"):
                continue
            component.pop(name, None)
            component.add(name, value, encode=False)
    todo.save()


def dump(calendar, step):
    print(find(calendar, step["uid"]).data, flush=True)


STEPS = {"create": create, "rename": rename, "delete": delete, "read": read, "change": change,
         "dump": dump}


def main():
    url, user, password, steps_file = sys.argv[1:5]
    with open(steps_file, encoding="utf-8") as f:
        steps = json.load(f)
    client = caldav.DAVClient(url=url, username=user, password=password)
    calendar = client.calendar(url=url)
    for step in steps:
        try:
            STEPS[step["do"]](calendar, step)
        except Exception as error:  # the test shows which step failed and why
            print("step %s failed: %s: %s" % (json.dumps(step), type(error).__name__, error),
                  file=sys.stderr)
            sys.exit(1)


if __name__ == "__main__":
    main()

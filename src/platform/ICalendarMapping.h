#pragma once

#include "task/DateTime.h"
#include "task/TaskList.h"

#include <QByteArray>

#include <functional>
#include <string>
#include <vector>

// Tasks as iCalendar (RFC 5545) through libical: each task is one VTODO. The standard
// properties say what other calendars understand (SUMMARY, DESCRIPTION, DTSTART in the
// system zone with its VTIMEZONE, RRULE, DUE = next activation, STATUS); every other stored
// field travels in X-MINDLARK-<key> properties named after the task file's keys, so that an
// export read back by this program gives the same tasks.

// The calendar of every task that is stored (ID != -10). `now` stamps DTSTAMP.
QByteArray ExportICalendar(const TaskList& tasks, TDateTime now);
// One task as a calendar resource of its own (a CalDAV server keeps one task per resource),
// with LAST-MODIFIED at `modified`: the time the task last changed on this machine.
QByteArray ExportTaskResource(const TTask& task, TDateTime now, TDateTime modified);

struct TICalendarImport {
    bool Ok = false;
    int ErrorLine = 0;              // the line of the fault in a refused file (from 1)
    std::string Error;              // "line N: why", when refused
    TaskList Tasks;                 // the tasks to add, in file order, each with ID -1
    std::vector<std::string> Notes; // one line per component not taken as written
    // Per task: when it last changed where it was written (LAST-MODIFIED, else DTSTAMP), in
    // local time; 0 when the file does not say.
    std::vector<TDateTime> Modified;
};

// Reads VEVENTs and VTODOs. A file with a fault is refused whole. A component whose UID
// `uidKnown` reports (or that came earlier in the same file) is skipped and noted as already
// there. A repeat rule this program cannot follow becomes a one-time task at its next
// occurrence after `now`, with a note naming the parts that were left out. Foreign
// components get the new-task defaults of the editor for what they do not say.
TICalendarImport ImportICalendar(const QByteArray& text,
                                 const std::function<bool(const std::string&)>& uidKnown,
                                 TDateTime now);

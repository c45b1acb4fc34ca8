#pragma once

// The line reader in front of libical: checks the structure of a file and the values the
// mapping relies on, with the line of the first fault (libical reads past most faults and
// leaves notes in the tree without their line), and takes what RFC 5545 allows or what
// calendar programs are known to write: several VCALENDARs in one stream, components without
// a VCALENDAR around them, a date with a stray 'Z'. A zone whose rules are not yearly is left
// out (its expansion would not end in reasonable time). Linear in the size of the file.

#include <QByteArray>

#include <string>
#include <vector>

struct TCalendarStream {
    bool Ok = false;
    int ErrorLine = 0;                  // the line of the fault, when refused
    std::string Error;                  // why, when refused
    std::vector<std::string> Calendars; // each a whole VCALENDAR, unfolded, for libical
    std::vector<std::string> Notes;     // "line N: ..." for what was not taken as written
};

TCalendarStream ReadCalendarStream(const QByteArray& text);

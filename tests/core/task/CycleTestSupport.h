/*
 * Shared helpers that let the cycle tests build dates and tasks briefly and print date-times as
 * readable text down to the millisecond.
 */
#pragma once

#include "task/Task.h"

#include <string>

// Shorthand for the date-times the cycle tests use.
inline TDateTime At(int year, int month, int day, int hour = 0, int minute = 0) {
    return EncodeDateTime(year, month, day, hour, minute);
}

inline std::string Show(TDateTime value) {
    const DateTimeParts p = DecodeDateTime(value);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d %02d:%02d:%02d.%03d",
                  static_cast<long long>(p.year), p.month, p.day, p.hour, p.minute, p.second,
                  p.millisecond);
    return text;
}

// The default noWeekend of -1 leaves weekend skipping off, and the 0.0 after start means no stop
// date.
inline TTask CycleTask(TDateTime start, int mode, int cycle1, int cycle2, int noWeekend = -1) {
    TTask task("task", "", start, 0.0, false, "", 0, mode, cycle1, cycle2, noWeekend);
    return task;
}

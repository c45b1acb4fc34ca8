#pragma once

#include <cstdint>

// Date-time values are doubles counting days since 1899-12-30, with the local
// wall-clock time of day as the fraction. Arithmetic that must not drift is done
// on whole milliseconds (see DateTimeToMs) and converted back once.
using TDateTime = double;

struct DateTimeParts {
    int64_t year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

constexpr int64_t MsPerDay = 86'400'000;

bool IsLeapYear(int64_t year);
int DaysInMonth(int64_t year, int month);

// Day number (days since 1899-12-30) of a calendar date; month and day must be valid.
int64_t DaysFromDate(int64_t year, int month, int day);
void DateFromDays(int64_t days, int64_t& year, int& month, int& day);

// Builds a value exactly from its parts.
TDateTime EncodeDateTime(int64_t year, int month, int day, int hour = 0, int minute = 0,
                         int second = 0, int millisecond = 0);
DateTimeParts DecodeDateTime(TDateTime value);

// A date-time as a point on a linear millisecond axis (0 = 1899-12-30 00:00), rounded to
// the nearest millisecond. Values before 1899-12-30 follow the convention of the value
// format: the integral part is the day, the fraction's magnitude is the time of day.
int64_t DateTimeToMs(TDateTime value);
TDateTime MsToDateTime(int64_t ms);

// 1 Sunday, 2 Monday, ..., 7 Saturday.
int DayOfWeek(TDateTime value);
int DayOfWeekOfDays(int64_t days);

// The values a repeat rule can be computed for: 0001-01-01 up to the end of 9999-12-31.
bool IsCalendarDateTime(TDateTime value);

// 9999-12-31 00:00: a moment that never comes.
TDateTime NeverDateTime();

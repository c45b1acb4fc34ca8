/*
 * Converts date-time doubles to and from calendar parts by way of whole milliseconds counted from
 * 1899-12-30. DateTimeToMs and MsToDateTime are the two crossings between the double and that
 * axis, and decoding, weekday and range checks all start with the first. Day numbers reach the
 * calendar through two helpers that count from 1970-01-01, with EpochShift bridging the two
 * origins.
 */
#include "DateTime.h"

#include <cmath>

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date, valid for every int64 year that
// does not overflow (H. Hinnant's algorithm, as used by std::chrono).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // January and February count as the end of the previous year, which puts the leap day last and
    // keeps it out of the month formula.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Months run from March = 0, so 1 April gives (153 * 1 + 2) / 5 = 31 days after 1 March.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections take the leap days out of the day count, so dividing by 365 gives the year
    // within the 400-year era, 0 to 399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

// 1899-12-30 counted from 1970-01-01.
constexpr int64_t EpochShift = -25569;

// C++ division truncates towards zero, which would put -1 ms on day 0; rounding down gives day -1,
// and the rest is then a time of day from 0 upwards.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

bool IsLeapYear(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int64_t year, int month) {
    static constexpr int Lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year))
        return 29;
    return Lengths[month - 1];
}

int64_t DaysFromDate(int64_t year, int month, int day) {
    return DaysFromCivil(year, month, day) - EpochShift;
}

void DateFromDays(int64_t days, int64_t& year, int& month, int& day) {
    CivilFromDays(days + EpochShift, year, month, day);
}

TDateTime EncodeDateTime(int64_t year, int month, int day, int hour, int minute, int second,
                         int millisecond) {
    const int64_t ms = DaysFromDate(year, month, day) * MsPerDay +
                       ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
    return MsToDateTime(ms);
}

int64_t DateTimeToMs(TDateTime value) {
    // Keep any input, even a damaged one, inside the range the integer axis can hold.
    constexpr double Limit = 1e9;
    // Written as a negation so that NaN enters this branch too and becomes 0; the infinities end
    // at the limits.
    if (!(value > -Limit))
        value = std::isnan(value) ? 0.0 : -Limit;
    else if (value > Limit)
        value = Limit;
    const double days = std::trunc(value);
    const double fraction = std::fabs(value - days);
    // Rounding can reach a full MsPerDay; the sum below then carries it into the next day. For
    // -1.25 the day is -1 and the time 06:00, giving -64,800,000.
    int64_t timeMs = std::llround(fraction * MsPerDay);
    return static_cast<int64_t>(days) * MsPerDay + timeMs;
}

TDateTime MsToDateTime(int64_t ms) {
    const int64_t days = FloorDiv(ms, MsPerDay);
    const int64_t timeMs = ms - days * MsPerDay;
    const double fraction = static_cast<double>(timeMs) / MsPerDay;
    // Mirrors DateTimeToMs: -64,800,000 is day -1 with 06:00, so the fraction is subtracted and
    // -1.25 comes back.
    return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

DateTimeParts DecodeDateTime(TDateTime value) {
    const int64_t ms = DateTimeToMs(value);
    const int64_t days = FloorDiv(ms, MsPerDay);
    int64_t timeMs = ms - days * MsPerDay;
    DateTimeParts parts;
    DateFromDays(days, parts.year, parts.month, parts.day);
    parts.millisecond = static_cast<int>(timeMs % 1000);
    timeMs /= 1000;
    parts.second = static_cast<int>(timeMs % 60);
    timeMs /= 60;
    parts.minute = static_cast<int>(timeMs % 60);
    parts.hour = static_cast<int>(timeMs / 60);
    return parts;
}

int DayOfWeekOfDays(int64_t days) {
    // 1899-12-30 was a Saturday (7).
    const int64_t r = ((days % 7) + 7) % 7;
    return static_cast<int>((r + 6) % 7) + 1;
}

int DayOfWeek(TDateTime value) {
    return DayOfWeekOfDays(FloorDiv(DateTimeToMs(value), MsPerDay));
}

bool IsCalendarDateTime(TDateTime value) {
    // Compared on the millisecond axis: before 1899-12-30 the time of day is subtracted from
    // the (negative) day number, so 0001-01-01 23:59 is a smaller double than 0001-01-01.
    static const int64_t FirstMs = DaysFromDate(1, 1, 1) * MsPerDay;
    static const int64_t EndMs = (DaysFromDate(9999, 12, 31) + 1) * MsPerDay;
    // Has to come before the conversion, which would turn NaN into 1899-12-30 and let it pass.
    if (!std::isfinite(value))
        return false;
    const int64_t ms = DateTimeToMs(value);
    return ms >= FirstMs && ms < EndMs;
}

TDateTime NeverDateTime() {
    static const TDateTime Never = EncodeDateTime(9999, 12, 31);
    return Never;
}

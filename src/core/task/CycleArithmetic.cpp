#include "CycleArithmetic.h"

#include "Task.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

enum Unit { Minute = 0, Hour, Day, Week, Month, Year };
constexpr int Saturday = 7;
constexpr int Sunday = 1;
constexpr int February = 2;

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

int64_t CeilDiv(int64_t a, int64_t b) {
    return -FloorDiv(-a, b);
}

// The last millisecond a repeat rule can reach: 9999-12-31 23:59:59.999.
int64_t LastCalendarMs() {
    static const int64_t Last = DateTimeToMs(NeverDateTime()) + MsPerDay - 1;
    return Last;
}

// An occurrence past the end of the calendar: later than any moment, so every catch-up
// loop stops at it.
constexpr int64_t PastCalendarMs = std::numeric_limits<int64_t>::max();

int64_t WithinCalendar(int64_t ms) {
    return ms > LastCalendarMs() ? PastCalendarMs : ms;
}

// A rule whose next occurrence would pass the end of the calendar ends without one: its
// activation is the moment that never comes.
void EndAtCalendarEnd(TTask& task) {
    task.Activation = NeverDateTime();
    task.Ended = true;
    task.WeekendShifted = false;
}

// A point in time split into a month index (year * 12 + month - 1), a day and the time
// of day in milliseconds.
struct CalendarPoint {
    int64_t monthIndex = 0;
    int day = 1;
    int64_t timeMs = 0;
};

CalendarPoint Split(int64_t ms) {
    const int64_t days = FloorDiv(ms, MsPerDay);
    CalendarPoint p;
    p.timeMs = ms - days * MsPerDay;
    int64_t year = 0;
    int month = 1;
    DateFromDays(days, year, month, p.day);
    p.monthIndex = year * 12 + (month - 1);
    return p;
}

int64_t YearOf(int64_t monthIndex) {
    return FloorDiv(monthIndex, 12);
}

int MonthOf(int64_t monthIndex) {
    return static_cast<int>(monthIndex - YearOf(monthIndex) * 12) + 1;
}

int LengthOf(int64_t monthIndex) {
    return DaysInMonth(YearOf(monthIndex), MonthOf(monthIndex));
}

int64_t Join(int64_t monthIndex, int day, int64_t timeMs) {
    // A count of months large enough to leave the calendar is past it, rather than an
    // overflow.
    if (YearOf(monthIndex) > 9999)
        return PastCalendarMs;
    return WithinCalendar(DaysFromDate(YearOf(monthIndex), MonthOf(monthIndex), day) * MsPerDay +
                          timeMs);
}

// Walking on the calendar by `step` months from `origin`, every pass cuts the day to the
// length of the month it reaches, and a day once cut stays cut. The k-th occurrence's day
// is therefore the origin's day, cut to the shortest month among the first k reached.
int StickyDay(const CalendarPoint& origin, int64_t step, int64_t k) {
    int day = origin.day;
    if (k <= 0 || day <= 28)
        return day;
    // Months of the year repeat after `period` passes; only February depends on the year.
    const int64_t period = 12 / std::gcd(step % 12, int64_t{12});
    int64_t firstFebruary = 0;
    for (int64_t j = 1; j <= std::min(k, period); ++j) {
        const int64_t index = origin.monthIndex + j * step;
        if (MonthOf(index) == February) {
            firstFebruary = j;
            continue;
        }
        day = std::min(day, LengthOf(index));
    }
    if (firstFebruary == 0)
        return day;
    // The Februaries reached lie `period * step / 12` years apart, and whether a year is
    // a leap year repeats every 400 years, so 400 visits show every case there is.
    int64_t visits = 0;
    for (int64_t j = firstFebruary; j <= k && visits < 400; j += period, ++visits) {
        day = std::min(day, LengthOf(origin.monthIndex + j * step));
        if (day <= 28)
            break;
    }
    return day;
}

int64_t StickyOccurrence(const CalendarPoint& origin, int64_t step, int64_t k) {
    const int64_t index = origin.monthIndex + k * step;
    return Join(index, StickyDay(origin, step, k), origin.timeMs);
}

// The calendar rule of every N months (or N * 12 for years): from `origin`, the first
// occurrence after `nowMs`.
int64_t CatchUpByMonths(int64_t originMs, int64_t step, int64_t nowMs) {
    const CalendarPoint origin = Split(originMs);
    const CalendarPoint now = Split(nowMs);
    // Every occurrence in a month before now's month lies before now.
    int64_t k = std::max<int64_t>(0, FloorDiv(now.monthIndex - origin.monthIndex, step));
    if (k == 0 && originMs > nowMs)
        return originMs;
    int64_t t = StickyOccurrence(origin, step, k);
    while (t <= nowMs)
        t = StickyOccurrence(origin, step, ++k);
    return t;
}

int TargetDay(int target, int length) {
    if (target == 32)
        return length - 1;
    if (target == 33)
        return length;
    return std::min(target, length);
}

int64_t MonthDayOccurrence(const CalendarPoint& origin, int64_t step, int64_t k, int target) {
    const int64_t index = origin.monthIndex + k * step;
    return Join(index, TargetDay(target, LengthOf(index)), origin.timeMs);
}

// A fixed step on the time axis: the first origin + k * step that is after now and not
// before start.
int64_t CatchUpBySpan(int64_t originMs, int64_t step, int64_t nowMs, int64_t startMs) {
    const int64_t afterNow = originMs > nowMs ? 0 : FloorDiv(nowMs - originMs, step) + 1;
    const int64_t notBeforeStart = originMs >= startMs ? 0 : CeilDiv(startMs - originMs, step);
    return WithinCalendar(originMs + std::max(afterNow, notBeforeStart) * step);
}

int64_t UnitStepMs(int unit, int64_t count) {
    static constexpr int64_t Minutes[] = {1, 60, 24 * 60, 7 * 24 * 60};
    return count * Minutes[unit] * 60'000;
}

int64_t MonthsPerPeriod(const TTask& task) {
    return task.Cycle_1 == Year ? int64_t{task.Cycle_2} * 12 : int64_t{task.Cycle_2};
}

// The weekend rule shared by rules 1 and 2. `nextPeriod` gives the occurrence one period
// after the current Activation.
template <typename NextPeriod> void ApplyWeekendRule(TTask& task, NextPeriod nextPeriod) {
    if (task.NoWeekend != 1) {
        task.WeekendShifted = false;
        return;
    }
    const int weekday = DayOfWeek(task.Activation);
    if (weekday != Saturday && weekday != Sunday)
        return;
    if (!task.WeekendShifted) {
        task.Activation =
            MsToDateTime(DateTimeToMs(task.Activation) - (weekday == Sunday ? 2 : 1) * MsPerDay);
        task.WeekendShifted = true;
    } else {
        const int64_t next = nextPeriod(DateTimeToMs(task.Activation));
        if (next == PastCalendarMs) {
            EndAtCalendarEnd(task);
            return;
        }
        task.Activation = MsToDateTime(next);
        task.WeekendShifted = false;
    }
}

void RunRule(TTask& task, TDateTime now) {
    switch (task.CycleMode) {
    case 1:
        AdvanceByUnits(task, now);
        break;
    case 2:
        AdvanceByMonthDay(task, now);
        break;
    case 3:
        AdvanceByWeekdays(task, now);
        break;
    default:
        break;
    }
}

const char* DaySuffix(int dayNumber) {
    switch ((dayNumber < 0 ? -dayNumber : dayNumber) % 10) {
    case 1:
        return "st";
    case 2:
        return "nd";
    case 3:
        return "rd";
    default:
        return "th";
    }
}

} // namespace

bool HasValidCycle(const TTask& task) {
    if (task.Cycle_2 < 1 || !IsCalendarDateTime(task.Start) || !IsCalendarDateTime(task.Activation))
        return false;
    switch (task.CycleMode) {
    case 1:
        return task.Cycle_1 >= Minute && task.Cycle_1 <= Year;
    case 2:
        return task.Cycle_1 >= 0 && task.Cycle_1 <= 32;
    case 3:
        return task.Cycle_1 >= 0;
    default:
        return false;
    }
}

void AdvanceByUnits(TTask& task, TDateTime now) {
    const int64_t nowMs = DateTimeToMs(now);
    const int64_t startMs = DateTimeToMs(task.Start);
    const int unit = task.Cycle_1;
    auto nextPeriod = [&](int64_t fromMs) -> int64_t {
        if (unit <= Week)
            return WithinCalendar(fromMs + UnitStepMs(unit, task.Cycle_2));
        return StickyOccurrence(Split(fromMs), MonthsPerPeriod(task), 1);
    };
    const int64_t fromMs = DateTimeToMs(task.Activation);
    const int64_t resultMs =
        unit <= Week ? CatchUpBySpan(fromMs, UnitStepMs(unit, task.Cycle_2), nowMs, startMs)
                     : CatchUpByMonths(fromMs, MonthsPerPeriod(task), nowMs);
    if (resultMs == PastCalendarMs) {
        EndAtCalendarEnd(task);
        return;
    }
    task.Activation = MsToDateTime(resultMs);
    ApplyWeekendRule(task, nextPeriod);
}

void AdvanceByMonthDay(TTask& task, TDateTime now) {
    const int64_t nowMs = DateTimeToMs(now);
    const int64_t startMs = DateTimeToMs(task.Start);
    const int target = task.Cycle_1 + 1;
    const int64_t step = task.Cycle_2;
    auto behind = [&](int64_t t) { return t <= nowMs || t < startMs; };

    const int64_t originMs = DateTimeToMs(task.Activation);
    int64_t resultMs = originMs;
    if (behind(originMs)) {
        const CalendarPoint origin = Split(originMs);
        // Occurrences in a month before the month of max(now, Start) are all behind.
        const CalendarPoint threshold = Split(std::max(nowMs, startMs));
        int64_t k = std::max<int64_t>(1, FloorDiv(threshold.monthIndex - origin.monthIndex, step));
        resultMs = MonthDayOccurrence(origin, step, k, target);
        while (behind(resultMs))
            resultMs = MonthDayOccurrence(origin, step, ++k, target);
    }
    if (resultMs == PastCalendarMs) {
        EndAtCalendarEnd(task);
        return;
    }
    task.Activation = MsToDateTime(resultMs);
    ApplyWeekendRule(
        task, [&](int64_t fromMs) { return MonthDayOccurrence(Split(fromMs), step, 1, target); });
}

void AdvanceByWeekdays(TTask& task, TDateTime now) {
    const int64_t nowMs = DateTimeToMs(now);
    const int64_t startMs = DateTimeToMs(task.Start);
    const int64_t originMs = DateTimeToMs(task.Activation);
    const int firstWeekday = DayOfWeek(task.Activation);
    const int64_t step = int64_t{task.Cycle_2} * 7 * MsPerDay;
    // A rule without a weekday never comes.
    if ((task.Cycle_1 & 0x7F) == 0) {
        task.Activation = NeverDateTime();
        return;
    }
    int64_t best = PastCalendarMs;
    for (int i = 0; i < 7; ++i) {
        if ((task.Cycle_1 & (1 << i)) == 0)
            continue;
        const int64_t candidate = originMs + (i + 1 - firstWeekday) * MsPerDay;
        best = std::min(best, CatchUpBySpan(candidate, step, nowMs, startMs));
    }
    if (best == PastCalendarMs) {
        EndAtCalendarEnd(task);
        return;
    }
    task.Activation = MsToDateTime(best);
}

TDateTime ComputeActivation(TTask& task, TDateTime now) {
    task.WeekendShifted = false;
    task.Activation = task.Start;
    const bool repeats = HasValidCycle(task);
    if (repeats)
        RunRule(task, now);
    if (now > task.Activation && task.DontRemindWhenOvertime)
        task.Ended = true;
    // The weekend rule moved the occurrence back to a Friday that has passed already.
    if (repeats && now > task.Activation && !task.DontRemindWhenOvertime && task.NoWeekend == 1 &&
        task.WeekendShifted)
        RunRule(task, now);
    if (task.Stop > 0.0 && task.Stop < task.Activation)
        task.Ended = true;
    return task.Activation;
}

namespace {

// One phrase of the description in the window's language (English without a translation).
std::string Phrase(const TextTranslation& translate, const char* text) {
    return Translate(translate, "CycleDescription", text);
}

// `phrase` with %1 and %2 replaced by the values, in one pass, so that a value never has its
// own text read as a place holder.
std::string Fill(const std::string& phrase, const std::string& first,
                 const std::string& second = std::string()) {
    std::string text;
    text.reserve(phrase.size() + first.size() + second.size());
    for (std::size_t i = 0; i < phrase.size(); ++i) {
        if (phrase[i] == '%' && i + 1 < phrase.size() &&
            (phrase[i + 1] == '1' || phrase[i + 1] == '2')) {
            text += phrase[i + 1] == '1' ? first : second;
            ++i;
        } else {
            text += phrase[i];
        }
    }
    return text;
}

// The phrase for a count: singular for 1, plural from 2 on, and the one without a unit for a
// count below 1 (which no rule holds, but which the old files may).
const char* ByCount(int count, const char* singular, const char* plural, const char* none) {
    if (count == 1)
        return singular;
    return count >= 2 ? plural : none;
}

} // namespace

std::string CycleDescription(const TTask& task, const TextTranslation& translate) {
    static constexpr const char* Singular[] = {MINDLARK_TEXT("CycleDescription", "every %1 minute"),
                                               MINDLARK_TEXT("CycleDescription", "every %1 hour"),
                                               MINDLARK_TEXT("CycleDescription", "every %1 day"),
                                               MINDLARK_TEXT("CycleDescription", "every %1 week"),
                                               MINDLARK_TEXT("CycleDescription", "every %1 month"),
                                               MINDLARK_TEXT("CycleDescription", "every %1 year")};
    static constexpr const char* Plural[] = {MINDLARK_TEXT("CycleDescription", "every %1 minutes"),
                                             MINDLARK_TEXT("CycleDescription", "every %1 hours"),
                                             MINDLARK_TEXT("CycleDescription", "every %1 days"),
                                             MINDLARK_TEXT("CycleDescription", "every %1 weeks"),
                                             MINDLARK_TEXT("CycleDescription", "every %1 months"),
                                             MINDLARK_TEXT("CycleDescription", "every %1 years")};
    static constexpr const char* EveryWithoutUnit = MINDLARK_TEXT("CycleDescription", "every %1");
    static constexpr const char* DayNames[] = {
        MINDLARK_TEXT("CycleDescription", "Sun"), MINDLARK_TEXT("CycleDescription", "Mon"),
        MINDLARK_TEXT("CycleDescription", "Tue"), MINDLARK_TEXT("CycleDescription", "Wed"),
        MINDLARK_TEXT("CycleDescription", "Thu"), MINDLARK_TEXT("CycleDescription", "Fri"),
        MINDLARK_TEXT("CycleDescription", "Sat")};
    static constexpr const char* Ordinals[] = {
        MINDLARK_TEXT("CycleDescription", "%1th"), MINDLARK_TEXT("CycleDescription", "%1st"),
        MINDLARK_TEXT("CycleDescription", "%1nd"), MINDLARK_TEXT("CycleDescription", "%1rd")};
    const int count = task.Cycle_2;
    const std::string number = std::to_string(count);
    std::string text;
    switch (task.CycleMode) {
    case 1:
        if (task.Cycle_1 >= Minute && task.Cycle_1 <= Year)
            text = Fill(Phrase(translate, ByCount(count, Singular[task.Cycle_1],
                                                  Plural[task.Cycle_1], EveryWithoutUnit)),
                        number);
        else
            text = Fill(Phrase(translate, EveryWithoutUnit), number);
        break;
    case 2: {
        std::string day;
        if (task.Cycle_1 == 31) {
            day = Phrase(translate, MINDLARK_TEXT("CycleDescription", "next to last"));
        } else if (task.Cycle_1 >= 30) {
            day = Phrase(translate, MINDLARK_TEXT("CycleDescription", "last"));
        } else {
            const std::string suffix = DaySuffix(task.Cycle_1 + 1);
            const char* ordinal = suffix == "st"   ? Ordinals[1]
                                  : suffix == "nd" ? Ordinals[2]
                                  : suffix == "rd" ? Ordinals[3]
                                                   : Ordinals[0];
            day = Fill(Phrase(translate, ordinal), std::to_string(task.Cycle_1 + 1));
        }
        text =
            Fill(Phrase(translate,
                        ByCount(count,
                                MINDLARK_TEXT("CycleDescription", "each %1 day of every %2 month"),
                                MINDLARK_TEXT("CycleDescription", "each %1 day of every %2 months"),
                                MINDLARK_TEXT("CycleDescription", "each %1 day of every %2"))),
                 day, number);
        break;
    }
    case 3: {
        std::string days;
        bool first = true;
        for (int i = 0; i < 7; ++i) {
            if ((task.Cycle_1 & (1 << i)) == 0)
                continue;
            if (!first)
                days += ", ";
            days += Phrase(translate, DayNames[i]);
            first = false;
        }
        text = Fill(Phrase(translate,
                           ByCount(count, MINDLARK_TEXT("CycleDescription", "on %1 every %2 week"),
                                   MINDLARK_TEXT("CycleDescription", "on %1 every %2 weeks"),
                                   MINDLARK_TEXT("CycleDescription", "on %1 every %2"))),
                    days, number);
        break;
    }
    default:
        break;
    }
    if (task.NoWeekend == 1)
        text += Phrase(translate, MINDLARK_TEXT("CycleDescription", " (no weekend)"));
    return text;
}

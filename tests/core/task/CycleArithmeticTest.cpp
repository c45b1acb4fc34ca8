/*
 * Pins down which occurrence ComputeActivation picks for a task at a given time. The function
 * returns the time and also writes to the task, so the tests look at Activation, Ended and
 * WeekendShifted as well as the result. A parameterised table covers ordinary rules; the tests
 * after it cover ending, rounding over long spans, values outside the valid ranges and the end of
 * the calendar. Tasks are built with CycleTask from a start, a mode, two cycle values whose
 * meaning depends on the mode, and an optional weekend setting.
 */
#include "CycleTestSupport.h"

#include "task/CycleArithmetic.h"

#include <gtest/gtest.h>

namespace {

// Units for mode 1, where the first cycle value is the unit and the second the count. The
// numbering matters: 0 to 5 are valid, and 6 is expected to mean no repeat.
enum { Minute, Hour, Day, Week, Month, Year };
// Bits of the weekday mask used by mode 3, starting with Sunday as the lowest. Mon | Fri is 34,
// Saturday is 64 and the whole week is 127.
constexpr int Sun = 1, Mon = 2, Wed = 8, Fri = 32;

struct Case {
    const char* what;
    TTask task;
    TDateTime now;
    TDateTime expected;
    bool weekendShifted = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

class CycleRules : public testing::TestWithParam<Case> {};

TEST_P(CycleRules, FirstOccurrenceAfterNow) {
    // A copy, because GetParam() gives a const reference and ComputeActivation modifies the task.
    Case c = GetParam();
    const TDateTime result = ComputeActivation(c.task, c.now);
    // Comparing the formatted times makes a failure readable and ignores differences too small to
    // show in the printed milliseconds.
    EXPECT_EQ(Show(result), Show(c.expected)) << c.what;
    EXPECT_EQ(result, c.task.Activation);
    EXPECT_EQ(c.task.WeekendShifted, c.weekendShifted) << c.what;
    // This includes the empty weekday mask: it yields NeverDateTime() but does not end the task,
    // unlike a rule that runs off the calendar.
    EXPECT_FALSE(c.task.Ended) << c.what;
}

// In mode 2 the first value is a zero-based day, so 14 is the 15th and 30 the 31st; 31 means next
// to last and 32 last. Mode 1 steps from the previous occurrence, so 31 January becomes 28
// February and then 28 May, while mode 2 returns to 31 March. For the weekend rule, a daily task
// at Friday 10:00 has Saturday moved back to Friday 09:00, which has passed; one more period gives
// Sunday, which is kept unshifted.
INSTANTIATE_TEST_SUITE_P(
    Rules, CycleRules,
    testing::Values(
        Case{"daily, today's time still ahead", CycleTask(At(2024, 5, 12, 9), 1, Day, 1),
             At(2024, 5, 15, 8), At(2024, 5, 15, 9)},
        Case{"daily, today's time passed", CycleTask(At(2024, 5, 12, 9), 1, Day, 1),
             At(2024, 5, 15, 10), At(2024, 5, 16, 9)},
        Case{"exactly at an occurrence the next one is due",
             CycleTask(At(2024, 5, 12, 9), 1, Hour, 3), At(2024, 5, 12, 15), At(2024, 5, 12, 18)},
        Case{"every 7 minutes", CycleTask(At(2024, 5, 12, 9), 1, Minute, 7), At(2024, 5, 12, 10),
             At(2024, 5, 12, 10, 3)},
        Case{"start in the future is the activation", CycleTask(At(2030, 1, 1, 9), 1, Week, 2),
             At(2024, 5, 12, 9), At(2030, 1, 1, 9)},
        Case{"monthly from 31 January reaches end of February",
             CycleTask(At(2023, 1, 31, 9), 1, Month, 1), At(2023, 2, 1), At(2023, 2, 28, 9)},
        Case{"a day cut at February stays cut", CycleTask(At(2023, 1, 31, 9), 1, Month, 1),
             At(2023, 5, 1), At(2023, 5, 28, 9)},
        Case{"leap February", CycleTask(At(2024, 1, 31, 9), 1, Month, 1), At(2024, 3, 1),
             At(2024, 3, 29, 9)},
        Case{"cut at a 30-day month", CycleTask(At(2023, 3, 31, 9), 1, Month, 1), At(2023, 7, 1),
             At(2023, 7, 30, 9)},
        Case{"every 18 months from November", CycleTask(At(2023, 11, 10, 9), 1, Month, 18),
             At(2023, 12, 1), At(2025, 5, 10, 9)},
        Case{"yearly from 29 February", CycleTask(At(2020, 2, 29, 9), 1, Year, 1), At(2020, 3, 1),
             At(2021, 2, 28, 9)},
        Case{"29 February once cut stays 28 in a leap year",
             CycleTask(At(2020, 2, 29, 9), 1, Year, 1), At(2024, 1, 1), At(2024, 2, 28, 9)},
        Case{"every 4 years from a leap day keeps it", CycleTask(At(2000, 2, 29, 9), 1, Year, 4),
             At(2021, 1, 1), At(2024, 2, 29, 9)},
        Case{"every 4 years cut at 2100", CycleTask(At(2096, 2, 29, 9), 1, Year, 4), At(2101, 1, 1),
             At(2104, 2, 28, 9)},
        Case{"day 31 in a leap February", CycleTask(At(2024, 1, 31, 9), 2, 30, 1), At(2024, 2, 1),
             At(2024, 2, 29, 9)},
        Case{"day 31 in a common February", CycleTask(At(2023, 1, 31, 9), 2, 30, 1), At(2023, 2, 1),
             At(2023, 2, 28, 9)},
        Case{"day 31 is not sticky", CycleTask(At(2023, 1, 31, 9), 2, 30, 1), At(2023, 3, 1),
             At(2023, 3, 31, 9)},
        Case{"next to last, leap February", CycleTask(At(2024, 1, 30, 9), 2, 31, 1), At(2024, 2, 1),
             At(2024, 2, 28, 9)},
        Case{"next to last, common February", CycleTask(At(2023, 1, 30, 9), 2, 31, 1),
             At(2023, 2, 1), At(2023, 2, 27, 9)},
        Case{"last day", CycleTask(At(2023, 1, 31, 9), 2, 32, 2), At(2023, 2, 1),
             At(2023, 3, 31, 9)},
        Case{"month day, future start that is not the day", CycleTask(At(2024, 6, 5, 9), 2, 14, 1),
             At(2024, 6, 1), At(2024, 6, 5, 9)},
        Case{"month day, past start skips its own month", CycleTask(At(2024, 6, 5, 9), 2, 14, 1),
             At(2024, 6, 6), At(2024, 7, 15, 9)},
        Case{"month day every 3 months years later", CycleTask(At(2001, 1, 10, 9), 2, 14, 3),
             At(2024, 6, 6), At(2024, 7, 15, 9)},
        Case{"weekdays, future start on a Wednesday",
             CycleTask(At(2024, 5, 15, 10), 3, Mon | Fri, 1), At(2024, 5, 1), At(2024, 5, 17, 10)},
        Case{"Monday every 2 weeks from a Wednesday", CycleTask(At(2024, 5, 15, 10), 3, Mon, 2),
             At(2024, 5, 1), At(2024, 5, 27, 10)},
        Case{"weekdays years later", CycleTask(At(2001, 5, 16, 10), 3, Sun | Wed, 1),
             At(2024, 5, 15, 11), At(2024, 5, 19, 10)},
        Case{"an empty mask never comes", CycleTask(At(2024, 5, 15, 10), 3, 0, 1), At(2024, 5, 1),
             NeverDateTime()},
        Case{"weekend rule moves Saturday to Friday", CycleTask(At(2024, 5, 11, 9), 1, Week, 1, 1),
             At(2024, 5, 15, 12), At(2024, 5, 17, 9), true},
        Case{"weekend rule moves Sunday to Friday", CycleTask(At(2024, 5, 12, 9), 1, Week, 1, 1),
             At(2024, 5, 15, 12), At(2024, 5, 17, 9), true},
        Case{"the weekend rule applies to a month day", CycleTask(At(2024, 5, 15, 9), 2, 14, 1, 1),
             At(2024, 5, 16), At(2024, 6, 14, 9), true},
        Case{"a passed Friday moves one period on", CycleTask(At(2024, 5, 11, 9), 1, Week, 1, 1),
             At(2024, 5, 17, 10), At(2024, 5, 24, 9), true},
        Case{"from a passed Friday onto the weekend: one further period",
             CycleTask(At(2024, 5, 13, 9), 1, Day, 1, 1), At(2024, 5, 17, 10), At(2024, 5, 19, 9),
             false},
        Case{"the weekend rule is off for weekday rules",
             CycleTask(At(2024, 5, 11, 9), 3, 64, 1, 1), At(2024, 5, 15, 12), At(2024, 5, 18, 9)}));

TEST(CycleArithmetic, NoRuleFiresOnceAtStart) {
    TTask task = CycleTask(At(2024, 5, 1, 9), 0, -1, 0);
    // The start is two weeks in the past and is still returned, so an overdue one-off task stays
    // due until DontRemindWhenOvertime ends it.
    EXPECT_EQ(ComputeActivation(task, At(2024, 5, 15)), At(2024, 5, 1, 9));
    EXPECT_FALSE(task.Ended);

    task.DontRemindWhenOvertime = true;
    EXPECT_EQ(ComputeActivation(task, At(2024, 5, 15)), At(2024, 5, 1, 9));
    EXPECT_TRUE(task.Ended);
}

TEST(CycleArithmetic, StopBeforeTheActivationEndsTheTask) {
    TTask task = CycleTask(At(2024, 5, 1, 9), 1, Day, 1);
    task.Stop = At(2024, 5, 10, 12);
    // Daily at 09:00, the next occurrence is 11 May, after the stop at noon on 10 May. That time
    // is still returned; only Ended tells the caller that it must not fire.
    EXPECT_EQ(ComputeActivation(task, At(2024, 5, 10, 10)), At(2024, 5, 11, 9));
    EXPECT_TRUE(task.Ended);
}

TEST(CycleArithmetic, NeverClearsEnded) {
    TTask task = CycleTask(At(2024, 5, 1, 9), 1, Day, 1);
    task.Ended = true;
    // ComputeActivation leaves a set Ended as it is, so code that revives a task has to clear the
    // flag itself.
    ComputeActivation(task, At(2024, 5, 10));
    EXPECT_TRUE(task.Ended);
}

TEST(CycleArithmetic, OverdueWithDontRemindEndsInsteadOfMovingOn) {
    // The shifted Friday has passed; with DontRemindWhenOvertime the task ends there.
    TTask task = CycleTask(At(2024, 5, 11, 9), 1, Week, 1, 1);
    task.DontRemindWhenOvertime = true;
    // The same start, rule and time without the flag move on to 24 May in the table above.
    EXPECT_EQ(ComputeActivation(task, At(2024, 5, 17, 10)), At(2024, 5, 17, 9));
    EXPECT_TRUE(task.Ended);
}

// Times are fractions of a day in floating point, so adding a minute millions of times would build
// up an error. From 1994 to 2024 the minute rule passes nearly 16 million occurrences, and the
// result must still fall on a whole minute.
TEST(CycleArithmetic, ThirtyYearsOfDailyOccurrencesKeepTheTimeOfDay) {
    for (int unit : {Minute, Hour, Day, Week}) {
        TTask task = CycleTask(At(1994, 3, 7, 9, 0), 1, unit, 1);
        const TDateTime result = ComputeActivation(task, At(2024, 5, 15, 8, 59) + 0.3 / 86400);
        const DateTimeParts p = DecodeDateTime(result);
        EXPECT_EQ(p.second, 0) << Show(result);
        EXPECT_EQ(p.millisecond, 0) << Show(result);
        // Exact equality on purpose: the result must be the very value that encoding its own date
        // and time gives, not one merely close to it.
        EXPECT_EQ(result, EncodeDateTime(p.year, p.month, p.day, p.hour, p.minute)) << unit;
    }
    TTask daily = CycleTask(At(1994, 3, 7, 9, 0), 1, Day, 1);
    EXPECT_EQ(Show(ComputeActivation(daily, At(2024, 5, 15, 8, 59))), "2024-05-15 09:00:00.000");
}

TEST(CycleArithmetic, ValuesTheEditorNeverWritesMeanNoRepeat) {
    struct Bad {
        int mode, cycle1, cycle2;
    };
    // The rows step outside the accepted ranges: units 0 to 5, month days up to 32, a mask that is
    // not negative and a count of at least 1. Such a task behaves like one with no rule and stays
    // at its start. An empty mask is different, since it gives NeverDateTime().
    for (Bad bad : {Bad{1, Day, 0}, Bad{1, Day, -3}, Bad{1, 6, 1}, Bad{1, -1, 1}, Bad{2, 33, 1},
                    Bad{2, -2, 1}, Bad{3, -5, 1}, Bad{3, Mon, 0}, Bad{7, 1, 1}}) {
        TTask task = CycleTask(At(2024, 5, 1, 9), bad.mode, bad.cycle1, bad.cycle2, 1);
        EXPECT_EQ(ComputeActivation(task, At(2024, 5, 15)), At(2024, 5, 1, 9))
            << bad.mode << " " << bad.cycle1 << " " << bad.cycle2;
        EXPECT_FALSE(task.WeekendShifted);
    }
}

TEST(CycleArithmetic, HugeCountsAndDamagedStartsDoNotHang) {
    // The next occurrence lies past the end of the calendar: the rule ends there.
    TTask months = CycleTask(At(2024, 5, 1, 9), 1, Month, 2147483647);
    EXPECT_EQ(ComputeActivation(months, At(2024, 5, 15)), NeverDateTime());
    EXPECT_TRUE(months.Ended);

    // Seven times this count does not fit in 32 bits, so the step from weeks to days must not wrap
    // round to a date in the past.
    TTask weeks = CycleTask(At(2024, 5, 1, 9), 3, 127, 2147483647);
    ComputeActivation(weeks, At(2024, 5, 15));
    EXPECT_EQ(weeks.Activation, NeverDateTime());
    EXPECT_TRUE(weeks.Ended);

    // A start this large lies after the current time, so it is returned unchanged as a future
    // start.
    TTask damaged = CycleTask(1e300, 1, Minute, 1);
    EXPECT_EQ(ComputeActivation(damaged, At(2024, 5, 15)), 1e300);
}

TEST(CycleArithmetic, ARuleEndsWhereItsNextOccurrenceWouldPassTheCalendar) {
    struct Rule {
        const char* what;
        int mode, cycle1, cycle2, noWeekend;
    };
    const Rule rules[] = {
        {"every minute", 1, Minute, 1, -1},
        {"every hour", 1, Hour, 1, -1},
        {"every day", 1, Day, 1, -1},
        {"every day, no weekend", 1, Day, 1, 1},
        {"every week", 1, Week, 1, -1},
        {"every month", 1, Month, 1, -1},
        {"every month, no weekend", 1, Month, 1, 1},
        {"every year", 1, Year, 1, -1},
        {"every 7 years", 1, Year, 7, -1},
        {"1st day of the month", 2, 0, 1, -1},
        {"15th day of the month, no weekend", 2, 14, 1, 1},
        {"31st day of the month", 2, 30, 1, -1},
        {"next to last day of the month", 2, 31, 1, -1},
        {"last day of the month", 2, 32, 1, -1},
        {"every weekday", 3, 127, 1, -1},
        {"Mondays every 3 weeks", 3, Mon, 3, -1},
    };
    const TDateTime lastMinute = At(9999, 12, 31, 23, 59);
    // The last start equals the first clock value below. An occurrence exactly at the current time
    // counts as passed, so even that task has nothing left.
    const TDateTime starts[] = {At(2024, 1, 31, 9), At(9999, 12, 31, 9), lastMinute};
    // The last minute of the calendar, and a clock that has run past it.
    for (TDateTime now : {lastMinute, lastMinute + 1.0 / 1440, 1e8}) {
        for (const Rule& rule : rules) {
            for (TDateTime start : starts) {
                TTask task = CycleTask(start, rule.mode, rule.cycle1, rule.cycle2, rule.noWeekend);
                EXPECT_EQ(ComputeActivation(task, now), NeverDateTime())
                    << rule.what << " from " << Show(start) << " at " << Show(now);
                EXPECT_TRUE(task.Ended) << rule.what << " from " << Show(start);
                EXPECT_FALSE(task.WeekendShifted) << rule.what;
            }
        }
    }

    // An occurrence in the last minute still comes.
    TTask task = CycleTask(EncodeDateTime(9999, 12, 31, 23, 57, 30), 1, Minute, 1);
    // Steps from 23:57:30 reach 23:59:30, which is after the current 23:59:00 and still inside the
    // last day. The limit is therefore the end of that day, not the start of its last minute.
    EXPECT_EQ(Show(ComputeActivation(task, lastMinute)), "9999-12-31 23:59:30.000");
    EXPECT_FALSE(task.Ended);
}

} // namespace

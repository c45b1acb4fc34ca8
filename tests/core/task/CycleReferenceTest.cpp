// The repeat arithmetic jumps straight to the wanted period. This test keeps the slow,
// literal period-by-period walk and checks that both give the same result.
#include "CycleTestSupport.h"

#include "task/CycleArithmetic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// Works on the caller's task through the reference, so Compute leaves its result in Activation,
// WeekendShifted and Ended, the fields compared with the direct calculation.
struct ReferenceWalk {
    TTask& task;
    int64_t now;
    int64_t start = DateTimeToMs(task.Start);

    // The start bound matters in mode 3: with a start on Wednesday, the Monday of that week lies
    // before it and must be skipped even when now is earlier still.
    bool Behind(int64_t t) const { return t <= now || t < start; }

    static int64_t AddMonths(int64_t ms, int64_t months, int targetDay /* 0: sticky */) {
        // Rounds down for times before the epoch as well: -1 ms gives day -1 with a time of
        // 23:59:59.999, where plain division would give day 0 and a negative time.
        const int64_t days = ms >= 0 ? ms / MsPerDay : -((-ms + MsPerDay - 1) / MsPerDay);
        const int64_t timeMs = ms - days * MsPerDay;
        int64_t year;
        int month, day;
        DateFromDays(days, year, month, day);
        // Months are counted from zero across years: November 2024 plus 3 is 2024 * 12 + 10 + 3 =
        // 24301, which splits into year 2025 and month 2.
        int64_t index = year * 12 + (month - 1) + months;
        year = index / 12;
        month = static_cast<int>(index % 12) + 1;
        const int length = DaysInMonth(year, month);
        // Sticky keeps the day of the date passed in, so a day once shortened stays short: January
        // 31 goes to February 29 in 2024 and then to March 29.
        if (targetDay == 0)
            day = std::min(day, length);
        else if (targetDay == 32)
            day = length - 1;
        else if (targetDay == 33)
            day = length;
        else
            day = std::min(targetDay, length);
        return DaysFromDate(year, month, day) * MsPerDay + timeMs;
    }

    int64_t NextPeriod(int64_t from) const {
        // Cycle_1 is zero-based, so 31 arrives as target 32, the next to last day, and 32 as
        // target 33, the last.
        if (task.CycleMode == 2)
            return AddMonths(from, task.Cycle_2, task.Cycle_1 + 1);
        static constexpr int64_t Minutes[] = {1, 60, 1440, 10080};
        if (task.Cycle_1 <= 3)
            return from + task.Cycle_2 * Minutes[task.Cycle_1] * 60000;
        return AddMonths(from, task.Cycle_1 == 4 ? task.Cycle_2 : task.Cycle_2 * 12LL, 0);
    }

    // A weekend date first moves back to Friday, two days from Sunday or one from Saturday. If the
    // flag is already set, it goes on by a whole period instead. On a weekday the flag keeps its
    // value.
    void Weekend() {
        if (task.NoWeekend != 1) {
            task.WeekendShifted = false;
            return;
        }
        const int w = DayOfWeek(task.Activation);
        if (w != 1 && w != 7)
            return;
        const int64_t a = DateTimeToMs(task.Activation);
        if (!task.WeekendShifted) {
            task.Activation = MsToDateTime(a - (w == 1 ? 2 : 1) * MsPerDay);
            task.WeekendShifted = true;
        } else {
            task.Activation = MsToDateTime(NextPeriod(a));
            task.WeekendShifted = false;
        }
    }

    // Moves Activation past now one period at a time. Cycle_2 must be positive, or the loops would
    // not end. In modes 1 and 2 a start later than now is kept as it is, even if it is not the
    // chosen day of the month.
    void Step() {
        int64_t a = DateTimeToMs(task.Activation);
        if (task.CycleMode == 3) {
            const int w0 = DayOfWeek(task.Activation);
            int64_t best = DateTimeToMs(NeverDateTime());
            for (int i = 0; i < 7; ++i) {
                if (!(task.Cycle_1 & (1 << i)))
                    continue;
                // Takes weekday i in the same week and at the same time as the activation, then
                // goes on in steps of Cycle_2 weeks. The earliest result wins, and an empty mask
                // leaves the never date.
                int64_t c = a + (i + 1 - w0) * MsPerDay;
                while (Behind(c))
                    c += task.Cycle_2 * 7LL * MsPerDay;
                best = std::min(best, c);
            }
            task.Activation = MsToDateTime(best);
            return;
        }
        if (task.CycleMode == 2 || task.Cycle_1 <= 3) {
            while (Behind(a))
                a = NextPeriod(a);
        } else {
            while (a <= now)
                a = NextPeriod(a);
        }
        task.Activation = MsToDateTime(a);
        Weekend();
    }

    void Compute() {
        task.WeekendShifted = false;
        task.Activation = task.Start;
        Step();
        const double nowValue = MsToDateTime(now);
        if (nowValue > task.Activation && task.DontRemindWhenOvertime)
            task.Ended = true;
        // The move to Friday can land in the past. With now at Saturday 10:00 and a two-day rule
        // due Saturday 12:00, Friday 12:00 is over; the second Step reaches Sunday, and Weekend
        // goes on to Tuesday.
        if (nowValue > task.Activation && !task.DontRemindWhenOvertime && task.NoWeekend == 1 &&
            task.WeekendShifted)
            Step();
        if (task.Stop > 0.0 && task.Stop < task.Activation)
            task.Ended = true;
    }
};

TEST(CycleReference, DirectCatchUpMatchesThePeriodByPeriodWalk) {
    // The fixed seed makes a failing rule come up again on the next run with the same standard
    // library.
    std::mt19937 random(20261215);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const int64_t baseNow = DateTimeToMs(At(2024, 1, 1));

    for (int i = 0; i < 4000; ++i) {
        const int mode = pick(1, 3);
        const int cycle1 = mode == 1 ? pick(0, 5) : mode == 2 ? pick(0, 32) : pick(0, 127);
        const int cycle2 = pick(1, i % 3 == 0 ? 40 : 3);
        // Keep the reference walk affordable: small units start closer to now.
        static constexpr int MaxAgeDays[] = {8, 400, 20000, 40000, 40000, 40000};
        // Eight days of a one-minute rule already take about 11520 steps, so the age limit grows
        // with the unit.
        const int maxAge = mode == 1 ? MaxAgeDays[cycle1] : 30000;
        const int64_t now =
            baseNow + int64_t{pick(0, 3650)} * MsPerDay + int64_t{pick(0, 86399)} * 1000;
        const int64_t startMs =
            now - int64_t{pick(-30, maxAge)} * MsPerDay + int64_t{pick(-1440, 1440)} * 60000;

        TTask fast = CycleTask(MsToDateTime(startMs), mode, cycle1, cycle2, pick(0, 1) ? 1 : -1);
        fast.DontRemindWhenOvertime = pick(0, 4) == 0;
        if (pick(0, 3) == 0)
            fast.Stop = MsToDateTime(now + int64_t{pick(-100, 100)} * MsPerDay);
        // Copied after the stop date and the overtime flag are set, so both calculations start
        // from the same task.
        TTask slow = fast;

        ComputeActivation(fast, MsToDateTime(now));
        ReferenceWalk{slow, now}.Compute();

        // Comparing the readable text first gives a useful failure message; the exact comparison
        // below then catches differences smaller than a millisecond.
        ASSERT_EQ(Show(fast.Activation), Show(slow.Activation))
            << "mode " << mode << " cycle " << cycle1 << "/" << cycle2 << " weekend "
            << fast.NoWeekend << " start " << Show(fast.Start) << " now "
            << Show(MsToDateTime(now));
        ASSERT_EQ(fast.Activation, slow.Activation);
        ASSERT_EQ(fast.WeekendShifted, slow.WeekendShifted);
        ASSERT_EQ(fast.Ended, slow.Ended);
    }
}

} // namespace

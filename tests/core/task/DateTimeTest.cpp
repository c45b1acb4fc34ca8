/*
 * Checks the date-time type, a double that counts days from 1899-12-30 with the time of day as its
 * fraction. The tests cover encoding, decoding, weekdays, month lengths and the calendar limits.
 * Dates before the epoch get special attention because their fraction runs away from zero, and so
 * do infinite, huge and NaN values, which must still decode to usable parts.
 */
#include "task/DateTime.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

TEST(DateTime, KnownValues) {
    EXPECT_EQ(EncodeDateTime(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDateTime(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDateTime(2002, 4, 30, 13, 0), 37376.0 + 13.0 / 24.0);
    EXPECT_EQ(EncodeDateTime(9999, 12, 31), 2958465.0);
    EXPECT_EQ(NeverDateTime(), 2958465.0);
}

TEST(DateTime, BeforeTheEpochTheFractionIsTheTimeOfDay) {
    // -1.25 is 1899-12-29 06:00, not 18:00.
    const DateTimeParts p = DecodeDateTime(-1.25);
    EXPECT_EQ(p.year, 1899);
    EXPECT_EQ(p.month, 12);
    EXPECT_EQ(p.day, 29);
    EXPECT_EQ(p.hour, 6);
    // The time is added to the size of a negative day: 6 hours are 0.25, so day -1 becomes -1.25.
    // A later time on such a day is therefore a smaller number.
    EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6), -1.25);
}

TEST(DateTime, WeekdaysStartOnSunday) {
    EXPECT_EQ(DayOfWeek(0.0), 7);                                 // Saturday
    EXPECT_EQ(DayOfWeek(EncodeDateTime(2024, 5, 12, 23, 59)), 1); // Sunday
    EXPECT_EQ(DayOfWeek(EncodeDateTime(2024, 5, 13)), 2);         // Monday
    EXPECT_EQ(DayOfWeek(EncodeDateTime(1899, 12, 29, 12)), 6);    // Friday, before the epoch
}

TEST(DateTime, PartsRoundTripToTheMillisecond) {
    // The fixed seed repeats the same sequence, and the range runs from year 1 through 9999, so
    // both sides of the epoch are covered.
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int64_t> ms(DateTimeToMs(EncodeDateTime(1, 1, 1)),
                                              DateTimeToMs(EncodeDateTime(9999, 12, 31, 23, 59)));
    for (int i = 0; i < 20000; ++i) {
        const int64_t value = ms(random);
        const TDateTime dt = MsToDateTime(value);
        // Milliseconds must come back exactly, since the cycle tests convert back and forth and
        // compare the results. The parts are then encoded again and must give the identical
        // double.
        ASSERT_EQ(DateTimeToMs(dt), value);
        const DateTimeParts p = DecodeDateTime(dt);
        ASSERT_EQ(EncodeDateTime(p.year, p.month, p.day, p.hour, p.minute, p.second, p.millisecond),
                  dt);
    }
}

// Century years are leap years only when divisible by 400, hence 28 days for 1900 but 29 for 2000.
TEST(DateTime, LeapYears) {
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
}

TEST(DateTime, DamagedValuesStayInRange) {
    EXPECT_FALSE(IsCalendarDateTime(1e300));
    // Comparisons with NaN are false, so a test that merely looks for values outside the limits
    // would let it through.
    EXPECT_FALSE(IsCalendarDateTime(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(IsCalendarDateTime(45000.5));
}

TEST(DateTime, CalendarBoundsHoldAtEveryTimeOfDay) {
    struct Case {
        TDateTime value;
        bool inside;
    };
    // On the first day, 23:59:59.999 is numerically below midnight because the fraction is
    // subtracted, yet it is inside. A plain comparison with the encoded first date would refuse
    // it. The last day likewise reaches above its own midnight value.
    const Case cases[] = {
        {EncodeDateTime(1, 1, 1), true},
        {EncodeDateTime(1, 1, 1, 23, 59, 59, 999), true},
        {EncodeDateTime(1, 1, 1) - 1.0, false},
        {EncodeDateTime(1899, 12, 29, 12, 0), true},
        {EncodeDateTime(9999, 12, 31, 23, 59, 59, 999), true},
        {EncodeDateTime(9999, 12, 31) + 1.0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsCalendarDateTime(c.value), c.inside) << c.value;
}

// A damaged value from a file still decodes to a real date on its side of the calendar
// (never wrapped around to the other), and its weekday is that date's.
TEST(DateTime, DamagedValuesDecodeToRealDatesOnTheirSideOfTheCalendar) {
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    // NaN lies on neither side, so for it the year is left open and just the ranges and the
    // weekday are checked.
    enum Side { After9999, BeforeYear1, Anywhere };
    const struct {
        TDateTime value;
        Side side;
    } cases[] = {
        {1e300, After9999},
        {Infinity, After9999},
        {-1e300, BeforeYear1},
        {-Infinity, BeforeYear1},
        {std::numeric_limits<double>::quiet_NaN(), Anywhere},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const DateTimeParts p = DecodeDateTime(c.value);
        // Stops the test on a bad month, because the next line passes that month to DaysInMonth.
        ASSERT_TRUE(p.month >= 1 && p.month <= 12) << p.month;
        EXPECT_TRUE(p.day >= 1 && p.day <= DaysInMonth(p.year, p.month)) << p.day;
        EXPECT_TRUE(p.hour >= 0 && p.hour < 24 && p.minute >= 0 && p.minute < 60 && p.second >= 0 &&
                    p.second < 60 && p.millisecond >= 0 && p.millisecond < 1000);
        if (c.side == After9999) {
            EXPECT_GT(p.year, 9999);
        } else if (c.side == BeforeYear1) {
            EXPECT_LT(p.year, 1);
        }
        EXPECT_EQ(DayOfWeek(c.value), DayOfWeekOfDays(DaysFromDate(p.year, p.month, p.day)));
    }
}

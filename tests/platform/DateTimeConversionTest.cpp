/*
 * Checks the conversion between TDateTime, a count of days with the time as a fraction, and
 * QDateTime, then the date and day name texts and the two clocks. The conversion tests share a
 * fixture that fixes the time zone to Warsaw, because the results around the clock changes depend
 * on it. Values are mostly compared for exact equality, so a conversion that is off by a rounding
 * error fails.
 */
#include "DateTimeConversion.h"
#include "FixedClock.h"
#include "SystemClock.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

#include <ctime>

namespace {

class DateTimeConversionTest : public ::testing::Test {
protected:
    // Summer time in Warsaw: 2024-03-31 02:00 -> 03:00, 2024-10-27 03:00 -> 02:00.
    static void SetUpTestSuite() {
        qputenv("TZ", "Europe/Warsaw");
        // Makes the C library read the changed TZ; the setting holds for the whole process.
        tzset();
    }
};

TEST_F(DateTimeConversionTest, RoundTripIsExactToTheMillisecond) {
    const DateTimeParts cases[] = {
        {2002, 4, 30, 13, 0, 0, 0},
        {2024, 3, 31, 1, 59, 59, 999}, // just before the hour that is skipped
        {2024, 3, 31, 3, 0, 0, 0},     // just after it
        {2024, 3, 31, 23, 59, 59, 999},
        {2024, 10, 27, 2, 30, 0, 500}, // an hour that happens twice
        {1899, 12, 30, 0, 0, 0, 0},
        {1850, 6, 1, 12, 34, 56, 789}, // before the epoch: negative values
        {2000, 2, 29, 0, 0, 0, 1},
        {9999, 12, 31, 23, 59, 59, 999},
    };
    for (const DateTimeParts& p : cases) {
        const TDateTime value =
            EncodeDateTime(p.year, p.month, p.day, p.hour, p.minute, p.second, p.millisecond);
        const QDateTime qt = ToQDateTime(value);
        SCOPED_TRACE(qt.toString(Qt::ISODateWithMs).toStdString());
        EXPECT_EQ(qt.date(), QDate(static_cast<int>(p.year), p.month, p.day));
        EXPECT_EQ(qt.time(), QTime(p.hour, p.minute, p.second, p.millisecond));
        // Compares the floating-point values themselves, so the way back must give the same value
        // that EncodeDateTime produced.
        EXPECT_EQ(FromQDateTime(qt), value);
    }
}

TEST_F(DateTimeConversionTest, QtTimesBecomeLocalWallClockTime) {
    // 10:00 UTC is 12:00 in Warsaw in summer.
    const QDateTime utc(QDate(2024, 7, 1), QTime(10, 0), Qt::UTC);
    EXPECT_EQ(FromQDateTime(utc), EncodeDateTime(2024, 7, 1, 12, 0));

    // Both 02:30s of the night summer time ends are the same wall-clock time.
    const QDateTime first(QDate(2024, 10, 27), QTime(0, 30), Qt::UTC);
    // 00:30 UTC is 02:30 at two hours ahead; an hour later, 01:30 UTC is 02:30 again at one hour
    // ahead.
    const QDateTime second = first.addSecs(3600);
    EXPECT_EQ(FromQDateTime(first), EncodeDateTime(2024, 10, 27, 2, 30));
    EXPECT_EQ(FromQDateTime(second), EncodeDateTime(2024, 10, 27, 2, 30));

    // An invalid QDateTime converts to zero.
    EXPECT_EQ(FromQDateTime(QDateTime()), 0.0);
}

TEST_F(DateTimeConversionTest, SkippedWallClockTimeStaysUsable) {
    const TDateTime skipped = EncodeDateTime(2024, 3, 31, 2, 30);
    // 02:30 does not exist on this night. It is moved forward by the skipped hour to 03:30 summer
    // time, which is 01:30 UTC.
    const QDateTime qt = ToQDateTime(skipped);
    ASSERT_TRUE(qt.isValid());
    EXPECT_EQ(FromQDateTime(qt), EncodeDateTime(2024, 3, 31, 3, 30));
    EXPECT_EQ(qt.toUTC(), QDateTime(QDate(2024, 3, 31), QTime(1, 30), Qt::UTC));
    // The text keeps the 02:30 of the value itself, although the conversion gives 03:30.
    EXPECT_TRUE(FormatDateTime(skipped, QLocale::c()).endsWith(QStringLiteral(" 02:30")));
}

TEST_F(DateTimeConversionTest, FormatUsesTheShortDateAndA24HourClock) {
    struct Case {
        TDateTime value;
        QDate date;
        const char* time;
    };
    // The last value lies less than a microsecond below 13:00, since 1e-11 of a day is about 0.9
    // microseconds; plain truncation would show 12:59.
    const Case cases[] = {
        {EncodeDateTime(2002, 4, 30, 13, 0), QDate(2002, 4, 30), " 13:00"},
        {EncodeDateTime(2024, 1, 5, 9, 5), QDate(2024, 1, 5), " 09:05"},
        // Seconds are dropped, never rounded into the next minute or day.
        {EncodeDateTime(2024, 12, 31, 23, 59, 59, 999), QDate(2024, 12, 31), " 23:59"},
        // A value a hair below a whole minute is that minute.
        {EncodeDateTime(2002, 4, 30, 13, 0) - 1e-11, QDate(2002, 4, 30), " 13:00"},
    };
    // The US locale normally writes times with AM and PM, so it shows that only the date part
    // follows the locale.
    for (const QLocale& locale : {QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::English, QLocale::UnitedStates)}) {
        const QString format = locale.dateFormat(QLocale::ShortFormat);
        for (const Case& c : cases) {
            SCOPED_TRACE((locale.name() + " " + c.date.toString(Qt::ISODate)).toStdString());
            EXPECT_EQ(FormatDateTime(c.value, locale),
                      locale.toString(c.date, format) + QLatin1String(c.time));
        }
    }
    // A literal text, so the check does not rest on Qt's date format alone as the loop above does.
    EXPECT_EQ(FormatDateTime(EncodeDateTime(2002, 4, 30, 13, 0),
                             QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("30.04.02 13:00"));
}

TEST_F(DateTimeConversionTest, ShortDayNamesRunSundayToSaturday) {
    const char* const names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // One minute before midnight: rounding to the nearest day would already give Monday.
    const TDateTime sunday = EncodeDateTime(2024, 5, 12, 23, 59);
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates)})
        for (int day = 0; day < 7; ++day)
            EXPECT_EQ(ShortDayName(sunday + day, locale), QLatin1String(names[day]))
                << day << " " << locale.name().toStdString();
    // The day before the epoch, where values are negative and truncating toward zero could pick
    // the wrong day.
    EXPECT_EQ(ShortDayName(EncodeDateTime(1899, 12, 29, 12), QLocale::c()), QStringLiteral("Fri"));
}

TEST_F(DateTimeConversionTest, ShortDayNamesFollowTheLocale) {
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    const TDateTime sunday = EncodeDateTime(2024, 5, 12, 12, 0);
    // The locale's short name is used whole, with its full stop, and not cut to a fixed length.
    EXPECT_EQ(ShortDayName(sunday, polish), QStringLiteral("niedz."));
    EXPECT_EQ(ShortDayName(sunday + 3, polish), QString::fromUtf8("śr."));
}

TEST(Clocks, FixedClockStepsExactly) {
    FixedClock clock(EncodeDateTime(2024, 12, 31, 23, 59, 59));
    EXPECT_EQ(clock.Now(), EncodeDateTime(2024, 12, 31, 23, 59, 59));
    // 23:59:59 plus 1.5 seconds crosses into the new year at 00:00:00.500.
    clock.AdvanceMs(1500);
    EXPECT_EQ(clock.Now(), EncodeDateTime(2025, 1, 1, 0, 0, 0, 500));

    // With a step set, Now returns the current time and then moves on, so the first reading is
    // unchanged and the second is 10 seconds later.
    clock.SetStepMs(10'000);
    EXPECT_EQ(clock.Now(), EncodeDateTime(2025, 1, 1, 0, 0, 0, 500));
    EXPECT_EQ(clock.Now(), EncodeDateTime(2025, 1, 1, 0, 0, 10, 500));
    // Set replaces the time but keeps the step, as the second reading below shows.
    clock.Set(EncodeDateTime(2002, 4, 30));
    EXPECT_EQ(clock.Now(), EncodeDateTime(2002, 4, 30));
    EXPECT_EQ(clock.Now(), EncodeDateTime(2002, 4, 30, 0, 0, 10));
}

TEST(Clocks, SystemClockReadsLocalTime) {
    // Readings before and after enclose the clock's own, so no tolerance is needed; equal values
    // are allowed because all three may fall in the same millisecond.
    const TDateTime before = FromQDateTime(QDateTime::currentDateTime());
    const TDateTime now = SystemClock().Now();
    const TDateTime after = FromQDateTime(QDateTime::currentDateTime());
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

} // namespace

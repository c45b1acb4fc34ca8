/*
 * Reads a table of typed texts with ReadCountAndUnit, each under one of four rule sets, and checks
 * what comes out. A row names its rule set through Variant, which RulesOf turns into the rules to
 * pass and NameOf into a label for failures. Status and count text are compared for each row;
 * number, unit and normalised text only where the read is expected to succeed. Much of the table
 * repeats similar texts under different rule sets to pin where they differ.
 */
#include "task/CountAndUnit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using Status = TCountAndUnit::Status;
using Unit = TCountUnit;

enum class Variant { HotLeadTime, Snooze, DefaultPeriod, PeriodStep };

const TCountAndUnitRules& RulesOf(Variant variant) {
    switch (variant) {
    case Variant::HotLeadTime:
        return HotLeadTimeRules;
    case Variant::Snooze:
        return SnoozeRules;
    case Variant::DefaultPeriod:
        return DefaultPeriodRules;
    case Variant::PeriodStep:
        return PeriodStepRules;
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a new Variant
    // needs its own case or it would be tested under the lead time rules.
    return HotLeadTimeRules;
}

const char* NameOf(Variant variant) {
    switch (variant) {
    case Variant::HotLeadTime:
        return "hot lead time";
    case Variant::Snooze:
        return "snooze";
    case Variant::DefaultPeriod:
        return "default period";
    case Variant::PeriodStep:
        return "period step";
    }
    return "";
}

// Rows that expect a failure can stop after the status or the count text, because the remaining
// members have defaults.
struct Case {
    Variant variant;
    std::string text;
    Status status;
    int32_t count = 0;
    // The same letter can mean different units: "1 month" is one minute for the lead time and the
    // snooze, but one month for the default period. The Day in failing rows is a filler that is
    // not compared.
    Unit unit = Unit::Day;
    // Compared whatever the status, so a row that leaves it out asserts that no count text is
    // reported. It holds the count as typed: "007" stays "007" though the number is 7.
    std::string countText = "";
    // The unit is plural only for counts above one: "2 days", but "0 day" and "-2 hour".
    std::string normalised = ""; // for Ok
};

// Short names keep the rows readable. Variant is a scoped enum, so a constant called Snooze does
// not clash with its enumerator.
constexpr Variant Hot = Variant::HotLeadTime;
constexpr Variant Snooze = Variant::Snooze;
constexpr Variant Period = Variant::DefaultPeriod;
constexpr Variant Step = Variant::PeriodStep;

// The split is at the first space, and the order of checks shows in the results. "2  days" gives
// the count "2" and a unit that starts with a space, hence UnknownUnit. " 2 weeks" under the
// period step is not trimmed, so its count is empty and it fails as NotANumber. "5 " under the
// snooze is trimmed to "5", has no space left and is Unrecognized. The default period reads a text
// with no leading digit, such as "x days", as zero of the unit.
TEST(CountAndUnit, EveryVariantReadsItsTextsAsTheBoxesAlwaysHave) {
    const Case cases[] = {
        // Plain texts; only the unit's first letter counts, in the variant's alphabet.
        {Hot, "10 m", Status::Ok, 10, Unit::Minute, "10", "10 minutes"},
        {Snooze, "5 min", Status::Ok, 5, Unit::Minute, "5", "5 minutes"},
        {Hot, "1 month", Status::Ok, 1, Unit::Minute, "1", "1 minute"},
        {Snooze, "1 month", Status::Ok, 1, Unit::Minute, "1", "1 minute"},
        {Period, "1 month", Status::Ok, 1, Unit::Month, "1", "1 month"},
        {Step, "14 months", Status::Ok, 14, Unit::Month, "14", "14 months"},
        {Snooze, "12 hours", Status::Ok, 12, Unit::Hour, "12", "12 hours"},
        {Period, "5 y", Status::Ok, 5, Unit::Year, "5", "5 years"},
        {Snooze, "1 week", Status::Ok, 1, Unit::Week, "1", "1 week"},
        {Hot, "0 day", Status::Ok, 0, Unit::Day, "0", "0 day"},
        {Snooze, "007 m", Status::Ok, 7, Unit::Minute, "007", "7 minutes"},
        {Hot, "2 years", Status::UnknownUnit, 0, Unit::Day, "2"},
        {Snooze, "2 years", Status::UnknownUnit, 0, Unit::Day, "2"},
        {Period, "1 hour", Status::UnknownUnit, 0, Unit::Day, "1"},
        {Step, "1 hour", Status::UnknownUnit, 0, Unit::Day, "1"},

        // Upper-case unit letters: every variant but the period step takes them.
        {Hot, "2 Days", Status::Ok, 2, Unit::Day, "2", "2 days"},
        {Snooze, "3 W", Status::Ok, 3, Unit::Week, "3", "3 weeks"},
        {Period, "2 Months", Status::Ok, 2, Unit::Month, "2", "2 months"},
        {Step, "2 Weeks", Status::UnknownUnit, 0, Unit::Day, "2"},
        {Step, "2 weeks", Status::Ok, 2, Unit::Week, "2", "2 weeks"},

        // Signs: only the lead time and the period step take a signed count.
        {Hot, "-2 h", Status::Ok, -2, Unit::Hour, "-2", "-2 hour"},
        {Hot, "+3 d", Status::Ok, 3, Unit::Day, "+3", "3 days"},
        // One '+' is skipped before the number is read, which may then carry its own sign.
        {Hot, "+-5 m", Status::Ok, -5, Unit::Minute, "+-5", "-5 minute"},
        {Hot, "++5 m", Status::NotANumber, 0, Unit::Day, "++5"},
        {Step, "-1 month", Status::Ok, -1, Unit::Month, "-1", "-1 month"},
        {Snooze, "-5 m", Status::Unrecognized},
        {Snooze, "+5 m", Status::Unrecognized},
        {Period, "-3 days", Status::Ok, 0, Unit::Day, "", "0 day"},
        {Period, "x days", Status::Ok, 0, Unit::Day, "", "0 day"},
        {Hot, "x1 d", Status::NotANumber, 0, Unit::Day, "x1"},
        {Snooze, "x1 d", Status::Unrecognized},

        // The 32-bit range.
        {Hot, "-2147483648 d", Status::Ok, INT32_MIN, Unit::Day, "-2147483648", "-2147483648 day"},
        {Hot, "-2147483649 d", Status::NotANumber, 0, Unit::Day, "-2147483649"},
        {Hot, "2147483648 d", Status::NotANumber, 0, Unit::Day, "2147483648"},
        {Snooze, "2147483647 w", Status::Ok, INT32_MAX, Unit::Week, "2147483647",
         "2147483647 weeks"},
        {Snooze, "2147483648 m", Status::NotANumber, 0, Unit::Day, "2147483648"},
        {Snooze, "99999999999 m", Status::NotANumber, 0, Unit::Day, "99999999999"},
        {Period, "2147483648 d", Status::NotANumber, 0, Unit::Day, "2147483648"},
        {Step, "2147483648 d", Status::NotANumber, 0, Unit::Day, "2147483648"},

        // Counts that are no whole number.
        {Hot, "two days", Status::NotANumber, 0, Unit::Day, "two"},
        {Snooze, "1.5 h", Status::NotANumber, 0, Unit::Day, "1.5"},
        {Period, "3x days", Status::NotANumber, 0, Unit::Day, "3x"},
        {Step, "x months", Status::NotANumber, 0, Unit::Day, "x"},

        // The blank: exactly one, a space; a tab is no separator and a second blank is no unit.
        {Hot, "2days", Status::Unrecognized},
        {Snooze, "5\tm", Status::Unrecognized},
        {Period, "weekly", Status::Unrecognized},
        {Step, "month", Status::Unrecognized},
        {Hot, "5\t m", Status::NotANumber, 0, Unit::Day, "5\t"},
        {Snooze, "5\t m", Status::NotANumber, 0, Unit::Day, "5\t"},
        {Hot, "2  days", Status::UnknownUnit, 0, Unit::Day, "2"},
        {Snooze, "2  days", Status::UnknownUnit, 0, Unit::Day, "2"},
        {Period, "2  days", Status::UnknownUnit, 0, Unit::Day, "2"},

        // Trimming: blanks, tabs and C0 controls everywhere but in the period step; DEL and
        // the C1 controls only in the snooze text.
        {Hot, "\t 1 hour\r\n", Status::Ok, 1, Unit::Hour, "1", "1 hour"},
        {Snooze, "\t 1 hour\r\n", Status::Ok, 1, Unit::Hour, "1", "1 hour"},
        {Period, " \t3 w\n", Status::Ok, 3, Unit::Week, "3", "3 weeks"},
        {Step, " 2 weeks", Status::NotANumber},
        {Step, "2 ", Status::UnknownUnit, 0, Unit::Day, "2"},
        {Snooze, "5 ", Status::Unrecognized},
        {Snooze,
         "\x7F"
         "5 m\x7F",
         Status::Ok, 5, Unit::Minute, "5", "5 minutes"},
        {Hot,
         "\x7F"
         "5 m",
         Status::NotANumber, 0, Unit::Day,
         "\x7F"
         "5"},
        {Snooze,
         "\xC2\x85"
         "5 m\xC2\x9F",
         Status::Ok, 5, Unit::Minute, "5", "5 minutes"},
        {Hot,
         "\xC2\x85"
         "5 m",
         Status::NotANumber, 0, Unit::Day,
         "\xC2\x85"
         "5"},
        {Period,
         "\xC2\x85"
         "5 m",
         Status::Ok, 0, Unit::Month, "", "0 month"},
        // A no-break space is not trimmed.
        {Snooze,
         "\xC2\xA0"
         "5 m",
         Status::Unrecognized},

        // Empty text.
        {Hot, "", Status::Empty},
        {Snooze, " \t\xC2\x85", Status::Empty},
        {Period, "   ", Status::Empty},
        {Step, "", Status::Empty},
        {Step, " ", Status::NotANumber},
    };
    for (const Case& c : cases) {
        // The same text occurs under several rule sets, so the trace needs the rule set's name to
        // identify the row.
        SCOPED_TRACE(std::string(NameOf(c.variant)) + ": \"" + c.text + "\"");
        const TCountAndUnit read = ReadCountAndUnit(c.text, RulesOf(c.variant));
        EXPECT_EQ(read.Result, c.status);
        // Checked before the skip below because a failed read can still report its count: "2
        // years" for the lead time is UnknownUnit with "2".
        EXPECT_EQ(read.CountText, c.countText);
        if (c.status != Status::Ok)
            continue;
        EXPECT_EQ(read.Count, c.count);
        EXPECT_EQ(read.Unit, c.unit);
        // Text() is built from the number and unit read, not from the input, so "+3 d" comes back
        // as "3 days".
        EXPECT_EQ(read.Text(), c.normalised);
    }
}

} // namespace

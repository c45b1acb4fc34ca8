/*
 * Checks how NormalizeDefaultPeriod turns typed text such as "3 w" into a full phrase to show and
 * a text to store. The table covers accepted and unrecognized input, and the later tests cover
 * counts that cannot be read as a whole number.
 */
#include "task/DefaultPeriod.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Shown when there is no period, and accepted as input with the same meaning, so text the function
// has shown can be fed back to it.
const std::string NoPeriod = "\xC2\xB7 uncontinous \xC2\xB7";

struct PeriodCase {
    std::string input;
    TDefaultPeriod::Status status;
    std::string shown;
    // Equals the shown text for a real period but is empty when there is none, so the placeholder
    // phrase is not stored.
    std::string stored;
};

class DefaultPeriodNormalization : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(DefaultPeriodNormalization, ShowsAndStoresTheNormalisedText) {
    const PeriodCase& c = GetParam();
    const TDefaultPeriod result = NormalizeDefaultPeriod(c.input, NoPeriod);
    EXPECT_EQ(result.Result, c.status);
    if (c.status != TDefaultPeriod::Status::NotANumber) {
        EXPECT_EQ(result.Text, c.shown);
        EXPECT_EQ(result.Stored, c.stored);
    }
}

using S = TDefaultPeriod::Status;
// The first blank separates count and unit. "3 w" therefore reads as weeks, while "2  days" has a
// unit that begins with a blank and is refused. The minus in "-3 days" is no digit, so the count
// is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultPeriodNormalization,
    ::testing::Values(PeriodCase{"3 w", S::Ok, "3 weeks", "3 weeks"},
                      PeriodCase{"1 day", S::Ok, "1 day", "1 day"},
                      PeriodCase{"  2 Months  ", S::Ok, "2 months", "2 months"},
                      PeriodCase{"5 Y", S::Ok, "5 years", "5 years"},
                      // No leading digit: the count is 0, and 0 takes no plural.
                      PeriodCase{"x days", S::Ok, "0 day", "0 day"},
                      PeriodCase{"-3 days", S::Ok, "0 day", "0 day"},
                      PeriodCase{"0 weeks", S::Ok, "0 week", "0 week"},
                      PeriodCase{"1 hour", S::Unrecognized, NoPeriod, ""},
                      PeriodCase{"weekly", S::Unrecognized, NoPeriod, ""},
                      // Only the first blank counts: a second one is not a unit.
                      PeriodCase{"2  days", S::Unrecognized, NoPeriod, ""},
                      PeriodCase{"", S::Ok, NoPeriod, ""}, PeriodCase{"   ", S::Ok, NoPeriod, ""},
                      PeriodCase{NoPeriod, S::Ok, NoPeriod, ""},
                      PeriodCase{" " + NoPeriod + " ", S::Ok, NoPeriod, ""}));

TEST(DefaultPeriod, DigitLedCountThatIsNotAWholeNumberIsReportedWithItsText) {
    for (const std::string input : {"3x days", "1.5 weeks", "99999999999 days"}) {
        const TDefaultPeriod result = NormalizeDefaultPeriod(input, NoPeriod);
        EXPECT_EQ(result.Result, TDefaultPeriod::Status::NotANumber) << input;
        // Count holds the text before the first blank, such as 3x or 1.5, not a number.
        EXPECT_EQ(result.Count, input.substr(0, input.find(' '))) << input;
        EXPECT_EQ(result.Stored, "") << input;
    }
}

TEST(DefaultPeriod, LargestCountStillReads) {
    // 2147483647 is the largest signed 32-bit integer; one more must be reported as NotANumber and
    // not wrap to a negative count.
    EXPECT_EQ(NormalizeDefaultPeriod("2147483647 d", NoPeriod).Text, "2147483647 days");
    EXPECT_EQ(NormalizeDefaultPeriod("2147483648 d", NoPeriod).Result,
              TDefaultPeriod::Status::NotANumber);
}

} // namespace

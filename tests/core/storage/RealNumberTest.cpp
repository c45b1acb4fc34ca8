/*
 * Checks how numbers are turned into text and back for storage. FormatReal writes a double with a
 * chosen decimal separator, ParseReal reads it with either separator, and ParseIniInteger reads
 * 32-bit integers in decimal or hexadecimal. Both parsers return false on bad input and leave the
 * target as it was, which the tests show by presetting it. The round-trip tests join FormatReal
 * and ParseReal, so a change to one has to suit the other.
 */
#include "storage/RealNumber.h"

#include "task/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// At most 15 significant digits are written here, without trailing zeros. Sizes from 0.00001 up to
// but not including 1E15 use fixed notation, the others an exponent without plus sign or padding.
// The choice is made after rounding. 37376 and 13/24 has 5 digits before the separator, which
// leaves 10 after it: 37376.5416666667.
TEST(FormatReal, WritesTheShortestGeneralForm) {
    struct Case {
        double value;
        const char* point;
        const char* comma;
    };
    const Case cases[] = {
        {0.0, "0", "0"},
        {-1.0, "-1", "-1"},
        {1.0, "1", "1"},
        {37376.0, "37376", "37376"},
        {EncodeDateTime(2002, 4, 30, 13, 0), "37376.5416666667", "37376,5416666667"},
        {-0.5, "-0.5", "-0,5"},
        {0.1, "0.1", "0,1"},
        {1.0 / 3.0, "0.333333333333333", "0,333333333333333"},
        {0.00001, "0.00001", "0,00001"},
        {0.000012345, "0.000012345", "0,000012345"},
        {0.000001, "1E-6", "1E-6"},
        {-0.0000015, "-1.5E-6", "-1,5E-6"},
        {9.9999999999999999e-6, "0.00001", "0,00001"}, // rounds up into fixed notation
        {123456789012345.0, "123456789012345", "123456789012345"},
        {999999999999999.0, "999999999999999", "999999999999999"},
        {1e15, "1E15", "1E15"},
        {1.5e20, "1.5E20", "1,5E20"},
        {-2.5e300, "-2.5E300", "-2,5E300"},
        {1234567890123456.0, "1.23456789012346E15", "1,23456789012346E15"},
        {100.0, "100", "100"},
        {1e14, "100000000000000", "100000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatReal(c.value, '.'), c.point) << c.point;
        EXPECT_EQ(FormatReal(c.value, ','), c.comma) << c.comma;
    }
}

// Fifteen digits are just enough. A date in the year 9999 has 7 digits before the separator, so 8
// remain; half a unit of the last one is 0.000000005 days or 0.43 ms, still under half a
// millisecond. The year 1 gives negative numbers, as does the last date, one day before day 0.
TEST(FormatReal, RoundTripsDateTimesToTheMillisecond) {
    const double values[] = {EncodeDateTime(2024, 2, 29, 23, 59, 59, 999),
                             EncodeDateTime(1, 1, 1, 0, 0, 1), EncodeDateTime(9999, 12, 31, 12),
                             EncodeDateTime(1899, 12, 29, 6)};
    for (const double value : values) {
        double back = 0.0;
        ASSERT_TRUE(ParseReal(FormatReal(value, ','), back));
        EXPECT_EQ(DateTimeToMs(back), DateTimeToMs(value)) << FormatReal(value, '.');
    }
}

// Blanks may surround the number, and digits may be absent on one side of the separator, though
// not on both.
TEST(ParseReal, AcceptsBothSeparatorsSignsExponentsAndBlanks) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"37376.5416666667", 37376.5416666667},
        {"37376,5416666667", 37376.5416666667},
        {"0", 0.0},
        {"-1", -1.0},
        {"+2.5", 2.5},
        {"1E-6", 1e-6},
        {"1,5E20", 1.5e20},
        {"2.5e+3", 2500.0},
        {" \t42,25 ", 42.25},
        {".5", 0.5},
        {"7.", 7.0},
    };
    for (const auto& c : cases) {
        double value = -99.0;
        EXPECT_TRUE(ParseReal(c.text, value)) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

TEST(FormatReal, WholeNumbersAreWrittenAsTheirDigits) {
    const double values[] = {1.0,  -1.0,          45413.0, -2958465.0, 999999999999999.0,
                             1e14, 123456789012.0};
    for (const double value : values) {
        char expected[32];
        // For whole numbers below 1E15 the output must equal the plain digits. 1E15 would need a
        // sixteenth digit, which is where the exponent form starts.
        std::snprintf(expected, sizeof expected, "%.0f", value);
        EXPECT_EQ(FormatReal(value, ','), expected);
    }
    EXPECT_EQ(FormatReal(1e15, '.'), "1E15");
    EXPECT_EQ(FormatReal(-1e15, '.'), "-1E15");
}

// Rounding the largest double to 15 digits would give 1.79769313486232E308, which is above the
// range and could not be read back. Such a value is therefore written with more digits.
// 1.7976931348623E308 needs only 14 and keeps the usual form.
TEST(FormatReal, TheLargestNumbersReadBack) {
    const double largest = std::numeric_limits<double>::max();
    for (const double value :
         {largest, -largest, std::nextafter(largest, 0.0), 1.7976931348623e308}) {
        double back = 0.0;
        ASSERT_TRUE(ParseReal(FormatReal(value, ','), back)) << FormatReal(value, '.');
        EXPECT_EQ(FormatReal(back, '.'), FormatReal(value, '.'));
    }
    EXPECT_EQ(FormatReal(largest, '.'), "1.7976931348623157E308");
    EXPECT_EQ(FormatReal(1.7976931348623e308, '.'), "1.7976931348623E308");
}

// Separators may appear once, so grouped thousands fail. An exponent needs digits on both sides of
// the E, words such as inf and nan are no numbers, and 1e999 fails because no double can hold it.
TEST(ParseReal, RejectsJunkAndLeavesTheTargetAlone) {
    const char* cases[] = {"",      "   ", "-",    ".",     "1.2.3", "1,2.3",
                           "12abc", "1 2", "1E",   "1E+",   "E5",    "inf",
                           "-inf",  "nan", "0x10", "1e999", "--1",   "1,000,000"};
    for (const char* text : cases) {
        double value = -99.0;
        EXPECT_FALSE(ParseReal(text, value)) << text;
        EXPECT_EQ(value, -99.0) << text;
    }
}

// Decimal text must fit an int32_t, but hexadecimal text may fill all 32 bits and is taken as the
// bit pattern: 0xFFFFFFFF gives -1 and $80000000 gives INT32_MIN. A ninth digit, as in
// 0x100000000, is too much. Unlike ParseReal, this function allows no blanks.
TEST(ParseIniInteger, FollowsTheIniRules) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    };
    const Case cases[] = {
        {"0", true, 0},
        {"-1", true, -1},
        {"+7", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"0x1F", true, 31},
        {"0XfF", true, 255},
        {"0xFFFFFFFF", true, -1},
        {"0x100000000", false, 0},
        {"0x", false, 0}, // too short to be hexadecimal, and not decimal
        {"0xG", false, 0},
        {"$1F", true, 31},
        {"-$10", true, -16},
        {"$80000000", true, INT32_MIN},
        {"$", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"12a", false, 0},
        {"1.0", false, 0},
        {" 1", false, 0},
    };
    for (const auto& c : cases) {
        int32_t value = 12345;
        EXPECT_EQ(ParseIniInteger(c.text, value), c.ok) << c.text;
        // On failure the preset 12345 must still be there; the 0 in those table rows is not used.
        EXPECT_EQ(value, c.ok ? c.value : 12345) << c.text;
    }
}

} // namespace

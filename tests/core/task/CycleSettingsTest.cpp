/*
 * Checks the translation between a stored repeat rule and the controls of the dialog that edits
 * it. DecodeCycle turns values into controls, EncodeCycle turns controls back into values, and
 * IsProperCycle judges whether the result can be accepted. Two tables cover the directions
 * separately, and a round trip then joins them. The last tests cover switching rows and the rule
 * for when the weekend choice is offered.
 */
#include "task/CycleSettings.h"

#include <gtest/gtest.h>

#include <ostream>

// Global, so that the test macros find it next to the type.
static std::ostream& operator<<(std::ostream& out, const TCycleValues& v) {
    // A failed comparison prints the fields through this operator instead of the raw bytes of the
    // object.
    return out << "{mode " << v.CycleMode << ", cycle1 " << v.Cycle1 << ", cycle2 " << v.Cycle2
               << ", noWeekend " << v.NoWeekend << ", confirm " << v.Confirm << "}";
}

namespace {

// Stands for a list with nothing chosen; the no_unit and no_day cases expect it to be written as
// -1.
constexpr int32_t None = TCycleControls::NoSelection;

// Index 0 is Sunday. The numbers must lie from 0 to 6, since the array access is not checked.
std::array<bool, 7> Days(std::initializer_list<int> checked) {
    std::array<bool, 7> days = {};
    for (int day : checked)
        days[static_cast<std::size_t>(day)] = true;
    return days;
}

// What the dialog shows when opened on a rule.
struct DecodeCase {
    const char* name;
    TCycleValues values;
    // Rows that the rule does not use are still compared and must show their defaults: unit 0,
    // counts of 1 and no day of the month.
    int32_t mode, unit, unitCount, day, monthCount;
    std::array<bool, 7> weekdays;
    int32_t weekCount;
    // Enabled and checked are independent: a yearly rule with noWeekend 0 offers the box but
    // leaves it unmarked.
    bool weekendEnabled, weekendChecked;
};

class CycleDecode : public testing::TestWithParam<DecodeCase> {};

TEST_P(CycleDecode, ShowsTheRule) {
    const DecodeCase& c = GetParam();
    const TCycleControls controls = DecodeCycle(c.values);
    EXPECT_EQ(controls.Mode, c.mode);
    EXPECT_EQ(controls.UnitIndex, c.unit);
    EXPECT_EQ(controls.UnitCount, c.unitCount);
    EXPECT_EQ(controls.DayIndex, c.day);
    EXPECT_EQ(controls.MonthCount, c.monthCount);
    EXPECT_EQ(controls.Weekdays, c.weekdays);
    EXPECT_EQ(controls.WeekCount, c.weekCount);
    EXPECT_EQ(controls.WeekendEnabled, c.weekendEnabled);
    EXPECT_EQ(controls.WeekendChecked, c.weekendChecked);
    // Confirm has no column of its own because it must pass through unchanged, even when there is
    // no cycle.
    EXPECT_EQ(controls.Confirm, c.values.Confirm);
}

// Mode 0 and the unknown mode 7 both open on row 1 with defaults, dropping the other numbers. For
// weekdays, 34 is 2 + 32 and marks days 1 and 5, and bit 7 of 1 | 64 | 128 is ignored. A mask of
// -1 has all bits set but means that no day is chosen, so it needs handling before the bits are
// read.
INSTANTIATE_TEST_SUITE_P(
    Rules, CycleDecode,
    testing::Values(
        DecodeCase{"none", {0, -1, 0, -1, false}, 1, 0, 1, None, 1, {}, 1, false, false},
        DecodeCase{"none_confirmed", {0, -1, 0, -1, true}, 1, 0, 1, None, 1, {}, 1, false, false},
        DecodeCase{"unknown_mode", {7, 3, 4, -1, false}, 1, 0, 1, None, 1, {}, 1, false, false},
        DecodeCase{"weekly", {1, 3, 1, -1, false}, 1, 3, 1, None, 1, {}, 1, true, false},
        DecodeCase{"hourly", {1, 1, 6, -1, false}, 1, 1, 6, None, 1, {}, 1, false, false},
        DecodeCase{"daily", {1, 2, 1, -1, false}, 1, 2, 1, None, 1, {}, 1, false, false},
        DecodeCase{"every_2_days", {1, 2, 2, 1, false}, 1, 2, 2, None, 1, {}, 1, true, true},
        DecodeCase{"yearly_weekend_off", {1, 5, 1, 0, false}, 1, 5, 1, None, 1, {}, 1, true, false},
        DecodeCase{
            "unit_not_chosen", {1, -1, 1, -1, false}, 1, None, 1, None, 1, {}, 1, false, false},
        DecodeCase{
            "unit_out_of_list", {1, 6, 1, -1, false}, 1, None, 1, None, 1, {}, 1, false, false},
        DecodeCase{
            "zero_count_shows_1", {1, 4, 0, -1, false}, 1, 4, 1, None, 1, {}, 1, true, false},
        DecodeCase{"day_15", {2, 14, 2, -1, false}, 2, 0, 1, 14, 2, {}, 1, true, false},
        DecodeCase{"last_day_no_weekend", {2, 32, 3, 1, true}, 2, 0, 1, 32, 3, {}, 1, true, true},
        DecodeCase{"day_out_of_list", {2, 33, 1, -1, false}, 2, 0, 1, None, 1, {}, 1, true, false},
        DecodeCase{
            "mon_fri", {3, 34, 2, -1, false}, 3, 0, 1, None, 1, Days({1, 5}), 2, false, false},
        DecodeCase{"sun_sat_high_bits_ignored",
                   {3, 1 | 64 | 128, 1, -1, false},
                   3,
                   0,
                   1,
                   None,
                   1,
                   Days({0, 6}),
                   1,
                   false,
                   false},
        DecodeCase{"no_day_chosen", {3, -1, 1, -1, false}, 3, 0, 1, None, 1, {}, 1, false, false},
        // A loaded weekend choice stays visible and can be switched off, whatever the row.
        DecodeCase{"weekdays_with_weekend",
                   {3, 2, 1, 1, false},
                   3,
                   0,
                   1,
                   None,
                   1,
                   Days({1}),
                   1,
                   true,
                   true}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

// What OK writes, and whether it accepts it.
struct EncodeCase {
    const char* name;
    TCycleControls controls;
    TCycleValues expected;
    // The verdict of IsProperCycle on the written values. EncodeCycle writes incomplete input as
    // well, so refusing it is left to this separate check.
    bool proper;
};

// Common base of the helpers below; controls not set here keep the defaults of TCycleControls,
// which the expected values rely on.
TCycleControls Row(int32_t mode, bool weekendEnabled = false, bool weekendChecked = false) {
    TCycleControls controls;
    controls.Mode = mode;
    controls.WeekendEnabled = weekendEnabled;
    controls.WeekendChecked = weekendChecked;
    return controls;
}

TCycleControls Units(int32_t unit, int32_t count, bool weekendEnabled, bool weekendChecked) {
    TCycleControls controls = Row(1, weekendEnabled, weekendChecked);
    controls.UnitIndex = unit;
    controls.UnitCount = count;
    return controls;
}

// The weekend box is enabled here, so leaving it unmarked is written as 0 and not as -1.
TCycleControls MonthDay(int32_t day, int32_t count, bool weekendChecked) {
    TCycleControls controls = Row(2, true, weekendChecked);
    controls.DayIndex = day;
    controls.MonthCount = count;
    return controls;
}

// Row leaves the weekend box disabled for this mode, which is why the weekday cases expect a
// noWeekend of -1.
TCycleControls Weekdays(std::array<bool, 7> days, int32_t count) {
    TCycleControls controls = Row(3);
    controls.Weekdays = days;
    controls.WeekCount = count;
    // The other rows' values are not what OK reads.
    controls.UnitIndex = 4;
    controls.DayIndex = 9;
    return controls;
}

// Takes a copy, so it can wrap the result of another helper inside the table.
TCycleControls Confirmed(TCycleControls controls) {
    controls.Confirm = true;
    return controls;
}

class CycleEncode : public testing::TestWithParam<EncodeCase> {};

TEST_P(CycleEncode, WritesTheRule) {
    const EncodeCase& c = GetParam();
    const TCycleValues values = EncodeCycle(c.controls);
    EXPECT_EQ(values, c.expected);
    EXPECT_EQ(IsProperCycle(values), c.proper);
}

// The fourth value has three states: -1 when the weekend choice is not offered, 0 when it is
// offered but unmarked, 1 when it is marked. Chosen weekdays add up as bits, so days 1 and 5 give
// 2 + 32 = 34 and all seven give 127. No weekday gives -1 rather than 0, and that rule is refused.
INSTANTIATE_TEST_SUITE_P(
    Rules, CycleEncode,
    testing::Values(
        EncodeCase{"every_5_minutes", Units(0, 5, false, false), {1, 0, 5, -1, false}, true},
        EncodeCase{"weekly_weekend_off", Units(3, 1, true, false), {1, 3, 1, 0, false}, true},
        EncodeCase{"every_2_days_weekend_on", Units(2, 2, true, true), {1, 2, 2, 1, false}, true},
        // A disabled box keeps its mark, but the choice is not offered.
        EncodeCase{"daily_disabled_mark", Units(2, 1, false, true), {1, 2, 1, -1, false}, true},
        EncodeCase{
            "yearly_confirmed", Confirmed(Units(5, 1, true, true)), {1, 5, 1, 1, true}, true},
        EncodeCase{"no_unit", Units(None, 1, false, false), {1, -1, 1, -1, false}, false},
        EncodeCase{"zero_count", Units(1, 0, false, false), {1, 1, 0, -1, false}, false},
        EncodeCase{"day_1", MonthDay(0, 1, false), {2, 0, 1, 0, false}, true},
        EncodeCase{"next_to_last_day", MonthDay(31, 3, true), {2, 31, 3, 1, false}, true},
        EncodeCase{"no_day", MonthDay(None, 1, false), {2, -1, 1, 0, false}, false},
        EncodeCase{"mon_fri", Weekdays(Days({1, 5}), 2), {3, 34, 2, -1, false}, true},
        EncodeCase{"every_day_of_week",
                   Weekdays(Days({0, 1, 2, 3, 4, 5, 6}), 1),
                   {3, 127, 1, -1, false},
                   true},
        EncodeCase{"no_weekday", Weekdays({}, 1), {3, -1, 1, -1, false}, false}),
    [](const testing::TestParamInfo<EncodeCase>& info) { return info.param.name; });

// Every rule the dialog can produce comes back unchanged from a dialog opened on it.
TEST(CycleRoundTrip, OpeningAndOkKeepTheRule) {
    // The noWeekend value must suit the rule for it to survive. A weekly rule with -1 would come
    // back with 0, because opening it enables the box and leaves it unmarked; that is why weekly
    // and monthly rules here carry 0 or 1.
    const TCycleValues rules[] = {
        {1, 0, 90, -1, false}, {1, 3, 2, 0, true},   {1, 2, 3, 1, false},
        {1, 4, 18, 1, true},   {2, 0, 1, 0, false},  {2, 10, 2, 1, true},
        {2, 32, 12, 0, false}, {3, 34, 1, -1, true}, {3, 127, 4, -1, false}};
    for (const TCycleValues& rule : rules)
        EXPECT_EQ(EncodeCycle(DecodeCycle(rule)), rule) << rule;
}

TEST(CycleRows, SelectingARowFillsAnEmptyListAndAppliesTheWeekendRule) {
    // A unit of -1 opens row 1 with no unit chosen, and the day list is empty too, so both lists
    // can be seen filling when their rows are selected.
    TCycleControls controls = DecodeCycle({1, -1, 1, -1, false});
    // Set by hand, to show below that the mark outlasts the box being disabled.
    controls.WeekendChecked = true;

    SelectCycleRow(controls, 2);
    EXPECT_EQ(controls.Mode, 2);
    EXPECT_EQ(controls.DayIndex, 0); // "1st"
    EXPECT_TRUE(controls.WeekendEnabled);

    SelectCycleRow(controls, 3);
    EXPECT_FALSE(controls.WeekendEnabled);
    EXPECT_TRUE(controls.WeekendChecked); // disabling leaves the mark

    // Filling the empty list with minutes also decides the weekend box, since minute rules do not
    // offer the choice. The two steps have to happen in that order.
    SelectCycleRow(controls, 1);
    EXPECT_EQ(controls.UnitIndex, 0); // "minute(s)"
    EXPECT_FALSE(controls.WeekendEnabled);

    controls.DayIndex = 20;
    SelectCycleRow(controls, 2);
    EXPECT_EQ(controls.DayIndex, 20); // a chosen day stays
}

TEST(CycleRows, WeekendChoiceByRule) {
    struct Case {
        int32_t mode, unit, count;
        bool offered;
    };
    // Days offer the choice from a count of 2, while weeks, months and years offer it from 1. The
    // monthly row offers it without a unit, and the weekday row refuses it even with a unit of 3,
    // so the unit matters in mode 1 only.
    const Case cases[] = {{1, 0, 5, false}, {1, 1, 2, false},    {1, 2, 1, false},
                          {1, 2, 2, true},  {1, 3, 1, true},     {1, 4, 1, true},
                          {1, 5, 1, true},  {1, None, 3, false}, {2, None, 1, true},
                          {3, 3, 2, false}};
    for (const Case& c : cases)
        EXPECT_EQ(WeekendChoiceOffered(c.mode, c.unit, c.count), c.offered)
            << "mode " << c.mode << " unit " << c.unit << " count " << c.count;
}

TEST(CycleRows, NoCycleIsTheEmptyRule) {
    // The parentheses keep the macro from splitting the braced value at its commas.
    EXPECT_EQ(NoCycleValues(), (TCycleValues{0, -1, 0, -1, false}));
}

} // namespace

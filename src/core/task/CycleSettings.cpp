/*
 * Translates both ways between the five stored repeat values and the state of the dialog's
 * controls. DecodeCycle starts from default controls, lets SelectCycleRow pick the row, overwrites
 * that row's list and count, and settles the weekend box last. EncodeCycle reads the list and
 * count of the selected row alone, so entries left in the other rows are not stored.
 */
#include "CycleSettings.h"

#include <algorithm>

namespace {

constexpr int32_t UnitDay = 2;

int32_t IndexWithin(int32_t index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size ? index
                                                                : TCycleControls::NoSelection;
}

void ApplyWeekendRule(TCycleControls& controls) {
    controls.WeekendEnabled =
        WeekendChoiceOffered(controls.Mode, controls.UnitIndex, controls.UnitCount);
}

} // namespace

bool WeekendChoiceOffered(int32_t mode, int32_t unitIndex, int32_t unitCount) {
    switch (mode) {
    case 1:
        // With units counted from 0, "every 1 day" (2, 1) is refused, while "every 2 days" (2, 2)
        // and "every 1 week" (3, 1) pass. NoSelection fails both tests.
        return (unitIndex > UnitDay && unitIndex < static_cast<int32_t>(CycleUnitEntries.size())) ||
               (unitIndex == UnitDay && unitCount > 1);
    case 2:
        return true;
    default:
        return false;
    }
}

void SelectCycleRow(TCycleControls& controls, int32_t mode) {
    controls.Mode = mode;
    if (mode == 1 && controls.UnitIndex == TCycleControls::NoSelection)
        controls.UnitIndex = 0;
    if (mode == 2 && controls.DayIndex == TCycleControls::NoSelection)
        controls.DayIndex = 0;
    ApplyWeekendRule(controls);
}

TCycleControls DecodeCycle(const TCycleValues& values) {
    TCycleControls controls;
    controls.UnitIndex = 0;
    const int32_t count = std::max(values.Cycle2, int32_t{1});
    switch (values.CycleMode) {
    case 1:
        SelectCycleRow(controls, 1);
        // Replaces the first entry that SelectCycleRow may have filled in, so a stored index
        // outside the list shows as empty instead of passing for "minute(s)".
        controls.UnitIndex = IndexWithin(values.Cycle1, CycleUnitEntries.size());
        controls.UnitCount = count;
        break;
    case 2:
        SelectCycleRow(controls, 2);
        controls.DayIndex = IndexWithin(values.Cycle1, CycleDayEntries.size());
        controls.MonthCount = count;
        break;
    case 3:
        SelectCycleRow(controls, 3);
        // The sign test matters because -1 has every bit set and would check all seven days. A
        // mask of 34 checks Monday (2) and Friday (32).
        for (std::size_t day = 0; day < controls.Weekdays.size(); ++day)
            controls.Weekdays[day] = values.Cycle1 >= 0 && (values.Cycle1 & (1 << day)) != 0;
        controls.WeekCount = count;
        break;
    default:
        break;
    }
    // SelectCycleRow judged the row before its unit and count were loaded; "every 2 days" gets its
    // weekend box enabled only here.
    ApplyWeekendRule(controls);
    if (values.NoWeekend != -1) {
        controls.WeekendEnabled = true;
        controls.WeekendChecked = values.NoWeekend != 0;
    }
    controls.Confirm = values.Confirm;
    return controls;
}

TCycleValues EncodeCycle(const TCycleControls& controls) {
    TCycleValues values;
    values.CycleMode = controls.Mode;
    switch (controls.Mode) {
    case 1:
        values.Cycle1 = controls.UnitIndex;
        values.Cycle2 = controls.UnitCount;
        break;
    case 2:
        values.Cycle1 = controls.DayIndex;
        values.Cycle2 = controls.MonthCount;
        break;
    case 3:
        values.Cycle1 = WeekdayMask(controls.Weekdays);
        values.Cycle2 = controls.WeekCount;
        break;
    default:
        break;
    }
    // Enabled is tested first because a disabled box can still carry a check mark, which must be
    // stored as -1.
    values.NoWeekend = !controls.WeekendEnabled ? -1 : controls.WeekendChecked ? 1 : 0;
    values.Confirm = controls.Confirm;
    return values;
}

bool IsProperCycle(const TCycleValues& values) {
    return values.Cycle1 != -1 && values.Cycle2 != 0;
}

TCycleValues NoCycleValues() {
    return TCycleValues{0, -1, 0, -1, false};
}

int32_t WeekdayMask(const std::array<bool, 7>& weekdays) {
    int32_t mask = 0;
    for (std::size_t day = 0; day < weekdays.size(); ++day)
        if (weekdays[day])
            mask |= 1 << day;
    // The -1 is what makes IsProperCycle refuse a weekday rule without days.
    return mask == 0 ? -1 : mask;
}

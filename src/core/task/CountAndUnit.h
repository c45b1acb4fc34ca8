#pragma once

#include "storage/TextTrim.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Texts such as "15 minutes", "1 day" or "3 w": a count, one blank, and a unit of which only
// the first letter counts ("1 month" is one minute where m stands for minutes). The boxes that
// take such texts differ in the details; TCountAndUnitRules names them and the variants in use
// follow below.

enum class TCountUnit { Day, Hour, Minute, Week, Month, Year };

// How the count before the first blank is read.
enum class TCountSyntax {
    // An optional sign and decimal digits that fit 32 bits; anything else is not a number.
    // A leading '+' is skipped first, so "+-5" reads as -5.
    Signed,
    // Decimal digits only, at most INT32_MAX; a text that does not start with a digit is
    // not understood at all.
    Digits,
    // Decimal digits as for Digits when the text starts with a digit; otherwise the count is
    // 0, whatever stands before the blank.
    ZeroUnlessDigit,
};

// The letters that name a unit.
enum class TUnitLetters {
    Clock,    // d day, h hour, m minute, w week
    Calendar, // d day, w week, m month, y year
};

struct TCountAndUnitRules {
    std::optional<TTrimSet> Trim; // nothing: the text is read as given
    TCountSyntax Count = TCountSyntax::Signed;
    TUnitLetters Units = TUnitLetters::Clock;
    bool UpperCaseUnits = true; // unit letters in either case, else lower case only
};

// The "Show in Hot" lead time of the task editor.
inline constexpr TCountAndUnitRules HotLeadTimeRules{
    TTrimSet::BlanksAndAsciiControls, TCountSyntax::Signed, TUnitLetters::Clock, true};
// The postponement typed into a reminder.
inline constexpr TCountAndUnitRules SnoozeRules{TTrimSet::BlanksAndControls, TCountSyntax::Digits,
                                                TUnitLetters::Clock, true};
// The default task period as the settings dialog reads what is typed into its box.
inline constexpr TCountAndUnitRules DefaultPeriodRules{
    TTrimSet::BlanksAndAsciiControls, TCountSyntax::ZeroUnlessDigit, TUnitLetters::Calendar, true};
// The stored default task period as the editor applies it to a new task's end.
inline constexpr TCountAndUnitRules PeriodStepRules{std::nullopt, TCountSyntax::Signed,
                                                    TUnitLetters::Calendar, false};

struct TCountAndUnit {
    enum class Status {
        Ok,
        // Nothing is left after trimming.
        Empty,
        // No blank, or (TCountSyntax::Digits) a text that does not start with a digit.
        Unrecognized,
        // The character after the first blank names no unit.
        UnknownUnit,
        // The count is not a valid whole number; CountText holds it for the message
        // "'<count>' is not a valid integer value".
        NotANumber,
    };
    Status Result = Status::Ok;
    int32_t Count = 0;
    TCountUnit Unit = TCountUnit::Day;
    // The text before the first blank, when it was read as the count.
    std::string CountText;

    // The normalised text: the count, the unit's word, and an "s" for a count above 1.
    std::string Text() const;
};

// Reads `text` by `rules`. The checks run in this order, and the first that fails gives the
// result: empty, a blank (and a leading digit for TCountSyntax::Digits), the count, the unit.
TCountAndUnit ReadCountAndUnit(std::string_view text, const TCountAndUnitRules& rules);

// "1 day", "2 hours", "-3 minute", "0 week": the count, the unit's word, and an "s" for a
// count above 1.
std::string CountAndUnitText(int32_t count, TCountUnit unit);

// The length of a unit in milliseconds. Months and years have no fixed length: 0.
int64_t UnitMs(TCountUnit unit);

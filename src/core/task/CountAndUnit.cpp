/*
 * Turns a short typed duration into a count and a unit, and writes such a pair back as normalised
 * text. ReadCountAndUnit trims, splits at the first blank, then passes the front to one of two
 * number readers and a single letter to the unit lookup. Those helpers report failure as nullopt,
 * which the reader turns into a status.
 */
#include "task/CountAndUnit.h"

#include "task/DateTime.h"
#include "task/DecimalInt.h"

#include <limits>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Decimal digits only, at most INT32_MAX.
std::optional<int32_t> ParseDigits(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    int64_t value = 0;
    for (const char c : text) {
        if (!IsDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Checking after each digit keeps the 64-bit sum from overflowing: `value` is at most
        // 2147483647 before the next multiplication, however long the text is.
        if (value > std::numeric_limits<int32_t>::max())
            return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

std::optional<TCountUnit> UnitOfLetter(char letter, const TCountAndUnitRules& rules) {
    if (rules.UpperCaseUnits && letter >= 'A' && letter <= 'Z')
        letter = static_cast<char>(letter - 'A' + 'a');
    switch (letter) {
    case 'd':
        return TCountUnit::Day;
    case 'w':
        return TCountUnit::Week;
    case 'm':
        // "3 m" is three minutes under Clock letters and three months under Calendar ones.
        return rules.Units == TUnitLetters::Clock ? TCountUnit::Minute : TCountUnit::Month;
    case 'h':
        if (rules.Units == TUnitLetters::Clock)
            return TCountUnit::Hour;
        return std::nullopt;
    case 'y':
        if (rules.Units == TUnitLetters::Calendar)
            return TCountUnit::Year;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

const char* UnitWord(TCountUnit unit) {
    switch (unit) {
    case TCountUnit::Day:
        return " day";
    case TCountUnit::Hour:
        return " hour";
    case TCountUnit::Minute:
        return " minute";
    case TCountUnit::Week:
        return " week";
    case TCountUnit::Month:
        return " month";
    case TCountUnit::Year:
        return " year";
    }
    return "";
}

} // namespace

TCountAndUnit ReadCountAndUnit(std::string_view text, const TCountAndUnitRules& rules) {
    using Status = TCountAndUnit::Status;
    TCountAndUnit result;
    if (rules.Trim)
        text = TrimText(text, *rules.Trim);
    if (text.empty()) {
        result.Result = Status::Empty;
        return result;
    }
    const size_t blank = text.find(' ');
    const bool digitLed = IsDigit(text.front());
    // Only a space separates the parts: "15min" and a count followed by a tab are both
    // Unrecognized.
    if (blank == std::string_view::npos || (rules.Count == TCountSyntax::Digits && !digitLed)) {
        result.Result = Status::Unrecognized;
        return result;
    }
    // Skipped for ZeroUnlessDigit without a leading digit: "every day" gives 0 days with CountText
    // left empty.
    if (rules.Count == TCountSyntax::Signed || digitLed) {
        result.CountText = std::string(text.substr(0, blank));
        const std::optional<int32_t> count = rules.Count == TCountSyntax::Signed
                                                 ? ParseDecimalInt(result.CountText)
                                                 : ParseDigits(result.CountText);
        if (!count) {
            result.Result = Status::NotANumber;
            return result;
        }
        result.Count = *count;
    }
    // The size check covers an untrimmed "5 ", where nothing follows the blank. With two blanks
    // the second is taken as the letter, giving UnknownUnit.
    const std::optional<TCountUnit> unit =
        blank + 1 < text.size() ? UnitOfLetter(text[blank + 1], rules) : std::nullopt;
    if (!unit) {
        result.Result = Status::UnknownUnit;
        return result;
    }
    result.Unit = *unit;
    return result;
}

std::string TCountAndUnit::Text() const {
    return CountAndUnitText(Count, Unit);
}

std::string CountAndUnitText(int32_t count, TCountUnit unit) {
    return std::to_string(count) + UnitWord(unit) + (count > 1 ? "s" : "");
}

int64_t UnitMs(TCountUnit unit) {
    switch (unit) {
    case TCountUnit::Day:
        return MsPerDay;
    case TCountUnit::Hour:
        return MsPerDay / 24;
    case TCountUnit::Minute:
        return MsPerDay / 1440;
    case TCountUnit::Week:
        return 7 * MsPerDay;
    case TCountUnit::Month:
    // A count multiplied by this 0 vanishes, so callers must step months and years on the
    // calendar.
    case TCountUnit::Year:
        return 0;
    }
    return 0;
}

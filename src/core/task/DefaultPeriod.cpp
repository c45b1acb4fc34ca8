/*
 * Starts from the "no period" item with nothing stored, then lets the status of ReadCountAndUnit
 * decide what replaces it.
 */
#include "task/DefaultPeriod.h"

#include "storage/TextTrim.h"
#include "task/CountAndUnit.h"

TDefaultPeriod NormalizeDefaultPeriod(std::string_view text, std::string_view noPeriod) {
    TDefaultPeriod result;
    result.Text = std::string(noPeriod);
    text = TrimText(text, *DefaultPeriodRules.Trim);
    if (text.empty() || text == noPeriod)
        return result;

    const TCountAndUnit read = ReadCountAndUnit(text, DefaultPeriodRules);
    result.Count = read.CountText;
    switch (read.Result) {
    case TCountAndUnit::Status::Ok:
        result.Text = read.Text();
        result.Stored = result.Text;
        break;
    case TCountAndUnit::Status::NotANumber:
        result.Result = TDefaultPeriod::Status::NotANumber;
        // Puts the trimmed input back in the box in place of the "no period" item.
        result.Text = std::string(text);
        break;
    case TCountAndUnit::Status::Empty:
    case TCountAndUnit::Status::Unrecognized:
    case TCountAndUnit::Status::UnknownUnit:
        // Text and Stored keep their starting values here, so the box falls back to the "no
        // period" item.
        result.Result = TDefaultPeriod::Status::Unrecognized;
        break;
    }
    return result;
}

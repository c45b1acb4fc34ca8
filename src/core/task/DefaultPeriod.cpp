#include "task/DefaultPeriod.h"

#include "task/EditorRules.h"

#include <cstdint>
#include <optional>

namespace {

// Blanks as the settings dialog's trimming sees them: every control character and space.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

const char* UnitWord(char letter) {
    switch (letter) {
    case 'd':
    case 'D':
        return " day";
    case 'w':
    case 'W':
        return " week";
    case 'm':
    case 'M':
        return " month";
    case 'y':
    case 'Y':
        return " year";
    default:
        return nullptr;
    }
}

} // namespace

TDefaultPeriod NormalizeDefaultPeriod(std::string_view text, std::string_view noPeriod) {
    TDefaultPeriod result;
    result.Text = std::string(noPeriod);
    text = Trim(text);
    if (text.empty() || text == noPeriod)
        return result;

    const size_t blank = text.find(' ');
    if (blank == std::string_view::npos) {
        result.Result = TDefaultPeriod::Status::Unrecognized;
        return result;
    }
    int32_t count = 0;
    if (text.front() >= '0' && text.front() <= '9') {
        result.Count = std::string(text.substr(0, blank));
        const std::optional<int32_t> parsed = ParseDecimalInt(result.Count);
        if (!parsed) {
            result.Result = TDefaultPeriod::Status::NotANumber;
            result.Text = std::string(text);
            return result;
        }
        count = *parsed;
    }
    // Trimmed text never ends in a blank, so a character follows it.
    const char* unit = UnitWord(text[blank + 1]);
    if (unit == nullptr) {
        result.Result = TDefaultPeriod::Status::Unrecognized;
        return result;
    }
    result.Text = std::to_string(count) + unit + (count > 1 ? "s" : "");
    result.Stored = result.Text;
    return result;
}

#include "EditorRules.h"

#include "ShutdownRequest.h"

#include <algorithm>
#include <charconv>

namespace {

std::string_view Trim(std::string_view text) {
    // Blanks and control characters, as the editor's boxes may carry them.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::optional<int32_t> ParseDecimalInt(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

THotLeadTime ReadHotLeadTime(std::string_view text) {
    THotLeadTime result;
    text = Trim(text);
    if (text.empty())
        return result;
    const size_t space = text.find(' ');
    if (space == std::string_view::npos) {
        result.Result = THotLeadTime::Status::Unknown;
        return result;
    }
    result.Count = std::string(text.substr(0, space));
    const std::optional<int32_t> count = ParseDecimalInt(result.Count);
    if (!count) {
        result.Result = THotLeadTime::Status::NotANumber;
        return result;
    }
    double unit = 0.0;
    const char* word = nullptr;
    switch (space + 1 < text.size() ? Lower(text[space + 1]) : '\0') {
    case 'd':
        unit = 1.0;
        word = " day";
        break;
    case 'h':
        unit = 1.0 / 24.0;
        word = " hour";
        break;
    case 'm':
        unit = 1.0 / 1440.0;
        word = " minute";
        break;
    case 'w':
        unit = 7.0;
        word = " week";
        break;
    default:
        result.Result = THotLeadTime::Status::Unknown;
        return result;
    }
    result.ToHot = *count * unit;
    result.ToHotDesc = std::to_string(*count) + word + (*count > 1 ? "s" : "");
    return result;
}

std::optional<TDateTime> ApplyDefaultPeriod(TDateTime base, std::string_view period) {
    const size_t space = period.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const std::optional<int32_t> count = ParseDecimalInt(period.substr(0, space));
    if (!count)
        return std::nullopt;
    const char unit = space + 1 < period.size() ? period[space + 1] : '\0';
    const int64_t ms = DateTimeToMs(base);
    int64_t days = ms >= 0 ? ms / MsPerDay : -((-ms + MsPerDay - 1) / MsPerDay);
    const int64_t timeOfDay = ms - days * MsPerDay;
    int64_t year = 0;
    int month = 0;
    int day = 0;
    DateFromDays(days, year, month, day);
    switch (unit) {
    case 'd':
        days += *count;
        break;
    case 'w':
        days += 7 * static_cast<int64_t>(*count);
        break;
    case 'm':
    case 'y': {
        int64_t months = year * 12 + (month - 1);
        months += unit == 'm' ? *count : 12 * static_cast<int64_t>(*count);
        // Floor division keeps the month within 1 to 12 for a negative count too.
        year = months >= 0 ? months / 12 : -((-months + 11) / 12);
        month = static_cast<int>(months - year * 12) + 1;
        day = std::min(day, DaysInMonth(year, month));
        days = DaysFromDate(year, month, day);
        break;
    }
    default:
        break;
    }
    return MsToDateTime(days * MsPerDay + timeOfDay);
}

std::string ShutdownText(int32_t flags, bool force) {
    std::string text(ShutdownMarker);
    switch (flags & 15) {
    case 1:
        text += "Shutdown ";
        break;
    case 2:
        text += "Shutdown and power off ";
        break;
    case 4:
        text += "Shutdown and restart ";
        break;
    case 8:
        text += "Logoff ";
        break;
    default:
        break;
    }
    if (force)
        text += "(force) ";
    // The closing bullets are the marker without its blank.
    text += ShutdownMarker.substr(0, ShutdownMarker.size() - 1);
    return text;
}

std::string ShutdownCommand(int32_t flags) {
    return std::string(ShutdownMarker) + std::to_string(flags);
}

std::string FolderPart(std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

int32_t QuickNoWeekend(bool wanted, int32_t cycleMode, int32_t cycle1, int32_t cycle2) {
    const bool dailyBelowTwo = cycleMode == 1 && cycle1 == 2 && cycle2 < 2;
    return wanted && !dailyBelowTwo ? 1 : -1;
}

std::string DialogFilter(std::string_view filter) {
    std::string result;
    while (!filter.empty()) {
        const size_t bar = filter.find('|');
        const std::string_view description = filter.substr(0, bar);
        std::string_view patterns;
        if (bar == std::string_view::npos) {
            filter = {};
        } else {
            filter.remove_prefix(bar + 1);
            const size_t next = filter.find('|');
            patterns = filter.substr(0, next);
            filter = next == std::string_view::npos ? std::string_view() : filter.substr(next + 1);
        }
        std::string qtPatterns;
        while (!patterns.empty()) {
            const size_t semicolon = patterns.find(';');
            std::string_view pattern = patterns.substr(0, semicolon);
            patterns = semicolon == std::string_view::npos ? std::string_view()
                                                           : patterns.substr(semicolon + 1);
            if (pattern == "*.*")
                pattern = "*";
            if (!qtPatterns.empty())
                qtPatterns += ' ';
            qtPatterns += pattern;
        }
        if (!result.empty())
            result += ";;";
        result += std::string(description) + " (" + qtPatterns + ")";
    }
    return result;
}

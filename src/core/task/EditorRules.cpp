/*
 * Independent conversions between what a task editor shows and what a task holds: lead times,
 * default periods, shutdown wording, folders, the weekend choice and file filters. They share no
 * state. ReadHotLeadTime and ApplyDefaultPeriod both rely on ReadCountAndUnit but pass different
 * rules and judge its status differently: an unknown unit fails the first and leaves the date
 * unchanged in the second.
 */
#include "EditorRules.h"

#include "CountAndUnit.h"
#include "ShutdownRequest.h"

#include <algorithm>

THotLeadTime ReadHotLeadTime(std::string_view text) {
    using Status = TCountAndUnit::Status;
    THotLeadTime result;
    const TCountAndUnit read = ReadCountAndUnit(text, HotLeadTimeRules);
    result.Count = read.CountText;
    switch (read.Result) {
    case Status::Empty:
        return result;
    case Status::Unrecognized:
    case Status::UnknownUnit:
        result.Result = THotLeadTime::Status::Unknown;
        return result;
    case Status::NotANumber:
        result.Result = THotLeadTime::Status::NotANumber;
        return result;
    case Status::Ok:
        break;
    }
    // The lead time is kept in days, like TDateTime. The cast makes the division fractional: a
    // count of 6 with a unit of 3,600,000 ms gives 0.25.
    result.ToHot = read.Count * (static_cast<double>(UnitMs(read.Unit)) / MsPerDay);
    result.ToHotDesc = read.Text();
    return result;
}

std::optional<TDateTime> ApplyDefaultPeriod(TDateTime base, std::string_view period) {
    const TCountAndUnit read = ReadCountAndUnit(period, PeriodStepRules);
    const bool known = read.Result == TCountAndUnit::Status::Ok;
    if (!known && read.Result != TCountAndUnit::Status::UnknownUnit)
        return std::nullopt;
    const int64_t ms = DateTimeToMs(base);
    // Rounds down for moments before 1899-12-30 too: -1 ms becomes day -1 with a time of day of
    // 86,399,999 ms, so the time never turns negative.
    int64_t days = ms >= 0 ? ms / MsPerDay : -((-ms + MsPerDay - 1) / MsPerDay);
    const int64_t timeOfDay = ms - days * MsPerDay;
    int64_t year = 0;
    int month = 0;
    int day = 0;
    DateFromDays(days, year, month, day);
    // Any other letter keeps the date.
    if (known) {
        const int32_t count = read.Count;
        switch (read.Unit) {
        case TCountUnit::Day:
            days += count;
            break;
        case TCountUnit::Week:
            // Widened before multiplying, because seven times a large count does not fit 32 bits.
            days += 7 * static_cast<int64_t>(count);
            break;
        case TCountUnit::Month:
        case TCountUnit::Year: {
            // Counting months from year 0 lets the year carry by itself. December 2023 is 24287;
            // two months more is 24289, which splits into year 2024 and month 2.
            int64_t months = year * 12 + (month - 1);
            months += read.Unit == TCountUnit::Month ? count : 12 * static_cast<int64_t>(count);
            // Floor division keeps the month within 1 to 12 for a negative count too.
            year = months >= 0 ? months / 12 : -((-months + 11) / 12);
            month = static_cast<int>(months - year * 12) + 1;
            // A day the target month lacks moves to its last day, so 31 January 2023 plus one
            // month is 28 February. DaysFromDate needs a valid day, hence the order.
            day = std::min(day, DaysInMonth(year, month));
            days = DaysFromDate(year, month, day);
            break;
        }
        case TCountUnit::Hour:
        case TCountUnit::Minute:
            break;
        }
    }
    return MsToDateTime(days * MsPerDay + timeOfDay);
}

std::string ShutdownText(int32_t flags, bool force, const TextTranslation& translate) {
    const auto words = [&translate](const char* english) {
        return Translate(translate, "TMindlarkAddForm", english);
    };
    std::string text(ShutdownMarker);
    // The low four bits must match one case exactly: 20 (16 + 4) reads as restart, while 3 adds no
    // action words.
    switch (flags & 15) {
    case 1:
        text += words(MINDLARK_TEXT("TMindlarkAddForm", "Shutdown "));
        break;
    case 2:
        text += words(MINDLARK_TEXT("TMindlarkAddForm", "Shutdown and power off "));
        break;
    case 4:
        text += words(MINDLARK_TEXT("TMindlarkAddForm", "Shutdown and restart "));
        break;
    case 8:
        text += words(MINDLARK_TEXT("TMindlarkAddForm", "Logoff "));
        break;
    default:
        break;
    }
    if (force)
        text += words(MINDLARK_TEXT("TMindlarkAddForm", "(force) "));
    // The closing bullets are the marker without its blank.
    text += ShutdownMarker.substr(0, ShutdownMarker.size() - 1);
    return text;
}

// Writes the whole number, including bits above the low four that ShutdownText masks off.
std::string ShutdownCommand(int32_t flags) {
    return std::string(ShutdownMarker) + std::to_string(flags);
}

std::string FolderPart(std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    // A slash at the very start is kept, so "/a" gives "/" while "/a/b" gives "/a".
    return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

int32_t QuickNoWeekend(bool wanted, int32_t cycleMode, int32_t cycle1, int32_t cycle2) {
    // With cycle1 2 meaning days, "every 1 day" yields -1 even when wanted. The result is 1 or -1,
    // never 0.
    const bool dailyBelowTwo = cycleMode == 1 && cycle1 == 2 && cycle2 < 2;
    return wanted && !dailyBelowTwo ? 1 : -1;
}

// Takes description and pattern list in turn, separated by bars, and joins them in Qt's form:
// "Text|*.txt;*.md|All|*.*" becomes "Text (*.txt *.md);;All (*)".
std::string DialogFilter(std::string_view filter) {
    std::string result;
    while (!filter.empty()) {
        const size_t bar = filter.find('|');
        const std::string_view description = filter.substr(0, bar);
        std::string_view patterns;
        // A last description without a bar has no patterns and comes out with empty parentheses.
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
            // As a wildcard, "*.*" asks for a dot in the name; "*" also takes names without one.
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

#include "ICalendarRecurrence.h"

#include "DateTimeConversion.h"
#include "ICalendarLines.h"
#include "ICalendarTimes.h"
#include "ICalendarVocabulary.h"
#include "task/CycleArithmetic.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>
#include <limits>
#include <map>
#include <set>

using namespace ICalendarVocabulary;
using ICalendarLines::Upper;
using ICalendarTimes::ToLocal;

namespace {

// One-time tasks made from a foreign rule look this many occurrences ahead at most.
// Daily and longer rules are walked from DTSTART: 100 years of days.
constexpr int MaxOccurrenceWalk = 40000;
// A rule with neither COUNT nor UNTIL is looked at this many years past now: libical steps
// through every day of a daily rule whose BY parts pick none, up to the year 2582.
constexpr int HorizonYears = 50;

std::map<std::string, std::string> RuleParts(const std::string& rule) {
    std::map<std::string, std::string> parts;
    size_t from = 0;
    while (from < rule.size()) {
        size_t semi = rule.find(';', from);
        if (semi == std::string::npos)
            semi = rule.size();
        const std::string part = rule.substr(from, semi - from);
        const size_t eq = part.find('=');
        parts[Upper(part.substr(0, eq))] =
            eq == std::string::npos ? "" : Upper(part.substr(eq + 1));
        from = semi + 1;
    }
    return parts;
}

bool HasByParts(const icalrecurrencetype& r) {
    const short* lists[] = {r.by_second,   r.by_minute,  r.by_hour,  r.by_day,    r.by_month_day,
                            r.by_year_day, r.by_week_no, r.by_month, r.by_set_pos};
    for (const short* list : lists)
        if (list[0] != ICAL_RECURRENCE_ARRAY_MAX)
            return true;
    return false;
}

// A moment of the file as UTC seconds.
time_t UtcSeconds(icaltimetype t) {
    return icaltime_as_timet_with_zone(t, icaltime_is_utc(t) || t.zone == nullptr
                                              ? icaltimezone_get_utc_timezone()
                                              : const_cast<icaltimezone*>(t.zone));
}

TDateTime FromUtcSeconds(time_t secs) {
    return FromQDateTime(QDateTime::fromSecsSinceEpoch(secs));
}

// A rule of seconds, minutes or hours without BY parts steps by a fixed length: its
// occurrences around `now` are found by arithmetic, however old DTSTART is or however large
// COUNT. `consider` is given the last occurrence before now and the next ones after it.
template <typename Consider>
void FixedStepOccurrences(const icalrecurrencetype& r, icaltimetype dtstart, TDateTime now,
                          size_t excluded, Consider consider) {
    const int64_t unit = r.freq == ICAL_SECONDLY_RECURRENCE   ? 1
                         : r.freq == ICAL_MINUTELY_RECURRENCE ? 60
                                                              : 3600;
    const int64_t step = unit * std::max<int64_t>(1, r.interval);
    const int64_t first = UtcSeconds(dtstart);
    const int64_t nowSecs = QDateTime(ToQDateTime(now)).toSecsSinceEpoch();
    int64_t last = std::numeric_limits<int64_t>::max();
    if (r.count > 0)
        last = first + (int64_t{r.count} - 1) * step;
    if (!icaltime_is_null_time(r.until)) {
        icaltimetype until = r.until;
        if (until.zone == nullptr && !icaltime_is_utc(until))
            until.zone = dtstart.zone;
        const int64_t untilSecs = UtcSeconds(until);
        if (untilSecs < first)
            last = first - step;
        else
            last = std::min(last, first + (untilSecs - first) / step * step);
    }
    const int64_t k = nowSecs < first ? 0 : (nowSecs - first) / step;
    const int64_t before = first + k * step;
    if (before <= last && before <= nowSecs)
        consider(FromUtcSeconds(before));
    // EXDATEs can take out at most as many occurrences as there are.
    for (size_t i = 0; i <= excluded; ++i) {
        const int64_t next = before + (before <= nowSecs ? int64_t(i) + 1 : int64_t(i)) * step;
        if (next > last)
            break;
        consider(FromUtcSeconds(next));
    }
}

// `rule` ending HorizonYears after now where it says no end of its own.
icalrecurrencetype Bounded(icalrecurrencetype rule, icaltimetype dtstart, TDateTime now) {
    if (rule.count != 0 || !icaltime_is_null_time(rule.until))
        return rule;
    icaltimetype until = icaltime_null_time();
    until.year = static_cast<int>(DecodeDateTime(now).year) + HorizonYears;
    until.month = 12;
    until.day = 31;
    until.is_date = dtstart.is_date;
    if (!dtstart.is_date)
        until.zone = icaltimezone_get_utc_timezone();
    rule.until = until;
    return rule;
}

} // namespace

namespace ICalendarRecurrence {

// A foreign RRULE as one of our rules, where one says the same.
RuleReading ReadRule(const std::string& rule, TDateTime start) {
    RuleReading r;
    auto parts = RuleParts(rule);
    static const std::set<std::string> Known = {"FREQ",  "INTERVAL",   "UNTIL",   "WKST",
                                                "BYDAY", "BYMONTHDAY", "BYSETPOS"};
    for (const auto& [name, value] : parts)
        if (!Known.count(name))
            r.leftOut.push_back(name + "=" + value);
    const std::string freq = parts["FREQ"];
    int interval = 1;
    if (parts.count("INTERVAL"))
        interval = std::atoi(parts["INTERVAL"].c_str());
    if (interval < 1)
        r.leftOut.push_back("INTERVAL=" + parts["INTERVAL"]);
    const bool byDay = parts.count("BYDAY") != 0;
    const bool byMonthDay = parts.count("BYMONTHDAY") != 0;
    const bool bySetPos = parts.count("BYSETPOS") != 0;
    const int startDay = DecodeDateTime(start).day;
    const int startMonth = DecodeDateTime(start).month;
    static const std::vector<std::string> Freqs = {"MINUTELY", "HOURLY",  "DAILY",
                                                   "WEEKLY",   "MONTHLY", "YEARLY"};
    const auto unit = std::find(Freqs.begin(), Freqs.end(), freq) - Freqs.begin();
    if (unit == static_cast<long>(Freqs.size())) {
        r.leftOut.push_back("FREQ=" + freq);
    } else if (!byDay && !byMonthDay && !bySetPos) {
        if (unit == 4 && startDay > 28)
            r.leftOut.push_back("FREQ=MONTHLY from day " + std::to_string(startDay));
        else if (unit == 5 && startMonth == 2 && startDay == 29)
            r.leftOut.push_back("FREQ=YEARLY from 29 February");
        r.CycleMode = 1;
        r.Cycle_1 = static_cast<int32_t>(unit);
    } else if (freq == "WEEKLY" && byDay && !byMonthDay && !bySetPos) {
        static const std::vector<std::string> Days = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
        int mask = 0;
        const std::string days = parts["BYDAY"];
        size_t from = 0;
        while (from <= days.size()) {
            size_t comma = days.find(',', from);
            if (comma == std::string::npos)
                comma = days.size();
            const std::string day = days.substr(from, comma - from);
            const auto i = std::find(Days.begin(), Days.end(), day) - Days.begin();
            if (i == static_cast<long>(Days.size()))
                r.leftOut.push_back("BYDAY=" + day);
            else
                mask |= 1 << i;
            from = comma + 1;
        }
        // Our weeks run from Sunday; another week start groups Sunday differently.
        const std::string wkst = parts.count("WKST") ? parts["WKST"] : "MO";
        if (interval > 1 && (mask & 1) && wkst != "SU")
            r.leftOut.push_back("WKST=" + wkst);
        r.CycleMode = 3;
        r.Cycle_1 = mask;
    } else if (freq == "MONTHLY" && byMonthDay && !byDay) {
        const std::string days = parts["BYMONTHDAY"];
        const std::string setPos = bySetPos ? parts["BYSETPOS"] : "";
        int target = 0;
        for (int d = 29; d <= 31; ++d)
            if (days == DayRange(28, d) && setPos == "-1")
                target = d;
        if (!bySetPos) {
            const int d = std::atoi(days.c_str());
            if (days == "-1")
                target = 33;
            else if (days == "-2")
                target = 32;
            else if (days == std::to_string(d) && d >= 1 && d <= 28)
                target = d;
        }
        if (target == 0)
            r.leftOut.push_back("BYMONTHDAY=" + days + (bySetPos ? ";BYSETPOS=" + setPos : ""));
        r.CycleMode = 2;
        r.Cycle_1 = target - 1;
    } else {
        for (const char* name : {"BYDAY", "BYMONTHDAY", "BYSETPOS"})
            if (parts.count(name))
                r.leftOut.push_back(std::string(name) + "=" + parts[name]);
    }
    r.Cycle_2 = interval;
    r.followed = r.leftOut.empty();
    return r;
}

// The next occurrence after `now` of the component's own recurrence (RRULE, RDATE, EXDATE),
// or its last one when none is left. The walk along a rule is bounded; a rule whose next
// occurrence it does not reach leaves `reached` false.
TDateTime NextOccurrence(icalcomponent* c, icaltimetype dtstart, TDateTime now, bool& reached,
                         qint64& walkedMs) {
    reached = true;
    QElapsedTimer walk;
    walk.start();
    auto overBudget = [&] { return walkedMs + walk.elapsed() > WalkBudgetMs; };
    std::vector<TDateTime> excluded;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_EXDATE_PROPERTY)) {
        icaltimetype t = icalproperty_get_exdate(p);
        if (t.zone == nullptr && !icaltime_is_utc(t))
            t.zone = dtstart.zone;
        excluded.push_back(ToLocal(t));
    }
    std::sort(excluded.begin(), excluded.end());
    auto isExcluded = [&](TDateTime t) {
        return std::binary_search(excluded.begin(), excluded.end(), t);
    };
    std::optional<TDateTime> next;
    TDateTime last = ToLocal(dtstart);
    auto consider = [&](TDateTime t) {
        if (isExcluded(t))
            return;
        if (t > now) {
            if (!next || t < *next)
                next = t;
        } else {
            last = std::max(last, t);
        }
    };
    if (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        const bool fixedStep = rule.freq == ICAL_SECONDLY_RECURRENCE ||
                               rule.freq == ICAL_MINUTELY_RECURRENCE ||
                               rule.freq == ICAL_HOURLY_RECURRENCE;
        if (fixedStep && !HasByParts(rule)) {
            FixedStepOccurrences(rule, dtstart, now, excluded.size(), consider);
        } else if (fixedStep) {
            // Seconds, minutes or hours picked by BY parts: libical may step through every
            // second between two occurrences, so the rule is not followed at all.
            reached = false;
        } else if (overBudget()) {
            reached = false;
        } else if (icalrecur_iterator* it =
                       icalrecur_iterator_new(Bounded(rule, dtstart, now), dtstart)) {
            // Without COUNT the walk may begin a year before now rather than at an old
            // DTSTART; libical places the start by arithmetic.
            const time_t yearAgo = QDateTime(ToQDateTime(now)).toSecsSinceEpoch() - 366 * 24 * 3600;
            if (rule.count == 0 && UtcSeconds(dtstart) < yearAgo) {
                icaltimetype from =
                    icaltime_from_timet_with_zone(yearAgo, 0, icaltimezone_get_utc_timezone());
                if (dtstart.zone && !icaltime_is_utc(dtstart)) {
                    from = icaltime_convert_to_zone(from, const_cast<icaltimezone*>(dtstart.zone));
                } else if (!icaltime_is_utc(dtstart)) {
                    // Floating time is local time.
                    const QDateTime local = QDateTime::fromSecsSinceEpoch(yearAgo);
                    from = icaltime_null_time();
                    from.year = local.date().year();
                    from.month = local.date().month();
                    from.day = local.date().day();
                    from.hour = local.time().hour();
                    from.minute = local.time().minute();
                    from.second = local.time().second();
                }
                from.is_date = dtstart.is_date;
                icalrecur_iterator_set_start(it, from);
            }
            bool found = false;
            for (int i = 0; i < MaxOccurrenceWalk && !overBudget(); ++i) {
                const icaltimetype t = icalrecur_iterator_next(it);
                if (icaltime_is_null_time(t)) {
                    found = true;
                    break;
                }
                const TDateTime local = ToLocal(t);
                consider(local);
                if (local > now && !isExcluded(local)) {
                    found = true;
                    break;
                }
            }
            reached = found;
            icalrecur_iterator_free(it);
        }
    } else {
        consider(ToLocal(dtstart));
    }
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_RDATE_PROPERTY)) {
        icaltimetype t = icalproperty_get_rdate(p).time;
        if (t.zone == nullptr && !icaltime_is_utc(t))
            t.zone = dtstart.zone;
        consider(ToLocal(t));
    }
    walkedMs += walk.elapsed();
    return next.value_or(last);
}

} // namespace ICalendarRecurrence

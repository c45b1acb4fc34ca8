// Tasks to iCalendar: one VTODO per task (see ICalendarMapping.h).
#include "ICalendarMapping.h"

#include "DateTimeConversion.h"
#include "ICalendarLines.h"
#include "ICalendarMoments.h"
#include "ICalendarVocabulary.h"
#include "storage/RealNumber.h"
#include "storage/TaskFileFormat.h"
#include "task/CycleArithmetic.h"
#include "task/TaskUid.h"

#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace ICalendarVocabulary;

namespace {

// The fields the standard properties carry; every other stored key goes into an X- property.
// Start and Activation travel in both: a peer may drop DTSTART or move DUE, and the import
// tells such a change from the exact values it knows this program wrote.
constexpr std::string_view StandardKeys[] = {"Name", "Text", "Stop", "Ended"};

// The system zone as libical knows it; nothing when it has no data for it (times are then
// written floating, which other programs read as local time too).
icaltimezone* SystemZone(std::string& tzid) {
    tzid = QTimeZone::systemTimeZoneId().toStdString();
    if (tzid.empty() || tzid == "UTC")
        return nullptr;
    return icaltimezone_get_builtin_timezone(tzid.c_str());
}

std::string Digits(int64_t year, int month, int day, int hour, int minute, int second, bool utc) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d%s", static_cast<int>(year), month,
                  day, hour, minute, second, utc ? "Z" : "");
    return text;
}

// A wall-clock time, as written with the zone's TZID (see AsWritten).
std::string WallClock(TDateTime value) {
    const DateTimeParts p = DecodeDateTime(AsWritten(value));
    return Digits(p.year, p.month, p.day, p.hour, p.minute, p.second, false);
}

std::string UtcText(TDateTime value) {
    const QDateTime utc = ToQDateTime(value).toUTC();
    return Digits(utc.date().year(), utc.date().month(), utc.date().day(), utc.time().hour(),
                  utc.time().minute(), utc.time().second(), true);
}

void AddLocalTimes(std::string& out, const char* name, const std::vector<TDateTime>& values,
                   const std::string& tzid) {
    if (values.empty())
        return;
    std::string list;
    for (const TDateTime value : values)
        list += (list.empty() ? "" : ",") + WallClock(value);
    ICalendarLines::Append(out, tzid.empty() ? std::string(name) : name + (";TZID=" + tzid), list);
}

void AddLocalTime(std::string& out, const char* name, TDateTime value, const std::string& tzid) {
    ICalendarLines::Append(out, tzid.empty() ? std::string(name) : name + (";TZID=" + tzid),
                           WallClock(value));
}

// The day a rule of every `step` months from day `day` of `month` is cut to for good: the
// shortest month it reaches, February counting 28 days.
int FinalDay(int day, int month, int step) {
    int final = day;
    for (int k = 0; k < 12; ++k) {
        const int m = (month - 1 + k * step) % 12 + 1;
        final = std::min(final, m == 2 ? 28 : DaysInMonth(2001, m));
    }
    return final;
}

// For a rule of months from a day past the 28th: the occurrences after `anchor` whose day is
// not yet the final one (the rule writes the final day), and the rule's own occurrences in
// their months, which they replace. At most a few years of them: a leap February cuts once
// more four years on.
void StickyMonths(const TTask& task, TDateTime anchor, std::vector<TDateTime>& extra,
                  std::vector<TDateTime>& replaced) {
    if (task.CycleMode != 1 || task.Cycle_1 != 4 || WeekendInRule(task))
        return;
    const DateTimeParts first = DecodeDateTime(RuleOccurrenceFrom(task, anchor));
    if (first.day <= 28)
        return;
    const int final = FinalDay(first.day, first.month, task.Cycle_2);
    TDateTime at = anchor;
    for (int i = 0; i < 100; ++i) {
        at = RuleOccurrenceFrom(task, MsToDateTime(DateTimeToMs(at) + 1));
        const DateTimeParts p = DecodeDateTime(at);
        if (p.day <= final || !IsWritableMoment(at) || (task.Stop > 0.0 && at > task.Stop))
            return;
        extra.push_back(at);
        replaced.push_back(EncodeDateTime(p.year, p.month, final, p.hour, p.minute, p.second));
    }
}

// The standard rule closest to the task's; empty when it has none. Where ours differs from
// what RFC 5545 can say, the X-MINDLARK- cycle keys keep the exact rule for this program.
// The rule is written from `anchor`, the occurrence the task has reached (its DUE): where our
// months cut a day a month lacks, the cut sticks (31 Jan, 28 Feb, 28 Mar...), and from the
// occurrence it has become the standard rule goes on as ours does.
std::string RuleText(const TTask& task, TDateTime anchor) {
    if (!HasValidCycle(task))
        return {};
    static constexpr const char* Freq[] = {"MINUTELY", "HOURLY",  "DAILY",
                                           "WEEKLY",   "MONTHLY", "YEARLY"};
    std::string rule;
    const std::string interval = ";INTERVAL=" + std::to_string(task.Cycle_2);
    // The day the rule falls on, before the weekend rule moves it.
    const DateTimeParts regular = DecodeDateTime(RuleOccurrenceFrom(task, anchor));
    const int anchorDay = regular.day;
    const bool weekend = WeekendInRule(task);
    // The weekend rule: the last weekday among the day and the two before it.
    auto weekdayOf = [&](const std::string& days) {
        return ";BYMONTHDAY=" + days + ";BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1";
    };
    switch (task.CycleMode) {
    case 1:
        rule = std::string("FREQ=") + Freq[task.Cycle_1] + interval;
        // The standard skips a month that lacks the day where ours cuts it to the month's
        // last day, and ours keeps the cut: the rule says the day the cuts end on, and the
        // occurrences before (StickyMonths) come as RDATEs in place of the rule's own.
        if (task.Cycle_1 == 4 && weekend)
            rule += weekdayOf(DayRange(anchorDay > 28 ? 26 : anchorDay - 2, anchorDay));
        else if (task.Cycle_1 == 4 && anchorDay > 28)
            rule +=
                ";BYMONTHDAY=" + std::to_string(FinalDay(anchorDay, regular.month, task.Cycle_2));
        if (task.Cycle_1 == 5 && weekend)
            rule += ";BYMONTH=" + std::to_string(regular.month) +
                    weekdayOf(DayRange(anchorDay - 2, anchorDay));
        // From 29 February the cut to the 28th sticks for good: DTSTART is the 29th, every
        // later year the 28th.
        if (task.Cycle_1 == 5 && anchorDay == 29 && regular.month == 2)
            rule += ";BYMONTH=2;BYMONTHDAY=28";
        break;
    case 2: {
        rule = "FREQ=MONTHLY" + interval + ";BYMONTHDAY=";
        const int target = task.Cycle_1 + 1;
        if (weekend) {
            rule = "FREQ=MONTHLY" + interval +
                   weekdayOf(target == 33   ? "-3,-2,-1"
                             : target == 32 ? "-4,-3,-2"
                             : target > 28  ? DayRange(26, target)
                                            : DayRange(target - 2, target));
            break;
        }
        // Day D of a month that lacks it falls on the month's last day here, while the
        // standard skips such a month: the last of 28..D is the same day in every month.
        if (target <= 28)
            rule += std::to_string(target);
        else if (target <= 31)
            rule += DayRange(28, target) + ";BYSETPOS=-1";
        else
            rule += target == 32 ? "-2" : "-1";
        break;
    }
    case 3: {
        static constexpr const char* Days[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
        std::string days;
        for (int i = 0; i < 7; ++i)
            if (task.Cycle_1 & (1 << i))
                days += (days.empty() ? "" : ",") + std::string(Days[i]);
        if (days.empty())
            return {}; // a rule without weekdays never comes
        // Our weeks run from Sunday: with WKST=SU an interval above 1 groups days the same.
        rule = "FREQ=WEEKLY" + interval + ";WKST=SU;BYDAY=" + days;
        break;
    }
    default:
        return {};
    }
    if (task.Stop > 0.0 && IsWritableMoment(task.Stop))
        rule += ";UNTIL=" + UtcText(task.Stop);
    return rule;
}

void AddX(std::string& out, std::string_view name, std::string_view value) {
    ICalendarLines::Append(out, name, ICalendarLines::XValue(value));
}

// The reminder as every peer rings it: at DUE for each occurrence of a repeating task, else at
// the moment itself; ACKNOWLEDGED (RFC 9074) says the rings before it were answered.
void AddAlarm(std::string& out, const TTask& task, const TWrittenMoments& m) {
    out += "BEGIN:VALARM\r\nACTION:DISPLAY\r\n";
    ICalendarLines::Append(out, "DESCRIPTION",
                           task.Name.empty() ? std::string(" ") : ICalendarLines::Text(task.Name));
    if (m.AlarmRelative)
        out += "TRIGGER;RELATED=END:PT0S\r\n";
    else
        ICalendarLines::Append(out, "TRIGGER;VALUE=DATE-TIME", UtcText(m.AlarmAt));
    if (m.Acknowledged)
        ICalendarLines::Append(out, "ACKNOWLEDGED", UtcText(*m.Acknowledged));
    out += "END:VALARM\r\n";
}

// The rule as libical writes it (its order of parts, INTERVAL=1 left out).
std::string RuleLine(const std::string& rule) {
    const icalrecurrencetype r = icalrecurrencetype_from_string(rule.c_str());
    char* text = icalrecurrencetype_as_string_r(const_cast<icalrecurrencetype*>(&r));
    std::string out = text ? text : rule;
    icalmemory_free_buffer(text);
    return out;
}

// One VTODO. `stamp` is DTSTAMP (and COMPLETED of an ended task); `modified` is
// LAST-MODIFIED, none when empty.
void AppendTask(std::string& out, const TTask& task, const std::string& tzid,
                const std::string& stamp, const std::string& modified) {
    out += "BEGIN:VTODO\r\n";
    // A task read straight from an older file, outside the book, has no UID yet.
    ICalendarLines::Append(out, "UID",
                           ICalendarLines::Text(task.UID.empty() ? NewTaskUid() : task.UID));
    ICalendarLines::Append(out, "DTSTAMP", stamp);
    ICalendarLines::Append(out, "SUMMARY", ICalendarLines::Text(task.Name));
    if (!task.Text.empty())
        ICalendarLines::Append(out, "DESCRIPTION", ICalendarLines::Text(task.Text));
    const TWrittenMoments m = WrittenMoments(task);
    if (m.Start)
        AddLocalTime(out, "DTSTART", *m.Start, tzid);
    if (m.Due)
        AddLocalTime(out, "DUE", *m.Due, tzid);
    const std::string rule = m.Repeats ? RuleText(task, *m.Due) : std::string();
    if (!rule.empty()) {
        ICalendarLines::Append(out, "RRULE", RuleLine(rule));
        std::vector<TDateTime> extra, replaced;
        StickyMonths(task, *m.Due, extra, replaced);
        AddLocalTimes(out, "RDATE", extra, tzid);
        AddLocalTimes(out, "EXDATE", replaced, tzid);
    }
    if (task.Stop != 0.0) {
        std::string stop;
        AppendReal(stop, task.Stop, '.');
        AddX(out, XStop, stop);
    }
    out += task.Ended ? "STATUS:COMPLETED\r\n" : "STATUS:NEEDS-ACTION\r\n";
    if (task.Ended)
        ICalendarLines::Append(out, "COMPLETED", stamp);
    if (!modified.empty())
        ICalendarLines::Append(out, "LAST-MODIFIED", modified);
    if (m.Snooze)
        ICalendarLines::Append(out, "X-MOZ-SNOOZE-TIME", UtcText(*m.Snooze));
    if (m.Acknowledged)
        ICalendarLines::Append(out, "X-MOZ-LASTACK", UtcText(*m.Acknowledged));

    // The other stored fields, as the task file writes them.
    std::string lines;
    AppendTaskKeyLines(lines, task, '.');
    size_t pos = 0;
    while (pos < lines.size()) {
        const size_t end = lines.find("\r\n", pos);
        const std::string_view line(lines.data() + pos, end - pos);
        pos = end + 2;
        const size_t eq = line.find('=');
        const std::string_view key = line.substr(0, eq);
        if (std::find(std::begin(StandardKeys), std::end(StandardKeys), key) !=
            std::end(StandardKeys))
            continue;
        AddX(out, XName(key), line.substr(eq + 1));
    }
    if (m.Alarm)
        AddAlarm(out, task, m);
    out += "END:VTODO\r\n";
}

} // namespace

namespace {

// The year of the earliest moment a task writes: its zone is needed from there on.
int64_t FirstYear(const TTask& task) {
    int64_t year = 9999;
    for (const TDateTime t : {task.Start, task.Activation, task.Stop})
        if (IsWritableMoment(t))
            year = std::min(year, DecodeDateTime(t).year);
    return year;
}

icaltimetype ObservanceStart(icalcomponent* o) {
    icalproperty* p = icalcomponent_get_first_property(o, ICAL_DTSTART_PROPERTY);
    return p ? icalproperty_get_dtstart(p) : icaltime_null_time();
}

// The zone's observances from `fromYear` on: libical's zones reach back to 1880, which a
// task of today does not need (and a date before 1900 some readers refuse). An observance
// whose rule or single change ended before then goes; when no observance that stays began
// before `fromYear`, the last one that went is kept, beginning on 1 January of that year,
// so that the offset in force then is still said.
void TrimZone(icalcomponent* zone, int64_t fromYear) {
    std::vector<icalcomponent*> ended;
    icalcomponent* lastEnded = nullptr;
    icaltimetype lastEnd = icaltime_null_time();
    bool keptEarlier = false;
    for (icalcomponent* o = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); o;
         o = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
        const icaltimetype start = ObservanceStart(o);
        icaltimetype end = start;
        bool endless = false;
        if (icalproperty* rule = icalcomponent_get_first_property(o, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype r = icalproperty_get_rrule(rule);
            endless = icaltime_is_null_time(r.until) && r.count == 0;
            if (!icaltime_is_null_time(r.until))
                end = r.until;
        }
        if (endless || end.year >= fromYear) {
            keptEarlier |= start.year < fromYear;
            continue;
        }
        ended.push_back(o);
        if (!lastEnded || icaltime_compare(end, lastEnd) > 0) {
            lastEnded = o;
            lastEnd = end;
        }
    }
    for (icalcomponent* o : ended) {
        if (o == lastEnded && !keptEarlier)
            continue;
        icalcomponent_remove_component(zone, o);
        icalcomponent_free(o);
    }
    if (lastEnded && !keptEarlier) {
        while (icalproperty* rule =
                   icalcomponent_get_first_property(lastEnded, ICAL_RRULE_PROPERTY)) {
            icalcomponent_remove_property(lastEnded, rule);
            icalproperty_free(rule);
        }
        while (icalproperty* rdate =
                   icalcomponent_get_first_property(lastEnded, ICAL_RDATE_PROPERTY)) {
            icalcomponent_remove_property(lastEnded, rdate);
            icalproperty_free(rdate);
        }
        icaltimetype start = icaltime_null_time();
        start.year = static_cast<int>(fromYear);
        start.month = 1;
        start.day = 1;
        start.is_date = 0;
        if (icalproperty* p = icalcomponent_get_first_property(lastEnded, ICAL_DTSTART_PROPERTY))
            icalproperty_set_dtstart(p, start);
    }
}

// A calendar with the system zone's VTIMEZONE (from `fromYear` on) and the VTODOs `add`
// appends.
QByteArray CalendarText(int64_t fromYear,
                        const std::function<void(std::string&, const std::string&)>& add) {
    std::string out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
                      "PRODID:-//Quillon's Software//Mindlark Reminders 1.0//EN\r\n";
    std::string tzid;
    if (icaltimezone* zone = SystemZone(tzid)) {
        ComponentPtr vtimezone(icalcomponent_new_clone(icaltimezone_get_component(zone)));
        // libical names its zones with a prefix of its own; the plain IANA name is what
        // other readers look up.
        if (icalproperty* id =
                icalcomponent_get_first_property(vtimezone.get(), ICAL_TZID_PROPERTY))
            icalproperty_set_tzid(id, tzid.c_str());
        TrimZone(vtimezone.get(), std::clamp<int64_t>(fromYear - 1, 1900, 2030));
        char* text = icalcomponent_as_ical_string_r(vtimezone.get());
        out += text;
        icalmemory_free_buffer(text);
    } else {
        tzid.clear();
    }
    add(out, tzid);
    out += "END:VCALENDAR\r\n";
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

} // namespace

QByteArray ExportICalendar(const TaskList& tasks, TDateTime now) {
    int64_t fromYear = DecodeDateTime(now).year;
    for (const auto& task : tasks)
        if (task->ID != -10)
            fromYear = std::min(fromYear, FirstYear(*task));
    const std::string stamp = UtcText(now);
    return CalendarText(fromYear, [&](std::string& out, const std::string& tzid) {
        out.reserve(tasks.size() * 1200);
        for (const auto& task : tasks)
            if (task->ID != -10)
                AppendTask(out, *task, tzid, stamp, {});
    });
}

QByteArray ExportTaskResource(const TTask& task, TDateTime now, TDateTime modified) {
    return CalendarText(std::min(DecodeDateTime(now).year, FirstYear(task)),
                        [&](std::string& out, const std::string& tzid) {
                            AppendTask(out, task, tzid, UtcText(now),
                                       IsWritableMoment(modified) ? UtcText(modified)
                                                                  : std::string());
                        });
}

// Tasks to iCalendar: one VTODO per task (see ICalendarMapping.h).
#include "ICalendarMapping.h"

#include "DateTimeConversion.h"
#include "ICalendarVocabulary.h"
#include "storage/RealNumber.h"
#include "storage/TaskFileFormat.h"
#include "task/CycleArithmetic.h"
#include "task/TaskUid.h"

#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace ICalendarVocabulary;

namespace {

// The fields the standard properties carry; every other stored key goes into an X- property.
constexpr std::string_view StandardKeys[] = {"Name", "Text",       "Start",
                                             "Stop", "Activation", "Ended"};

// The system zone as libical knows it; nothing when it has no data for it (times are then
// written floating, which other programs read as local time too).
icaltimezone* SystemZone(std::string& tzid) {
    tzid = QTimeZone::systemTimeZoneId().toStdString();
    if (tzid.empty() || tzid == "UTC")
        return nullptr;
    return icaltimezone_get_builtin_timezone(tzid.c_str());
}

icaltimetype WallClock(TDateTime value) {
    const DateTimeParts p = DecodeDateTime(value);
    icaltimetype t = icaltime_null_time();
    t.year = static_cast<int>(p.year);
    t.month = p.month;
    t.day = p.day;
    t.hour = p.hour;
    t.minute = p.minute;
    t.second = p.second;
    t.is_date = 0;
    return t;
}

icaltimetype Utc(TDateTime value) {
    const QDateTime utc = ToQDateTime(value).toUTC();
    icaltimetype t = icaltime_null_time();
    t.year = utc.date().year();
    t.month = utc.date().month();
    t.day = utc.date().day();
    t.hour = utc.time().hour();
    t.minute = utc.time().minute();
    t.second = utc.time().second();
    t.is_date = 0;
    t.zone = icaltimezone_get_utc_timezone();
    return t;
}

std::string UtcText(TDateTime value) {
    return icaltime_as_ical_string(Utc(value));
}

void AddLocalTime(icalcomponent* todo, icalproperty* property, const std::string& tzid) {
    if (!tzid.empty())
        icalproperty_add_parameter(property, icalparameter_new_tzid(tzid.c_str()));
    icalcomponent_add_property(todo, property);
}

// The standard rule closest to the task's; empty when it has none. Where ours differs from
// what RFC 5545 can say, the X-MINDLARK- cycle keys keep the exact rule for this program.
std::string RuleText(const TTask& task) {
    if (!HasValidCycle(task))
        return {};
    static constexpr const char* Freq[] = {"MINUTELY", "HOURLY",  "DAILY",
                                           "WEEKLY",   "MONTHLY", "YEARLY"};
    std::string rule;
    const std::string interval = ";INTERVAL=" + std::to_string(task.Cycle_2);
    const int startDay = DecodeDateTime(task.Start).day;
    switch (task.CycleMode) {
    case 1:
        rule = std::string("FREQ=") + Freq[task.Cycle_1] + interval;
        // Our months cut a day the month lacks to its last day, and the cut sticks (31 Jan,
        // 28 Feb, 28 Mar...), where the standard skips the month. No RRULE says "sticks", so
        // this writes the closest one, the cut without the stickiness; the cycle keys restore
        // the exact rule on import.
        if (task.Cycle_1 == 4 && startDay > 28)
            rule += ";BYMONTHDAY=" + DayRange(28, startDay) + ";BYSETPOS=-1";
        if (task.Cycle_1 == 5 && startDay == 29 && DecodeDateTime(task.Start).month == 2)
            rule += ";BYMONTH=2;BYMONTHDAY=28,29;BYSETPOS=-1";
        break;
    case 2: {
        rule = "FREQ=MONTHLY" + interval + ";BYMONTHDAY=";
        const int target = task.Cycle_1 + 1;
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
    if (task.Stop > 0.0)
        rule += ";UNTIL=" + UtcText(task.Stop);
    return rule;
}

void AddX(icalcomponent* todo, const std::string& name, const std::string& value) {
    icalproperty* p = icalproperty_new_x(value.c_str());
    icalproperty_set_x_name(p, name.c_str());
    icalcomponent_add_property(todo, p);
}

std::string WithLf(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}
icalcomponent* TaskComponent(const TTask& task, const std::string& tzid, TDateTime now) {
    icalcomponent* todo = icalcomponent_new_vtodo();
    // A task read straight from an older file, outside the book, has no UID yet.
    const std::string uid = task.UID.empty() ? NewTaskUid() : task.UID;
    icalcomponent_add_property(todo, icalproperty_new_uid(uid.c_str()));
    icalcomponent_add_property(todo, icalproperty_new_dtstamp(Utc(now)));
    icalcomponent_add_property(todo, icalproperty_new_summary(task.Name.c_str()));
    if (!task.Text.empty())
        icalcomponent_add_property(todo, icalproperty_new_description(WithLf(task.Text).c_str()));
    AddLocalTime(todo, icalproperty_new_dtstart(WallClock(task.Start)), tzid);
    if (task.Activation > 0.0)
        AddLocalTime(todo, icalproperty_new_due(WallClock(task.Activation)), tzid);
    const std::string rule = RuleText(task);
    if (!rule.empty())
        icalcomponent_add_property(
            todo, icalproperty_new_rrule(icalrecurrencetype_from_string(rule.c_str())));
    if (task.Stop != 0.0) {
        std::string stop;
        AppendReal(stop, task.Stop, '.');
        AddX(todo, std::string(XStop), stop);
    }
    icalcomponent_add_property(todo, icalproperty_new_status(task.Ended ? ICAL_STATUS_COMPLETED
                                                                        : ICAL_STATUS_NEEDSACTION));
    if (task.Ended)
        icalcomponent_add_property(todo, icalproperty_new_completed(Utc(now)));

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
        AddX(todo, XName(key), std::string(line.substr(eq + 1)));
    }
    return todo;
}

} // namespace

namespace {

// A calendar with the system zone's VTIMEZONE and one VTODO per task that `add` is given.
QByteArray CalendarText(const std::function<void(const std::function<void(icalcomponent*)>&,
                                                 const std::string&)>& add) {
    ComponentPtr calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(),
                               icalproperty_new_prodid("-//Quillon's Software//Mindlark//EN"));
    std::string tzid;
    if (icaltimezone* zone = SystemZone(tzid)) {
        icalcomponent* vtimezone = icalcomponent_new_clone(icaltimezone_get_component(zone));
        // libical names its zones with a prefix of its own; the plain IANA name is what
        // other readers look up.
        if (icalproperty* id = icalcomponent_get_first_property(vtimezone, ICAL_TZID_PROPERTY))
            icalproperty_set_tzid(id, tzid.c_str());
        icalcomponent_add_component(calendar.get(), vtimezone);
    } else {
        tzid.clear();
    }
    add([&](icalcomponent* c) { icalcomponent_add_component(calendar.get(), c); }, tzid);
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    QByteArray out(text);
    std::free(text);
    return out;
}

} // namespace

QByteArray ExportICalendar(const TaskList& tasks, TDateTime now) {
    return CalendarText([&](const auto& put, const std::string& tzid) {
        for (const auto& task : tasks)
            if (task->ID != -10)
                put(TaskComponent(*task, tzid, now));
    });
}

QByteArray ExportTaskResource(const TTask& task, TDateTime now, TDateTime modified) {
    return CalendarText([&](const auto& put, const std::string& tzid) {
        icalcomponent* todo = TaskComponent(task, tzid, now);
        icalcomponent_add_property(todo, icalproperty_new_lastmodified(Utc(modified)));
        put(todo);
    });
}

/*
 * Turns tasks into iCalendar text and such text back into tasks, with libical's component tree in
 * between. On export a task becomes a VTODO whose standard properties serve other programs, while
 * X- properties keep the stored fields those cannot carry exactly. On import the raw text is
 * checked first, then parsed, and its events and to-dos are walked in order. A component with
 * known X- keys is restored field by field; any other has its RRULE matched against this program's
 * cycles and becomes a one-time task when no cycle says the same. Times are local wall-clock
 * values inside the program and are converted at this border.
 */
#include "ICalendarMapping.h"

#include "DateTimeConversion.h"
#include "storage/IniDocument.h"
#include "storage/RealNumber.h"
#include "storage/TaskFileFormat.h"
#include "task/CycleArithmetic.h"
#include "task/NewTask.h"
#include "task/TaskUid.h"

#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace {

// Export and import share this prefix: with another one, files exported earlier would be read as
// foreign and lose the exact fields.
constexpr std::string_view XPrefix = "X-MINDLARK-";
// Stop as this program keeps it: the RRULE's UNTIL must be UTC, which cannot name a
// wall-clock time the zone skips, and a task without a rule has no UNTIL at all.
constexpr std::string_view XStop = "X-MINDLARK-STOP";
// The fields the standard properties carry; every other stored key goes into an X- property.
constexpr std::string_view StandardKeys[] = {"Name", "Text",       "Start",
                                             "Stop", "Activation", "Ended"};
// One-time tasks made from a foreign rule look this many occurrences ahead at most.
constexpr int MaxOccurrenceWalk = 100000;

// Freeing a component frees what was added to it, so the calendar at the root is the one that
// needs an owner.
struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentDeleter>;

// A key such as Cycle_1 becomes X-MINDLARK-CYCLE-1, since an iCalendar name has no underscore. The
// way back is ambiguous, so OwnTask does not undo it but runs the known keys through this function
// and compares.
std::string XName(std::string_view key) {
    std::string name(XPrefix);
    for (const char c : key)
        name += c == '_' ? '-' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// The system zone as libical knows it; nothing when it has no data for it (times are then
// written floating, which other programs read as local time too).
icaltimezone* SystemZone(std::string& tzid) {
    // tzid is filled even when the result is null; the caller has to clear it then, or times would
    // name a zone the file does not define.
    tzid = QTimeZone::systemTimeZoneId().toStdString();
    if (tzid.empty() || tzid == "UTC")
        return nullptr;
    return icaltimezone_get_builtin_timezone(tzid.c_str());
}

// The zone stays unset, so libical writes the bare local time without a trailing Z; AddLocalTime
// supplies the TZID beside it.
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

// Converts through the system zone's offset at that moment. Setting the zone to UTC is what makes
// libical write the trailing Z.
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

// libical hands back a string in a buffer it reuses, so it is copied into a std::string at once.
std::string UtcText(TDateTime value) {
    return icaltime_as_ical_string(Utc(value));
}

void AddLocalTime(icalcomponent* todo, icalproperty* property, const std::string& tzid) {
    if (!tzid.empty())
        icalproperty_add_parameter(property, icalparameter_new_tzid(tzid.c_str()));
    icalcomponent_add_property(todo, property);
}

// DayRange(28, 30) gives "28,29,30". ReadRule compares a foreign BYMONTHDAY with this exact text,
// so the order and the bare commas matter on both sides.
std::string DayRange(int from, int to) {
    std::string out;
    for (int d = from; d <= to; ++d)
        out += (out.empty() ? "" : ",") + std::to_string(d);
    return out;
}

// The standard rule closest to the task's; empty when it has none. Where ours differs from
// what RFC 5545 can say, the X-MINDLARK- cycle keys keep the exact rule for this program.
std::string RuleText(const TTask& task) {
    // A task without a usable cycle ends here, before Cycle_1 serves as an index into Freq.
    if (!HasValidCycle(task))
        return {};
    static constexpr const char* Freq[] = {"MINUTELY", "HOURLY",  "DAILY",
                                           "WEEKLY",   "MONTHLY", "YEARLY"};
    std::string rule;
    const std::string interval = ";INTERVAL=" + std::to_string(task.Cycle_2);
    const int startDay = DecodeDateTime(task.Start).day;
    switch (task.CycleMode) {
    case 1:
        // With Cycle_1 = 4, Cycle_2 = 2 and a start on 31 January this gives
        // FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=28,29,30,31;BYSETPOS=-1. In a month of 30 days the
        // set is 28, 29, 30, and BYSETPOS=-1 picks its last, the 30th.
        rule = std::string("FREQ=") + Freq[task.Cycle_1] + interval;
        // Our months cut a day the month lacks to its last day, and the cut sticks (31 Jan,
        // 28 Feb, 28 Mar...), where the standard skips the month. No RRULE says "sticks", so
        // this writes the closest one, the cut without the stickiness; the cycle keys restore
        // the exact rule on import.
        if (task.Cycle_1 == 4 && startDay > 28)
            rule += ";BYMONTHDAY=" + DayRange(28, startDay) + ";BYSETPOS=-1";
        // A yearly rule from 29 February would come in leap years alone. Taking the last of 28 and
        // 29 gives the 29th in a leap year and the 28th in the others.
        if (task.Cycle_1 == 5 && startDay == 29 && DecodeDateTime(task.Start).month == 2)
            rule += ";BYMONTH=2;BYMONTHDAY=28,29;BYSETPOS=-1";
        break;
    case 2: {
        rule = "FREQ=MONTHLY" + interval + ";BYMONTHDAY=";
        // Cycle_1 counts from zero, so 0 is day 1 and 30 is day 31. The two values after that
        // count from the month's end: 31 gives target 32, the last day but one, and 32 gives
        // target 33, the last day. ReadRule maps them back the same way.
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
        // Bit i of Cycle_1 stands for Days[i], with Sunday as bit 0: the value 10 is 2 + 8 and
        // gives "MO,WE". ReadRule builds the same mask, so the two day tables must keep the same
        // order.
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
    // A Stop of zero or below leaves the rule without an end. The exact Stop travels apart from
    // this in its own X- property.
    if (task.Stop > 0.0)
        rule += ";UNTIL=" + UtcText(task.Stop);
    return rule;
}

void AddX(icalcomponent* todo, const std::string& name, const std::string& value) {
    icalproperty* p = icalproperty_new_x(value.c_str());
    icalproperty_set_x_name(p, name.c_str());
    icalcomponent_add_property(todo, p);
}

// Inside a TEXT value a line break is a single \n, so the CR of a CR LF pair is dropped; a CR on
// its own is kept.
std::string WithLf(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

// Any of CR LF, a lone LF or a lone CR comes out as one CR LF. Skipping the CR of a pair lets its
// LF write the break, so text that already has CR LF does not get it doubled.
std::string WithCrLf(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n' || text[i] == '\r')
            out += "\r\n";
        else
            out += text[i];
    }
    return out;
}

// The returned component has no owner yet: the caller must add it to a calendar or free it. An
// empty tzid means that start and due are written floating.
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
    // A missing DUE stands for a task without an activation time; OwnTask reads its absence back
    // as 0.0.
    if (task.Activation > 0.0)
        AddLocalTime(todo, icalproperty_new_due(WallClock(task.Activation)), tzid);
    const std::string rule = RuleText(task);
    if (!rule.empty())
        icalcomponent_add_property(
            todo, icalproperty_new_rrule(icalrecurrencetype_from_string(rule.c_str())));
    // Written as the real number itself, so it comes back without a trip through UTC or a rounding
    // to seconds. Zero is left out, and OwnTask takes a missing value as zero unless the RRULE has
    // an UNTIL.
    if (task.Stop != 0.0) {
        std::string stop;
        AppendReal(stop, task.Stop, '.');
        AddX(todo, std::string(XStop), stop);
    }
    icalcomponent_add_property(todo, icalproperty_new_status(task.Ended ? ICAL_STATUS_COMPLETED
                                                                        : ICAL_STATUS_NEEDSACTION));
    // The time given is that of the export; Ended is a flag here and holds no time of its own.
    if (task.Ended)
        icalcomponent_add_property(todo, icalproperty_new_completed(Utc(now)));

    // The other stored fields, as the task file writes them.
    std::string lines;
    // The loop depends on the form of these lines: every one must hold a '=' and end in CR LF. The
    // split is at the first '=', so a value may contain more of them.
    AppendTaskKeyLines(lines, task, '.');
    size_t pos = 0;
    while (pos < lines.size()) {
        const size_t end = lines.find("\r\n", pos);
        const std::string_view line(lines.data() + pos, end - pos);
        pos = end + 2;
        const size_t eq = line.find('=');
        const std::string_view key = line.substr(0, eq);
        // These fields already have a home in the component. A second copy would go stale once
        // another program edits the standard property.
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
    // The zone's component belongs to libical's own table, so a clone is added: the calendar will
    // free it, and the TZID can be changed without touching the table.
    if (icaltimezone* zone = SystemZone(tzid)) {
        icalcomponent* vtimezone = icalcomponent_new_clone(icaltimezone_get_component(zone));
        // libical names its zones with a prefix of its own; the plain IANA name is what
        // other readers look up.
        if (icalproperty* id = icalcomponent_get_first_property(vtimezone, ICAL_TZID_PROPERTY))
            icalproperty_set_tzid(id, tzid.c_str());
        icalcomponent_add_component(calendar.get(), vtimezone);
    } else {
        // From here on an empty tzid tells AddLocalTime to write floating times, matching a
        // calendar without a VTIMEZONE.
        tzid.clear();
    }
    // The zone has to be settled before this call, because the tasks need the final tzid. Whatever
    // is passed to the callback becomes the calendar's and is freed with it.
    add([&](icalcomponent* c) { icalcomponent_add_component(calendar.get(), c); }, tzid);
    // The _r variant returns memory the caller must free. QByteArray has made its copy before that
    // happens.
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    QByteArray out(text);
    std::free(text);
    return out;
}

} // namespace

QByteArray ExportICalendar(const TaskList& tasks, TDateTime now) {
    return CalendarText([&](const auto& put, const std::string& tzid) {
        // The task with ID -10 is left out of a full export; ExportTaskResource makes no such
        // check and writes whichever task it is given.
        for (const auto& task : tasks)
            if (task->ID != -10)
                put(TaskComponent(*task, tzid, now));
    });
}

// A calendar holding a single task, with LAST-MODIFIED added. ModifiedAt prefers that property on
// import, so the time of the change is not confused with DTSTAMP, the time of writing.
QByteArray ExportTaskResource(const TTask& task, TDateTime now, TDateTime modified) {
    return CalendarText([&](const auto& put, const std::string& tzid) {
        icalcomponent* todo = TaskComponent(task, tzid, now);
        icalcomponent_add_property(todo, icalproperty_new_lastmodified(Utc(modified)));
        put(todo);
    });
}

namespace {

struct Fault {
    int line = 0;
    std::string why;
};

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Two checks are needed: text libical cannot read comes back as the null time, while text of the
// right shape may still hold fields that no time can have.
bool ValidTimeValue(const std::string& value) {
    const icaltimetype t = icaltime_from_string(value.c_str());
    return !icaltime_is_null_time(t) && icaltime_is_valid_time(t);
}

// libical reads past most faults and leaves notes in the tree without their line, so the
// file's structure and the values this mapping relies on are checked here first.
std::optional<Fault> CheckStructure(const QByteArray& text) {
    // A content line after unfolding. It keeps the number of its first physical line, so a fault
    // in a folded property points to where the property begins.
    struct Logical {
        int line;
        std::string text;
    };
    std::vector<Logical> lines;
    int number = 0;
    qsizetype pos = 0;
    while (pos < text.size()) {
        // The last line may lack its line feed and then runs to the end of the text. Blank lines
        // are skipped further down but still counted, which keeps reported numbers in step with an
        // editor.
        qsizetype end = text.indexOf('\n', pos);
        if (end < 0)
            end = text.size();
        std::string physical(text.constData() + pos, static_cast<size_t>(end - pos));
        pos = end + 1;
        ++number;
        if (!physical.empty() && physical.back() == '\r')
            physical.pop_back();
        if (!physical.empty() && (physical[0] == ' ' || physical[0] == '\t')) {
            if (lines.empty())
                return Fault{number, "a folded line with no line before it"};
            // Exactly one leading space or tab marks the fold and is removed: "SUMM" followed by "
            // ARY:x" joins to "SUMMARY:x". Further spaces belong to the value.
            lines.back().text += physical.substr(1);
        } else if (!physical.empty()) {
            lines.push_back({number, physical});
        }
    }
    if (lines.empty())
        return Fault{1, "the file is empty"};
    // The components open at this point, innermost last, in upper case. After the first line it is
    // empty only once VCALENDAR has been closed.
    std::vector<std::string> open;
    for (const auto& [line, content] : lines) {
        size_t i = 0;
        while (i < content.size() && IsNameChar(content[i]))
            ++i;
        if (i == 0)
            return Fault{line, "expected a property name"};
        const std::string name = Upper(std::string_view(content).substr(0, i));
        bool quoted = false;
        // A colon inside quotes belongs to a parameter, as in TZID="a:b", and does not start the
        // value. A quote that is never closed runs to the end of the line and is reported as a
        // missing ':'.
        while (i < content.size() && (quoted || content[i] != ':')) {
            if (content[i] == '"')
                quoted = !quoted;
            ++i;
        }
        if (i == content.size())
            return Fault{line, "'" + name + "' has no ':' before its value"};
        const std::string params = content.substr(name.size(), i - name.size());
        const std::string value = content.substr(i + 1);
        if (lines.front().line == line && !(name == "BEGIN" && Upper(value) == "VCALENDAR"))
            return Fault{line, "the file does not start with BEGIN:VCALENDAR"};
        if (name == "BEGIN") {
            // A BEGIN with nothing open is allowed on the first line alone, so a file holds one
            // calendar and a second VCALENDAR is a fault.
            if (open.empty() && line != lines.front().line)
                return Fault{line, "content after END:VCALENDAR"};
            open.push_back(Upper(value));
        } else if (name == "END") {
            if (open.empty() || open.back() != Upper(value))
                return Fault{line,
                             "END:" + value + " does not close " +
                                 (open.empty() ? std::string("anything") : "BEGIN:" + open.back())};
            open.pop_back();
        } else if (open.empty()) {
            return Fault{line, "content after END:VCALENDAR"};
        } else if (name == "RRULE") {
            // libical reports a rule it cannot read by a frequency of "none" rather than by an
            // error.
            if (icalrecurrencetype_from_string(value.c_str()).freq == ICAL_NO_RECURRENCE)
                return Fault{line, "cannot read the rule '" + value + "'"};
        } else if ((name == "DTSTART" || name == "DTEND" || name == "DUE" || name == "EXDATE" ||
                    name == "RDATE" || name == "RECURRENCE-ID") &&
                   Upper(params).find("VALUE=PERIOD") == std::string::npos) {
            // EXDATE and RDATE may list several times. The loop runs while from <= size, so an
            // empty value or a trailing comma yields an empty piece, which fails as a time instead
            // of passing unseen.
            size_t from = 0;
            while (from <= value.size()) {
                size_t comma = value.find(',', from);
                if (comma == std::string::npos)
                    comma = value.size();
                if (!ValidTimeValue(value.substr(from, comma - from)))
                    return Fault{line, "cannot read the time '" + value + "' of " + name};
                from = comma + 1;
            }
        }
    }
    // Reached when the text stops early, for instance a file cut short. The innermost open
    // component is named, at the last line with content.
    if (!open.empty())
        return Fault{lines.back().line, "BEGIN:" + open.back() + " is never closed"};
    return std::nullopt;
}

// The location is preferred because it is the plain zone name, while the tzid of a built-in zone
// carries libical's prefix. The result is empty when the zone has neither.
std::string ZoneName(const icaltimezone* zone) {
    auto* z = const_cast<icaltimezone*>(zone);
    if (const char* location = icaltimezone_get_location(z))
        return location;
    const char* tzid = icaltimezone_get_tzid(z);
    return tzid ? tzid : "";
}

// A time of the file as local wall-clock time: a date is its day's midnight, floating time
// and time in the system zone are taken as written, anything else is converted.
TDateTime ToLocal(icaltimetype t) {
    // 0.0 is the value for "no time" throughout this mapping, as with Stop and Activation.
    if (icaltime_is_null_time(t))
        return 0.0;
    if (t.is_date)
        return EncodeDateTime(t.year, t.month, t.day);
    const bool utc = icaltime_is_utc(t);
    const icaltimezone* zone = t.zone;
    const std::string system = QTimeZone::systemTimeZoneId().toStdString();
    // The "/" test accepts a zone id with a prefix before the system's name, such as
    // "/x/Europe/Berlin" on a system set to Europe/Berlin. Taking such a time as written avoids a
    // round trip through UTC, which could shift it in an hour the clock skips or repeats.
    if (!utc &&
        (zone == nullptr || ZoneName(zone) == system || ZoneName(zone).ends_with("/" + system)))
        return EncodeDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
    const time_t secs = icaltime_as_timet_with_zone(t, utc ? icaltimezone_get_utc_timezone()
                                                           : const_cast<icaltimezone*>(zone));
    return FromQDateTime(QDateTime::fromSecsSinceEpoch(secs));
}

// "freq=weekly;byday=mo" gives FREQ → WEEKLY and BYDAY → MO, so later comparisons need no thought
// of case. A part without '=' gets an empty value, and a repeated name keeps its last value.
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

// The cycle fields are meaningful only when leftOut is empty; ReadRule fills some of them even for
// a rule it cannot follow.
struct RuleReading {
    bool followed = false;
    int32_t CycleMode = 0, Cycle_1 = -1, Cycle_2 = 0;
    std::vector<std::string> leftOut; // the parts this program cannot follow
};

// A foreign RRULE as one of our rules, where one says the same.
RuleReading ReadRule(const std::string& rule, TDateTime start) {
    // Reading goes on after the first part that does not fit, so that the note to the user can
    // list all of them. UNTIL counts as known but is not read here: ImportICalendar turns it into
    // Stop.
    RuleReading r;
    auto parts = RuleParts(rule);
    static const std::set<std::string> Known = {"FREQ",  "INTERVAL",   "UNTIL",   "WKST",
                                                "BYDAY", "BYMONTHDAY", "BYSETPOS"};
    for (const auto& [name, value] : parts)
        if (!Known.count(name))
            r.leftOut.push_back(name + "=" + value);
    // A rule without FREQ gets an empty string here, is then not found in Freqs and ends up in
    // leftOut. Because the lookup adds an entry to the map, the other parts are tested with count.
    const std::string freq = parts["FREQ"];
    int interval = 1;
    // atoi gives 0 for text that is not a number, so such an interval is left out along with zero
    // and negative ones.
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
    // The position is also the value for Cycle_1, so this list must keep the order of Freq in
    // RuleText. A frequency that is not listed, such as SECONDLY, gives the list's size.
    const auto unit = std::find(Freqs.begin(), Freqs.end(), freq) - Freqs.begin();
    if (unit == static_cast<long>(Freqs.size())) {
        r.leftOut.push_back("FREQ=" + freq);
    } else if (!byDay && !byMonthDay && !bySetPos) {
        // Without a BYMONTHDAY the standard skips months that lack the start day, while this
        // program moves to the month's last day. From day 28 or earlier the two agree.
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
            // "MO,WE" gives 2 + 8 = 10. A day with a number before it, such as 2MO, is not in the
            // list and is left out.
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
        // With INTERVAL=2 and weeks from Monday, a Sunday closes the week of the Monday before it;
        // here it opens the next week and would fall in a skipped one. Monday to Saturday lie
        // together under both, and at an interval of 1 no week is skipped. The standard's default
        // week start is Monday.
        if (interval > 1 && (mask & 1) && wkst != "SU")
            r.leftOut.push_back("WKST=" + wkst);
        r.CycleMode = 3;
        r.Cycle_1 = mask;
    } else if (freq == "MONTHLY" && byMonthDay && !byDay) {
        const std::string days = parts["BYMONTHDAY"];
        const std::string setPos = bySetPos ? parts["BYSETPOS"] : "";
        int target = 0;
        // Recognizes the form RuleText writes for days 29 to 31: "28,29,30" with BYSETPOS=-1 gives
        // target 30.
        for (int d = 29; d <= 31; ++d)
            if (days == DayRange(28, d) && setPos == "-1")
                target = d;
        // Comparing with to_string(d) rejects lists such as "1,15", which atoi would read as 1. A
        // plain 29, 30 or 31 keeps target at 0, because the standard skips the short months and
        // this program does not.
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
        // Combinations no cycle can express, such as BYDAY in a monthly rule. The BY parts present
        // are named, and CycleMode stays 0.
        for (const char* name : {"BYDAY", "BYMONTHDAY", "BYSETPOS"})
            if (parts.count(name))
                r.leftOut.push_back(std::string(name) + "=" + parts[name]);
    }
    r.Cycle_2 = interval;
    r.followed = r.leftOut.empty();
    return r;
}

// The next occurrence after `now` of the component's own recurrence (RRULE, RDATE, EXDATE),
// or its last one when none is left.
TDateTime NextOccurrence(icalcomponent* c, icaltimetype dtstart, TDateTime now) {
    std::vector<TDateTime> excluded;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_EXDATE_PROPERTY)) {
        // An exception date without a zone takes the start's zone, so both sides go through the
        // same conversion and can be compared for equality.
        icaltimetype t = icalproperty_get_exdate(p);
        if (t.zone == nullptr && !icaltime_is_utc(t))
            t.zone = dtstart.zone;
        excluded.push_back(ToLocal(t));
    }
    auto isExcluded = [&](TDateTime t) {
        return std::find(excluded.begin(), excluded.end(), t) != excluded.end();
    };
    std::optional<TDateTime> next;
    // Starting from dtstart ensures there is a result when no occurrence lies after now.
    TDateTime last = ToLocal(dtstart);
    auto consider = [&](TDateTime t) {
        if (isExcluded(t))
            return;
        // An occurrence exactly at now counts as past.
        if (t > now) {
            if (!next || t < *next)
                next = t;
        } else {
            last = std::max(last, t);
        }
    };
    if (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY)) {
        icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(p), dtstart);
        if (it) {
            // Occurrences come in rising order, so the first one after now that is not excluded
            // ends the walk. The cap bounds rules that began long ago: for one that comes every
            // minute, 100000 steps cover about 69 days.
            for (int i = 0; i < MaxOccurrenceWalk; ++i) {
                const icaltimetype t = icalrecur_iterator_next(it);
                if (icaltime_is_null_time(t))
                    break;
                const TDateTime local = ToLocal(t);
                consider(local);
                if (local > now && !isExcluded(local))
                    break;
            }
            // The iterator is not part of the component tree, so freeing the calendar would not
            // release it.
            icalrecur_iterator_free(it);
        }
    } else {
        consider(ToLocal(dtstart));
    }
    // These dates are looked at even when the rule has already given a result, since an extra date
    // may come sooner: with the rule's next on 10 May and an RDATE on 3 May, 3 May wins.
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_RDATE_PROPERTY)) {
        icaltimetype t = icalproperty_get_rdate(p).time;
        if (t.zone == nullptr && !icaltime_is_utc(t))
            t.zone = dtstart.zone;
        consider(ToLocal(t));
    }
    return next.value_or(last);
}

// Line breaks and tabs in a title become spaces, so a note stays on one line. The unsigned
// comparison leaves the bytes of UTF-8 characters alone.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return text;
}

std::string Summary(icalcomponent* c) {
    const char* summary = icalcomponent_get_summary(c);
    return summary ? summary : "";
}

// A component this program wrote: its X-MINDLARK- keys give every field back.
std::shared_ptr<TTask> OwnTask(icalcomponent* c) {
    std::deque<std::pair<std::string, std::string>> values;
    std::optional<double> stop;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
        const std::string name = icalproperty_get_x_name(p);
        const char* value = icalproperty_get_x(p);
        if (name == XStop) {
            double v;
            if (value && ParseReal(value, v))
                stop = v;
            continue;
        }
        // Going through the known keys recovers the stored spelling, which the X- name has lost.
        // X- properties matching no key are ignored.
        for (const std::string_view key : TaskFileKeys)
            if (XName(key) == Upper(name))
                values.emplace_back(std::string(key), value ? value : "");
    }
    // Without a single known key the component counts as foreign, even if it has the stop
    // property, and the caller reads its RRULE instead.
    if (values.empty())
        return nullptr;
    IniDocument::KeyList keys;
    for (const auto& [key, value] : values)
        keys.Add(key, value);
    auto task = std::make_shared<TTask>();
    // Has to run before the assignments below: they set the fields carried by standard properties,
    // so an edit to the title, text or times in another program is taken over. The cycle comes
    // from the keys and not from the RRULE.
    ReadTaskKeys(keys, *task);
    task->Name = Summary(c);
    const char* description = icalcomponent_get_description(c);
    task->Text = description ? WithCrLf(description) : "";
    task->Start = ToLocal(icalcomponent_get_dtstart(c));
    // The property itself is looked up because libical can work out a due time from start and
    // DURATION, which would give an activation time to a task without a DUE.
    icalproperty* due = icalcomponent_get_first_property(c, ICAL_DUE_PROPERTY);
    task->Activation = due ? ToLocal(icalcomponent_get_due(c)) : 0.0;
    task->Stop = stop.value_or(0.0);
    icalproperty* rule = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY);
    // UNTIL is the fallback for a component that has lost its stop property; the property wins
    // where both exist, being the exact value.
    if (!stop && rule) {
        const icalrecurrencetype r = icalproperty_get_rrule(rule);
        if (!icaltime_is_null_time(r.until))
            task->Stop = ToLocal(r.until);
    }
    task->Ended = icalcomponent_get_status(c) == ICAL_STATUS_COMPLETED;
    return task;
}

// Takes the first of LAST-MODIFIED and DTSTAMP that holds a time. 0.0 means that the component
// tells neither.
TDateTime ModifiedAt(icalcomponent* c) {
    for (const icalproperty_kind kind : {ICAL_LASTMODIFIED_PROPERTY, ICAL_DTSTAMP_PROPERTY})
        if (icalproperty* p = icalcomponent_get_first_property(c, kind)) {
            const icaltimetype t = kind == ICAL_LASTMODIFIED_PROPERTY
                                       ? icalproperty_get_lastmodified(p)
                                       : icalproperty_get_dtstamp(p);
            if (!icaltime_is_null_time(t))
                return ToLocal(t);
        }
    return 0.0;
}

} // namespace

TICalendarImport ImportICalendar(const QByteArray& text,
                                 const std::function<bool(const std::string&)>& uidKnown,
                                 TDateTime now) {
    TICalendarImport result;
    // One structural fault rejects the whole file: the result then has the line and the reason but
    // no tasks, and Ok is not set.
    if (const auto fault = CheckStructure(text)) {
        result.ErrorLine = fault->line;
        result.Error = "line " + std::to_string(fault->line) + ": " + fault->why;
        return result;
    }
    ComponentPtr calendar(icalparser_parse_string(text.constData()));
    if (!calendar) {
        result.ErrorLine = 1;
        result.Error = "line 1: not an iCalendar file";
        return result;
    }
    // UIDs met in this file. Components may share one, as a changed occurrence does with its
    // series; the first is imported and later ones get a note. Components without a UID are not
    // checked for repeats.
    std::set<std::string> seen;
    for (icalcomponent* c = icalcomponent_get_first_component(calendar.get(), ICAL_ANY_COMPONENT);
         c; c = icalcomponent_get_next_component(calendar.get(), ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        if (kind != ICAL_VEVENT_COMPONENT && kind != ICAL_VTODO_COMPONENT)
            continue;
        const std::string name = Summary(c).empty() ? "(no title)" : OneLine(Summary(c));
        const char* uidText = icalcomponent_get_uid(c);
        const std::string uid = uidText ? uidText : "";
        if (!uid.empty() && (seen.count(uid) || (uidKnown && uidKnown(uid)))) {
            result.Notes.push_back(name + ": already there");
            continue;
        }
        if (!uid.empty())
            seen.insert(uid);
        if (auto own = OwnTask(c)) {
            own->ID = -1;
            if (!uid.empty())
                own->UID = uid;
            // Tasks and Modified run in parallel, so every task added must come with its time,
            // here and at the end of the loop.
            result.Tasks.push_back(std::move(own));
            result.Modified.push_back(ModifiedAt(c));
            continue;
        }

        // A to-do may have a due time alone, which then serves as the start. An event without a
        // start gets no such substitute and is left out.
        icaltimetype dtstart = icalcomponent_get_dtstart(c);
        if (icaltime_is_null_time(dtstart) && kind == ICAL_VTODO_COMPONENT)
            dtstart = icalcomponent_get_due(c);
        if (icaltime_is_null_time(dtstart)) {
            result.Notes.push_back(name + ": left out, it has no start or due time");
            continue;
        }
        auto task = std::make_shared<TTask>();
        task->ID = -1;
        if (!uid.empty())
            task->UID = uid;
        task->Name = name;
        const char* description = icalcomponent_get_description(c);
        task->Text = description ? WithCrLf(description) : "";
        task->Sound = NewTaskSound;
        task->Start = ToLocal(dtstart);

        std::vector<std::string> leftOut;
        int rules = 0;
        RuleReading reading;
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY)) {
            // The first rule alone is read. A second one is put in leftOut, which is enough to
            // make the task one-time.
            if (++rules == 1) {
                const char* ruleText = icalproperty_get_value_as_string(p);
                reading = ReadRule(ruleText ? ruleText : "", task->Start);
                leftOut = reading.leftOut;
            } else {
                leftOut.push_back("a second RRULE");
            }
        }
        // No cycle can hold extra or excluded dates, so their presence rules out repeating even
        // when the RRULE fits.
        if (icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY))
            leftOut.push_back("RDATE");
        if (icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY))
            leftOut.push_back("EXDATE");
        // Three outcomes: a rule that fits sets the cycle; anything left out makes a one-time task
        // at the next occurrence; a component without recurrence passes both branches and keeps
        // its own start.
        if (rules > 0 && leftOut.empty()) {
            task->CycleMode = reading.CycleMode;
            task->Cycle_1 = reading.Cycle_1;
            task->Cycle_2 = reading.Cycle_2;
            const icalrecurrencetype r =
                icalproperty_get_rrule(icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY));
            if (!icaltime_is_null_time(r.until)) {
                icaltimetype until = r.until;
                // A date as UNTIL includes that whole day. For 10 May, Stop becomes 10 May
                // 23:59:59; at the date's midnight an occurrence at 9:00 that day would be lost.
                if (until.is_date) {
                    until.is_date = 0;
                    until.hour = 23;
                    until.minute = 59;
                    until.second = 59;
                }
                task->Stop = ToLocal(until);
            }
        } else if (!leftOut.empty()) {
            task->Start = NextOccurrence(c, dtstart, now);
            std::string parts;
            for (const auto& part : leftOut)
                parts += (parts.empty() ? "" : ", ") + part;
            result.Notes.push_back(name + ": became a one-time task (this program cannot repeat " +
                                   parts + ")");
        }
        // The order matters: Accepted below takes the value Activation has after
        // ComputeActivation, and Start must already be final, since the branch above may have
        // moved it.
        task->Activation = task->Start;
        task->ComputeActivation(now);
        task->Accepted = NewTaskConfirmMarker != -1.0 ? task->Activation : -1.0;
        if (kind == ICAL_VTODO_COMPONENT && icalcomponent_get_status(c) == ICAL_STATUS_COMPLETED)
            task->Ended = true;
        result.Tasks.push_back(std::move(task));
        result.Modified.push_back(ModifiedAt(c));
    }
    result.Ok = true;
    return result;
}

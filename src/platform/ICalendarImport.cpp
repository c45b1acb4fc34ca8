// iCalendar to tasks: our own VTODOs field for field, other programs' events and to-dos as
// near as this program's rules allow (see ICalendarMapping.h).
#include "ICalendarMapping.h"

#include "DateTimeConversion.h"
#include "ICalendarVocabulary.h"
#include "storage/IniDocument.h"
#include "storage/RealNumber.h"
#include "storage/TaskFileFormat.h"
#include "task/CycleArithmetic.h"
#include "task/NewTask.h"

#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>

using namespace ICalendarVocabulary;

namespace {

// One-time tasks made from a foreign rule look this many occurrences ahead at most.
constexpr int MaxOccurrenceWalk = 100000;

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

bool ValidTimeValue(const std::string& value) {
    const icaltimetype t = icaltime_from_string(value.c_str());
    return !icaltime_is_null_time(t) && icaltime_is_valid_time(t);
}

// libical reads past most faults and leaves notes in the tree without their line, so the
// file's structure and the values this mapping relies on are checked here first.
std::optional<Fault> CheckStructure(const QByteArray& text) {
    struct Logical {
        int line;
        std::string text;
    };
    std::vector<Logical> lines;
    int number = 0;
    qsizetype pos = 0;
    while (pos < text.size()) {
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
            lines.back().text += physical.substr(1);
        } else if (!physical.empty()) {
            lines.push_back({number, physical});
        }
    }
    if (lines.empty())
        return Fault{1, "the file is empty"};
    std::vector<std::string> open;
    for (const auto& [line, content] : lines) {
        size_t i = 0;
        while (i < content.size() && IsNameChar(content[i]))
            ++i;
        if (i == 0)
            return Fault{line, "expected a property name"};
        const std::string name = Upper(std::string_view(content).substr(0, i));
        bool quoted = false;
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
            if (icalrecurrencetype_from_string(value.c_str()).freq == ICAL_NO_RECURRENCE)
                return Fault{line, "cannot read the rule '" + value + "'"};
        } else if ((name == "DTSTART" || name == "DTEND" || name == "DUE" || name == "EXDATE" ||
                    name == "RDATE" || name == "RECURRENCE-ID") &&
                   Upper(params).find("VALUE=PERIOD") == std::string::npos) {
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
    if (!open.empty())
        return Fault{lines.back().line, "BEGIN:" + open.back() + " is never closed"};
    return std::nullopt;
}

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
    if (icaltime_is_null_time(t))
        return 0.0;
    if (t.is_date)
        return EncodeDateTime(t.year, t.month, t.day);
    const bool utc = icaltime_is_utc(t);
    const icaltimezone* zone = t.zone;
    const std::string system = QTimeZone::systemTimeZoneId().toStdString();
    if (!utc &&
        (zone == nullptr || ZoneName(zone) == system || ZoneName(zone).ends_with("/" + system)))
        return EncodeDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
    const time_t secs = icaltime_as_timet_with_zone(t, utc ? icaltimezone_get_utc_timezone()
                                                           : const_cast<icaltimezone*>(zone));
    return FromQDateTime(QDateTime::fromSecsSinceEpoch(secs));
}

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

struct RuleReading {
    bool followed = false;
    int32_t CycleMode = 0, Cycle_1 = -1, Cycle_2 = 0;
    std::vector<std::string> leftOut; // the parts this program cannot follow
};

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
// or its last one when none is left.
TDateTime NextOccurrence(icalcomponent* c, icaltimetype dtstart, TDateTime now) {
    std::vector<TDateTime> excluded;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_EXDATE_PROPERTY)) {
        icaltimetype t = icalproperty_get_exdate(p);
        if (t.zone == nullptr && !icaltime_is_utc(t))
            t.zone = dtstart.zone;
        excluded.push_back(ToLocal(t));
    }
    auto isExcluded = [&](TDateTime t) {
        return std::find(excluded.begin(), excluded.end(), t) != excluded.end();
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
        icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(p), dtstart);
        if (it) {
            for (int i = 0; i < MaxOccurrenceWalk; ++i) {
                const icaltimetype t = icalrecur_iterator_next(it);
                if (icaltime_is_null_time(t))
                    break;
                const TDateTime local = ToLocal(t);
                consider(local);
                if (local > now && !isExcluded(local))
                    break;
            }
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
    return next.value_or(last);
}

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
        for (const std::string_view key : TaskFileKeys)
            if (XName(key) == Upper(name))
                values.emplace_back(std::string(key), value ? value : "");
    }
    if (values.empty())
        return nullptr;
    IniDocument::KeyList keys;
    for (const auto& [key, value] : values)
        keys.Add(key, value);
    auto task = std::make_shared<TTask>();
    ReadTaskKeys(keys, *task);
    task->Name = Summary(c);
    const char* description = icalcomponent_get_description(c);
    task->Text = description ? WithCrLf(description) : "";
    task->Start = ToLocal(icalcomponent_get_dtstart(c));
    icalproperty* due = icalcomponent_get_first_property(c, ICAL_DUE_PROPERTY);
    task->Activation = due ? ToLocal(icalcomponent_get_due(c)) : 0.0;
    task->Stop = stop.value_or(0.0);
    icalproperty* rule = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY);
    if (!stop && rule) {
        const icalrecurrencetype r = icalproperty_get_rrule(rule);
        if (!icaltime_is_null_time(r.until))
            task->Stop = ToLocal(r.until);
    }
    task->Ended = icalcomponent_get_status(c) == ICAL_STATUS_COMPLETED;
    return task;
}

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
            result.Tasks.push_back(std::move(own));
            result.Modified.push_back(ModifiedAt(c));
            continue;
        }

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
            if (++rules == 1) {
                const char* ruleText = icalproperty_get_value_as_string(p);
                reading = ReadRule(ruleText ? ruleText : "", task->Start);
                leftOut = reading.leftOut;
            } else {
                leftOut.push_back("a second RRULE");
            }
        }
        if (icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY))
            leftOut.push_back("RDATE");
        if (icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY))
            leftOut.push_back("EXDATE");
        if (rules > 0 && leftOut.empty()) {
            task->CycleMode = reading.CycleMode;
            task->Cycle_1 = reading.Cycle_1;
            task->Cycle_2 = reading.Cycle_2;
            const icalrecurrencetype r =
                icalproperty_get_rrule(icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY));
            if (!icaltime_is_null_time(r.until)) {
                icaltimetype until = r.until;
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
        task->Activation = task->Start;
        ComputeActivation(*task, now);
        task->Accepted = NewTaskConfirmMarker != -1.0 ? task->Activation : -1.0;
        if (kind == ICAL_VTODO_COMPONENT && icalcomponent_get_status(c) == ICAL_STATUS_COMPLETED)
            task->Ended = true;
        result.Tasks.push_back(std::move(task));
        result.Modified.push_back(ModifiedAt(c));
    }
    result.Ok = true;
    return result;
}

// iCalendar to tasks: our own VTODOs field for field, other programs' events and to-dos as
// near as this program's rules allow (see ICalendarMapping.h).
#include "ICalendarMapping.h"

#include "DateTimeConversion.h"
#include "ICalendarAnswers.h"
#include "ICalendarMoments.h"
#include "ICalendarReader.h"
#include "ICalendarTimes.h"
#include "ICalendarVocabulary.h"
#include "storage/IniDocument.h"
#include "storage/RealNumber.h"
#include "storage/TaskFileFormat.h"
#include "task/ActivationToConfirm.h"
#include "task/CycleArithmetic.h"
#include "task/NewTask.h"

#include <QElapsedTimer>
#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>

using namespace ICalendarVocabulary;
using ICalendarAnswers::TakeOverrides;
using ICalendarAnswers::TakePeerChanges;
using ICalendarTimes::TimeOf;
using ICalendarTimes::ToLocal;

namespace {

// One-time tasks made from a foreign rule look this many occurrences ahead at most.
// Daily and longer rules are walked from DTSTART: 100 years of days.
constexpr int MaxOccurrenceWalk = 40000;
// A rule with neither COUNT nor UNTIL is looked at this many years past now: libical steps
// through every day of a daily rule whose BY parts pick none, up to the year 2582.
constexpr int HorizonYears = 50;
// Following rules may take this long for a whole file; a file of thousands of rules built to
// be slow then ends with the rest left out, noted.
constexpr qint64 WalkBudgetMs = 2000;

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

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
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

// A component this program wrote: its X-MINDLARK- keys give every field back, and what a peer
// changed in the standard properties comes on top.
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
        static const std::map<std::string, std::string_view, std::less<>> KeyOfX = [] {
            std::map<std::string, std::string_view, std::less<>> keys;
            for (const std::string_view key : TaskFileKeys)
                keys.emplace(XName(key), key);
            return keys;
        }();
        if (!Upper(name.substr(0, XPrefix.size())).starts_with(XPrefix))
            continue;
        if (const auto key = KeyOfX.find(Upper(name)); key != KeyOfX.end())
            values.emplace_back(std::string(key->second), value ? value : "");
    }
    if (values.empty())
        return nullptr;
    IniDocument::KeyList keys;
    bool hasStart = false, hasActivation = false;
    for (const auto& [key, value] : values) {
        keys.Add(key, value);
        hasStart |= key == "Start";
        hasActivation |= key == "Activation";
    }
    auto task = std::make_shared<TTask>();
    ReadTaskKeys(keys, *task);
    task->Name = Summary(c);
    const char* description = icalcomponent_get_description(c);
    task->Text = description ? WithCrLf(description) : "";
    task->Stop = stop.value_or(0.0);
    icalproperty* rule = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY);
    if (!stop && rule) {
        const icalrecurrencetype r = icalproperty_get_rrule(rule);
        if (!icaltime_is_null_time(r.until))
            task->Stop = ToLocal(r.until);
    }
    task->Ended = icalcomponent_get_status(c) == ICAL_STATUS_COMPLETED;
    if (hasStart && hasActivation && IsCalendarDateTime(task->Start) &&
        IsCalendarDateTime(task->Activation)) {
        TakePeerChanges(c, *task);
        return task;
    }
    task->Start = 0.0;
    task->Activation = 0.0;
    // An older export: the dates are those of DTSTART and DUE, one standing in for the other.
    const std::optional<icaltimetype> start = TimeOf(c, ICAL_DTSTART_PROPERTY);
    const std::optional<icaltimetype> due = TimeOf(c, ICAL_DUE_PROPERTY);
    if (!start && !due)
        return task;
    task->Start = ToLocal(start ? *start : *due);
    task->Activation = due ? ToLocal(*due) : task->Start;
    if (task->Activation < task->Start)
        task->Start = task->Activation;
    return task;
}

// The moment of a VALARM's trigger for an occurrence at `start` whose end is `endOffsetMs`
// later; nothing for an alarm without a trigger.
std::optional<TDateTime> TriggerMoment(icalcomponent* alarm, TDateTime start, int64_t endOffsetMs,
                                       bool& relative) {
    icalproperty* p = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
    if (!p)
        return std::nullopt;
    const icaltriggertype trigger = icalproperty_get_trigger(p);
    if (!icaltime_is_null_time(trigger.time)) {
        relative = false;
        return ToLocal(trigger.time);
    }
    relative = true;
    int64_t offsetMs = int64_t{icaldurationtype_as_int(trigger.duration)} * 1000;
    icalparameter* related = icalproperty_get_first_parameter(p, ICAL_RELATED_PARAMETER);
    if (related && icalparameter_get_related(related) == ICAL_RELATED_END)
        offsetMs += endOffsetMs;
    return MsToDateTime(DateTimeToMs(start) + offsetMs);
}

// The reminders of a foreign component: this program rings at the earliest of them. A one-time
// task keeps the event's own time as its start and rings at the alarm (the occurrence to
// confirm, so it stays); a repeating one has no alarm of its own, so its start moves to the
// earliest relative trigger, with a note.
void TakeForeignAlarms(icalcomponent* c, TTask& task, int64_t endOffsetMs, TDateTime now,
                       const std::string& name, std::vector<std::string>& notes) {
    const bool repeats = RepeatsByRule(task);
    std::optional<TDateTime> earliest;
    for (icalcomponent* a = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(c, ICAL_VALARM_COMPONENT)) {
        bool relative = false;
        const std::optional<TDateTime> at =
            TriggerMoment(a, task.Activation, endOffsetMs, relative);
        if (!at || (repeats && !relative) || !IsWritableMoment(*at))
            continue;
        if (!earliest || *at < *earliest)
            earliest = *at;
    }
    if (!earliest || *earliest >= task.Activation || task.Activation <= now)
        return;
    if (!repeats) {
        task.Activation = *earliest;
        task.Accepted = *earliest;
        return;
    }
    const int64_t leadMs = DateTimeToMs(task.Activation) - DateTimeToMs(*earliest);
    const TDateTime earlier = MsToDateTime(DateTimeToMs(task.Start) - leadMs);
    if (!IsCalendarDateTime(earlier))
        return;
    task.Start = earlier;
    task.Activation = task.Start;
    ComputeActivationToConfirm(task, now);
    notes.push_back(name + ": rings " + std::to_string(leadMs / 60000) +
                    " minute(s) before each occurrence, as its reminder says");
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
    TCalendarStream stream = ReadCalendarStream(text);
    if (!stream.Ok) {
        result.ErrorLine = stream.ErrorLine;
        result.Error = "line " + std::to_string(stream.ErrorLine) + ": " + stream.Error;
        return result;
    }
    result.Notes = std::move(stream.Notes);
    std::vector<ComponentPtr> calendars;
    // The components in file order; the occurrences a peer changed (RECURRENCE-ID) apart,
    // by UID, for their series wherever it stands.
    std::vector<icalcomponent*> masters;
    std::map<std::string, std::vector<icalcomponent*>> overrides;
    for (const std::string& calendarText : stream.Calendars) {
        ComponentPtr calendar(icalparser_parse_string(calendarText.c_str()));
        if (!calendar) {
            result.ErrorLine = 1;
            result.Error = "line 1: not an iCalendar file";
            return result;
        }
        for (icalcomponent* c =
                 icalcomponent_get_first_component(calendar.get(), ICAL_ANY_COMPONENT);
             c; c = icalcomponent_get_next_component(calendar.get(), ICAL_ANY_COMPONENT)) {
            const icalcomponent_kind kind = icalcomponent_isa(c);
            if (kind != ICAL_VEVENT_COMPONENT && kind != ICAL_VTODO_COMPONENT)
                continue;
            const char* uid = icalcomponent_get_uid(c);
            if (uid && *uid && icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY))
                overrides[uid].push_back(c);
            else
                masters.push_back(c);
        }
        calendars.push_back(std::move(calendar));
    }
    std::set<std::string> seen;
    qint64 walkedMs = 0; // spent following rules, against WalkBudgetMs
    for (icalcomponent* c : masters) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        const std::string name = Summary(c).empty() ? "(no title)" : OneLine(Summary(c));
        const char* uidText = icalcomponent_get_uid(c);
        const std::string uid = uidText ? uidText : "";
        if (!uid.empty() && (seen.count(uid) || (uidKnown && uidKnown(uid)))) {
            result.Notes.push_back(name + ": already there");
            continue;
        }
        if (!uid.empty())
            seen.insert(uid);
        const auto changed = overrides.find(uid);
        const std::vector<icalcomponent*> noOverrides;
        const std::vector<icalcomponent*>& occurrences =
            changed == overrides.end() ? noOverrides : changed->second;
        if (auto own = OwnTask(c)) {
            own->ID = -1;
            if (!uid.empty())
                own->UID = uid;
            TakeOverrides(occurrences, *own, name, result.Notes);
            result.Tasks.push_back(std::move(own));
            result.Modified.push_back(ModifiedAt(c));
            continue;
        }
        if (!occurrences.empty())
            result.Notes.push_back(name + ": " + std::to_string(occurrences.size()) +
                                   " changed occurrence(s) left as the series has them");
        icaltimetype dtstart = icalcomponent_get_dtstart(c);
        const icaltimetype due =
            kind == ICAL_VTODO_COMPONENT ? icalcomponent_get_due(c) : icaltime_null_time();
        // A to-do rings when it is due: a start after that moves to it.
        if (!icaltime_is_null_time(due) &&
            (icaltime_is_null_time(dtstart) || ToLocal(due) < ToLocal(dtstart)))
            dtstart = due;
        // Where the end of an occurrence lies after its start, for alarms related to the end.
        int64_t endOffsetMs = 0;
        {
            const icaltimetype end =
                kind == ICAL_VTODO_COMPONENT ? due : icalcomponent_get_dtend(c);
            if (!icaltime_is_null_time(end) && !icaltime_is_null_time(dtstart))
                endOffsetMs = DateTimeToMs(ToLocal(end)) - DateTimeToMs(ToLocal(dtstart));
        }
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
            bool reached = true;
            task->Start = NextOccurrence(c, dtstart, now, reached, walkedMs);
            if (!reached) {
                result.Notes.push_back(name + ": left out, its rule (" + leftOut.front() +
                                       (walkedMs > WalkBudgetMs
                                            ? ") was not followed: the file's rules took too long"
                                            : ") cannot be followed to today"));
                continue;
            }
            std::string parts;
            for (const auto& part : leftOut)
                parts += (parts.empty() ? "" : ", ") + part;
            result.Notes.push_back(name + ": became a one-time task (this program cannot repeat " +
                                   parts + ")");
        }
        task->Activation = task->Start;
        task->Accepted = NewTaskConfirmMarker;
        ComputeActivationToConfirm(*task, now);
        TakeForeignAlarms(c, *task, endOffsetMs, now, name, result.Notes);
        if (kind == ICAL_VTODO_COMPONENT && icalcomponent_get_status(c) == ICAL_STATUS_COMPLETED)
            task->Ended = true;
        result.Tasks.push_back(std::move(task));
        result.Modified.push_back(ModifiedAt(c));
    }
    for (const auto& [uid, occurrences] : overrides)
        if (!seen.count(uid) && !(uidKnown && uidKnown(uid)))
            result.Notes.push_back((Summary(occurrences.front()).empty()
                                        ? std::string("(no title)")
                                        : OneLine(Summary(occurrences.front()))) +
                                   ": left out, a changed occurrence without its series");
    // A time libical read past the calendar's ends (a month 53, an alarm's offset of
    // centuries) gives no moment this program can keep: such a task is left out, the rest
    // of the file is taken.
    for (size_t i = result.Tasks.size(); i-- > 0;) {
        const TTask& task = *result.Tasks[i];
        if (IsCalendarDateTime(task.Start) &&
            (task.Activation == 0.0 || IsCalendarDateTime(task.Activation)))
            continue;
        result.Notes.push_back((task.Name.empty() ? std::string("(no title)") : task.Name) +
                               ": left out, its time lies outside the calendar");
        result.Tasks.erase(result.Tasks.begin() + static_cast<std::ptrdiff_t>(i));
        result.Modified.erase(result.Modified.begin() + static_cast<std::ptrdiff_t>(i));
    }
    result.Ok = true;
    return result;
}

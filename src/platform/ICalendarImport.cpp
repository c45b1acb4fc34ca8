// iCalendar to tasks: our own VTODOs field for field, other programs' events and to-dos as
// near as this program's rules allow (see ICalendarMapping.h).
#include "ICalendarMapping.h"

#include "DateTimeConversion.h"
#include "ICalendarAnswers.h"
#include "ICalendarLines.h"
#include "ICalendarMoments.h"
#include "ICalendarReader.h"
#include "ICalendarRecurrence.h"
#include "ICalendarTimes.h"
#include "ICalendarVocabulary.h"
#include "storage/IniDocument.h"
#include "storage/RealNumber.h"
#include "storage/TaskFileFormat.h"
#include "task/ActivationToConfirm.h"
#include "task/CycleArithmetic.h"
#include "task/NewTask.h"


#include <libical/ical.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>

using namespace ICalendarVocabulary;
using ICalendarAnswers::TakeOverrides;
using ICalendarAnswers::TakePeerChanges;
using ICalendarLines::Upper;
using ICalendarRecurrence::NextOccurrence;
using ICalendarRecurrence::ReadRule;
using ICalendarRecurrence::RuleReading;
using ICalendarRecurrence::WalkBudgetMs;
using ICalendarTimes::TimeOf;
using ICalendarTimes::ToLocal;

namespace {

// Brings CRLF, lone LF and lone CR alike to CRLF. In "a\r\nb" the CR is skipped because an LF
// follows, and the LF then writes the whole pair, so an existing CRLF is not doubled.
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

std::string OneLine(std::string text) {
    // Each control character becomes one space, so a CRLF leaves two. The cast matters where char
    // is signed: a UTF-8 byte such as 0xC3 would be negative there, count as below 0x20 and be
    // blanked.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return text;
}

std::string Summary(icalcomponent* c) {
    // libical gives null for a component without SUMMARY, and a std::string must not be built from
    // null.
    const char* summary = icalcomponent_get_summary(c);
    return summary ? summary : "";
}

// A component this program wrote: its X-MINDLARK- keys give every field back, and what a peer
// changed in the standard properties comes on top.
std::shared_ptr<TTask> OwnTask(icalcomponent* c) {
    // Holds the recognised keys in file order. It also decides ownership: if it stays empty, the
    // component counts as foreign.
    std::deque<std::pair<std::string, std::string>> values;
    std::optional<double> stop;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
        const std::string name = icalproperty_get_x_name(p);
        const char* value = icalproperty_get_x(p);
        // The stop moment travels under a name of its own and is taken out before the key lookup,
        // so it does not count towards recognising the component as ours. A value that cannot be
        // parsed leaves `stop` unset, and the rule's UNTIL can then stand in for it below.
        if (name == XStop) {
            double v;
            if (value && ParseReal(value, v))
                stop = v;
            continue;
        }
        // The reverse of the export's naming, from X- property name to stored key, built once on
        // the first call.
        static const std::map<std::string, std::string_view, std::less<>> KeyOfX = [] {
            std::map<std::string, std::string_view, std::less<>> keys;
            for (const std::string_view key : TaskFileKeys)
                keys.emplace(XName(key), key);
            return keys;
        }();
        if (!Upper(name.substr(0, XPrefix.size())).starts_with(XPrefix))
            continue;
        // A name with our prefix but no stored key behind it is dropped without a note.
        if (const auto key = KeyOfX.find(Upper(name)); key != KeyOfX.end())
            values.emplace_back(std::string(key->second), value ? value : "");
    }
    // Null sends ImportICalendar on to its reading of foreign components.
    if (values.empty())
        return nullptr;
    IniDocument::KeyList keys;
    bool hasStart = false, hasActivation = false;
    for (const auto& [key, value] : values) {
        keys.Add(key, value);
        // Whether the two moments were written at all is remembered here, because the finished
        // task no longer tells a missing key from a stored value.
        hasStart |= key == "Start";
        hasActivation |= key == "Activation";
    }
    auto task = std::make_shared<TTask>();
    ReadTaskKeys(keys, *task);
    // The export keeps name, text, stop and completion out of the X- keys, so they are filled from
    // the standard properties, after ReadTaskKeys has set the rest.
    task->Name = Summary(c);
    const char* description = icalcomponent_get_description(c);
    task->Text = description ? WithCrLf(description) : "";
    task->Stop = stop.value_or(0.0);
    icalproperty* rule = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY);
    // UNTIL serves only when the exact stop is missing, since it is written in whole seconds.
    // Without either, Stop stays 0.0, for which the export writes no end.
    if (!stop && rule) {
        const icalrecurrencetype r = icalproperty_get_rrule(rule);
        if (!icaltime_is_null_time(r.until))
            task->Stop = ToLocal(r.until);
    }
    task->Ended = icalcomponent_get_status(c) == ICAL_STATUS_COMPLETED;
    // Peer changes are judged against the moments our own keys give, so both keys must be present
    // and lie within the calendar. Otherwise the dates are rebuilt from the standard properties
    // below and TakePeerChanges is not called.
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
    // Keeps Start from lying after Activation: with DTSTART at 10:00 and DUE at 09:00 both become
    // 09:00.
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
    // A trigger with a time of its own is a fixed moment; the occurrence and its end play no part
    // in it.
    if (!icaltime_is_null_time(trigger.time)) {
        relative = false;
        return ToLocal(trigger.time);
    }
    relative = true;
    // Widened before multiplying: 30 days are 2,592,000 seconds, and their 2,592,000,000
    // milliseconds would overflow a 32-bit int. A trigger of -PT15M gives -900,000; with
    // RELATED=END and an end one hour after the start, the sum is 2,700,000, that is 45 minutes
    // after the start.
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
        // A fixed moment says nothing about the other occurrences of a series, so a repeating task
        // skips it.
        if (!at || (repeats && !relative) || !IsWritableMoment(*at))
            continue;
        if (!earliest || *at < *earliest)
            earliest = *at;
    }
    // Only a reminder before the occurrence changes anything, and only while that occurrence is
    // still ahead. The reminder itself may already be past.
    if (!earliest || *earliest >= task.Activation || task.Activation <= now)
        return;
    if (!repeats) {
        // Start is left alone: an event at 10:00 with a reminder 15 minutes before keeps Start at
        // 10:00 and gets Activation 09:45.
        task.Activation = *earliest;
        task.Accepted = *earliest;
        return;
    }
    // The lead is measured at the current occurrence but taken off the start of the series, so
    // that the whole series shifts. With Start on 1 March 09:00, Activation on 5 March 09:00 and a
    // reminder at 08:45, the lead is 900,000 ms and Start becomes 1 March 08:45.
    const int64_t leadMs = DateTimeToMs(task.Activation) - DateTimeToMs(*earliest);
    const TDateTime earlier = MsToDateTime(DateTimeToMs(task.Start) - leadMs);
    // If the shift would leave the calendar, the task keeps its own times and no note is made.
    if (!IsCalendarDateTime(earlier))
        return;
    task.Start = earlier;
    // The activation found for the old start no longer fits, so it is worked out again from the
    // new one.
    task.Activation = task.Start;
    ComputeActivationToConfirm(task, now);
    // Whole minutes, rounded down: a lead of 90 seconds is reported as 1.
    notes.push_back(name + ": rings " + std::to_string(leadMs / 60000) +
                    " minute(s) before each occurrence, as its reminder says");
}

// LAST-MODIFIED comes first and DTSTAMP is the fallback, also when the first is there but holds no
// time. The result is 0.0 when neither gives one.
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

// Works in two passes: first every calendar is parsed and its components sorted into series and
// changed occurrences, then each series becomes a task. The split is needed because a changed
// occurrence may stand before its series. Tasks and Modified run in parallel, one entry each per
// task, so whatever adds to or removes from one must do the same to the other. An empty `uidKnown`
// means that no UID is known beforehand.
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
    // Owns the parsed trees. `masters` and `overrides` hold bare pointers into them, so this must
    // live until the last note is written.
    std::vector<ComponentPtr> calendars;
    // The components in file order; the occurrences a peer changed (RECURRENCE-ID) apart,
    // by UID, for their series wherever it stands.
    std::vector<icalcomponent*> masters;
    std::map<std::string, std::vector<icalcomponent*>> overrides;
    for (const std::string& calendarText : stream.Calendars) {
        ComponentPtr calendar(icalparser_parse_string(calendarText.c_str()));
        // One calendar that fails to parse ends the whole import; no task has been made by then.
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
            // Without a UID a changed occurrence cannot be matched to a series, so it is read as a
            // component of its own.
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
        // The first component with a UID wins and later ones are only noted. Components without a
        // UID are never compared, so duplicates among them all come in.
        if (!uid.empty() && (seen.count(uid) || (uidKnown && uidKnown(uid)))) {
            result.Notes.push_back(name + ": already there");
            continue;
        }
        // Recorded before the component is converted: even if it is left out further down, its
        // changed occurrences are not reported as lacking a series.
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
            // Comes after OwnTask, so the occurrences are applied to a task that already carries
            // the changes made to the series itself.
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
            // A to-do with DTSTART 09:00 and DUE 17:00 gives 28,800,000 ms. Where the start was
            // taken from DUE just above, the offset is 0.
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
            // Only the first rule is read. A further one counts as something that cannot be
            // repeated, which turns the task into a one-time one even if the first rule fits.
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
        // The cycle is taken only when nothing was left out; a rule followed in part would ring on
        // the wrong days.
        if (rules > 0 && leftOut.empty()) {
            task->CycleMode = reading.CycleMode;
            task->Cycle_1 = reading.Cycle_1;
            task->Cycle_2 = reading.Cycle_2;
            const icalrecurrencetype r =
                icalproperty_get_rrule(icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY));
            if (!icaltime_is_null_time(r.until)) {
                icaltimetype until = r.until;
                // An UNTIL given as a plain date includes that day. Read as midnight,
                // UNTIL=20250310 would cut off the occurrence at 09:00 on 10 March.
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
            // `walkedMs` runs on from one component to the next, so all rules of the file share
            // one time budget, and the note below uses it to tell which limit was met.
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
        // The order counts: ComputeActivationToConfirm starts from these two values, and
        // TakeForeignAlarms then measures the reminders from the Activation it leaves.
        task->Activation = task->Start;
        task->Accepted = NewTaskConfirmMarker;
        ComputeActivationToConfirm(*task, now);
        TakeForeignAlarms(c, *task, endOffsetMs, now, name, result.Notes);
        if (kind == ICAL_VTODO_COMPONENT && icalcomponent_get_status(c) == ICAL_STATUS_COMPLETED)
            task->Ended = true;
        result.Tasks.push_back(std::move(task));
        result.Modified.push_back(ModifiedAt(c));
    }
    // One note for each UID, however many occurrences it has, titled after the first. A series the
    // caller already knows causes no note.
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
        // Going from the back keeps the indexes still to be visited valid after an erase, and
        // testing before the decrement ends the unsigned count at 0, also for an empty list.
        const TTask& task = *result.Tasks[i];
        if (IsCalendarDateTime(task.Start) &&
            (task.Activation == 0.0 || IsCalendarDateTime(task.Activation)))
            continue;
        // The note is written before the erase, because `task` refers to an object the list may be
        // the last to hold.
        result.Notes.push_back((task.Name.empty() ? std::string("(no title)") : task.Name) +
                               ": left out, its time lies outside the calendar");
        result.Tasks.erase(result.Tasks.begin() + static_cast<std::ptrdiff_t>(i));
        result.Modified.erase(result.Modified.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Set only here, so each early return above leaves it untouched. A file that yields no task
    // still succeeds, with the reasons in Notes.
    result.Ok = true;
    return result;
}

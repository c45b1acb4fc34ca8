#include "ICalendarAnswers.h"

#include "ICalendarMoments.h"
#include "ICalendarTimes.h"
#include "task/ActivationToConfirm.h"
#include "task/CycleArithmetic.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include <strings.h>

namespace ICalendarAnswers {

using ICalendarTimes::MomentOf;
using ICalendarTimes::TimeOf;
using ICalendarTimes::ToLocal;

namespace {

int64_t Seconds(TDateTime value) {
    const int64_t ms = DateTimeToMs(value);
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

bool SameSecond(TDateTime a, TDateTime b) {
    return Seconds(a) == Seconds(b);
}

// The latest UTC value of the X- properties whose name starts with `prefix`.
std::optional<TDateTime> LatestX(icalcomponent* c, std::string_view prefix) {
    std::optional<TDateTime> latest;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
        const char* name = icalproperty_get_x_name(p);
        const char* value = icalproperty_get_x(p);
        if (!name || !value || strncasecmp(name, prefix.data(), prefix.size()) != 0)
            continue;
        const icaltimetype t = icaltime_from_string(value);
        if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t))
            continue;
        const TDateTime local = ToLocal(t);
        if (!latest || local > *latest)
            latest = local;
    }
    return latest;
}

// When a peer last acknowledged the reminder: X-MOZ-LASTACK or ACKNOWLEDGED of a VALARM.
std::optional<TDateTime> Acknowledged(icalcomponent* c) {
    std::optional<TDateTime> latest = LatestX(c, "X-MOZ-LASTACK");
    for (icalcomponent* a = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(c, ICAL_VALARM_COMPONENT))
        for (icalproperty* p = icalcomponent_get_first_property(a, ICAL_ACKNOWLEDGED_PROPERTY); p;
             p = icalcomponent_get_next_property(a, ICAL_ACKNOWLEDGED_PROPERTY)) {
            const icaltimetype t = icalproperty_get_acknowledged(p);
            if (!icaltime_is_null_time(t) && (!latest || ToLocal(t) > *latest))
                latest = ToLocal(t);
        }
    return latest;
}

// A repeating task goes on from its occurrence at `moment`: the arithmetic takes no occurrence
// before Start, so one answered ahead of time does not come back when the task is next
// computed. The series stays the same, `moment` being one of its occurrences.
void GoOnFrom(TTask& task, TDateTime moment) {
    if (IsWritableMoment(moment))
        task.Start = std::max(task.Start, RuleOccurrenceFrom(task, moment));
}

// The occurrence at `moment` was answered elsewhere: a one-time task ends, a repeating one
// goes on with its next occurrence after it.
void AnsweredUpTo(TTask& task, TDateTime moment) {
    task.Snoozed = false;
    task.SnoozeDesc.clear();
    if (!RepeatsByRule(task)) {
        task.Ended = true;
        return;
    }
    ComputeActivationToConfirm(task, moment);
    GoOnFrom(task, task.Activation);
}

// A peer moved the due moment to `moment`: a one-time task takes it as its date; a repeating
// one that reaches it by its rule has answered the occurrences before it (a peer completes an
// occurrence by moving DUE on), any other moment moves the series.
void MoveDue(TTask& task, TDateTime moment, TDateTime written) {
    task.Snoozed = false;
    task.SnoozeDesc.clear();
    if (!RepeatsByRule(task)) {
        task.Start = moment;
        task.Activation = moment;
    } else if (moment > written &&
               SameSecond(RuleOccurrenceFrom(task, moment, WeekendInRule(task)), moment)) {
        task.Activation = moment;
        GoOnFrom(task, moment);
    } else {
        task.Start =
            MsToDateTime(DateTimeToMs(task.Start) + DateTimeToMs(moment) - DateTimeToMs(written));
        if (!IsCalendarDateTime(task.Start))
            task.Start = moment;
        task.Activation = moment;
    }
    if (task.Accepted != -1.0)
        task.Accepted = task.Activation;
    // A start after the due moment would hold the reminder back.
    if (task.Start > task.Activation)
        task.Start = task.Activation;
}

} // namespace

// Applies to `task` (as its X- keys describe it) what a peer changed in the standard
// properties: each one that differs from what this program writes for the task.
void TakePeerChanges(icalcomponent* c, TTask& task) {
    const TWrittenMoments written = WrittenMoments(task);
    const bool completed = icalcomponent_get_status(c) == ICAL_STATUS_COMPLETED ||
                           icalcomponent_get_first_property(c, ICAL_COMPLETED_PROPERTY) != nullptr;
    const std::optional<icaltimetype> due = TimeOf(c, ICAL_DUE_PROPERTY);
    const std::optional<icaltimetype> start = TimeOf(c, ICAL_DTSTART_PROPERTY);
    const TDateTime was = written.Due.value_or(task.Activation);
    bool moved = false;
    if (due && written.Due) {
        const TDateTime moment = MomentOf(*due, *written.Due);
        if (!SameSecond(moment, AsWritten(*written.Due))) {
            MoveDue(task, moment, *written.Due);
            moved = true;
        }
    } else if (due && IsWritableMoment(MomentOf(*due, task.Activation)) && !written.Due) {
        MoveDue(task, MomentOf(*due, task.Activation), task.Activation);
        moved = true;
    } else if (!due && start && written.Start) {
        // Without DUE, DTSTART is the due moment a peer shows.
        const TDateTime moment = MomentOf(*start, *written.Start);
        if (!SameSecond(moment, AsWritten(*written.Start))) {
            MoveDue(task, moment, was);
            moved = true;
        }
    }
    if (!moved && written.Start && start && due) {
        // A start moved later than the due moment moves with it; any other start stays ours.
        const TDateTime moment = MomentOf(*start, *written.Start);
        if (!SameSecond(moment, AsWritten(*written.Start)) && moment <= task.Activation)
            task.Start = moment;
    }
    if (!moved) {
        const std::optional<TDateTime> snooze = LatestX(c, "X-MOZ-SNOOZE-TIME");
        const std::optional<TDateTime> ack = Acknowledged(c);
        if (snooze && (!written.Snooze || !SameSecond(*snooze, AsWritten(*written.Snooze))) &&
            IsWritableMoment(*snooze)) {
            task.Activation = *snooze;
            task.Snoozed = true;
        } else if (ack &&
                   (!written.Acknowledged ||
                    Seconds(*ack) > Seconds(AsWritten(*written.Acknowledged))) &&
                   *ack >= task.Activation) {
            AnsweredUpTo(task, *ack);
        }
    }
    // A peer that completes a task keeps its dates: the task ends where it was.
    if (completed && !task.Ended) {
        task.Ended = true;
        task.Snoozed = false;
    }
}

// The occurrences of a task a peer changed (RECURRENCE-ID). A completed one answers the
// occurrence here; any other change is noted and the series goes on as it is.
void TakeOverrides(const std::vector<icalcomponent*>& occurrences, TTask& task,
                   const std::string& name, std::vector<std::string>& notes) {
    int kept = 0;
    for (icalcomponent* o : occurrences) {
        const icaltimetype id = icalcomponent_get_recurrenceid(o);
        const bool completed = icalcomponent_get_status(o) == ICAL_STATUS_COMPLETED ||
                               icalcomponent_get_first_property(o, ICAL_COMPLETED_PROPERTY);
        if (icaltime_is_null_time(id) || !completed || !RepeatsByRule(task)) {
            ++kept;
            continue;
        }
        const TDateTime moment = MomentOf(id, task.Activation);
        if (Seconds(moment) >= Seconds(task.Activation) && IsWritableMoment(moment))
            AnsweredUpTo(task, moment);
    }
    if (kept > 0)
        notes.push_back(name + ": " + std::to_string(kept) +
                        " changed occurrence(s) left as the series has them");
}

} // namespace ICalendarAnswers

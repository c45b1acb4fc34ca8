#include "ICalendarMoments.h"

#include "DateTimeConversion.h"
#include "task/CycleArithmetic.h"

#include <QDateTime>

bool IsWritableMoment(TDateTime value) {
    static const TDateTime First = EncodeDateTime(1900, 1, 1);
    return IsCalendarDateTime(value) && value >= First && value < NeverDateTime();
}

bool WeekendInRule(const TTask& task) {
    if (task.NoWeekend != 1)
        return false;
    const DateTimeParts start = DecodeDateTime(task.Start);
    if (task.CycleMode == 2)
        return task.Cycle_1 >= 2;
    return task.CycleMode == 1 && (task.Cycle_1 == 4 || task.Cycle_1 == 5) && start.day >= 3 &&
           !(start.month == 2 && start.day == 29);
}

TDateTime AsWritten(TDateTime value) {
    const DateTimeParts p = DecodeDateTime(value);
    const QDateTime real = ToQDateTime(value);
    if (real.time().hour() == p.hour && real.time().minute() == p.minute)
        return value;
    return FromQDateTime(real);
}

TDateTime RuleOccurrenceFrom(const TTask& task, TDateTime moment, bool withWeekend) {
    TTask copy = task;
    copy.Snoozed = false;
    copy.Ended = false;
    if (!withWeekend)
        copy.NoWeekend = -1;
    copy.DontRemindWhenOvertime = false;
    copy.Stop = 0.0;
    return ComputeActivation(copy, MsToDateTime(DateTimeToMs(moment) - 1));
}

bool RepeatsByRule(const TTask& task) {
    return HasValidCycle(task) && !(task.CycleMode == 3 && (task.Cycle_1 & 0x7F) == 0);
}

TWrittenMoments WrittenMoments(const TTask& task) {
    TWrittenMoments m;
    const bool cycle = RepeatsByRule(task);
    if (!IsWritableMoment(task.Activation)) {
        // A task that never rings again says no due moment; its start still says its date.
        if (IsWritableMoment(task.Start))
            m.Start = task.Start;
        return m;
    }
    if (cycle) {
        const TDateTime anchor = RuleOccurrenceFrom(task, task.Activation, WeekendInRule(task));
        if (IsWritableMoment(anchor)) {
            m.Due = anchor;
            m.Repeats = true;
        }
    }
    if (!m.Repeats) {
        m.Due = task.Activation;
        // DUE must be later than DTSTART: a start that is the due moment itself is left out
        // (the X-MINDLARK-START key keeps it for this program).
        if (IsWritableMoment(task.Start) && task.Start < task.Activation)
            m.Start = task.Start;
    }
    if (task.Snoozed)
        m.Snooze = task.Activation;
    // Every ring before the current one was answered: a postponement, or a repeating task
    // past its first occurrence.
    const TDateTime justBefore = MsToDateTime(DateTimeToMs(task.Activation) - 1000);
    if ((task.Snoozed || (m.Repeats && task.Activation > task.Start)) &&
        IsWritableMoment(justBefore))
        m.Acknowledged = justBefore;
    if (!task.Ended && !task.Removed) {
        m.Alarm = true;
        m.AlarmAt = task.Activation;
        m.AlarmRelative = m.Repeats && task.Activation == *m.Due;
    }
    return m;
}

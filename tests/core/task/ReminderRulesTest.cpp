#include "CycleTestSupport.h"

#include "task/ReminderRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Outcome = TReminderAnswer::Outcome;

constexpr int64_t Minute = 60'000;
constexpr int64_t Hour = 60 * Minute;
constexpr int64_t Day = 24 * Hour;

TDateTime PlusMs(TDateTime value, int64_t ms) {
    return MsToDateTime(DateTimeToMs(value) + ms);
}

// Wednesday 15 May 2024, 12:40: the single task fired at 12:00, the hourly one at 12:30 and
// comes again at 13:30.
const TDateTime Now = At(2024, 5, 15, 12, 40);
const TDateTime SingleStart = At(2024, 5, 15, 12);
const TDateTime HourlyFired = At(2024, 5, 15, 12, 30);
const TDateTime HourlyNext = At(2024, 5, 15, 13, 30);
// A postponement asked for by the previous reminder, and remembered.
const TDateTime EarlierPostponement = At(2024, 5, 15, 12, 35);

// A task as its open reminder holds it.
TTask Fired(TDateTime start, int mode, TDateTime activation, bool postponed) {
    TTask task = CycleTask(start, mode, 1, 1);
    task.Activation = activation;
    task.InUse = true;
    if (postponed) {
        task.Activation = EarlierPostponement;
        task.Snoozed = true;
        task.SnoozeDesc = "5 minutes";
    }
    return task;
}

TTask Single(bool postponed = false) {
    return Fired(SingleStart, 0, SingleStart, postponed);
}

TTask Hourly(bool postponed = false) {
    return Fired(At(2024, 5, 15, 9, 30), 1, HourlyFired, postponed);
}

// An hourly task whose occurrences need confirming: the last one confirmed is 12:30.
TTask ConfirmedHourly(bool postponed = false) {
    TTask task = Hourly(postponed);
    task.Accepted = HourlyFired;
    return task;
}

// The fields a reminder's answer may change.
struct Fields {
    TDateTime activation;
    TDateTime accepted;
    bool ended;
    bool snoozed;
    std::string snoozeDesc;
    bool inUse;
};

Fields FieldsOf(const TTask& task) {
    return {task.Activation, task.Accepted, task.Ended, task.Snoozed, task.SnoozeDesc, task.InUse};
}

void ExpectFields(const TTask& task, const Fields& expected) {
    EXPECT_EQ(Show(task.Activation), Show(expected.activation));
    EXPECT_EQ(task.Activation, expected.activation);
    EXPECT_EQ(Show(task.Accepted), Show(expected.accepted));
    EXPECT_EQ(task.Ended, expected.ended);
    EXPECT_EQ(task.Snoozed, expected.snoozed);
    EXPECT_EQ(task.SnoozeDesc, expected.snoozeDesc);
    EXPECT_EQ(task.InUse, expected.inUse);
}

TEST(ReminderAnswer, AcceptsOrPostponesAndKeepsOnlyAnEarlierPostponement) {
    struct Case {
        const char* name;
        TTask task;
        const char* snooze;
        bool remember;
        Outcome outcome;
        bool finished;
        Fields after;
    };
    const Case cases[] = {
        // Accepting: a single task ends, a repeating one moves on and confirms only when asked.
        {"single accepted",
         Single(true),
         "",
         true,
         Outcome::Accepted,
         true,
         {SingleStart, -1.0, true, false, "", false}},
        {"hourly accepted",
         Hourly(true),
         "",
         true,
         Outcome::Accepted,
         false,
         {HourlyNext, -1.0, false, false, "", false}},
        {"confirmed hourly accepted",
         ConfirmedHourly(),
         " \t",
         false,
         Outcome::Accepted,
         false,
         {HourlyNext, HourlyNext, false, false, "", false}},

        // Postponing a single task: the later of postponement and start counts, and the task
        // stays postponed either way.
        {"single postponed, remembered",
         Single(),
         "15 minutes",
         true,
         Outcome::Postponed,
         false,
         {PlusMs(Now, 15 * Minute), -1.0, false, true, "15 minutes", false}},
        {"single postponed, not remembered",
         Single(true),
         "2 H",
         false,
         Outcome::Postponed,
         false,
         {PlusMs(Now, 2 * Hour), -1.0, false, true, "", false}},
        {"single postponed before its start",
         Fired(At(2024, 5, 15, 13), 0, At(2024, 5, 15, 13), false),
         "5 m",
         true,
         Outcome::Postponed,
         false,
         {At(2024, 5, 15, 13), -1.0, false, true, "5 minutes", false}},
        {"single postponed by the largest count",
         Single(),
         "2147483647 w",
         false,
         Outcome::Postponed,
         false,
         {PlusMs(Now, 2147483647LL * 7 * Day), -1.0, false, true, "", false}},

        // Postponing a repeating task: kept only before its next occurrence; from that
        // occurrence on the task is not postponed, and no occurrence is confirmed.
        {"hourly postponed before its next occurrence",
         ConfirmedHourly(),
         "15 m",
         true,
         Outcome::Postponed,
         false,
         {PlusMs(Now, 15 * Minute), HourlyFired, false, true, "15 minutes", false}},
        {"hourly postponed to its next occurrence",
         ConfirmedHourly(),
         "50 minutes",
         true,
         Outcome::Postponed,
         false,
         {HourlyNext, HourlyFired, false, false, "50 minutes", false}},
        {"hourly postponed past its next occurrence",
         Hourly(true),
         "1 day",
         false,
         Outcome::Postponed,
         false,
         {HourlyNext, -1.0, false, false, "", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTask task = c.task;
        const TReminderAnswer answer = AnswerReminder(task, c.snooze, c.remember, Now);
        EXPECT_EQ(answer.Result, c.outcome);
        EXPECT_EQ(answer.Finished, c.finished);
        EXPECT_EQ(answer.Count, "");
        ExpectFields(task, c.after);
    }
}

TEST(ReminderAnswer, RefusedTextOnlyDropsTheEarlierPostponement) {
    struct Case {
        const char* snooze;
        Outcome outcome;
        const char* count;
    };
    const Case cases[] = {
        {"soon", Outcome::NotUnderstood, ""},
        {"15m", Outcome::NotUnderstood, ""},
        {"15 s", Outcome::NotUnderstood, ""},
        {"-5 m", Outcome::NotUnderstood, ""},
        {"1.5 h", Outcome::NotANumber, "1.5"},
        {"99999999999 m", Outcome::NotANumber, "99999999999"},
    };
    for (const Case& c : cases) {
        for (TTask task : {Single(true), ConfirmedHourly(true)}) {
            SCOPED_TRACE(std::string(c.snooze) + (task.CycleMode == 0 ? " single" : " hourly"));
            Fields expected = FieldsOf(task);
            expected.snoozed = false;
            expected.snoozeDesc.clear();
            const TReminderAnswer answer = AnswerReminder(task, c.snooze, true, Now);
            EXPECT_EQ(answer.Result, c.outcome);
            EXPECT_FALSE(answer.Finished);
            EXPECT_EQ(answer.Count, c.count);
            ExpectFields(task, expected);
        }
    }
}

TEST(ReminderAnswer, OtherAnswersCloseTheOccurrence) {
    struct Case {
        const char* name;
        TTask task;
        void (*answer)(TTask&);
        Fields after;
    };
    const Case cases[] = {
        // "End this task" ends even a repeating task and leaves its times alone.
        {"end cycle",
         ConfirmedHourly(true),
         [](TTask& task) { EndTaskCycle(task); },
         {EarlierPostponement, HourlyFired, true, false, "5 minutes", false}},
        // An immediate SMS closes the occurrence while the window keeps holding the task; a
        // repeating task moves on without confirming.
        {"immediate SMS, single",
         Single(),
         [](TTask& task) { CloseOccurrenceForImmediateSms(task, Now); },
         {SingleStart, -1.0, true, false, "", true}},
        {"immediate SMS, hourly",
         ConfirmedHourly(),
         [](TTask& task) { CloseOccurrenceForImmediateSms(task, Now); },
         {HourlyNext, HourlyFired, false, false, "", true}},
        // A task without window drops its remembered postponement and is accepted.
        {"without window, single",
         Single(true),
         [](TTask& task) { EXPECT_TRUE(AcceptWithoutWindow(task, Now)); },
         {SingleStart, -1.0, true, false, "", false}},
        {"without window, hourly",
         ConfirmedHourly(true),
         [](TTask& task) { EXPECT_FALSE(AcceptWithoutWindow(task, Now)); },
         {HourlyNext, HourlyNext, false, false, "", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTask task = c.task;
        c.answer(task);
        ExpectFields(task, c.after);
    }
}

} // namespace

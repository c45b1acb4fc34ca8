#include "WakePlanner.h"

#include "Clock.h"
#include "DateTimeConversion.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "TaskBook.h"
#include "WakeAlarm.h"
#include "task/Task.h"
#include "task/TaskQueries.h"

namespace {

// How long the computer's sleep may wait for the helper to take the alarm.
constexpr int ArmBeforeSleepTimeoutMs = 2000;

} // namespace

WakePlanner::WakePlanner(TaskBook& book, WakeAlarm& alarm, const SettingsStore& settings,
                         const Clock& clock, QObject* parent)
    : QObject(parent), FBook(book), FAlarm(alarm), FSettings(settings), FClock(clock),
      FRearm(this, [this] { Plan(); }) {}

bool WakePlanner::WakesFor(const TTask& task, TDateTime now) {
    // A moment already past needs no wake-up: the next tick raises it.
    return IsWatchedByTick(task) && !task.NoWake && task.Activation > now;
}

std::optional<TDateTime> WakePlanner::NextWake(TDateTime now) const {
    std::optional<TDateTime> next;
    for (const auto& task : FBook.Tasks())
        if (WakesFor(*task, now) && (!next || task->Activation < *next))
            next = task->Activation;
    return next;
}

void WakePlanner::Plan() {
    std::optional<TDateTime> next;
    // Whether the computer can be woken is asked only when there is a reminder to wake for
    // and the setting wants it: the question starts the helper.
    if (FSettings.ReadRegInteger(Keys::WakeForReminders) != 0) {
        next = NextWake(FClock.Now());
        if (next && !FAlarm.IsAvailable())
            next.reset();
    }
    if (!next) {
        // Disarmed once; the helper is not bothered again for every change.
        if (FArmed || !FDisarmed)
            FAlarm.Disarm();
        FArmed.reset();
        FDisarmed = true;
        return;
    }
    FDisarmed = false;
    if (FArmed == next)
        return;
    FAlarm.Arm(ToQDateTime(*next));
    FArmed = next;
}

void WakePlanner::Rearm() {
    FRearm.Request();
}

bool WakePlanner::PrepareForSleep() {
    // Sent again even when unchanged: a helper that ended meanwhile would hold no alarm.
    FArmed.reset();
    FDisarmed = false;
    Plan();
    return !FArmed || FAlarm.WaitUntilArmed(ArmBeforeSleepTimeoutMs);
}

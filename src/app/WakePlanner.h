#pragma once

#include "CoalescedCall.h"
#include "task/DateTime.h"

#include <QObject>

#include <optional>

class Clock;
class SettingsStore;
class TaskBook;
class WakeAlarm;
struct TTask;

// Keeps the wake alarm on the next reminder, so that a computer asleep at that moment wakes
// for it: the earliest coming Activation of a task that can fire (not in the Trash, not
// ended, not held by a reminder or the editor) and that the user has not excepted. Nothing is
// armed while the setting "Wake the computer for reminders" is off or the computer cannot be
// woken.
class WakePlanner : public QObject {
    Q_OBJECT

public:
    WakePlanner(TaskBook& book, WakeAlarm& alarm, const SettingsStore& settings, const Clock& clock,
                QObject* parent = nullptr);

    // Whether a task is one to wake the computer for, at `now`.
    static bool WakesFor(const TTask& task, TDateTime now);
    // The moment to wake for, from the book at `now`; none when no task wants a wake-up.
    std::optional<TDateTime> NextWake(TDateTime now) const;

    // Sets the alarm to the next wake-up (or none) now.
    void Plan();
    // The tasks or the setting changed: the alarm is set again once the event loop runs, so
    // that an import of thousands of tasks plans once, not once per task.
    void Rearm();
    // The computer is about to sleep: the alarm is set now and is in force on return (or
    // could not be, within a short wait).
    bool PrepareForSleep();

    // The moment armed last, none while disarmed.
    std::optional<TDateTime> Armed() const { return FArmed; }

private:
    TaskBook& FBook;
    WakeAlarm& FAlarm;
    const SettingsStore& FSettings;
    const Clock& FClock;
    std::optional<TDateTime> FArmed;
    bool FDisarmed = false;
    CoalescedCall FRearm;
};

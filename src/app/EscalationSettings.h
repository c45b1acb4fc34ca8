#pragma once

class SettingsStore;
struct TTask;

// How a reminder nobody answers asks again: read at start and again whenever the settings
// dialog closes; a reminder keeps the values it was raised with, as it keeps its SMS
// settings. Each step can be off; a task's own choice (TTask::RepeatSound, TTask::Speak)
// overrides the settings' one.
struct EscalationSettings {
    // The time between two repeats, in minutes (1 or more).
    int RepeatMinutes = 5;
    // What a task that leaves it to the settings does.
    bool RepeatSound = false;
    bool Speak = false;
    // A notification dismissed without an answer comes back at the next repeat.
    bool NotificationReturns = true;

    bool RepeatsSoundOf(const TTask& task) const;
    bool Speaks(const TTask& task) const;
};

EscalationSettings ReadEscalationSettings(const SettingsStore& store);

#include "EscalationSettings.h"

#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "task/Task.h"

#include <algorithm>

namespace {

// A day between repeats is the most that still means "until someone answers".
constexpr int LongestRepeatMinutes = 24 * 60;

bool Choice(int32_t own, bool settings) {
    return own < 0 ? settings : own != 0;
}

} // namespace

bool EscalationSettings::RepeatsSoundOf(const TTask& task) const {
    // A task without a sound has nothing to repeat.
    return !task.Sound.empty() && Choice(task.RepeatSound, RepeatSound);
}

bool EscalationSettings::Speaks(const TTask& task) const {
    return Choice(task.Speak, Speak);
}

EscalationSettings ReadEscalationSettings(const SettingsStore& store) {
    EscalationSettings settings;
    settings.RepeatMinutes =
        std::clamp(store.ReadRegInteger(Keys::RepeatMinutes), 1, LongestRepeatMinutes);
    settings.RepeatSound = store.ReadRegInteger(Keys::RepeatSound) != 0;
    settings.Speak = store.ReadRegInteger(Keys::SpeakReminders) != 0;
    settings.NotificationReturns = store.ReadRegInteger(Keys::NotificationReturns) != 0;
    return settings;
}

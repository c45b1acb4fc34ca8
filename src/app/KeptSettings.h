#pragma once

#include <QString>

class SettingsStore;

// The settings the program keeps in memory: read at start and again whenever the settings
// dialog closes, so a change takes effect only then.
struct KeptSettings {
    bool ConfirmDelete = false;
    bool EnhancedTooltip = false;
    bool FlashingTrayIcon = false;
    QString FavouriteSound;

    void Read(const SettingsStore& settings);
};

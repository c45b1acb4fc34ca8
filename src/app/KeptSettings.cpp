/*
 * Copies four settings from the store into members; a flag is on for any nonzero number, -1
 * included.
 */
#include "KeptSettings.h"

#include "SettingsStore.h"

void KeptSettings::Read(const SettingsStore& settings) {
    ConfirmDelete = settings.ReadRegInteger(Keys::ConfirmDelete) != 0;
    EnhancedTooltip = settings.ReadRegInteger(Keys::EnhancedTooltip) != 0;
    FavouriteSound = settings.ReadRegString(Keys::FavouriteSound);
    FlashingTrayIcon = settings.ReadRegInteger(Keys::FlashingTrayIcon) != 0;
}

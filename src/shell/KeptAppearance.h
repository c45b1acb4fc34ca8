#pragma once

#include "AppearanceParts.h"

#include <QObject>

#include <array>

class AppearanceMenus;
class CoolBand;
class SettingsStore;

// The main window's appearance as the settings keep it: column widths, the active tab, the
// lists' styles, grid lines, colours and fonts, the tabs' position and font, the tool-bar
// bands, and the window's own position and size. Restored when the window is created, saved
// when it closes.
class KeptAppearance {
public:
    KeptAppearance(const AppearanceParts& parts, SettingsStore& settings, AppearanceMenus& menus);

    // Everything but the window's position and size, which must be in place before the window
    // is first shown.
    void Restore();
    void RestorePlacement();
    void Save();
    void SavePlacement();

    // The bands in the strip's order now, and whether each starts a new row.
    std::array<CoolBand*, 3> BandOrder() const;
    bool StartsNewRow(CoolBand* band) const;

private:
    void PlaceBands(const std::array<CoolBand*, 3>& order, const std::array<int, 3>& widths,
                    const std::array<bool, 3>& newRows);

    AppearanceParts FParts;
    SettingsStore& FSettings;
    AppearanceMenus& FMenus;
};

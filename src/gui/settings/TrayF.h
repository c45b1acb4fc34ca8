#pragma once

#include "SettingsFrame.h"

class QCheckBox;

// The "Tray" group: the tooltip, minimizing into the tray and the flashing icon. Hiding on
// close is kept but not offered.
class TTrayF : public TSettingsFrame {
    Q_OBJECT

public:
    TTrayF(SettingsStore& store, QWidget* parent);

    void LoadSettings() override;
    bool SaveSettings() override;

private:
    QCheckBox* enhancedTooltipBox;
    QCheckBox* minimizeToTrayBox;
    QCheckBox* flashingTrayIconBox;
    QCheckBox* hideToTrayOnCloseBox;
};

/*
 * Shows the tray options as four check boxes and carries their state to and from the settings
 * store. The constructor builds the boxes, LoadSettings ticks them from stored integers, and
 * SaveSettings writes them back as 1 or 0. Between those calls the boxes themselves hold the
 * user's edits.
 */
#include "TrayF.h"

#include <QCheckBox>
#include <QVBoxLayout>

TTrayF::TTrayF(SettingsStore& store, QWidget* parent)
    : TSettingsFrame(store, Keys::TrayGroup, parent) {
    setObjectName(QStringLiteral("FTray"));
    enhancedTooltipBox = Tagged(new QCheckBox(tr("&enhanced tray tooltip"), this), 0);
    enhancedTooltipBox->setObjectName("LMDCheckBox1");
    minimizeToTrayBox = Tagged(new QCheckBox(tr("m&inimize to tray"), this), 1);
    minimizeToTrayBox->setObjectName("LMDCheckBox5");
    flashingTrayIconBox = Tagged(new QCheckBox(tr("&flashing tray icon"), this), 2);
    flashingTrayIconBox->setObjectName("LMDCheckBox3");
    hideToTrayOnCloseBox = Tagged(new QCheckBox(tr("hide to tray on window close"), this), 3);
    hideToTrayOnCloseBox->setObjectName("LMDCheckBox2");
    // Hidden, yet loaded and saved like the others, so saving the page writes back the loaded
    // choice instead of dropping it.
    hideToTrayOnCloseBox->setVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(enhancedTooltipBox);
    layout->addWidget(minimizeToTrayBox);
    layout->addWidget(flashingTrayIconBox);
    layout->addWidget(hideToTrayOnCloseBox);
    layout->addStretch();
}

void TTrayF::LoadSettings() {
    enhancedTooltipBox->setChecked(FSettings.ReadInteger(Keys::EnhancedTooltip) != 0);
    minimizeToTrayBox->setChecked(FSettings.ReadInteger(Keys::MinimizeToTray) != 0);
    flashingTrayIconBox->setChecked(FSettings.ReadInteger(Keys::FlashingTrayIcon) != 0);
    hideToTrayOnCloseBox->setChecked(FSettings.ReadInteger(Keys::HideToTrayOnClose) != 0);
}

bool TTrayF::SaveSettings() {
    // The chain stops at the first Put that returns false: if the second fails, the last two are
    // not called and the result is false.
    return Put(Keys::EnhancedTooltip, enhancedTooltipBox->isChecked() ? 1 : 0) &&
           Put(Keys::MinimizeToTray, minimizeToTrayBox->isChecked() ? 1 : 0) &&
           Put(Keys::FlashingTrayIcon, flashingTrayIconBox->isChecked() ? 1 : 0) &&
           Put(Keys::HideToTrayOnClose, hideToTrayOnCloseBox->isChecked() ? 1 : 0);
}

#include "TrayF.h"

#include <QCheckBox>
#include <QVBoxLayout>

TTrayF::TTrayF(SettingsStore& store, QWidget* parent)
    : TSettingsFrame(store, Keys::TrayGroup, parent) {
    setObjectName(QStringLiteral("FTray"));
    LMDCheckBox1 = Tagged(new QCheckBox("enhanced tray tooltip", this), 0);
    LMDCheckBox1->setObjectName("LMDCheckBox1");
    LMDCheckBox5 = Tagged(new QCheckBox("minimize to tray", this), 1);
    LMDCheckBox5->setObjectName("LMDCheckBox5");
    LMDCheckBox3 = Tagged(new QCheckBox("flashing tray icon", this), 2);
    LMDCheckBox3->setObjectName("LMDCheckBox3");
    LMDCheckBox2 = Tagged(new QCheckBox("hide to tray on window close", this), 3);
    LMDCheckBox2->setObjectName("LMDCheckBox2");
    LMDCheckBox2->setVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LMDCheckBox1);
    layout->addWidget(LMDCheckBox5);
    layout->addWidget(LMDCheckBox3);
    layout->addWidget(LMDCheckBox2);
    layout->addStretch();
}

void TTrayF::LoadSettings() {
    LMDCheckBox1->setChecked(FSettings.ReadInteger(Keys::EnhancedTooltip) != 0);
    LMDCheckBox5->setChecked(FSettings.ReadInteger(Keys::MinimizeToTray) != 0);
    LMDCheckBox3->setChecked(FSettings.ReadInteger(Keys::FlashingTrayIcon) != 0);
    LMDCheckBox2->setChecked(FSettings.ReadInteger(Keys::HideToTrayOnClose) != 0);
}

bool TTrayF::SaveSettings() {
    return Put(Keys::EnhancedTooltip, LMDCheckBox1->isChecked() ? 1 : 0) &&
           Put(Keys::MinimizeToTray, LMDCheckBox5->isChecked() ? 1 : 0) &&
           Put(Keys::FlashingTrayIcon, LMDCheckBox3->isChecked() ? 1 : 0) &&
           Put(Keys::HideToTrayOnClose, LMDCheckBox2->isChecked() ? 1 : 0);
}

#pragma once

#include "SettingsFrame.h"

class QCheckBox;
class QRadioButton;
class SessionAutostart;

// The "Startup" group: starting with the desktop session, minimized, with a version check.
// The information-dialog choices are kept but not shown.
class TStartupF : public TSettingsFrame {
    Q_OBJECT

public:
    // `autostart` may be null: "load on Windows startup" is then only stored.
    TStartupF(SettingsStore& store, SessionAutostart* autostart, QWidget* parent);

    void LoadSettings() override;
    bool SaveSettings() override;

    // Without the version check in the program its box is not shown; its value is kept.
    void OfferVersionCheck(bool offered);

    // "show information dialog" toggles: its two choices follow it.
    void showInfoWindowBoxClicked();

    // The program the session entry should start: the running executable.
    QString ProgramPath;

private:
    SessionAutostart* FAutostart;
    QCheckBox* loadOnStartupBox;
    QCheckBox* runMinimizedBox;
    QCheckBox* checkForNewerVersionBox;
    QCheckBox* showInfoWindowBox;
    QRadioButton* infoAlwaysButton;
    QRadioButton* infoOnHolidayButton;
};

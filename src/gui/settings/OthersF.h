#pragma once

#include "SettingsFrame.h"

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The "Others" group: animated windows, finished tasks to Trash, the favourite sound, the
// default period of new tasks, how reminders show and whether the computer wakes for them.
class TOthersF : public TSettingsFrame {
    Q_OBJECT

public:
    TOthersF(SettingsStore& store, QWidget* parent);

    void LoadSettings() override;
    // Also normalises the period box ("3 w" becomes "3 weeks"); an unknown period is
    // stored as none after a warning, a count that is no whole number stores nothing.
    bool SaveSettings() override;

    // Asks for the favourite sound, given the dialog parent and the current file name;
    // "" when nothing was chosen. A file-open dialog unless replaced.
    std::function<QString(QWidget*, const QString&)> ChooseSoundFile;

    void BrowseSound();

    // Whether this computer can be woken for reminders; without it the box is off, disabled
    // and says why, and its stored value is left as it is.
    void OfferWake(bool available);

private:
    QCheckBox* animatedWindowsBox;
    QCheckBox* moveFinishedToTrashBox;
    QLineEdit* favouriteSoundEdit;
    QAction* browseSoundAction;
    QComboBox* defaultPeriodBox;
    QComboBox* reminderViewBox;
    QCheckBox* wakeBox;
    QLabel* wakeUnavailableLabel;
    bool FWakeAvailable = true;
};

#pragma once

#include "SettingsFrame.h"

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;

// The "Others" group: animated windows, finished tasks to Trash, the favourite sound, the
// default period of new tasks and how reminders show.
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

private:
    QCheckBox* animatedWindowsBox;
    QCheckBox* moveFinishedToTrashBox;
    QLineEdit* favouriteSoundEdit;
    QAction* browseSoundAction;
    QComboBox* defaultPeriodBox;
    QComboBox* reminderViewBox;
};

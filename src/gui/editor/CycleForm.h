#pragma once

#include "task/CycleSettings.h"

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QWidget;

// The modal dialog in which the user chooses a task's repeat rule in full ("Mindlark - Cycle
// settings"). It only translates between its controls and five values; the editor stores them
// in the task.
//
// Use: construct with the editor as owner and the current values, exec(); after Accepted read
// the five public members (after Rejected they are not to be read). Both "&OK" and "&No cycle"
// accept; "&Cancel", Escape and the close box reject. OK refuses settings without a chosen
// value ("Inproper cycle settings!") and keeps the dialog open. The dialog centres itself over
// its owner.
class TMindlarkCycleForm : public QDialog {
    Q_OBJECT

public:
    TMindlarkCycleForm(QWidget* owner, bool confirm, int32_t noWeekend, int32_t cycle2,
                       int32_t cycle1, int32_t cycleMode);

    // The repeat rule, encoded as the task fields CycleMode, Cycle_1, Cycle_2 and NoWeekend.
    int32_t FCycleMode;
    int32_t FCycle1;
    int32_t FCycle2;
    int32_t FNoWeekend;
    bool FConfirm;

    TCycleValues Values() const { return {FCycleMode, FCycle1, FCycle2, FNoWeekend, FConfirm}; }

    // The buttons' handlers, callable as the buttons call them.
    void okButtonClicked();
    void noCycleButtonClicked();
    void daysButtonClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void FormCreate();
    void SelectRow(int32_t mode);
    void ApplyWeekendRule();
    TCycleControls ReadControls() const;
    void ShowControls(const TCycleControls& controls);

    // Mode 3 row: every N week(s) on days.
    QRadioButton* weeksRadio = nullptr;
    QLabel* weeksEveryLabel = nullptr;
    QSpinBox* weeksSpin = nullptr;
    QLabel* weeksOnLabel = nullptr;
    QToolButton* daysButton = nullptr;
    QListWidget* daysList = nullptr;
    // Mode 2 row: each day day every N month(s).
    QRadioButton* eachRadio = nullptr;
    QLabel* eachLabel = nullptr;
    QComboBox* dayBox = nullptr;
    QLabel* dayEveryLabel = nullptr;
    QSpinBox* monthsSpin = nullptr;
    QLabel* monthsLabel = nullptr;
    // Mode 1 row: every N unit.
    QRadioButton* everyRadio = nullptr;
    QLabel* everyLabel = nullptr;
    QSpinBox* unitsSpin = nullptr;
    QComboBox* unitBox = nullptr;

    QCheckBox* noWeekendBox = nullptr;
    QCheckBox* confirmBox = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* noCycleButton = nullptr;

    bool FLoading = false; // FormCreate fills the controls: no rule runs per change
};

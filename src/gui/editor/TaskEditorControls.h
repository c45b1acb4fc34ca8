#pragma once

#include <QCoreApplication>
#include <QString>

#include <array>
#include <cstdint>

class CarryingTimeEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class TComboBoxEx;

// The task editor's controls: its groups, fields, buttons and menus, built and laid out on
// the dialog with their captions, names and accessible names, as a form designer would. What
// they do is the editor's business.
class TaskEditorControls {
    Q_DECLARE_TR_FUNCTIONS(TMindlarkAddForm)

public:
    // A repeat rule of the cycle menu, set in one step.
    struct CycleShortcut {
        QAction* item = nullptr;
        int32_t cycle1 = 0;
        int32_t cycle2 = 0;
    };

    // The cycle label when there is no repeat rule.
    static QString NoCycleText();

protected:
    // Builds every control on `dialog`, which owns them.
    void BuildOn(QDialog* dialog);

    QGroupBox* mainGroup = nullptr;
    QGroupBox* commandGroup = nullptr;
    QGroupBox* smsGroup = nullptr;
    QGroupBox* startGroup = nullptr;
    QGroupBox* endGroup = nullptr;
    QGroupBox* toHotGroup = nullptr;
    QGroupBox* cycleGroup = nullptr;
    QGroupBox* soundGroup = nullptr;

    TComboBoxEx* nameBox = nullptr;
    QPlainTextEdit* textBox = nullptr;
    QCheckBox* noWindowBox = nullptr;
    QCheckBox* minimizeOthersBox = nullptr;
    QComboBox* typeBox = nullptr;
    QLineEdit* commandEdit = nullptr;
    QToolButton* commandBrowseButton = nullptr;
    QToolButton* shutdownButton = nullptr;
    QCheckBox* runMinimizedBox = nullptr;
    // Shown only for a command held since it came from a calendar.
    QCheckBox* allowCommandBox = nullptr;
    QCheckBox* sendSmsBox = nullptr;
    QSpinBox* smsWaitSpin = nullptr;
    QDateEdit* startDateEdit = nullptr;
    CarryingTimeEdit* startTimeEdit = nullptr;
    QCheckBox* dontRemindBox = nullptr;
    // The computer is not woken from sleep for this task.
    QCheckBox* noWakeBox = nullptr;
    QCheckBox* endDateBox = nullptr;
    QDateEdit* endDateEdit = nullptr;
    CarryingTimeEdit* endTimeEdit = nullptr;
    QComboBox* toHotBox = nullptr;
    QLabel* cycleLabel = nullptr;
    QToolButton* cycleButton = nullptr;
    QLabel* soundLabel = nullptr;
    QToolButton* soundButton = nullptr;
    // Partly checked: as the settings' Reminders group says.
    QCheckBox* repeatSoundBox = nullptr;
    QCheckBox* speakBox = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    QMenu* ShutdownMenu = nullptr;
    // Shutdown, poweroff, restart, logoff: the shutdown kinds in the order of their codes.
    std::array<QAction*, 4> shutdownItems{};
    QAction* forceShutdownItem = nullptr;
    QMenu* CycleMenu = nullptr;
    QAction* noCycleItem = nullptr;
    std::array<CycleShortcut, 5> cycleShortcuts{};
    QAction* noWeekendItem = nullptr;
    QAction* confirmItem = nullptr;
    QAction* setCycleItem = nullptr;
    QMenu* SoundMenu = nullptr;
    QAction* defaultSoundItem = nullptr;
    QAction* favouriteSoundItem = nullptr;
    QAction* chooseSoundItem = nullptr;

private:
    void BuildGroups(QDialog* dialog);
    void BuildMenus(QDialog* dialog);
};

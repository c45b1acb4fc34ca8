/*
 * Creates the task editor's widgets and menus, gives them their starting state and lays them out
 * in two columns above the OK and Cancel buttons. BuildOn runs two steps in a fixed order: the
 * groups with their fields and buttons first, then the menus, which are attached to buttons of the
 * first step. No signal is connected here, so a state set here, such as a disabled field, stays
 * until the class that derives from this one changes it. The object names are set apart from the
 * translated captions and stay the same in each language.
 */
#include "TaskEditorControls.h"

#include "CarryingTimeEdit.h"
#include "ComboBoxEx.h"
#include "common/DesktopSession.h"
#include "common/Icons.h"
#include "task/NewTask.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>
#include <tuple>

namespace {

// In pixels. The label keeps this width whatever text it shows, so a long sound name cannot widen
// the right column.
constexpr int SoundLabelWidth = 180;

// A disabled box shows the button face with grey text, an enabled one the window colour
// with window text; Qt picks the colour group by the enabled state.
void UseDimmedWhenDisabled(QWidget* widget) {
    // Works on a copy of the palette, which has to be set back on the widget to take effect. Just
    // the Disabled colour group is changed, so the enabled look stays that of the style.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Disabled, QPalette::Base, palette.color(QPalette::Button));
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::gray);
    widget->setPalette(palette);
}

QCheckBox* Check(const QString& caption, const char* name, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// The ampersand in a caption works as a shortcut key only when the label has a buddy, which then
// receives the focus. A label without a buddy is plain text.
QLabel* Label(const QString& caption, QWidget* parent, QWidget* buddy = nullptr) {
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

QAction* Item(QMenu* menu, const QString& caption, const char* name) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

} // namespace

// The text is looked up under the translation context TMindlarkAddForm, which the header declares
// for this class. A renamed context would lose the existing translations.
QString TaskEditorControls::NoCycleText() {
    return tr("<< None >>");
}

// The order matters: BuildMenus calls setMenu on shutdownButton, cycleButton and soundButton,
// which are null until BuildGroups has run.
void TaskEditorControls::BuildOn(QDialog* dialog) {
    BuildGroups(dialog);
    BuildMenus(dialog);
}

void TaskEditorControls::BuildGroups(QDialog* dialog) {
    // Each group is created just before its own controls. Qt's default tab order follows the order
    // of creation, so moving a block or a widget here also changes where the Tab key goes.
    auto group = [dialog](const QString& caption, const char* name) {
        auto* box = new QGroupBox(caption, dialog);
        box->setObjectName(name);
        return box;
    };

    mainGroup = group(tr("Main"), "gboxMain");
    nameBox = new TComboBoxEx(mainGroup);
    nameBox->setObjectName("cboxName");
    // Pressing Enter in the box does not add the typed name to its list.
    nameBox->setInsertPolicy(QComboBox::NoInsert);
    textBox = new QPlainTextEdit(mainGroup);
    textBox->setObjectName("mmoText");
    // Without this the Tab key would type a tab into the text and keep the focus in the field.
    textBox->setTabChangesFocus(true);
    noWindowBox = Check(tr("no &window"), "cboxNoWindow", mainGroup);
    minimizeOthersBox = Check(tr("m&inimize other window(s)"), "chkMinimizeOthers", mainGroup);
    if (DesktopSession::IsWayland()) {
        // Kept for the task's runs on an X11 desktop, but said plainly that it does nothing here.
        const QString why(tr("Wayland does not let a program minimize the windows of other "
                             "programs: this has no effect in this session."));
        minimizeOthersBox->setToolTip(why);
        minimizeOthersBox->setStatusTip(why);
    }
    typeBox = new QComboBox(mainGroup);
    typeBox->setObjectName("cboxType");
    // The position in the list is the task type's number: the same index picks the name and the
    // icon. Sorting the items or putting one in between would shift the types.
    const QStringList typeNames = Icons::TaskTypeNames();
    for (int type = 0; type < typeNames.size(); ++type)
        typeBox->addItem(Icons::TaskType(type), typeNames[type]);
    auto* mainLayout = new QGridLayout(mainGroup);
    mainLayout->addWidget(Label(tr("&Name:"), mainGroup, nameBox), 0, 0);
    mainLayout->addWidget(nameBox, 0, 1, 1, 3);
    mainLayout->addWidget(Label(tr("&Text:"), mainGroup, textBox), 1, 0, Qt::AlignTop);
    mainLayout->addWidget(textBox, 1, 1, 1, 3);
    mainLayout->addWidget(noWindowBox, 2, 1);
    mainLayout->addWidget(minimizeOthersBox, 2, 2);
    mainLayout->addWidget(Label(tr("T&ype:"), mainGroup, typeBox), 3, 0);
    mainLayout->addWidget(typeBox, 3, 1);
    // Column 3 has no widget of its own; the name and text fields just reach across it. It takes
    // the spare width, so the check boxes in columns 1 and 2 stay close together when the dialog
    // grows.
    mainLayout->setColumnStretch(3, 1);

    commandGroup = group(tr("Co&mmand"), "gboxCommand");
    commandEdit = new QLineEdit(commandGroup);
    commandEdit->setObjectName("edCommand");
    commandEdit->setAccessibleName(tr("Command"));
    commandBrowseButton = new QToolButton(commandGroup);
    commandBrowseButton->setObjectName("btnCommandBrowse");
    commandBrowseButton->setText("...");
    commandBrowseButton->setAccessibleName(tr("Choose a command file"));
    shutdownButton = new QToolButton(commandGroup);
    shutdownButton->setObjectName("btnShutdown");
    shutdownButton->setArrowType(Qt::DownArrow);
    // A click opens the menu at once, as this button has no action of its own. The cycle and sound
    // buttons use MenuButtonPopup instead, where the button proper can be clicked and a separate
    // arrow opens the menu.
    shutdownButton->setPopupMode(QToolButton::InstantPopup);
    shutdownButton->setAccessibleName(tr("Shutdown request"));
    runMinimizedBox = Check(tr("&run minimized"), "chkRunMinimized", commandGroup);
    auto* commandLayout = new QGridLayout(commandGroup);
    commandLayout->addWidget(commandEdit, 0, 0);
    commandLayout->addWidget(commandBrowseButton, 0, 1);
    commandLayout->addWidget(shutdownButton, 0, 2);
    commandLayout->addWidget(runMinimizedBox, 1, 0);
    allowCommandBox = Check(tr("allow this command to run (it came from a calendar)"),
                            "chkAllowCommand", commandGroup);
    // Hidden from the start. A hidden widget takes no room in the layout, so the group is one row
    // shorter until the box is shown.
    allowCommandBox->setVisible(false);
    commandLayout->addWidget(allowCommandBox, 2, 0, 1, 3);

    smsGroup = group(tr("SMS"), "gboxSMS");
    sendSmsBox = Check(tr("send SMS a&fter"), "chkSendSMS", smsGroup);
    smsWaitSpin = new QSpinBox(smsGroup);
    smsWaitSpin->setObjectName("spinedSMSWait");
    // A spin box stops at 99 by default and cuts larger values down to its maximum. The limit here
    // is 99999 minutes, a little over 69 days.
    smsWaitSpin->setRange(0, 99999);
    smsWaitSpin->setAccessibleName(tr("Minutes to wait before the SMS"));
    // Matches sendSmsBox, which starts unchecked. Whoever changes that box must also switch this
    // field.
    smsWaitSpin->setEnabled(false);
    UseDimmedWhenDisabled(smsWaitSpin);
    auto* smsLayout = new QHBoxLayout(smsGroup);
    smsLayout->addWidget(sendSmsBox);
    smsLayout->addWidget(smsWaitSpin);
    auto* smsWaitLabel = Label(tr("min(s) if there is no respond to remaining"), smsGroup);
    // The sentence is long, so it wraps and takes the rest of the row; on a single line it would
    // set the least width of the whole left column.
    smsWaitLabel->setWordWrap(true);
    smsLayout->addWidget(smsWaitLabel, 1);

    startGroup = group(tr("St&art"), "gboxStart");
    startDateEdit = new QDateEdit(startGroup);
    startDateEdit->setObjectName("dtStartDate");
    startDateEdit->setCalendarPopup(true);
    startDateEdit->setAccessibleName(tr("Start date"));
    startTimeEdit = new CarryingTimeEdit(startGroup);
    startTimeEdit->setObjectName("dtStartTime");
    startTimeEdit->setDisplayFormat("HH:mm:ss");
    startTimeEdit->setAccessibleName(tr("Start time"));
    dontRemindBox = Check(tr("&don't remind when overtime"), "chkDontRemind", startGroup);
    auto* startLayout = new QGridLayout(startGroup);
    startLayout->addWidget(startDateEdit, 0, 0);
    startLayout->addWidget(startTimeEdit, 0, 1);
    startLayout->addWidget(dontRemindBox, 1, 0, 1, 2);
    noWakeBox = Check(tr("don't wa&ke the computer for it"), "chkNoWake", startGroup);
    startLayout->addWidget(noWakeBox, 2, 0, 1, 2);

    endGroup = group(tr("&End"), "gboxEnd");
    // This box has no caption, so the accessible name is the only text a screen reader can give
    // for it.
    endDateBox = new QCheckBox(endGroup);
    endDateBox->setObjectName("chkEndDate");
    endDateBox->setAccessibleName(tr("Use an end date"));
    endDateEdit = new QDateEdit(endGroup);
    endDateEdit->setObjectName("dtEndDate");
    endDateEdit->setCalendarPopup(true);
    endDateEdit->setAccessibleName(tr("End date"));
    endTimeEdit = new CarryingTimeEdit(endGroup);
    endTimeEdit->setObjectName("dtEndTime");
    endTimeEdit->setDisplayFormat("HH:mm:ss");
    endTimeEdit->setAccessibleName(tr("End time"));
    auto* endLayout = new QHBoxLayout(endGroup);
    endLayout->addWidget(endDateBox);
    endLayout->addWidget(endDateEdit, 1);
    endLayout->addWidget(endTimeEdit, 1);
    // Each time edit is paired with the date edit of its own group. Crossing the pairs would tie
    // the end time to the start date.
    startTimeEdit->SetDateEdit(startDateEdit);
    endTimeEdit->SetDateEdit(endDateEdit);
    // The whole End group starts disabled, its check box included, so an end date can't be chosen
    // until the editor enables that box.
    endDateBox->setEnabled(false);
    endDateEdit->setEnabled(false);
    endTimeEdit->setEnabled(false);

    toHotGroup = group(tr("Show in &Hot"), "gboxToHot");
    toHotBox = new QComboBox(toHotGroup);
    toHotBox->setObjectName("cboxToHot");
    toHotBox->setEditable(true);
    toHotBox->setInsertPolicy(QComboBox::NoInsert);
    // The lead time is read back by its English count and unit: the list stays English.
    toHotBox->addItems({"1 minute", "5 minutes", "30 minutes", "1 hour", "6 hours", "1 day",
                        "2 days", "1 week", "2 weeks"});
    // This has to follow addItems: putting items into an empty combo box selects the first one and
    // writes "1 minute" into the edit field.
    toHotBox->setEditText(QString::fromUtf8(NewTaskToHot));
    auto* hotLayout = new QHBoxLayout(toHotGroup);
    hotLayout->addWidget(toHotBox, 1);
    hotLayout->addWidget(Label(tr("before activation"), toHotGroup));

    cycleGroup = group(tr("Cycle"), "gboxCycle");
    cycleLabel = new QLabel(NoCycleText(), cycleGroup);
    cycleLabel->setObjectName("lblCycle");
    cycleLabel->setWordWrap(true);
    // The label's own text width is ignored, so a long description of a cycle wraps within the
    // width the column has instead of widening the dialog.
    cycleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    cycleButton = new QToolButton(cycleGroup);
    cycleButton->setObjectName("btnCycle");
    cycleButton->setText(tr("&Set"));
    cycleButton->setAccessibleName(tr("Set cycle"));
    cycleButton->setPopupMode(QToolButton::MenuButtonPopup);
    auto* cycleLayout = new QHBoxLayout(cycleGroup);
    cycleLayout->addWidget(cycleLabel, 1);
    cycleLayout->addWidget(cycleButton);

    soundGroup = group(tr("Sound"), "gboxSound");
    soundLabel = new QLabel(soundGroup);
    soundLabel->setObjectName("lblSound");
    soundLabel->setFixedWidth(SoundLabelWidth);
    soundButton = new QToolButton(soundGroup);
    soundButton->setObjectName("btnSound");
    soundButton->setText(tr("So&und"));
    soundButton->setAccessibleName(tr("Choose a sound file"));
    soundButton->setPopupMode(QToolButton::MenuButtonPopup);
    // Tri-state: a task that has made no choice follows the settings, and keeps following
    // them when they change.
    const QString asSettings = tr("Partly checked: as the settings say (Reminders).");
    repeatSoundBox = Check(tr("re&peat until answered"), "chkRepeatSound", soundGroup);
    // Read these two boxes with checkState(): isChecked() is true for the partly checked state as
    // well, which would turn "as the settings say" into a plain yes.
    repeatSoundBox->setTristate(true);
    repeatSoundBox->setToolTip(asSettings);
    speakBox = Check(tr("speak it a&loud"), "chkSpeak", soundGroup);
    speakBox->setTristate(true);
    speakBox->setToolTip(asSettings);
    auto* soundLayout = new QGridLayout(soundGroup);
    soundLayout->addWidget(soundLabel, 0, 0);
    soundLayout->addWidget(soundButton, 0, 1);
    soundLayout->addWidget(repeatSoundBox, 1, 0, 1, 2);
    soundLayout->addWidget(speakBox, 2, 0, 1, 2);
    soundLayout->setColumnStretch(0, 1);

    okButton = new QPushButton(tr("&OK"), dialog);
    okButton->setObjectName("btnOK");
    okButton->setDefault(true);
    cancelButton = new QPushButton(tr("&Cancel"), dialog);
    cancelButton->setObjectName("btnCancel");

    // These inner layouts are made without a parent and get one when they are added to the outer
    // layout. The main group takes the spare height on the left; on the right a stretch at the end
    // keeps the groups at the top.
    auto* left = new QVBoxLayout;
    left->addWidget(mainGroup, 1);
    left->addWidget(commandGroup);
    left->addWidget(smsGroup);
    auto* right = new QVBoxLayout;
    right->addWidget(startGroup);
    right->addWidget(endGroup);
    right->addWidget(toHotGroup);
    right->addWidget(cycleGroup);
    right->addWidget(soundGroup);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto* columns = new QHBoxLayout;
    // Spare width is shared 3 to 2: of 1000 pixels the left column would get about 600 and the
    // right about 400, as far as the least widths of the widgets allow.
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
}

void TaskEditorControls::BuildMenus(QDialog* dialog) {
    // A tool button does not take ownership of its menu, so the menus are made children of the
    // dialog and go with it.
    ShutdownMenu = new QMenu(dialog);
    ShutdownMenu->setObjectName("ShutdownMenu");
    // QT_TR_NOOP only marks the texts for the translation tools; tr() translates them in the loop.
    // The row number is the shutdown kind, so row 2, the restart, becomes shutdownItems[2]. The
    // rows must keep this order and match the array's length, which bounds the loop.
    const char* kinds[][2] = {{QT_TR_NOOP("Shutdown (that's all)"), "MnuItmShutdown"},
                              {QT_TR_NOOP("Shutdown and poweroff"), "MnuItmPoweroff"},
                              {QT_TR_NOOP("Shutdown and restart"), "MnuItmRestart"},
                              {QT_TR_NOOP("Logoff only"), "MnuItmLogoff"}};
    for (size_t tag = 0; tag < shutdownItems.size(); ++tag)
        shutdownItems[tag] = Item(ShutdownMenu, tr(kinds[tag][0]), kinds[tag][1]);
    ShutdownMenu->addSeparator();
    // Force is a switch beside the four kinds, not a fifth kind, so it stays out of shutdownItems
    // and carries its own check mark.
    forceShutdownItem = Item(ShutdownMenu, tr("Force"), "MnuItmForce");
    forceShutdownItem->setCheckable(true);
    shutdownButton->setMenu(ShutdownMenu);

    CycleMenu = new QMenu(dialog);
    CycleMenu->setObjectName("CycleMenu");
    noCycleItem = Item(CycleMenu, tr("No cycle"), "MnuItmNoCycle");
    CycleMenu->addSeparator();
    struct Preset {
        const char* caption;
        const char* name;
        int32_t cycle1;
        int32_t cycle2;
    };
    // By the captions, cycle1 is the unit and cycle2 the count: 4 with 3 is every three months, 4
    // with 1 every month, and 3 with 1 every week.
    const Preset presets[] = {{QT_TR_NOOP("1. every one year"), "MnuItmEveryYear", 5, 1},
                              {QT_TR_NOOP("2. every three months"), "MnuItmEveryThreeMonths", 4, 3},
                              {QT_TR_NOOP("3. every one month"), "MnuItmEveryMonth", 4, 1},
                              {QT_TR_NOOP("4. every one week"), "MnuItmEveryWeek", 3, 1},
                              {QT_TR_NOOP("5. everyday"), "MnuItmEveryday", 2, 1}};
    // A preset added without a larger cycleShortcuts, or the reverse, stops the build here, where
    // the loop would otherwise drop a row or read past the table.
    static_assert(std::size(presets) == std::tuple_size_v<decltype(cycleShortcuts)>);
    for (size_t i = 0; i < cycleShortcuts.size(); ++i)
        cycleShortcuts[i] = {Item(CycleMenu, tr(presets[i].caption), presets[i].name),
                             presets[i].cycle1, presets[i].cycle2};
    CycleMenu->addSeparator();
    noWeekendItem = Item(CycleMenu, tr("No weekend"), "MnuItmNoWeekend");
    noWeekendItem->setCheckable(true);
    confirmItem = Item(CycleMenu, tr("Confirm every cycle"), "MnuItmConfirm");
    confirmItem->setCheckable(true);
    CycleMenu->addSeparator();
    setCycleItem = Item(CycleMenu, tr("Set cycle..."), "MnuItmSetCycle");
    // Marks the entry as the menu's default, which is shown in bold. It does not connect the
    // button's own click to it.
    CycleMenu->setDefaultAction(setCycleItem);
    cycleButton->setMenu(CycleMenu);

    SoundMenu = new QMenu(dialog);
    SoundMenu->setObjectName("SoundMenu");
    defaultSoundItem = Item(SoundMenu, tr("<< Default >>"), "MnuItmDefaultSound");
    favouriteSoundItem = Item(SoundMenu, tr("<< Favourite >>"), "MnuItmFavouriteSound");
    SoundMenu->addSeparator();
    chooseSoundItem = Item(SoundMenu, tr("Choose..."), "MnuItmChooseSound");
    SoundMenu->setDefaultAction(chooseSoundItem);
    soundButton->setMenu(SoundMenu);
}

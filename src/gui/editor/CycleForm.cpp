/*
 * Shows a task's repeat rule as three exclusive rows of controls and turns the user's choice back
 * into the five public values. The constructor builds the controls, then DecodeCycle turns the
 * starting values into a TCycleControls, which ShowControls writes to the widgets. Choosing
 * another row takes the way round: ReadControls, SelectCycleRow, ShowControls. OK sends
 * ReadControls through EncodeCycle and IsProperCycle before accepting, while the no-cycle button
 * accepts fixed values without looking at the controls. FLoading is set while ShowControls runs,
 * so the signals its own writes raise do not start the row and weekend handlers.
 */
#include "CycleForm.h"

#include "AppTitle.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// The size the dialog opens with. It goes to resize(), so it is not a fixed size: the layout's
// minimum or the user can still make the dialog larger.
constexpr int ClientWidth = 421;
constexpr int ClientHeight = 243;

// Disabled lists and counts show the button face with grey text, enabled ones the window
// colour with window text; Qt picks the group by the enabled state.
void UseDimmedWhenDisabled(QWidget* widget) {
    // Works on a copy of the widget's palette and changes the Disabled group alone, so the enabled
    // look stays as the style gives it. ButtonText is greyed along with Text because a combo box
    // without an edit field may be drawn like a button.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Disabled, QPalette::Base, palette.color(QPalette::Button));
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::gray);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::gray);
    widget->setPalette(palette);
}

// Makes a count box that starts at 1 and cannot go below it; setValue clamps too, so a count of 0
// passed to ShowControls appears as 1. Read-only is set on the inner line edit, not on the spin
// box, because a read-only spin box would also stop its arrows.
QSpinBox* CountEdit(QWidget* parent, const char* name) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(1, std::numeric_limits<int32_t>::max());
    spin->setValue(1);
    spin->setMinimumWidth(64);
    // Only the arrows (and the arrow keys) change a count: nothing can be typed.
    if (auto* edit = spin->findChild<QLineEdit*>())
        edit->setReadOnly(true);
    UseDimmedWhenDisabled(spin);
    return spin;
}

// Fills a fixed list from a table of untranslated texts, looked up in this dialog's translation
// context. The position of an entry is what ReadControls reports as DayIndex or UnitIndex, so
// reordering a table changes what a choice means. The table's type is left to the template, so
// tables of different lengths fit.
QComboBox* DropDownList(QWidget* parent, const char* name, const auto& entries) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(false);
    for (const char* entry : entries)
        list->addItem(QCoreApplication::translate("TMindlarkCycleForm", entry));
    UseDimmedWhenDisabled(list);
    return list;
}

// Makes a label whose mnemonic, marked by & in the text, moves the focus to the buddy. Without a
// buddy it is plain text.
QLabel* Caption(const QString& text, QWidget* parent, const char* name, QWidget* buddy = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

// A label that is never shown, for a list inside a sentence: screen readers on Linux name a
// combo box only by the label whose buddy it is.
void SpokenLabel(const QString& text, QWidget* parent, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    label->hide();
}

// The mnemonic of a row's first word, for the row's button while the row is off.
QKeySequence RowKey(const QLabel* label, bool rowOff) {
    // Taking the key from the label's text makes it follow the translation: "&every" gives Alt+E.
    // While the row is on, the empty sequence leaves the key to the label; if both held it, Qt
    // would treat the shortcut as ambiguous.
    return rowOff ? QKeySequence::mnemonic(label->text()) : QKeySequence();
}

} // namespace

// The parameters come in the reverse order of the value fields, and four of them are int32_t, so
// the compiler does not notice two that are swapped.
TMindlarkCycleForm::TMindlarkCycleForm(QWidget* owner, bool confirm, int32_t noWeekend,
                                       int32_t cycle2, int32_t cycle1, int32_t cycleMode)
    : QDialog(owner), FCycleMode(cycleMode), FCycle1(cycle1), FCycle2(cycle2),
      FNoWeekend(noWeekend), FConfirm(confirm) {
    setObjectName("MindlarkCycleForm");
    setWindowTitle(tr("Mindlark - Cycle settings"));
    setModal(true);
    CreateControls();
    resize(ClientWidth, ClientHeight);
    // Must follow CreateControls, as it writes to the widgets made there. Their signals are
    // connected by then, which is why the filling runs under FLoading.
    FormCreate();
}

void TMindlarkCycleForm::CreateControls() {
    auto* rows = new QButtonGroup(this);

    weeksRadio = new QRadioButton(this);
    weeksRadio->setObjectName("rbWeeks");
    // The rows' radio buttons and counts sit inside sentences: they carry names of their own,
    // and a row's first word selects the row.
    weeksRadio->setAccessibleName(tr("Every few weeks on chosen days"));
    weeksSpin = CountEdit(this, "seWeeks");
    weeksSpin->setAccessibleName(tr("Number of weeks"));
    weeksEveryLabel = Caption(tr("&every"), this, "lblWeeksEvery", weeksRadio);
    weeksOnLabel = Caption(tr("week(s) on"), this, "lblWeeksOn");
    daysButton = new QToolButton(this);
    daysButton->setObjectName("btnDays");
    daysButton->setArrowType(Qt::DownArrow);
    daysButton->setToolTip(tr("Days of the week"));
    daysButton->setAccessibleName(tr("Days of the week"));
    // A click must not take the focus from the open list, or the list would hide itself on
    // the press and the click would show it again.
    daysButton->setFocusPolicy(Qt::TabFocus);

    eachRadio = new QRadioButton(this);
    eachRadio->setObjectName("rbEach");
    eachRadio->setAccessibleName(tr("A day of every few months"));
    dayBox = DropDownList(this, "cboxDay", CycleDayEntries);
    // Adding the first entry to an empty combo box makes it current. Going back to -1 keeps
    // "nothing chosen" distinct from the first entry.
    dayBox->setCurrentIndex(-1);
    SpokenLabel(tr("Day of the month"), this, dayBox);
    eachLabel = Caption(tr("e&ach"), this, "lblEach", eachRadio);
    monthsSpin = CountEdit(this, "seMonths");
    monthsSpin->setAccessibleName(tr("Number of months"));
    // This label sits in the middle of the row, so its buddy is the month count, not the radio
    // button: its key works once the row is on and leads to the count.
    dayEveryLabel = Caption(tr("day e&very"), this, "lblDayEvery", monthsSpin);
    monthsLabel = Caption(tr("month(s)"), this, "lblMonths");

    everyRadio = new QRadioButton(this);
    everyRadio->setObjectName("rbEvery");
    everyRadio->setAccessibleName(tr("Every few time units"));
    unitsSpin = CountEdit(this, "seUnits");
    unitsSpin->setAccessibleName(tr("Number of units"));
    everyLabel = Caption(tr("eve&ry"), this, "lblEvery", everyRadio);
    unitBox = DropDownList(this, "cboxUnit", CycleUnitEntries);
    unitBox->setCurrentIndex(-1);
    SpokenLabel(tr("Unit"), this, unitBox);

    // The ids are the CycleMode values. idToggled hands them to SelectRow as the mode, and
    // ReadControls and ShowControls use the same numbers, so they have to change together.
    rows->addButton(everyRadio, 1);
    rows->addButton(eachRadio, 2);
    rows->addButton(weeksRadio, 3);

    noWeekendBox = new QCheckBox(tr("activate on &Friday if weekend"), this);
    noWeekendBox->setObjectName("cboxNoWeekend");
    noWeekendBox->setEnabled(false);
    confirmBox = new QCheckBox(tr("confirm each c&ycle"), this);
    confirmBox->setObjectName("cboxConfirm");

    okButton = new QPushButton(tr("&OK"), this);
    okButton->setObjectName("btnOK");
    okButton->setDefault(true);
    cancelButton = new QPushButton(tr("&Cancel"), this);
    cancelButton->setObjectName("btnCancel");
    noCycleButton = new QPushButton(tr("&No cycle"), this);
    noCycleButton->setObjectName("btnNoCycle");

    // The weekday list floats over the rows below the weekday row, hidden until asked for.
    daysList = new QListWidget(this);
    daysList->setObjectName("chklbDays");
    daysList->setAccessibleName(tr("Weekdays"));
    for (const char* day : CycleWeekdayEntries) {
        auto* item =
            new QListWidgetItem(QCoreApplication::translate("TMindlarkCycleForm", day), daysList);
        // Leaving out ItemIsSelectable keeps a row from being highlighted as selected, so the tick
        // is the one mark of a chosen day. The check state has to be set once, or no check box is
        // drawn.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    daysList->setFrameShape(QFrame::Box);
    daysList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    daysList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    daysList->installEventFilter(this);
    daysList->hide();

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    // Column 0 takes the radio button and column 2 the sentence, leaving column 1 for the
    // separator that spans the three rows. The stretch at the end keeps the sentence together on
    // the left.
    const auto addRow = [grid](int row, QRadioButton* radio,
                               std::initializer_list<QWidget*> items) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        for (QWidget* item : items)
            line->addWidget(item);
        line->addStretch(1);
        grid->addWidget(radio, row, 0);
        grid->addLayout(line, row, 2);
    };
    addRow(0, weeksRadio, {weeksEveryLabel, weeksSpin, weeksOnLabel, daysButton});
    addRow(1, eachRadio, {eachLabel, dayBox, dayEveryLabel, monthsSpin, monthsLabel});
    addRow(2, everyRadio, {everyLabel, unitsSpin, unitBox});
    auto* separator = new QFrame(this);
    separator->setObjectName("Bevel1");
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    grid->addWidget(separator, 0, 1, 3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    buttons->addWidget(noCycleButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addWidget(noWeekendBox);
    layout->addWidget(confirmBox);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // Choosing a row toggles two buttons, the old one off and the new one on. Testing checked lets
    // the second signal through alone, so SelectRow runs once per choice.
    connect(rows, &QButtonGroup::idToggled, this, [this](int mode, bool checked) {
        if (checked && !FLoading)
            SelectRow(mode);
    });
    connect(unitBox, &QComboBox::currentIndexChanged, this, [this] { ApplyWeekendRule(); });
    connect(unitsSpin, &QSpinBox::valueChanged, this, [this] { ApplyWeekendRule(); });
    connect(daysButton, &QToolButton::clicked, this, &TMindlarkCycleForm::daysButtonClicked);
    connect(okButton, &QPushButton::clicked, this, &TMindlarkCycleForm::okButtonClicked);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(noCycleButton, &QPushButton::clicked, this, &TMindlarkCycleForm::noCycleButtonClicked);
}

void TMindlarkCycleForm::FormCreate() {
    // The same path serves a new rule and an existing one: whatever the constructor was given is
    // decoded into control states and shown.
    ShowControls(DecodeCycle(Values()));
}

// Takes a snapshot of the widgets without changing anything. Values of rows that are off are read
// as well, and a combo box without a choice gives the index -1. Mode falls back to 1 when neither
// of the other two rows is checked.
TCycleControls TMindlarkCycleForm::ReadControls() const {
    TCycleControls controls;
    controls.Mode = weeksRadio->isChecked() ? 3 : eachRadio->isChecked() ? 2 : 1;
    controls.UnitIndex = unitBox->currentIndex();
    controls.UnitCount = unitsSpin->value();
    controls.DayIndex = dayBox->currentIndex();
    controls.MonthCount = monthsSpin->value();
    for (int day = 0; day < daysList->count(); ++day)
        controls.Weekdays[static_cast<std::size_t>(day)] =
            daysList->item(day)->checkState() == Qt::Checked;
    controls.WeekCount = weeksSpin->value();
    // Enabled and checked are recorded separately, because a disabled box can still hold its tick.
    controls.WeekendEnabled = noWeekendBox->isEnabled();
    controls.WeekendChecked = noWeekendBox->isChecked();
    controls.Confirm = confirmBox->isChecked();
    return controls;
}

void TMindlarkCycleForm::ShowControls(const TCycleControls& controls) {
    // The writes below raise toggled, index and value signals. Without this flag, checking a row
    // would call SelectRow, which calls this method again, and the weekend rule would run on
    // half-filled controls.
    FLoading = true;
    // The rows are exclusive: checking one unchecks the others.
    (controls.Mode == 3   ? weeksRadio
     : controls.Mode == 2 ? eachRadio
                          : everyRadio)
        ->setChecked(true);
    // The casts give the braced list a single element type; with mixed pointer types the loop
    // would not compile.
    for (QWidget* item : {static_cast<QWidget*>(everyLabel), static_cast<QWidget*>(unitsSpin),
                          static_cast<QWidget*>(unitBox)})
        item->setEnabled(controls.Mode == 1);
    for (QWidget* item : {static_cast<QWidget*>(eachLabel), static_cast<QWidget*>(dayBox),
                          static_cast<QWidget*>(dayEveryLabel), static_cast<QWidget*>(monthsSpin),
                          static_cast<QWidget*>(monthsLabel)})
        item->setEnabled(controls.Mode == 2);
    for (QWidget* item : {static_cast<QWidget*>(weeksEveryLabel), static_cast<QWidget*>(weeksSpin),
                          static_cast<QWidget*>(weeksOnLabel), static_cast<QWidget*>(daysButton)})
        item->setEnabled(controls.Mode == 3);
    // A row's first word selects the row. Its label, and with it the label's mnemonic, is
    // disabled while the row is off, so the row's button answers that key then.
    weeksRadio->setShortcut(RowKey(weeksEveryLabel, controls.Mode != 3));
    eachRadio->setShortcut(RowKey(eachLabel, controls.Mode != 2));
    everyRadio->setShortcut(RowKey(everyLabel, controls.Mode != 1));
    unitBox->setCurrentIndex(controls.UnitIndex);
    unitsSpin->setValue(controls.UnitCount);
    dayBox->setCurrentIndex(controls.DayIndex);
    monthsSpin->setValue(controls.MonthCount);
    for (int day = 0; day < daysList->count(); ++day)
        daysList->item(day)->setCheckState(
            controls.Weekdays[static_cast<std::size_t>(day)] ? Qt::Checked : Qt::Unchecked);
    weeksSpin->setValue(controls.WeekCount);
    // The weekend box's state comes from the passed controls, since ApplyWeekendRule returns early
    // while FLoading is set.
    noWeekendBox->setEnabled(controls.WeekendEnabled);
    noWeekendBox->setChecked(controls.WeekendChecked);
    confirmBox->setChecked(controls.Confirm);
    FLoading = false;
}

// Reads what is on screen first, so SelectCycleRow can start from the current entries and adjust
// them for the new row. FCycleMode changes at once, whereas the other public values wait for OK or
// the no-cycle button.
void TMindlarkCycleForm::SelectRow(int32_t mode) {
    TCycleControls controls = ReadControls();
    SelectCycleRow(controls, mode);
    FCycleMode = mode;
    if (mode != 3)
        daysList->hide();
    ShowControls(controls);
}

// Runs when the unit or its count changes, as the offer depends on both as well as on the row. It
// switches the box on or off but leaves its tick alone.
void TMindlarkCycleForm::ApplyWeekendRule() {
    if (FLoading)
        return;
    noWeekendBox->setEnabled(WeekendChoiceOffered(weeksRadio->isChecked()  ? 3
                                                  : eachRadio->isChecked() ? 2
                                                                           : 1,
                                                  unitBox->currentIndex(), unitsSpin->value()));
}

// Works as a switch: a second click closes the list.
void TMindlarkCycleForm::daysButtonClicked() {
    if (daysList->isVisible()) {
        daysList->hide();
        return;
    }
    // Under the button, over the rows below it, as high as its seven days.
    const QPoint below = daysButton->mapTo(this, QPoint(0, daysButton->height()));
    // Height is rows times row height plus both frame edges: with 18 pixel rows and a 1 pixel
    // frame, seven days need 18 * 7 + 2 = 128.
    const int height = daysList->sizeHintForRow(0) * daysList->count() + 2 * daysList->frameWidth();
    const int width = daysList->sizeHintForColumn(0) + 2 * daysList->frameWidth() + 8;
    // Moves the list left where it would pass the dialog's right edge: in a dialog 421 wide, a
    // list 100 wide under a button at 350 starts at min(350, 321) = 321. The outer max keeps the
    // start from going below 0 when the list is wider than the dialog.
    daysList->setGeometry(std::max(0, std::min(below.x(), this->width() - width)), below.y(), width,
                          height);
    daysList->raise();
    daysList->show();
    // The focus has to go to the list, because losing it again is what makes eventFilter hide the
    // list. It comes after show(), as a hidden widget cannot take the focus yet.
    daysList->setFocus(Qt::PopupFocusReason);
    // On first opening no row is current; starting at row 0 gives the arrow keys and the space bar
    // a day to act on.
    if (daysList->currentRow() < 0)
        daysList->setCurrentRow(0);
}

bool TMindlarkCycleForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == daysList && event->type() == QEvent::FocusOut)
        daysList->hide();
    // Hiding the list does not consume the event: it goes on to the base class, so the list still
    // handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}

// The encoded values are stored before they are checked. After a refusal the public fields
// therefore hold the refused values while the dialog stays open, and the next OK overwrites them
// from the controls.
void TMindlarkCycleForm::okButtonClicked() {
    const TCycleValues values = EncodeCycle(ReadControls());
    FCycleMode = values.CycleMode;
    FCycle1 = values.Cycle1;
    FCycle2 = values.Cycle2;
    FNoWeekend = values.NoWeekend;
    FConfirm = values.Confirm;
    if (!IsProperCycle(values)) {
        QMessageBox::critical(this, QString::fromUtf8(ApplicationTitle),
                              tr("Inproper cycle settings!"), QMessageBox::Ok);
        return;
    }
    accept();
}

// Ignores the controls and skips the IsProperCycle check, so it works even when the rows hold an
// unfinished choice. Confirm is replaced too, whatever the confirm box shows.
void TMindlarkCycleForm::noCycleButtonClicked() {
    const TCycleValues values = NoCycleValues();
    FCycleMode = values.CycleMode;
    FCycle1 = values.Cycle1;
    FCycle2 = values.Cycle2;
    FNoWeekend = values.NoWeekend;
    FConfirm = values.Confirm;
    accept();
}

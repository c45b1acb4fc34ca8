#include "CycleForm.h"

#include "AppTitle.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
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

constexpr int ClientWidth = 421;
constexpr int ClientHeight = 243;

// Disabled lists and counts show the button face with grey text, enabled ones the window
// colour with window text; Qt picks the group by the enabled state.
void UseDimmedWhenDisabled(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Disabled, QPalette::Base, palette.color(QPalette::Button));
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::gray);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::gray);
    widget->setPalette(palette);
}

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

QComboBox* DropDownList(QWidget* parent, const char* name, const auto& entries) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(false);
    for (const char* entry : entries)
        list->addItem(QString::fromUtf8(entry));
    UseDimmedWhenDisabled(list);
    return list;
}

QLabel* Caption(const char* text, QWidget* parent, const char* name) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(name);
    return label;
}

} // namespace

TMindlarkCycleForm::TMindlarkCycleForm(QWidget* owner, bool confirm, int32_t noWeekend,
                                       int32_t cycle2, int32_t cycle1, int32_t cycleMode)
    : QDialog(owner), FCycleMode(cycleMode), FCycle1(cycle1), FCycle2(cycle2),
      FNoWeekend(noWeekend), FConfirm(confirm) {
    setObjectName("MindlarkCycleForm");
    setWindowTitle("Mindlark - Cycle settings");
    setModal(true);
    CreateControls();
    resize(ClientWidth, ClientHeight);
    FormCreate();
}

void TMindlarkCycleForm::CreateControls() {
    auto* rows = new QButtonGroup(this);

    rbWeeks = new QRadioButton(this);
    rbWeeks->setObjectName("rbWeeks");
    lblWeeksEvery = Caption("every", this, "lblWeeksEvery");
    seWeeks = CountEdit(this, "seWeeks");
    lblWeeksOn = Caption("week(s) on", this, "lblWeeksOn");
    btnDays = new QToolButton(this);
    btnDays->setObjectName("btnDays");
    btnDays->setArrowType(Qt::DownArrow);
    btnDays->setToolTip("Days of the week");
    // A click must not take the focus from the open list, or the list would hide itself on
    // the press and the click would show it again.
    btnDays->setFocusPolicy(Qt::TabFocus);

    rbEach = new QRadioButton(this);
    rbEach->setObjectName("rbEach");
    lblEach = Caption("each", this, "lblEach");
    cboxDay = DropDownList(this, "cboxDay", CycleDayEntries);
    cboxDay->setCurrentIndex(-1);
    lblDayEvery = Caption("day every", this, "lblDayEvery");
    seMonths = CountEdit(this, "seMonths");
    lblMonths = Caption("month(s)", this, "lblMonths");

    rbEvery = new QRadioButton(this);
    rbEvery->setObjectName("rbEvery");
    lblEvery = Caption("every", this, "lblEvery");
    seUnits = CountEdit(this, "seUnits");
    cboxUnit = DropDownList(this, "cboxUnit", CycleUnitEntries);
    cboxUnit->setCurrentIndex(-1);

    rows->addButton(rbEvery, 1);
    rows->addButton(rbEach, 2);
    rows->addButton(rbWeeks, 3);

    cboxNoWeekend = new QCheckBox("activate on Friday if weekend", this);
    cboxNoWeekend->setObjectName("cboxNoWeekend");
    cboxNoWeekend->setEnabled(false);
    cboxConfirm = new QCheckBox("confirm each cycle", this);
    cboxConfirm->setObjectName("cboxConfirm");

    btnOK = new QPushButton("&OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton("&Cancel", this);
    btnCancel->setObjectName("btnCancel");
    btnNoCycle = new QPushButton("&No cycle", this);
    btnNoCycle->setObjectName("btnNoCycle");

    // The weekday list floats over the rows below the weekday row, hidden until asked for.
    chklbDays = new QListWidget(this);
    chklbDays->setObjectName("chklbDays");
    for (const char* day : CycleWeekdayEntries) {
        auto* item = new QListWidgetItem(QString::fromUtf8(day), chklbDays);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    chklbDays->setFrameShape(QFrame::Box);
    chklbDays->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chklbDays->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chklbDays->installEventFilter(this);
    chklbDays->hide();

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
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
    addRow(0, rbWeeks, {lblWeeksEvery, seWeeks, lblWeeksOn, btnDays});
    addRow(1, rbEach, {lblEach, cboxDay, lblDayEvery, seMonths, lblMonths});
    addRow(2, rbEvery, {lblEvery, seUnits, cboxUnit});
    auto* separator = new QFrame(this);
    separator->setObjectName("Bevel1");
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    grid->addWidget(separator, 0, 1, 3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnNoCycle);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addWidget(cboxNoWeekend);
    layout->addWidget(cboxConfirm);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(rows, &QButtonGroup::idToggled, this, [this](int mode, bool checked) {
        if (checked && !FLoading)
            SelectRow(mode);
    });
    connect(cboxUnit, &QComboBox::currentIndexChanged, this, [this] { ApplyWeekendRule(); });
    connect(seUnits, &QSpinBox::valueChanged, this, [this] { ApplyWeekendRule(); });
    connect(btnDays, &QToolButton::clicked, this, &TMindlarkCycleForm::btnDaysClick);
    connect(btnOK, &QPushButton::clicked, this, &TMindlarkCycleForm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnNoCycle, &QPushButton::clicked, this, &TMindlarkCycleForm::btnNoCycleClick);
}

void TMindlarkCycleForm::FormCreate() {
    ShowControls(DecodeCycle(Values()));
}

TCycleControls TMindlarkCycleForm::ReadControls() const {
    TCycleControls controls;
    controls.Mode = rbWeeks->isChecked() ? 3 : rbEach->isChecked() ? 2 : 1;
    controls.UnitIndex = cboxUnit->currentIndex();
    controls.UnitCount = seUnits->value();
    controls.DayIndex = cboxDay->currentIndex();
    controls.MonthCount = seMonths->value();
    for (int day = 0; day < chklbDays->count(); ++day)
        controls.Weekdays[static_cast<std::size_t>(day)] =
            chklbDays->item(day)->checkState() == Qt::Checked;
    controls.WeekCount = seWeeks->value();
    controls.WeekendEnabled = cboxNoWeekend->isEnabled();
    controls.WeekendChecked = cboxNoWeekend->isChecked();
    controls.Confirm = cboxConfirm->isChecked();
    return controls;
}

void TMindlarkCycleForm::ShowControls(const TCycleControls& controls) {
    FLoading = true;
    // The rows are exclusive: checking one unchecks the others.
    (controls.Mode == 3 ? rbWeeks : controls.Mode == 2 ? rbEach : rbEvery)->setChecked(true);
    for (QWidget* item : {static_cast<QWidget*>(lblEvery), static_cast<QWidget*>(seUnits),
                          static_cast<QWidget*>(cboxUnit)})
        item->setEnabled(controls.Mode == 1);
    for (QWidget* item : {static_cast<QWidget*>(lblEach), static_cast<QWidget*>(cboxDay),
                          static_cast<QWidget*>(lblDayEvery), static_cast<QWidget*>(seMonths),
                          static_cast<QWidget*>(lblMonths)})
        item->setEnabled(controls.Mode == 2);
    for (QWidget* item : {static_cast<QWidget*>(lblWeeksEvery), static_cast<QWidget*>(seWeeks),
                          static_cast<QWidget*>(lblWeeksOn), static_cast<QWidget*>(btnDays)})
        item->setEnabled(controls.Mode == 3);
    cboxUnit->setCurrentIndex(controls.UnitIndex);
    seUnits->setValue(controls.UnitCount);
    cboxDay->setCurrentIndex(controls.DayIndex);
    seMonths->setValue(controls.MonthCount);
    for (int day = 0; day < chklbDays->count(); ++day)
        chklbDays->item(day)->setCheckState(
            controls.Weekdays[static_cast<std::size_t>(day)] ? Qt::Checked : Qt::Unchecked);
    seWeeks->setValue(controls.WeekCount);
    cboxNoWeekend->setEnabled(controls.WeekendEnabled);
    cboxNoWeekend->setChecked(controls.WeekendChecked);
    cboxConfirm->setChecked(controls.Confirm);
    FLoading = false;
}

void TMindlarkCycleForm::SelectRow(int32_t mode) {
    TCycleControls controls = ReadControls();
    SelectCycleRow(controls, mode);
    FCycleMode = mode;
    if (mode != 3)
        chklbDays->hide();
    ShowControls(controls);
}

void TMindlarkCycleForm::ApplyWeekendRule() {
    if (FLoading)
        return;
    cboxNoWeekend->setEnabled(WeekendChoiceOffered(rbWeeks->isChecked()  ? 3
                                                   : rbEach->isChecked() ? 2
                                                                         : 1,
                                                   cboxUnit->currentIndex(), seUnits->value()));
}

void TMindlarkCycleForm::btnDaysClick() {
    if (chklbDays->isVisible()) {
        chklbDays->hide();
        return;
    }
    // Under the button, over the rows below it, as high as its seven days.
    const QPoint below = btnDays->mapTo(this, QPoint(0, btnDays->height()));
    const int height =
        chklbDays->sizeHintForRow(0) * chklbDays->count() + 2 * chklbDays->frameWidth();
    const int width = chklbDays->sizeHintForColumn(0) + 2 * chklbDays->frameWidth() + 8;
    chklbDays->setGeometry(std::max(0, std::min(below.x(), this->width() - width)), below.y(),
                           width, height);
    chklbDays->raise();
    chklbDays->show();
    chklbDays->setFocus(Qt::PopupFocusReason);
    if (chklbDays->currentRow() < 0)
        chklbDays->setCurrentRow(0);
}

bool TMindlarkCycleForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == chklbDays && event->type() == QEvent::FocusOut)
        chklbDays->hide();
    return QDialog::eventFilter(watched, event);
}

void TMindlarkCycleForm::btnOKClick() {
    const TCycleValues values = EncodeCycle(ReadControls());
    FCycleMode = values.CycleMode;
    FCycle1 = values.Cycle1;
    FCycle2 = values.Cycle2;
    FNoWeekend = values.NoWeekend;
    FConfirm = values.Confirm;
    if (!IsProperCycle(values)) {
        QMessageBox::critical(this, QString::fromUtf8(ApplicationTitle), "Inproper cycle settings!",
                              QMessageBox::Ok);
        return;
    }
    accept();
}

void TMindlarkCycleForm::btnNoCycleClick() {
    const TCycleValues values = NoCycleValues();
    FCycleMode = values.CycleMode;
    FCycle1 = values.Cycle1;
    FCycle2 = values.Cycle2;
    FNoWeekend = values.NoWeekend;
    FConfirm = values.Confirm;
    accept();
}

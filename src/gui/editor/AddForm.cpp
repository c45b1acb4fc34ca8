#include "AddForm.h"

#include "AppTitle.h"
#include "Clock.h"
#include "ComboBoxEx.h"
#include "CycleForm.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "common/DialogPlacement.h"
#include "common/Icons.h"
#include "common/OpenDialogs.h"
#include "storage/NameHistory.h"
#include "task/CycleArithmetic.h"
#include "task/EditorRules.h"
#include "task/ShutdownRequest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace {

constexpr int ClientWidth = 729;
constexpr int ClientHeight = 514;
constexpr int SoundLabelWidth = 180;

const QString DefaultSound = QStringLiteral("<< Default >>");
const QString FavouriteSound = QStringLiteral("<< Favourite >>");
const QString NoCycle = QStringLiteral("<< None >>");

const char* const CommandFilter =
    "Executable files (*.exe, *.com, *.bat)|*.exe;*.com;*.bat|Documents (*.htm, *.html, *.doc, "
    "*.txt, *.xls)|*.htm;*.html;*.doc;*.txt;*.xls|All files (*.*)|*.*";
const char* const SoundFilter = "Sound files (*.wav)|*.wav|All files (*.*)|*.*";

QString Qs(const std::string& text) {
    return QString::fromStdString(text);
}

bool StartsWithMarker(const QString& text) {
    return IsShutdownRequest(text.toStdString());
}

QDate DateOf(TDateTime value) {
    const DateTimeParts parts = DecodeDateTime(value);
    return {static_cast<int>(parts.year), parts.month, parts.day};
}

QTime TimeOf(TDateTime value) {
    const DateTimeParts parts = DecodeDateTime(value);
    return {parts.hour, parts.minute, parts.second};
}

// The date plus the time of day, to the whole second.
TDateTime Combine(QDate date, QTime time) {
    return EncodeDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                          time.second());
}

// The "invalid number" message of the platform's number conversion.
void ReportNotANumber(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(ApplicationTitle),
                    QStringLiteral("'%1' is not a valid integer value").arg(text), QMessageBox::Ok,
                    parent);
    box.setObjectName("InvalidNumber");
    box.exec();
}

// A disabled box shows the button face with grey text, an enabled one the window colour
// with window text; Qt picks the colour group by the enabled state.
void UseDimmedWhenDisabled(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Disabled, QPalette::Base, palette.color(QPalette::Button));
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::gray);
    widget->setPalette(palette);
}

QCheckBox* Check(const char* caption, const char* name, QWidget* parent) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(name);
    return box;
}

QLabel* Label(const char* caption, QWidget* parent) {
    return new QLabel(QString::fromUtf8(caption), parent);
}

QAction* Item(QMenu* menu, const char* caption, const char* name) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(name);
    return action;
}

} // namespace

TMindlarkAddForm::TMindlarkAddForm(EditorContext context)
    : QDialog(context.Owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                 Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint),
      FContext(std::move(context)), FWorkTask(std::make_unique<TTask>()) {
    setObjectName("MindlarkAddForm");
    setModal(true);
    // The empty record with a Hot lead time of one day.
    FWorkTask->ToHot = 1.0;
    FWorkTask->ToHotDesc = "1 day";
    CreateControls();
    CreateMenus();
    resize(ClientWidth, ClientHeight);
    connect(qApp, &QApplication::focusChanged, this, &TMindlarkAddForm::FocusChanged);
    FormCreate();
}

TMindlarkAddForm::~TMindlarkAddForm() {
    // The base destructor hands the focus back to the main window; this part of the editor
    // is gone by then and must not hear of it.
    disconnect(qApp, &QApplication::focusChanged, this, &TMindlarkAddForm::FocusChanged);
}

void TMindlarkAddForm::CreateControls() {
    auto group = [this](const char* caption, const char* name) {
        auto* box = new QGroupBox(QString::fromUtf8(caption), this);
        box->setObjectName(name);
        return box;
    };

    gboxMain = group("Main", "gboxMain");
    cboxName = new TComboBoxEx(gboxMain);
    cboxName->setObjectName("cboxName");
    cboxName->setInsertPolicy(QComboBox::NoInsert);
    mmoText = new QPlainTextEdit(gboxMain);
    mmoText->setObjectName("mmoText");
    mmoText->setTabChangesFocus(true);
    cboxNoWindow = Check("no window", "cboxNoWindow", gboxMain);
    chkMinimizeOthers = Check("minimize other window(s)", "chkMinimizeOthers", gboxMain);
    cboxType = new QComboBox(gboxMain);
    cboxType->setObjectName("cboxType");
    const QStringList typeNames = Icons::TaskTypeNames();
    for (int type = 0; type < typeNames.size(); ++type)
        cboxType->addItem(Icons::TaskType(type), typeNames[type]);
    auto* mainLayout = new QGridLayout(gboxMain);
    mainLayout->addWidget(Label("Name:", gboxMain), 0, 0);
    mainLayout->addWidget(cboxName, 0, 1, 1, 3);
    mainLayout->addWidget(Label("Text:", gboxMain), 1, 0, Qt::AlignTop);
    mainLayout->addWidget(mmoText, 1, 1, 1, 3);
    mainLayout->addWidget(cboxNoWindow, 2, 1);
    mainLayout->addWidget(chkMinimizeOthers, 2, 2);
    mainLayout->addWidget(Label("Type:", gboxMain), 3, 0);
    mainLayout->addWidget(cboxType, 3, 1);
    mainLayout->setColumnStretch(3, 1);

    gboxCommand = group("Command", "gboxCommand");
    edCommand = new QLineEdit(gboxCommand);
    edCommand->setObjectName("edCommand");
    edCommand->installEventFilter(this);
    btnCommandBrowse = new QToolButton(gboxCommand);
    btnCommandBrowse->setObjectName("btnCommandBrowse");
    btnCommandBrowse->setText("...");
    btnShutdown = new QToolButton(gboxCommand);
    btnShutdown->setObjectName("btnShutdown");
    btnShutdown->setArrowType(Qt::DownArrow);
    btnShutdown->setPopupMode(QToolButton::InstantPopup);
    btnShutdown->installEventFilter(this);
    chkRunMinimized = Check("run minimized", "chkRunMinimized", gboxCommand);
    auto* commandLayout = new QGridLayout(gboxCommand);
    commandLayout->addWidget(edCommand, 0, 0);
    commandLayout->addWidget(btnCommandBrowse, 0, 1);
    commandLayout->addWidget(btnShutdown, 0, 2);
    commandLayout->addWidget(chkRunMinimized, 1, 0);
    connect(edCommand, &QLineEdit::textChanged, this, &TMindlarkAddForm::CommandChanged);
    connect(btnCommandBrowse, &QToolButton::clicked, this, &TMindlarkAddForm::ChooseCommand);

    gboxSMS = group("SMS", "gboxSMS");
    chkSendSMS = Check("send SMS after", "chkSendSMS", gboxSMS);
    spinedSMSWait = new QSpinBox(gboxSMS);
    spinedSMSWait->setObjectName("spinedSMSWait");
    spinedSMSWait->setRange(0, 99999);
    spinedSMSWait->setEnabled(false);
    UseDimmedWhenDisabled(spinedSMSWait);
    auto* smsLayout = new QHBoxLayout(gboxSMS);
    smsLayout->addWidget(chkSendSMS);
    smsLayout->addWidget(spinedSMSWait);
    auto* smsWaitLabel = Label("min(s) if there is no respond to remaining", gboxSMS);
    smsWaitLabel->setWordWrap(true);
    smsLayout->addWidget(smsWaitLabel, 1);
    connect(chkSendSMS, &QCheckBox::toggled, this, &TMindlarkAddForm::SendSMSChanged);
    connect(spinedSMSWait, &QSpinBox::valueChanged, this, [this] { gboxEnter(gboxSMS); });

    gboxStart = group("Start", "gboxStart");
    dtStartDate = new QDateEdit(gboxStart);
    dtStartDate->setObjectName("dtStartDate");
    dtStartDate->setCalendarPopup(true);
    dtStartTime = new QTimeEdit(gboxStart);
    dtStartTime->setObjectName("dtStartTime");
    dtStartTime->setDisplayFormat("HH:mm:ss");
    chkDontRemind = Check("don't remind when overtime", "chkDontRemind", gboxStart);
    auto* startLayout = new QGridLayout(gboxStart);
    startLayout->addWidget(dtStartDate, 0, 0);
    startLayout->addWidget(dtStartTime, 0, 1);
    startLayout->addWidget(chkDontRemind, 1, 0, 1, 2);

    gboxEnd = group("End", "gboxEnd");
    chkEndDate = new QCheckBox(gboxEnd);
    chkEndDate->setObjectName("chkEndDate");
    dtEndDate = new QDateEdit(gboxEnd);
    dtEndDate->setObjectName("dtEndDate");
    dtEndDate->setCalendarPopup(true);
    dtEndTime = new QTimeEdit(gboxEnd);
    dtEndTime->setObjectName("dtEndTime");
    dtEndTime->setDisplayFormat("HH:mm:ss");
    auto* endLayout = new QHBoxLayout(gboxEnd);
    endLayout->addWidget(chkEndDate);
    endLayout->addWidget(dtEndDate, 1);
    endLayout->addWidget(dtEndTime, 1);
    chkEndDate->setEnabled(false);
    dtEndDate->setEnabled(false);
    dtEndTime->setEnabled(false);
    connect(chkEndDate, &QCheckBox::clicked, this, &TMindlarkAddForm::dtEndDateClick);
    for (QDateEdit* date : {dtStartDate, dtEndDate})
        connect(date, &QDateEdit::dateChanged, this, &TMindlarkAddForm::CompareStartEndDateTime);
    for (QTimeEdit* time : {dtStartTime, dtEndTime})
        connect(time, &QTimeEdit::timeChanged, this, &TMindlarkAddForm::CompareStartEndDateTime);

    gboxToHot = group("Show in Hot", "gboxToHot");
    cboxToHot = new QComboBox(gboxToHot);
    cboxToHot->setObjectName("cboxToHot");
    cboxToHot->setEditable(true);
    cboxToHot->setInsertPolicy(QComboBox::NoInsert);
    cboxToHot->addItems({"1 minute", "5 minutes", "30 minutes", "1 hour", "6 hours", "1 day",
                         "2 days", "1 week", "2 weeks"});
    cboxToHot->setEditText("1 day");
    auto* hotLayout = new QHBoxLayout(gboxToHot);
    hotLayout->addWidget(cboxToHot, 1);
    hotLayout->addWidget(Label("before activation", gboxToHot));

    gboxCycle = group("Cycle", "gboxCycle");
    lblCycle = new QLabel(NoCycle, gboxCycle);
    lblCycle->setObjectName("lblCycle");
    lblCycle->setWordWrap(true);
    lblCycle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    btnCycle = new QToolButton(gboxCycle);
    btnCycle->setObjectName("btnCycle");
    btnCycle->setText("&Set");
    btnCycle->setPopupMode(QToolButton::MenuButtonPopup);
    btnCycle->installEventFilter(this);
    auto* cycleLayout = new QHBoxLayout(gboxCycle);
    cycleLayout->addWidget(lblCycle, 1);
    cycleLayout->addWidget(btnCycle);
    connect(btnCycle, &QToolButton::clicked, this, &TMindlarkAddForm::SetCycleClick);

    gboxSound = group("Sound", "gboxSound");
    lblSound = new QLabel(gboxSound);
    lblSound->setObjectName("lblSound");
    lblSound->setFixedWidth(SoundLabelWidth);
    btnSound = new QToolButton(gboxSound);
    btnSound->setObjectName("btnSound");
    btnSound->setText("S&ound");
    btnSound->setPopupMode(QToolButton::MenuButtonPopup);
    btnSound->installEventFilter(this);
    auto* soundLayout = new QHBoxLayout(gboxSound);
    soundLayout->addWidget(lblSound, 1);
    soundLayout->addWidget(btnSound);
    connect(btnSound, &QToolButton::clicked, this, &TMindlarkAddForm::ChooseSound);
    SetSound(DefaultSound);

    btnOK = new QPushButton("&OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton("&Cancel", this);
    btnCancel->setObjectName("btnCancel");
    connect(btnOK, &QPushButton::clicked, this, &TMindlarkAddForm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TMindlarkAddForm::reject);

    // Each group's caption turns bold on its own; its controls keep the normal weight.
    for (QGroupBox* box :
         {gboxMain, gboxCommand, gboxSMS, gboxStart, gboxEnd, gboxToHot, gboxCycle, gboxSound}) {
        for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QFont font = child->font();
            font.setBold(false);
            child->setFont(font);
        }
    }

    auto* left = new QVBoxLayout;
    left->addWidget(gboxMain, 1);
    left->addWidget(gboxCommand);
    left->addWidget(gboxSMS);
    auto* right = new QVBoxLayout;
    right->addWidget(gboxStart);
    right->addWidget(gboxEnd);
    right->addWidget(gboxToHot);
    right->addWidget(gboxCycle);
    right->addWidget(gboxSound);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
}

void TMindlarkAddForm::CreateMenus() {
    ShutdownMenu = new QMenu(this);
    ShutdownMenu->setObjectName("ShutdownMenu");
    const char* kinds[][2] = {{"Shutdown (that's all)", "MnuItmShutdown"},
                              {"Shutdown and poweroff", "MnuItmPoweroff"},
                              {"Shutdown and restart", "MnuItmRestart"},
                              {"Logoff only", "MnuItmLogoff"}};
    for (int tag = 0; tag < 4; ++tag)
        connect(Item(ShutdownMenu, kinds[tag][0], kinds[tag][1]), &QAction::triggered, this,
                [this, tag] { ShutdownSelected(tag); });
    ShutdownMenu->addSeparator();
    MnuItmForce = Item(ShutdownMenu, "Force", "MnuItmForce");
    MnuItmForce->setCheckable(true);
    connect(MnuItmForce, &QAction::triggered, this, &TMindlarkAddForm::MnuItmForceClick);
    btnShutdown->setMenu(ShutdownMenu);

    CycleMenu = new QMenu(this);
    CycleMenu->setObjectName("CycleMenu");
    connect(Item(CycleMenu, "No cycle", "MnuItmNoCycle"), &QAction::triggered, this,
            &TMindlarkAddForm::NoCycleClick);
    CycleMenu->addSeparator();
    struct Preset {
        const char* caption;
        const char* name;
        int32_t cycle1;
        int32_t cycle2;
    };
    const Preset presets[] = {{"1. every one year", "MnuItmEveryYear", 5, 1},
                              {"2. every three months", "MnuItmEveryThreeMonths", 4, 3},
                              {"3. every one month", "MnuItmEveryMonth", 4, 1},
                              {"4. every one week", "MnuItmEveryWeek", 3, 1},
                              {"5. everyday", "MnuItmEveryday", 2, 1}};
    for (const Preset& preset : presets)
        connect(
            Item(CycleMenu, preset.caption, preset.name), &QAction::triggered, this,
            [this, preset] { QuickCycle(1, preset.cycle1, preset.cycle2, preset.cycle1 == 2); });
    CycleMenu->addSeparator();
    MnuItmNoWeekend = Item(CycleMenu, "No weekend", "MnuItmNoWeekend");
    MnuItmNoWeekend->setCheckable(true);
    connect(MnuItmNoWeekend, &QAction::triggered, this, &TMindlarkAddForm::NoWeekendClick);
    MnuItmConfirm = Item(CycleMenu, "Confirm every cycle", "MnuItmConfirm");
    MnuItmConfirm->setCheckable(true);
    connect(MnuItmConfirm, &QAction::triggered, this, &TMindlarkAddForm::ConfirmClick);
    CycleMenu->addSeparator();
    QAction* setCycle = Item(CycleMenu, "Set cycle...", "MnuItmSetCycle");
    CycleMenu->setDefaultAction(setCycle);
    connect(setCycle, &QAction::triggered, this, &TMindlarkAddForm::SetCycleClick);
    btnCycle->setMenu(CycleMenu);

    SoundMenu = new QMenu(this);
    SoundMenu->setObjectName("SoundMenu");
    connect(Item(SoundMenu, "<< Default >>", "MnuItmDefaultSound"), &QAction::triggered, this,
            [this] { SetSound(DefaultSound); });
    MnuItmFavouriteSound = Item(SoundMenu, "<< Favourite >>", "MnuItmFavouriteSound");
    connect(MnuItmFavouriteSound, &QAction::triggered, this, [this] { SetSound(FavouriteSound); });
    SoundMenu->addSeparator();
    QAction* choose = Item(SoundMenu, "Choose...", "MnuItmChooseSound");
    SoundMenu->setDefaultAction(choose);
    connect(choose, &QAction::triggered, this, &TMindlarkAddForm::ChooseSound);
    btnSound->setMenu(SoundMenu);
}

void TMindlarkAddForm::FormCreate() {
    setWindowTitle("Mindlark - ");
    const QString names = QDir(FContext.DataFolder).filePath("names.dat");
    TNameHistory history;
    // A file that cannot be read leaves the list empty, as a missing one does.
    history.Load(names.toStdString());
    cboxName->SetItems(history.Names());
    MnuItmFavouriteSound->setVisible(
        !FContext.Settings.ReadRegString(Keys::FavouriteSound).isEmpty());
}

void TMindlarkAddForm::LoadTask(TTask* task) {
    FLoading = true;
    setWindowTitle(windowTitle() + (task == nullptr ? "New task" : "Edit task"));
    cboxType->setCurrentIndex(0);
    const TDateTime now = FContext.Now.Now();
    dtStartDate->setDate(DateOf(now));
    dtStartTime->setTime(TimeOf(now));
    FDefaultPeriod = FContext.Settings.ReadRegString(Keys::DefTaskPeriod);
    if (task == nullptr) {
        UpdateCycleChecks();
        FLoading = false;
        return;
    }

    FEditedTask = task;
    *FWorkTask = *task;
    FCycleMode = task->CycleMode;
    FCycle1 = task->Cycle_1;
    FCycle2 = task->Cycle_2;
    FNoWeekend = task->NoWeekend;
    FConfirmMarker = task->Accepted;

    cboxName->setEditText(Qs(task->Name));
    mmoText->setPlainText(Qs(task->Text).replace("\r\n", "\n"));
    cboxNoWindow->setChecked(task->NoWindow);
    cboxType->setCurrentIndex(task->Type);

    // A shutdown code that is not a number cannot be shown as a request: the command is
    // then shown as it was typed.
    const std::optional<int32_t> code = ShutdownCode(task->Command);
    if (code) {
        FShutdownFlags = *code;
        MnuItmForce->setChecked((*code & 16) != 0);
        edCommand->setText(Qs(ShutdownText(FShutdownFlags, MnuItmForce->isChecked())));
    } else {
        edCommand->setText(Qs(task->Command));
    }

    chkRunMinimized->setChecked(task->RunMinimized);
    chkMinimizeOthers->setChecked(task->MinimizeOthers);
    chkSendSMS->setChecked(task->SendSMS);
    SendSMSChanged(task->SendSMS);
    spinedSMSWait->setValue(task->SendSMS ? task->WaitForSMS : 0);

    dtStartDate->setDate(DateOf(task->Start));
    dtStartTime->setTime(TimeOf(task->Start));
    if (task->Stop == 0.0) {
        chkEndDate->setChecked(false);
        dtEndTime->setEnabled(false);
    } else {
        dtEndDate->setDate(DateOf(task->Stop));
        dtEndTime->setTime(TimeOf(task->Stop));
        chkEndDate->setChecked(true);
        dtEndTime->setEnabled(true);
    }

    chkDontRemind->setChecked(task->DontRemindWhenOvertime);
    SetSound(Qs(task->Sound));

    const QString cycle = Qs(CycleDescription(*task));
    if (!cycle.isEmpty()) {
        lblCycle->setText(cycle);
        SetEndEnabled(true);
    } else {
        lblCycle->setText(NoCycle);
    }
    cboxToHot->setEditText(Qs(task->ToHotDesc));
    UpdateCycleChecks();

    const QString command = edCommand->text().trimmed();
    if (command.isEmpty() || StartsWithMarker(command))
        FCommandInitialDir = FContext.Settings.ReadRegString(Keys::CommandRecentDir);
    FLoading = false;
}

bool TMindlarkAddForm::ReadToHot() {
    const THotLeadTime read = ReadHotLeadTime(cboxToHot->currentText().toStdString());
    switch (read.Result) {
    case THotLeadTime::Status::Ok:
        FWorkTask->ToHot = read.ToHot;
        FWorkTask->ToHotDesc = read.ToHotDesc;
        return true;
    case THotLeadTime::Status::NotANumber:
        ReportNotANumber(this, Qs(read.Count));
        return false;
    case THotLeadTime::Status::Unknown:
        break;
    }
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(ApplicationTitle),
                    "I don't know when to show task as Hot...", QMessageBox::Ok, this);
    box.setObjectName("UnknownToHot");
    box.exec();
    cboxToHot->setFocus();
    return false;
}

void TMindlarkAddForm::btnOKClick() {
    const QString name = cboxName->currentText();
    cboxName->AddTypedName();
    const QString path = QDir(FContext.DataFolder).filePath("names.dat");
    std::string error;
    if (!TNameHistory(cboxName->Items()).Save(path.toStdString(), error)) {
        QMessageBox box(QMessageBox::Warning, QString::fromUtf8(ApplicationTitle),
                        QStringLiteral("The task names could not be saved.\n%1\n%2")
                            .arg(QDir::toNativeSeparators(path), Qs(error)),
                        QMessageBox::Ok, this);
        box.setObjectName("NamesSavingError");
        box.exec();
    }
    // Adding the name may have completed or replaced the edit text; the task takes it as
    // typed.
    cboxName->setEditText(name);
    if (StoreTask())
        accept();
}

bool TMindlarkAddForm::StoreTask() {
    if (!ReadToHot())
        return false;
    TTask& task = *FWorkTask;
    task.Snoozed = false;
    task.Name = cboxName->currentText().toStdString();
    task.Text = mmoText->toPlainText().replace("\n", "\r\n").toStdString();
    task.NoWindow = cboxNoWindow->isChecked();
    // A request whose code could not be read keeps the text as it was typed.
    const QString command = edCommand->text();
    task.Command = StartsWithMarker(command) && FShutdownFlags != 0
                       ? ShutdownCommand(FShutdownFlags)
                       : command.toStdString();
    task.RunMinimized = chkRunMinimized->isChecked();
    task.MinimizeOthers = chkMinimizeOthers->isChecked();
    task.Type = cboxType->currentIndex();
    task.SendSMS = chkSendSMS->isChecked();
    task.WaitForSMS = spinedSMSWait->value();
    task.Start = StartDateTime();
    task.Stop = chkEndDate->isChecked() && chkEndDate->isEnabled()
                    ? Combine(dtEndDate->date(), dtEndTime->time())
                    : 0.0;
    task.Activation = task.Start;
    task.DontRemindWhenOvertime = chkDontRemind->isChecked();
    task.Sound = FSound.toStdString();
    task.Ended = false;
    // CycleMode, Cycle_1, Cycle_2 and NoWeekend were written when the rule last changed, so
    // an untouched new task keeps the empty record's rule.
    task.ComputeActivation(FContext.Now.Now());
    task.Accepted = FConfirmMarker != -1.0 ? task.Activation : -1.0;
    if (FEditedTask != nullptr)
        *FEditedTask = task;
    return true;
}

TDateTime TMindlarkAddForm::StartDateTime() const {
    return Combine(dtStartDate->date(), dtStartTime->time());
}

void TMindlarkAddForm::ShutdownSelected(int tag) {
    FShutdownFlags = 1 << tag;
    if (MnuItmForce->isChecked())
        FShutdownFlags |= 16;
    edCommand->setText(Qs(ShutdownText(FShutdownFlags, MnuItmForce->isChecked())));
}

void TMindlarkAddForm::MnuItmForceClick(bool checked) {
    if (!StartsWithMarker(edCommand->text())) {
        // An ordinary command has nothing to force: the mark stays as it was.
        MnuItmForce->setChecked(!checked);
        return;
    }
    if (checked)
        FShutdownFlags |= 16;
    else
        FShutdownFlags &= ~16;
    edCommand->setText(Qs(ShutdownText(FShutdownFlags, checked)));
}

void TMindlarkAddForm::QuickCycle(int32_t mode, int32_t cycle1, int32_t cycle2, bool daily) {
    FCycleMode = mode;
    FCycle1 = cycle1;
    FCycle2 = cycle2;
    FNoWeekend = daily ? -1 : (MnuItmNoWeekend->isChecked() ? 1 : -1);
    UpdateCycleLabel();
}

void TMindlarkAddForm::NoCycleClick() {
    FCycleMode = 0;
    FCycle1 = -1;
    FCycle2 = 0;
    FNoWeekend = -1;
    FConfirmMarker = -1.0;
    UpdateCycleLabel();
}

void TMindlarkAddForm::NoWeekendClick(bool checked) {
    FNoWeekend = QuickNoWeekend(checked, FCycleMode, FCycle1, FCycle2);
    UpdateCycleLabel();
}

void TMindlarkAddForm::ConfirmClick(bool checked) {
    FConfirmMarker = checked ? 0.0 : -1.0;
    UpdateCycleLabel();
}

void TMindlarkAddForm::SetCycleClick() {
    TMindlarkCycleForm cycle(this, FConfirmMarker != -1.0, FNoWeekend, FCycle2, FCycle1,
                             FCycleMode);
    std::optional<OpenDialogs::Hold> open;
    if (FContext.Dialogs != nullptr)
        open.emplace(*FContext.Dialogs, OpenDialogs::Kind::CycleSettings, &cycle);
    if (cycle.exec() != QDialog::Accepted)
        return;
    FCycleMode = cycle.FCycleMode;
    FCycle1 = cycle.FCycle1;
    FCycle2 = cycle.FCycle2;
    FNoWeekend = cycle.FNoWeekend;
    FConfirmMarker = cycle.FConfirm ? 0.0 : -1.0;
    UpdateCycleLabel();
}

void TMindlarkAddForm::UpdateCycleLabel() {
    FWorkTask->CycleMode = FCycleMode;
    FWorkTask->Cycle_1 = FCycle1;
    FWorkTask->Cycle_2 = FCycle2;
    FWorkTask->NoWeekend = FNoWeekend;
    FWorkTask->Accepted = FConfirmMarker;
    TTask rule;
    rule.CycleMode = FCycleMode;
    rule.Cycle_1 = FCycle1;
    rule.Cycle_2 = FCycle2;
    rule.NoWeekend = FNoWeekend;
    const QString description = Qs(CycleDescription(rule));
    lblCycle->setText(description.isEmpty() ? NoCycle : description);
    SetEndEnabled(!description.isEmpty());
    UpdateCycleChecks();
}

void TMindlarkAddForm::UpdateCycleChecks() {
    MnuItmNoWeekend->setChecked(FNoWeekend == 1);
    MnuItmConfirm->setChecked(FConfirmMarker != -1.0);
}

void TMindlarkAddForm::SetEndEnabled(bool enabled) {
    chkEndDate->setEnabled(enabled);
    dtEndDate->setEnabled(enabled);
    dtEndTime->setEnabled(enabled);
}

void TMindlarkAddForm::CompareStartEndDateTime() {
    if (FLoading || !chkEndDate->isChecked())
        return;
    dtEndTime->setEnabled(true);
    if (dtEndDate->date() > dtStartDate->date())
        return;
    dtEndDate->setDate(dtStartDate->date());
    if (dtEndTime->time() < dtStartTime->time())
        dtEndTime->setTime(dtStartTime->time());
}

void TMindlarkAddForm::dtEndDateClick() {
    if (FCycleMode == 0) {
        // An end only means something for a repeating task.
        chkEndDate->setChecked(false);
        SetEndEnabled(false);
        return;
    }
    dtEndTime->setEnabled(chkEndDate->isChecked());
    if (!chkEndDate->isChecked())
        return;
    if (!FDefaultPeriod.isEmpty())
        ApplyDefaultPeriod();
    else
        CompareStartEndDateTime();
}

void TMindlarkAddForm::ApplyDefaultPeriod() {
    const std::optional<TDateTime> end =
        ::ApplyDefaultPeriod(StartDateTime(), FDefaultPeriod.toStdString());
    if (!end) {
        ReportNotANumber(this, FDefaultPeriod.section(' ', 0, 0));
        return;
    }
    chkEndDate->setChecked(true);
    dtEndTime->setEnabled(true);
    // Set together, so that the Start/End rule sees the new end only once it is complete.
    FLoading = true;
    dtEndDate->setDate(DateOf(*end));
    dtEndTime->setTime(dtStartTime->time());
    FLoading = false;
}

void TMindlarkAddForm::SendSMSChanged(bool checked) {
    spinedSMSWait->setEnabled(checked);
}

void TMindlarkAddForm::CommandChanged(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || StartsWithMarker(trimmed))
        return;
    FContext.Settings.WriteRegString(
        Keys::CommandRecentDir, Qs(FolderPart(QDir::fromNativeSeparators(text).toStdString())));
}

void TMindlarkAddForm::ChooseCommand() {
    gboxEnter(gboxCommand);
    const QString file = QFileDialog::getOpenFileName(this, QString(), FCommandInitialDir,
                                                      Qs(DialogFilter(CommandFilter)));
    if (!file.isEmpty())
        edCommand->setText(QDir::toNativeSeparators(file));
}

void TMindlarkAddForm::ChooseSound() {
    const QString folder = FContext.Settings.ReadRegString(Keys::SoundRecentDir);
    const QString file =
        QFileDialog::getOpenFileName(this, QString(), folder, Qs(DialogFilter(SoundFilter)));
    if (file.isEmpty())
        return;
    SetSound(QDir::toNativeSeparators(file));
    FContext.Settings.WriteRegString(Keys::SoundRecentDir, Qs(FolderPart(file.toStdString())));
}

void TMindlarkAddForm::SetSound(const QString& sound) {
    FSound = sound;
    lblSound->setText(
        lblSound->fontMetrics().elidedText(sound, Qt::ElideMiddle, lblSound->width()));
    lblSound->setToolTip(sound);
}

void TMindlarkAddForm::gboxEnter(QGroupBox* group) {
    auto bold = [](QGroupBox* box, bool on) {
        QFont font = box->font();
        font.setBold(on);
        box->setFont(font);
    };
    bold(group, true);
    // These two hold nothing that keeps the focus, so nothing tells them they were left.
    if (group != gboxCycle)
        bold(gboxCycle, false);
    if (group != gboxSound)
        bold(gboxSound, false);
}

void TMindlarkAddForm::gboxExit(QGroupBox* group) {
    QFont font = group->font();
    font.setBold(false);
    group->setFont(font);
}

QGroupBox* TMindlarkAddForm::GroupOf(const QWidget* widget) const {
    for (; widget != nullptr && widget != this; widget = widget->parentWidget())
        if (auto* box = qobject_cast<QGroupBox*>(const_cast<QWidget*>(widget)))
            if (box->parentWidget() == this)
                return box;
    return nullptr;
}

void TMindlarkAddForm::FocusChanged(QWidget* old, QWidget* now) {
    QGroupBox* left = GroupOf(old);
    QGroupBox* entered = GroupOf(now);
    if (left == entered)
        return;
    if (left != nullptr)
        gboxExit(left);
    if (entered != nullptr)
        gboxEnter(entered);
}

bool TMindlarkAddForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == btnCycle)
            gboxEnter(gboxCycle);
        else if (watched == btnSound)
            gboxEnter(gboxSound);
        else if (watched == btnShutdown)
            gboxEnter(gboxCommand);
    } else if (event->type() == QEvent::FocusIn && watched == edCommand) {
        gboxEnter(gboxCommand);
    }
    return QDialog::eventFilter(watched, event);
}

void TMindlarkAddForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The editor keeps clear of the panels whether or not it is animated.
    if (FContext.Settings.ReadRegInteger(Keys::AnimatedWindows) != 0)
        AnimateDialogShow(this, FContext.Owner, FContext.Settings);
    else
        PlaceDialogClearOfTaskbar(this, FContext.Owner);
}

void TMindlarkAddForm::done(int result) {
    AnimateDialogClose(this, FContext.Owner, FContext.Settings, CloseTarget::MainWindow);
    QDialog::done(result);
}

void TMindlarkAddForm::reject() {
    FWorkTask.reset();
    QDialog::reject();
}

/*
 * Edits one task in a modal dialog, on a working copy held in FWorkTask. The constructor builds
 * and connects the controls, LoadTask then fills them, and OK reads them back through StoreTask,
 * which can refuse; cancelling drops the copy. The repeat rule takes another path: the menu
 * handlers and the cycle dialog change the form's own cycle members, and UpdateCycleLabel writes
 * them to the copy at once. FLoading silences the Start/End rule while code, not the user, sets
 * the dates.
 */
#include "AddForm.h"

#include "CarryingTimeEdit.h"

#include "AppTitle.h"
#include "Clock.h"
#include "ComboBoxEx.h"
#include "CoreTexts.h"
#include "CycleForm.h"
#include "GroupCaptionHighlight.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "common/DialogPlacement.h"
#include "common/OpenDialogs.h"
#include "storage/NameHistory.h"
#include "task/CycleArithmetic.h"
#include "task/EditorRules.h"
#include "task/ShutdownRequest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QToolButton>

#include <cmath>
#include <optional>

namespace {

constexpr int ClientWidth = 729;
constexpr int ClientHeight = 514;

const QString DefaultSound = QString::fromUtf8(NewTaskSound);
// The sound label shows the value the task stores: these stay English.
const QString FavouriteSound = QStringLiteral("<< Favourite >>");

// Only marked for translation here; Translated looks the text up when a dialog opens, so the
// context named here must stay the one used there.
const char* const CommandFilter = QT_TRANSLATE_NOOP(
    "TMindlarkAddForm",
    "Executable files (*.exe, *.com, *.bat)|*.exe;*.com;*.bat|Documents (*.htm, *.html, *.doc, "
    "*.txt, *.xls)|*.htm;*.html;*.doc;*.txt;*.xls|All files (*.*)|*.*");
const char* const SoundFilter =
    QT_TRANSLATE_NOOP("TMindlarkAddForm", "Sound files (*.wav)|*.wav|All files (*.*)|*.*");

QString Translated(const char* text) {
    return QCoreApplication::translate("TMindlarkAddForm", text);
}

QString Qs(const std::string& text) {
    return QString::fromStdString(text);
}

// A task's choice for an unanswered reminder as a tri-state box shows it, and back.
Qt::CheckState ChoiceState(int32_t choice) {
    return choice < 0 ? Qt::PartiallyChecked : choice != 0 ? Qt::Checked : Qt::Unchecked;
}

// Gives -1, 0 or 1 only, so a stored choice of 5 is shown as ticked and comes back as 1.
int32_t Choice(Qt::CheckState state) {
    return state == Qt::PartiallyChecked ? -1 : state == Qt::Checked ? 1 : 0;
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
    QMessageBox box(
        QMessageBox::Critical, QString::fromUtf8(ApplicationTitle),
        QCoreApplication::translate("TMindlarkAddForm", "'%1' is not a valid integer value")
            .arg(text),
        QMessageBox::Ok, parent);
    box.setObjectName("InvalidNumber");
    box.exec();
}

} // namespace

// The order matters: ConnectControls and SetSound use the controls that BuildOn makes, and
// FormCreate fills the name list and sets the first half of the title, which LoadTask completes.
TMindlarkAddForm::TMindlarkAddForm(EditorContext context)
    // The system menu with its close button and the help button; neither minimize nor maximize.
    : QDialog(context.Owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowSystemMenuHint | Qt::WindowContextHelpButtonHint |
                                 Qt::WindowCloseButtonHint),
      FContext(std::move(context)), FWorkTask(std::make_unique<TTask>()) {
    setObjectName("MindlarkAddForm");
    setModal(true);
    // The empty record with the new task's Hot lead time.
    const THotLeadTime hot = ReadHotLeadTime(NewTaskToHot);
    FWorkTask->ToHot = hot.ToHot;
    FWorkTask->ToHotDesc = hot.ToHotDesc;
    BuildOn(this);
    ConnectControls();
    SetSound(DefaultSound);
    resize(ClientWidth, ClientHeight);
    FormCreate();
}

// The highlight goes with the members, before the base destructor hands the focus back to
// the main window.
TMindlarkAddForm::~TMindlarkAddForm() = default;

void TMindlarkAddForm::ConnectControls() {
    connect(commandEdit, &QLineEdit::textChanged, this, &TMindlarkAddForm::CommandChanged);
    connect(commandBrowseButton, &QToolButton::clicked, this, &TMindlarkAddForm::ChooseCommand);
    connect(sendSmsBox, &QCheckBox::toggled, this, &TMindlarkAddForm::SendSMSChanged);
    connect(smsWaitSpin, &QSpinBox::valueChanged, this, [this] { FHighlight->Enter(smsGroup); });
    // Listens to clicked, not toggled: LoadTask and ApplyDefaultPeriod tick this box from code,
    // and that must not run the handler meant for the user's click.
    connect(endDateBox, &QCheckBox::clicked, this, &TMindlarkAddForm::endDateBoxClicked);
    // An end not in use shows the start's day, where a user checking it starts from.
    connect(startDateEdit, &QDateEdit::dateChanged, this, [this](QDate date) {
        if (!endDateBox->isChecked())
            endDateEdit->setDate(date);
    });
    for (QDateEdit* date : {startDateEdit, endDateEdit})
        connect(date, &QDateEdit::dateChanged, this, &TMindlarkAddForm::CompareStartEndDateTime);
    for (QTimeEdit* time : {startTimeEdit, endTimeEdit})
        connect(time, &QTimeEdit::timeChanged, this, &TMindlarkAddForm::CompareStartEndDateTime);
    connect(cycleButton, &QToolButton::clicked, this, &TMindlarkAddForm::SetCycleClick);
    connect(soundButton, &QToolButton::clicked, this, &TMindlarkAddForm::ChooseSound);
    connect(okButton, &QPushButton::clicked, this, &TMindlarkAddForm::okButtonClicked);
    connect(cancelButton, &QPushButton::clicked, this, &TMindlarkAddForm::reject);

    // The position of an item in the list is its tag, which ShutdownSelected turns into a bit;
    // reordering the items changes the codes that tasks store.
    for (int tag = 0; tag < static_cast<int>(shutdownItems.size()); ++tag)
        connect(shutdownItems[tag], &QAction::triggered, this,
                [this, tag] { ShutdownSelected(tag); });
    // A triggered signal comes from the user's choice and not from setChecked, so the handler can
    // put the mark back without being called again.
    connect(forceShutdownItem, &QAction::triggered, this, &TMindlarkAddForm::forceShutdownToggled);
    connect(noCycleItem, &QAction::triggered, this, &TMindlarkAddForm::NoCycleClick);
    // A shortcut whose cycle1 is 2 is passed on as daily, which makes QuickCycle drop the weekend
    // exception.
    for (const CycleShortcut& shortcut : cycleShortcuts)
        connect(shortcut.item, &QAction::triggered, this, [this, shortcut] {
            QuickCycle(1, shortcut.cycle1, shortcut.cycle2, shortcut.cycle1 == 2);
        });
    connect(noWeekendItem, &QAction::triggered, this, &TMindlarkAddForm::NoWeekendClick);
    connect(confirmItem, &QAction::triggered, this, &TMindlarkAddForm::ConfirmClick);
    connect(setCycleItem, &QAction::triggered, this, &TMindlarkAddForm::SetCycleClick);
    connect(defaultSoundItem, &QAction::triggered, this, [this] { SetSound(DefaultSound); });
    connect(favouriteSoundItem, &QAction::triggered, this, [this] { SetSound(FavouriteSound); });
    connect(chooseSoundItem, &QAction::triggered, this, &TMindlarkAddForm::ChooseSound);

    // The cycle and sound groups hold only a label and a button, which keep no focus.
    FHighlight = std::make_unique<GroupCaptionHighlight>(
        this,
        QList<QGroupBox*>{mainGroup, commandGroup, smsGroup, startGroup, endGroup, toHotGroup,
                          cycleGroup, soundGroup},
        QList<QGroupBox*>{cycleGroup, soundGroup});
    FHighlight->EnterOn(cycleButton, QEvent::MouseButtonPress, cycleGroup);
    FHighlight->EnterOn(soundButton, QEvent::MouseButtonPress, soundGroup);
    FHighlight->EnterOn(shutdownButton, QEvent::MouseButtonPress, commandGroup);
    FHighlight->EnterOn(commandEdit, QEvent::FocusIn, commandGroup);
}

void TMindlarkAddForm::FormCreate() {
    setWindowTitle(tr("Mindlark - "));
    TNameHistory history;
    // A file that cannot be read leaves the list empty, as a missing one does.
    history.Load(FContext.NamesPath.toStdString());
    nameBox->SetItems(history.Names());
    // The menu offers the favourite sound only when the settings hold one.
    favouriteSoundItem->setVisible(
        !FContext.Settings.ReadRegString(Keys::FavouriteSound).isEmpty());
}

// Fills the controls from the task, or leaves the constructor's defaults with the current time as
// the start when there is none. Meant to be called once for a form, since it appends to the window
// title. FLoading is set throughout, so that CompareStartEndDateTime does not correct an end
// against a start that is only half loaded; each return has to clear it again.
void TMindlarkAddForm::LoadTask(const TTask* task) {
    FLoading = true;
    setWindowTitle(windowTitle() + (task == nullptr ? tr("New task") : tr("Edit task")));
    typeBox->setCurrentIndex(0);
    const TDateTime now = FContext.Now.Now();
    startDateEdit->setDate(DateOf(now));
    startTimeEdit->setTime(TimeOf(now));
    FDefaultPeriod = FContext.Settings.ReadRegString(Keys::DefTaskPeriod);
    if (task == nullptr) {
        UpdateCycleChecks();
        FLoading = false;
        return;
    }

    *FWorkTask = *task;
    FCycleMode = task->CycleMode;
    FCycle1 = task->Cycle_1;
    FCycle2 = task->Cycle_2;
    FNoWeekend = task->NoWeekend;
    // Only an Accepted of exactly -1.0 means that cycles are not confirmed; 0.0 or a real time
    // ticks the item.
    FConfirmEachCycle = task->Accepted != -1.0;

    nameBox->setEditText(Qs(task->Name));
    // The task keeps its text with CR LF line ends, the edit box with LF alone; StoreTask turns
    // them back.
    textBox->setPlainText(Qs(task->Text).replace("\r\n", "\n"));
    noWindowBox->setChecked(task->NoWindow);
    typeBox->setCurrentIndex(task->Type);

    // A shutdown code that is not a number cannot be shown as a request: the command is
    // then shown as it was typed.
    const std::optional<int32_t> code = ShutdownCode(task->Command);
    if (code) {
        FShutdownFlags = *code;
        // A code of 17 is 1 with the force bit 16, so the item gets its mark; a code of 1 leaves
        // it clear.
        forceShutdownItem->setChecked((*code & 16) != 0);
        commandEdit->setText(Qs(
            ShutdownText(FShutdownFlags, forceShutdownItem->isChecked(), CoreTexts::Translated)));
    } else {
        commandEdit->setText(Qs(task->Command));
    }

    runMinimizedBox->setChecked(task->RunMinimized);
    allowCommandBox->setChecked(false);
    // The box to allow a command is offered only for a command that is held back and not empty. It
    // starts unticked, so that pressing OK alone does not release the command.
    allowCommandBox->setVisible(task->CommandHeld && !task->Command.empty());
    minimizeOthersBox->setChecked(task->MinimizeOthers);
    sendSmsBox->setChecked(task->SendSMS);
    // Called directly as well, because the box emits toggled only when its state changes: a box
    // that was already unticked would leave the spin box as it was.
    SendSMSChanged(task->SendSMS);
    smsWaitSpin->setValue(task->SendSMS ? task->WaitForSMS : 0);

    // The start goes in before the end. While the end box is unticked, a change of the start date
    // is copied to the end date, and would overwrite an end loaded earlier.
    startDateEdit->setDate(DateOf(task->Start));
    startTimeEdit->setTime(TimeOf(task->Start));
    // A Stop of 0.0 stands for a task without an end; StoreTask writes the same value back.
    if (task->Stop == 0.0) {
        endDateBox->setChecked(false);
        endTimeEdit->setEnabled(false);
    } else {
        endDateEdit->setDate(DateOf(task->Stop));
        endTimeEdit->setTime(TimeOf(task->Stop));
        endDateBox->setChecked(true);
        endTimeEdit->setEnabled(true);
    }

    dontRemindBox->setChecked(task->DontRemindWhenOvertime);
    noWakeBox->setChecked(task->NoWake);
    SetSound(Qs(task->Sound));
    repeatSoundBox->setCheckState(ChoiceState(task->RepeatSound));
    speakBox->setCheckState(ChoiceState(task->Speak));

    const QString cycle = Qs(CycleDescription(*task, CoreTexts::Translated));
    if (!cycle.isEmpty()) {
        cycleLabel->setText(cycle);
        SetEndEnabled(true);
    } else {
        cycleLabel->setText(NoCycleText());
    }
    toHotBox->setEditText(Qs(task->ToHotDesc));
    UpdateCycleChecks();

    const QString command = commandEdit->text().trimmed();
    // With no file named in the command, browsing starts in the folder used last.
    if (command.isEmpty() || StartsWithMarker(command))
        FCommandInitialDir = FContext.Settings.ReadRegString(Keys::CommandRecentDir);
    FLoading = false;
}

// Reads the lead time the user chose or typed. The working task changes only when the text is
// understood, and then the value and its description change together; otherwise the user gets a
// message and false keeps the dialog open.
bool TMindlarkAddForm::ReadToHot() {
    const THotLeadTime read = ReadHotLeadTime(toHotBox->currentText().toStdString());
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
                    tr("I don't know when to show task as Hot..."), QMessageBox::Ok, this);
    box.setObjectName("UnknownToHot");
    box.exec();
    toHotBox->setFocus();
    return false;
}

// Saves the typed name to the history first, then stores the task. The name is therefore
// remembered even when StoreTask refuses the lead time, and a history that cannot be saved only
// brings a warning and does not stop the task from being accepted.
void TMindlarkAddForm::okButtonClicked() {
    const QString name = nameBox->currentText();
    nameBox->AddTypedName();
    const QString& path = FContext.NamesPath;
    std::string error;
    if (!TNameHistory(nameBox->Items()).Save(path.toStdString(), error)) {
        QMessageBox box(QMessageBox::Warning, QString::fromUtf8(ApplicationTitle),
                        tr("The task names could not be saved.\n%1\n%2")
                            .arg(QDir::toNativeSeparators(path), Qs(error)),
                        QMessageBox::Ok, this);
        box.setObjectName("NamesSavingError");
        box.exec();
    }
    // Adding the name may have completed or replaced the edit text; the task takes it as
    // typed.
    nameBox->setEditText(name);
    if (StoreTask())
        accept();
}

// Copies the controls into the working task. The lead time is read first because it is the one
// step that can fail: on false no other field has been touched and the dialog stays open for a
// correction.
bool TMindlarkAddForm::StoreTask() {
    if (!ReadToHot())
        return false;
    TTask& task = *FWorkTask;
    task.Name = nameBox->currentText().toStdString();
    task.Text = textBox->toPlainText().replace("\n", "\r\n").toStdString();
    task.NoWindow = noWindowBox->isChecked();
    // A request whose code could not be read keeps the text as it was typed.
    const QString command = commandEdit->text();
    // Taken before Command is overwritten, since the test below needs the old text. An empty
    // string stands in when nothing was held, but the result is then false whatever the comparison
    // says.
    const std::string heldCommand = task.CommandHeld ? task.Command : std::string();
    // The box shows a request in readable words, so the stored command is built from the flags
    // instead: with flags of 17 the task gets ShutdownCommand(17). Flags of 0 mean that no code
    // was read or chosen.
    task.Command = StartsWithMarker(command) && FShutdownFlags != 0
                       ? ShutdownCommand(FShutdownFlags)
                       : command.toStdString();
    // The user confirms a command from a calendar by allowing it, or by typing one of their
    // own in its place.
    task.CommandHeld =
        task.CommandHeld && !allowCommandBox->isChecked() && task.Command == heldCommand;
    task.RunMinimized = runMinimizedBox->isChecked();
    task.MinimizeOthers = minimizeOthersBox->isChecked();
    task.Type = typeBox->currentIndex();
    task.SendSMS = sendSmsBox->isChecked();
    task.WaitForSMS = smsWaitSpin->value();
    task.Start = StartDateTime();
    // The tick alone is not enough. SetEndEnabled disables the box without unticking it when the
    // cycle is removed, and a task that no longer repeats must be stored without an end.
    task.Stop = endDateBox->isChecked() && endDateBox->isEnabled()
                    ? Combine(endDateEdit->date(), endTimeEdit->time())
                    : 0.0;
    task.DontRemindWhenOvertime = dontRemindBox->isChecked();
    task.NoWake = noWakeBox->isChecked();
    task.Sound = FSound.toStdString();
    task.RepeatSound = Choice(repeatSoundBox->checkState());
    task.Speak = Choice(speakBox->checkState());
    // CycleMode, Cycle_1, Cycle_2 and NoWeekend were written when the rule last changed, so
    // an untouched new task keeps the empty record's rule.
    return true;
}

TDateTime TMindlarkAddForm::StartDateTime() const {
    return Combine(startDateEdit->date(), startTimeEdit->time());
}

// The flags hold one bit for the chosen action and 16 for force. Tag 0 gives 1 and tag 3 gives 8,
// or 24 with force marked. A tag of 4 would fall on the force bit itself.
void TMindlarkAddForm::ShutdownSelected(int tag) {
    FShutdownFlags = 1 << tag;
    if (forceShutdownItem->isChecked())
        FShutdownFlags |= 16;
    commandEdit->setText(
        Qs(ShutdownText(FShutdownFlags, forceShutdownItem->isChecked(), CoreTexts::Translated)));
}

// The item has already changed its mark when this runs, so checked is the new state. Only bit 16
// is touched: 8 becomes 24 when forced, and 24 goes back to 8.
void TMindlarkAddForm::forceShutdownToggled(bool checked) {
    if (!StartsWithMarker(commandEdit->text())) {
        // An ordinary command has nothing to force: the mark stays as it was.
        forceShutdownItem->setChecked(!checked);
        return;
    }
    if (checked)
        FShutdownFlags |= 16;
    else
        FShutdownFlags &= ~16;
    commandEdit->setText(Qs(ShutdownText(FShutdownFlags, checked, CoreTexts::Translated)));
}

// Replaces the whole rule but leaves the confirm choice alone. The weekend exception is 1 when on
// and -1 when off; it follows the menu's mark except for a daily cycle, where it is switched off
// and UpdateCycleLabel clears the mark too.
void TMindlarkAddForm::QuickCycle(int32_t mode, int32_t cycle1, int32_t cycle2, bool daily) {
    FCycleMode = mode;
    FCycle1 = cycle1;
    FCycle2 = cycle2;
    FNoWeekend = daily ? -1 : (noWeekendItem->isChecked() ? 1 : -1);
    UpdateCycleLabel();
}

// Also clears the confirm choice, which the shortcuts leave as it is: without a cycle there is
// nothing to confirm.
void TMindlarkAddForm::NoCycleClick() {
    FCycleMode = 0;
    FCycle1 = -1;
    FCycle2 = 0;
    FNoWeekend = -1;
    FConfirmEachCycle = false;
    UpdateCycleLabel();
}

// QuickNoWeekend decides from the current rule what the click leads to. UpdateCycleLabel then sets
// the mark from FNoWeekend, so the menu shows the value that resulted, which need not be the one
// clicked.
void TMindlarkAddForm::NoWeekendClick(bool checked) {
    FNoWeekend = QuickNoWeekend(checked, FCycleMode, FCycle1, FCycle2);
    UpdateCycleLabel();
}

void TMindlarkAddForm::ConfirmClick(bool checked) {
    FConfirmEachCycle = checked;
    UpdateCycleLabel();
}

// Opens the full cycle dialog on the current rule and takes its values over only when it is
// accepted; cancelling leaves the rule, the label and the working task unchanged.
void TMindlarkAddForm::SetCycleClick() {
    // The arguments run from the confirm choice back to the mode, with FCycle2 ahead of FCycle1.
    // Mind the order: the compiler would accept the two cycle numbers swapped.
    TMindlarkCycleForm cycle(this, FConfirmEachCycle, FNoWeekend, FCycle2, FCycle1, FCycleMode);
    // Declared after the dialog and so destroyed before it: the record of the open dialog is gone
    // by the time its window is. It stays empty when the context has no OpenDialogs.
    std::optional<OpenDialogs::Hold> open;
    if (FContext.Dialogs != nullptr)
        open.emplace(*FContext.Dialogs, OpenDialogs::Kind::CycleSettings, &cycle);
    if (cycle.exec() != QDialog::Accepted)
        return;
    FCycleMode = cycle.FCycleMode;
    FCycle1 = cycle.FCycle1;
    FCycle2 = cycle.FCycle2;
    FNoWeekend = cycle.FNoWeekend;
    FConfirmEachCycle = cycle.FConfirm;
    UpdateCycleLabel();
}

// Every change of the rule has to end here. It writes the rule to the working task, since
// StoreTask does not, and brings the label, the end controls and the menu marks into line with it.
void TMindlarkAddForm::UpdateCycleLabel() {
    FWorkTask->CycleMode = FCycleMode;
    FWorkTask->Cycle_1 = FCycle1;
    FWorkTask->Cycle_2 = FCycle2;
    FWorkTask->NoWeekend = FNoWeekend;
    // A fresh record carrying just the rule, so that the other fields of the edited task have no
    // part in the description. An empty description counts as no cycle and disables the end.
    TTask rule;
    rule.CycleMode = FCycleMode;
    rule.Cycle_1 = FCycle1;
    rule.Cycle_2 = FCycle2;
    rule.NoWeekend = FNoWeekend;
    const QString description = Qs(CycleDescription(rule, CoreTexts::Translated));
    cycleLabel->setText(description.isEmpty() ? NoCycleText() : description);
    SetEndEnabled(!description.isEmpty());
    UpdateCycleChecks();
}

// Sets marks only. As setChecked does not trigger the actions, the handlers that led here are not
// run again.
void TMindlarkAddForm::UpdateCycleChecks() {
    noWeekendItem->setChecked(FNoWeekend == 1);
    confirmItem->setChecked(FConfirmEachCycle);
}

// Leaves the tick and the values as they are, so that an end chosen earlier is back when the user
// picks a cycle again.
void TMindlarkAddForm::SetEndEnabled(bool enabled) {
    endDateBox->setEnabled(enabled);
    endDateEdit->setEnabled(enabled);
    endTimeEdit->setEnabled(enabled);
}

// Keeps an end in use from lying before the start, by moving the end. With a start on 10 May at
// 14:00, an end on 8 May at 09:00 moves to 10 May, then to 14:00; an end on 11 May at 08:00 stays.
void TMindlarkAddForm::CompareStartEndDateTime() {
    if (FLoading || !endDateBox->isChecked())
        return;
    endTimeEdit->setEnabled(true);
    if (endDateEdit->date() > startDateEdit->date())
        return;
    // Changing the date calls this method again from within. That inner call finds equal days, and
    // setting an equal date emits nothing, so it goes no deeper.
    endDateEdit->setDate(startDateEdit->date());
    if (endTimeEdit->time() < startTimeEdit->time())
        endTimeEdit->setTime(startTimeEdit->time());
}

// The box already has its new state here. Ticking it proposes an end from the default period of
// the settings, or, without one, just moves an end that lies before the start.
void TMindlarkAddForm::endDateBoxClicked() {
    if (FCycleMode == 0) {
        // An end only means something for a repeating task.
        endDateBox->setChecked(false);
        SetEndEnabled(false);
        return;
    }
    endTimeEdit->setEnabled(endDateBox->isChecked());
    if (!endDateBox->isChecked())
        return;
    if (!FDefaultPeriod.isEmpty())
        ApplyDefaultPeriod();
    else
        CompareStartEndDateTime();
}

// The leading colons call the free function of the same name; without them the method would be
// meant. It works out an end from the start and the period text, and gives nothing for a period it
// cannot read.
void TMindlarkAddForm::ApplyDefaultPeriod() {
    const std::optional<TDateTime> end =
        ::ApplyDefaultPeriod(StartDateTime(), FDefaultPeriod.toStdString());
    if (!end) {
        // Reports the text before the first space, so a period of "abc days" is reported as 'abc'.
        ReportNotANumber(this, FDefaultPeriod.section(' ', 0, 0));
        return;
    }
    endDateBox->setChecked(true);
    endTimeEdit->setEnabled(true);
    // Set together, so that the Start/End rule sees the new end only once it is complete.
    FLoading = true;
    endDateEdit->setDate(DateOf(*end));
    endTimeEdit->setTime(startTimeEdit->time());
    FLoading = false;
}

void TMindlarkAddForm::SendSMSChanged(bool checked) {
    smsWaitSpin->setEnabled(checked);
}

// Runs on typing, browsing and loading alike, and remembers the folder of the command for later.
// Empty text and shutdown requests name no file, so they leave the remembered folder alone.
void TMindlarkAddForm::CommandChanged(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || StartsWithMarker(trimmed))
        return;
    FContext.Settings.WriteRegString(
        Keys::CommandRecentDir, Qs(FolderPart(QDir::fromNativeSeparators(text).toStdString())));
}

void TMindlarkAddForm::ChooseCommand() {
    FHighlight->Enter(commandGroup);
    const QString file =
        QFileDialog::getOpenFileName(this, QString(), FCommandInitialDir,
                                     Qs(DialogFilter(Translated(CommandFilter).toStdString())));
    // Setting the text runs CommandChanged, which remembers the folder; ChooseSound has no such
    // handler and stores its folder itself.
    if (!file.isEmpty())
        commandEdit->setText(QDir::toNativeSeparators(file));
}

void TMindlarkAddForm::ChooseSound() {
    const QString folder = FContext.Settings.ReadRegString(Keys::SoundRecentDir);
    const QString file = QFileDialog::getOpenFileName(
        this, QString(), folder, Qs(DialogFilter(Translated(SoundFilter).toStdString())));
    if (file.isEmpty())
        return;
    SetSound(QDir::toNativeSeparators(file));
    FContext.Settings.WriteRegString(Keys::SoundRecentDir, Qs(FolderPart(file.toStdString())));
}

// FSound keeps the full value for StoreTask. The label may show it shortened in the middle to fit
// its width, so it must not be read back; the tool tip shows the whole.
void TMindlarkAddForm::SetSound(const QString& sound) {
    FSound = sound;
    soundLabel->setText(
        soundLabel->fontMetrics().elidedText(sound, Qt::ElideMiddle, soundLabel->width()));
    soundLabel->setToolTip(sound);
}

void TMindlarkAddForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The editor keeps clear of the panels whether or not it is animated.
    if (FContext.Settings.ReadRegInteger(Keys::AnimatedWindows) != 0)
        AnimateDialogShow(this, FContext.Owner, FContext.Settings);
    else
        PlaceDialogClearOfTaskbar(this, FContext.Owner);
}

// Accepting and rejecting both pass through here. The animation comes first because QDialog::done
// hides the window.
void TMindlarkAddForm::done(int result) {
    AnimateDialogClose(this, FContext.Owner, FContext.Settings, CloseTarget::MainWindow);
    QDialog::done(result);
}

// Cancel, Escape and the title bar's close button end here. Dropping the working task leaves
// nothing to store, so nothing that uses FWorkTask, such as StoreTask or UpdateCycleLabel, may run
// afterwards.
void TMindlarkAddForm::reject() {
    FWorkTask.reset();
    QDialog::reject();
}

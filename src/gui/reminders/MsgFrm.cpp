/*
 * Shows one reminder and turns what the user does in it into calls on its Reminder. Each edit of
 * the postponement goes to the reminder as a draft, and OK, Return and the menu commands ask the
 * reminder to answer. The window does not close itself on a click: the reminder replies by signal,
 * and either CloseWindow runs or ShowRefusal lets the user correct the text. The controls have to
 * be built before the task is filled in, and the name can be cut to fit only once the window is
 * visible. FClosing marks the one accepted way out and stops late clicks from answering again.
 */
#include "MsgFrm.h"

#include "AppTitle.h"
#include "BlinkingNameLabel.h"
#include "CoreTexts.h"
#include "DateTimeConversion.h"
#include "Reminder.h"
#include "ReminderBlink.h"
#include "common/Icons.h"
#include "task/CycleArithmetic.h"
#include "task/Task.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The size asked for at construction, in Qt's logical pixels; the layout may still make the window
// larger.
constexpr int ClientWidth = 486;
constexpr int ClientHeight = 192;

const QStringList SnoozeItems = {"5 minutes", "10 minutes", "15 minutes", "30 minutes",
                                 "1 hour",    "2 hours",    "4 hours",    "8 hours",
                                 "12 hours",  "1 day",      "2 days",     "1 week"};

QString FormatWithDay(TDateTime value, const QLocale& locale) {
    return FormatDateTime(value, locale) + " (" + ShortDayName(value, locale) + ")";
}

// A screen reader hears the reminder as an alert, which it reads out as it appears, rather
// than as one more dialog.
class ReminderAccessible : public QAccessibleWidget {
public:
    explicit ReminderAccessible(QWidget* window)
        : QAccessibleWidget(window, QAccessible::AlertMessage) {}
};

// Qt tries the factories with the object's class name and then its base classes' names. Null means
// "not mine" and lets the others try. The name is compared as text, so renaming TMsgFrm without
// changing it here would silently lose the alert role.
QAccessibleInterface* ReminderAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TMsgFrm") && object != nullptr && object->isWidgetType())
        return new ReminderAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

// The base class is initialised before the members, so context.Parent is read before the context
// is moved away. The reminder is held by reference and has to outlive the window.
TMsgFrm::TMsgFrm(ReminderContext context, Reminder& reminder)
    // A dialog border with its caption and no title-bar buttons at all: only the window's own
    // buttons answer it.
    : QDialog(context.Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowStaysOnTopHint),
      FContext(std::move(context)), FReminder(reminder) {
    // A function-local static is initialised once per process, so the factory is installed with
    // the first reminder window, before that window is shown.
    static const bool accessibleAsAlert = [] {
        QAccessible::installFactory(ReminderAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleAsAlert);
    setModal(false);
    setWindowTitle(tr("Do You remember..."));
    CreateControls();
    // Worked out once: the label and Heading() keep this text even if the task changes while the
    // window is open.
    FHeading = HeadingOf(FReminder, FContext.Locale);

    resize(ClientWidth, ClientHeight);
    // Centres the window on the part of the screen free of panels. With a free area of 1920 by
    // 1040 at the origin, the centre is (959, 519); a window of 486 by 192 has its own centre at
    // (242, 95), so it moves to (717, 424).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(&FReminder, &Reminder::Answered, this, &TMsgFrm::CloseWindow);
    connect(&FReminder, &Reminder::Withdrawn, this, &TMsgFrm::CloseWindow);
    connect(&FReminder, &Reminder::DraftRefused, this, &TMsgFrm::ShowRefusal);
    FormCreate();
}

// Qt deletes child widgets in the base class destructor, after this body, so the label still
// exists here. hideEvent can't do this job then, because the override is no longer reached.
TMsgFrm::~TMsgFrm() {
    // Released while shown (the program ends): the name stops following the beat.
    if (FContext.Blink != nullptr)
        FContext.Blink->Leave(lblFading);
}

QString TMsgFrm::HeadingOf(const Reminder& reminder, const QLocale& locale) {
    const TTask& task = reminder.Task();
    // The three values go in with a single arg() call, so a percent sign inside one of them is not
    // taken for a placeholder.
    return tr("%1 (start: %2) %3")
        .arg(FormatWithDay(reminder.Fired(), locale), FormatWithDay(task.Start, locale),
             QString::fromStdString(CycleDescription(task, CoreTexts::Translated)));
}

TTask& TMsgFrm::Task() const {
    return FReminder.Task();
}

void TMsgFrm::CreateControls() {
    taskTypeImage = new QLabel(this);
    taskTypeImage->setObjectName("Image1");
    taskTypeImage->setFixedSize(32, 32);
    taskTypeImage->setPixmap(Icons::TaskType(Task().Type).pixmap(32, 32));
    programImage = new QLabel(this);
    programImage->setObjectName("Image2");
    programImage->setFixedSize(32, 32);
    programImage->setPixmap(Icons::Program().pixmap(32, 32));

    lblFading = new BlinkingNameLabel(this);
    lblFading->setObjectName("lblFading");
    lblFading->setAlignment(Qt::AlignCenter);
    // The name is elided to the label's width, so the label must not ask for the full width.
    lblFading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont nameFont = lblFading->font();
    nameFont.setBold(true);
    nameFont.setPointSizeF(nameFont.pointSizeF() + 2);
    lblFading->setFont(nameFont);

    textPanel = new QFrame(this);
    textPanel->setObjectName("Panel1");
    textPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    headingLabel = new QLabel(textPanel);
    headingLabel->setObjectName("RxLabel1");
    headingLabel->setAlignment(Qt::AlignCenter);
    textBox = new QTextEdit(textPanel);
    textBox->setObjectName("Tekst");
    textBox->setAccessibleName(tr("Task text"));
    textBox->setReadOnly(true);
    // Tab passes the text by, while a click or the setFocus in FormShow still puts the focus
    // there.
    textBox->setFocusPolicy(Qt::ClickFocus);
    textBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    textBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont textFont = textBox->font();
    textFont.setBold(true);
    textBox->setFont(textFont);
    QPalette textPalette = textBox->palette();
    textPalette.setColor(QPalette::Base, textPalette.color(QPalette::Button));
    textBox->setPalette(textPalette);
    // The option belongs to the document, so the text FormCreate sets later is centred too.
    textBox->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    auto* panelLayout = new QVBoxLayout(textPanel);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    panelLayout->setSpacing(2);
    panelLayout->addWidget(headingLabel);
    panelLayout->addWidget(textBox, 1);

    answerSeparator = new QFrame(this);
    answerSeparator->setObjectName("Bevel1");
    answerSeparator->setFrameShape(QFrame::HLine);
    answerSeparator->setFrameShadow(QFrame::Sunken);

    snoozeLabel = new QLabel(tr("Remind me &again after"), this);
    snoozeLabel->setObjectName("Label1");
    Snooze = new QComboBox(this);
    Snooze->setObjectName("Snooze");
    Snooze->setEditable(true);
    // Without this, Return would add the typed text to the drop-down list.
    Snooze->setInsertPolicy(QComboBox::NoInsert);
    Snooze->addItems(SnoozeItems);
    // Adding items to an empty box selects the first one, so the window would otherwise open with
    // "5 minutes" filled in. This comes before the signals are connected, so clearing the box does
    // not overwrite the reminder's draft.
    Snooze->setCurrentIndex(-1);
    Snooze->clearEditText();
    // The list's items stay English: the answer's parser reads the text the user picks.
    Snooze->setToolTip(tr("Określa na jaki czas zadanie ma zostać odroczone."));
    snoozeLabel->setBuddy(Snooze);
    // The box's text field takes the focus: a screen reader says what it is for.
    Snooze->lineEdit()->setAccessibleName(tr("Postponement"));
    rememberBox = new QCheckBox(tr("&remember"), this);
    rememberBox->setObjectName("CheckBox1");
    rememberBox->setEnabled(false);
    rememberBox->setToolTip(tr("Zaznacz, jeśli chcesz, by podczas następnego pojawienia się\n"
                               "okna z przypomieniem tego zadania automatycznie wpisany\n"
                               "był taki sam czas odroczenia."));
    connect(Snooze, &QComboBox::editTextChanged, this, &TMsgFrm::SnoozeChange);
    connect(Snooze, &QComboBox::editTextChanged, this, &TMsgFrm::KeepDraft);
    connect(rememberBox, &QCheckBox::toggled, this, &TMsgFrm::KeepDraft);
    // Return answers with the postponement typed here; anywhere else in the window it does
    // nothing, so keys meant for another window never answer a reminder that just appeared.
    connect(Snooze->lineEdit(), &QLineEdit::returnPressed, this, &TMsgFrm::okButtonClicked);

    answerMenu = new QMenu(this);
    answerMenu->setObjectName("PopupMenu1");
    EditTask = answerMenu->addAction(Icons::Action("change"), tr("&Edit task..."));
    EditTask->setObjectName("EditTask");
    answerMenu->addSeparator();
    EndCycle = answerMenu->addAction(Icons::Action("stop"), tr("En&d this task"));
    EndCycle->setObjectName("EndCycle");
    EndCycle->setEnabled(false);
    connect(EditTask, &QAction::triggered, this, &TMsgFrm::EditTaskClick);
    connect(EndCycle, &QAction::triggered, this, &TMsgFrm::EndCycleClick);

    okButton = new QToolButton(this);
    okButton->setObjectName("BitBtn1");
    okButton->setText(tr("&OK"));
    okButton->setToolTip(tr("Zamyka to okno."));
    // Only the button's face emits clicked and answers; the arrow beside it just opens the menu.
    okButton->setPopupMode(QToolButton::MenuButtonPopup);
    okButton->setMenu(answerMenu);
    okButton->setMinimumWidth(80);
    connect(okButton, &QToolButton::clicked, this, &TMsgFrm::okButtonClicked);

    auto* top = new QHBoxLayout;
    top->addWidget(taskTypeImage);
    top->addWidget(lblFading, 1);
    top->addWidget(programImage);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(snoozeLabel);
    bottom->addWidget(Snooze, 1);
    bottom->addWidget(rememberBox);
    bottom->addStretch();
    bottom->addWidget(okButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addWidget(textPanel, 1);
    layout->addWidget(answerSeparator);
    layout->addLayout(bottom);
}

void TMsgFrm::FormCreate() {
    const TTask& task = Task();
    ShowName();
    headingLabel->setText(FHeading);
    QString text = QString::fromStdString(task.Text);
    text.replace("\r\n", "\n");
    textBox->setPlainText(text);
    // The command stays disabled, as CreateControls left it, for a task whose CycleMode is 0.
    if (task.CycleMode != 0)
        EndCycle->setEnabled(true);
    // What the reminder offers (the postponement its task remembers) is in the box.
    const Reminder::Postponement draft = FReminder.Draft();
    if (!draft.Text.isEmpty()) {
        // This already triggers KeepDraft while "remember" is unticked. For a draft of "1 hour"
        // with Remember set, the reminder first receives "1 hour" and false, then "1 hour" and
        // true once the box is ticked. It works because draft is a copy that the first call can't
        // change.
        Snooze->setEditText(draft.Text);
        rememberBox->setChecked(draft.Remember);
        rememberBox->setEnabled(true);
    }
}

// The focus starts in the read-only text, so letters typed as the window appears don't land in the
// postponement box.
void TMsgFrm::FormShow() {
    textBox->setFocus();
}

// Disabling the box does not untick it; KeepDraft reads the tick either way.
void TMsgFrm::SnoozeChange(const QString& text) {
    rememberBox->setEnabled(!text.isEmpty());
}

void TMsgFrm::KeepDraft() {
    FReminder.SetDraft(Snooze->currentText(), rememberBox->isChecked());
}

void TMsgFrm::okButtonClicked() {
    if (FClosing)
        return;
    // Sent again because a box nobody touched has emitted no signal; the answer then uses what
    // this window shows now.
    KeepDraft();
    FReminder.AnswerAsDrafted();
}

void TMsgFrm::EditTaskClick() {
    if (FClosing)
        return;
    KeepDraft();
    // When the postponement is refused, the request to edit goes with it.
    FReminder.AnswerAsDrafted(Task().ID);
}

void TMsgFrm::EndCycleClick() {
    if (FClosing)
        return;
    FReminder.EndCycle();
}

// The window's own answer is refused with a box; the user corrects the text.
void TMsgFrm::ShowRefusal(const QString& message, bool badCount) {
    QMessageBox(badCount ? QMessageBox::Critical : QMessageBox::Warning,
                QString::fromUtf8(ApplicationTitle), message, QMessageBox::Ok, this)
        .exec();
    Snooze->setFocus();
}

// Both Answered and Withdrawn lead here, and the flag makes sure Closed() is emitted once. It is
// emitted while the object is still whole, so receivers can drop their pointers. Deletion waits
// for the event loop, since this may run inside a click of the window's own button.
void TMsgFrm::CloseWindow() {
    if (FClosing)
        return;
    FClosing = true;
    hide();
    emit Closed();
    deleteLater();
}

// QDialog's own version would hide the window while the reminder is still unanswered.
void TMsgFrm::reject() {}

// CloseWindow hides the window instead of closing it, so a request arriving before that, such as
// Alt+F4, is refused.
void TMsgFrm::closeEvent(QCloseEvent* event) {
    if (FClosing)
        event->accept();
    else
        event->ignore();
}

void TMsgFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormCreate could only set the full name; the window now counts as visible, so the name is
    // cut to the label's real width.
    ShowName();
    // A blink may have left the letters hidden when the window was last hidden, and without
    // blinking nothing would bring them back.
    lblFading->SetLettersShown(true);
    if (FContext.Blink != nullptr && BlinkingNameLabel::BlinkingWanted())
        FContext.Blink->Join(lblFading);
    FormShow();
    // A screen reader reads the reminder out as it appears.
    QAccessibleEvent alert(this, QAccessible::Alert);
    // The event lives on the stack, so the pointer is valid only during this call.
    if (FContext.Announce)
        FContext.Announce(&alert);
}

// This also runs when showEvent did not join the label, and the destructor calls Leave once more,
// so Leave has to accept a label that is not following the beat.
void TMsgFrm::hideEvent(QHideEvent* event) {
    if (FContext.Blink != nullptr)
        FContext.Blink->Leave(lblFading);
    QDialog::hideEvent(event);
}

void TMsgFrm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    ShowName();
}

// Always starts from the task's full name, never from the label's text, so widening the window
// brings back letters cut earlier.
void TMsgFrm::ShowName() {
    const QString name = QString::fromStdString(Task().Name);
    // Until the window is laid out the label has no width of its own to elide to.
    if (!isVisible()) {
        lblFading->setText(name);
        return;
    }
    lblFading->setText(
        lblFading->fontMetrics().elidedText(name, Qt::ElideRight, lblFading->width()));
    // The full name is offered as a tooltip only when it was cut; an empty string removes the
    // tooltip once the name fits again.
    lblFading->setToolTip(lblFading->text() == name ? QString() : name);
}

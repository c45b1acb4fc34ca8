#include "MsgFrm.h"

#include "AppTitle.h"
#include "BlinkingNameLabel.h"
#include "Clock.h"
#include "CoreTexts.h"
#include "DateTimeConversion.h"
#include "MailMessage.h"
#include "MailTransport.h"
#include "SecretStore.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "TaskCommands.h"
#include "common/Icons.h"
#include "storage/SmsText.h"
#include "task/CycleArithmetic.h"
#include "task/ReminderRules.h"
#include "task/Task.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTextEdit>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

constexpr int ClientWidth = 486;
constexpr int ClientHeight = 192;
constexpr int BlinkMs = 500;
constexpr int ImmediateSmsMs = 50;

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

QAccessibleInterface* ReminderAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TMsgFrm") && object != nullptr && object->isWidgetType())
        return new ReminderAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

TMsgFrm::TMsgFrm(ReminderContext context, QString smsAddress, QString userID, int port,
                 QString serverIP, bool useSMTP, std::shared_ptr<TTask> task)
    // A dialog border with its caption and no title-bar buttons at all: only the window's own
    // buttons answer it.
    : QDialog(context.Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowStaysOnTopHint),
      FContext(std::move(context)), FUseSMTP(useSMTP), FServerIP(std::move(serverIP)), FPort(port),
      FUserID(std::move(userID)), FSMSAddress(std::move(smsAddress)),
      FEditRequest(ReminderContext::NoTaskToEdit), FHeldTask(std::move(task)), FTask(*FHeldTask) {
    static const bool accessibleAsAlert = [] {
        QAccessible::installFactory(ReminderAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleAsAlert);
    setModal(false);
    setWindowTitle(tr("Do You remember..."));
    CreateControls();

    // The occurrence that fired, before anything is recomputed.
    const QLocale& locale = FContext.Locale;
    FHeading = tr("%1 (start: %2) %3")
                   .arg(FormatWithDay(FTask.Activation, locale), FormatWithDay(FTask.Start, locale),
                        QString::fromStdString(CycleDescription(FTask, CoreTexts::Translated)));

    resize(ClientWidth, ClientHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    FormCreate();
}

TMsgFrm::~TMsgFrm() = default;

void TMsgFrm::CreateControls() {
    taskTypeImage = new QLabel(this);
    taskTypeImage->setObjectName("Image1");
    taskTypeImage->setFixedSize(32, 32);
    taskTypeImage->setPixmap(Icons::TaskType(FTask.Type).pixmap(32, 32));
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
    textBox->setFocusPolicy(Qt::ClickFocus);
    textBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    textBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont textFont = textBox->font();
    textFont.setBold(true);
    textBox->setFont(textFont);
    QPalette textPalette = textBox->palette();
    textPalette.setColor(QPalette::Base, textPalette.color(QPalette::Button));
    textBox->setPalette(textPalette);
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
    Snooze->setInsertPolicy(QComboBox::NoInsert);
    Snooze->addItems(SnoozeItems);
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
    okButton->setPopupMode(QToolButton::MenuButtonPopup);
    okButton->setMenu(answerMenu);
    okButton->setMinimumWidth(80);
    connect(okButton, &QToolButton::clicked, this, &TMsgFrm::okButtonClicked);

    smsWaitTimer = new QTimer(this);
    smsWaitTimer->setObjectName("Timer1");
    connect(smsWaitTimer, &QTimer::timeout, this, &TMsgFrm::smsWaitTimeout);

    FBlinkTimer = new QTimer(this);
    FBlinkTimer->setObjectName("blinkTimer");
    FBlinkTimer->setInterval(BlinkMs);
    connect(FBlinkTimer, &QTimer::timeout, this, &TMsgFrm::Blink);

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

TDateTime TMsgFrm::Now() const {
    return FContext.Now.Now();
}

void TMsgFrm::FormCreate() {
    if (FTask.NoWindow) {
        FContext.Commands.AcceptWithoutWindow(FTask);
        // With a wait of a minute or more such a task sends nothing: nobody would answer.
        if (FTask.SendSMS && FTask.WaitForSMS == 0) {
            smsWaitTimer->setInterval(0);
            SmsStep();
            // Nothing holds a window-less task: the SMS step marks it as held by its window.
            FContext.Commands.ReleaseReminder(FTask);
        }
        if (FContext.Closed)
            FContext.Closed(FEditRequest, 0);
        return;
    }

    ShowName();
    headingLabel->setText(FHeading);
    QString text = QString::fromStdString(FTask.Text);
    text.replace("\r\n", "\n");
    textBox->setPlainText(text);
    if (FTask.CycleMode != 0)
        EndCycle->setEnabled(true);
    FContext.Commands.HoldForReminder(FTask);
    if (FTask.Snoozed && !FTask.SnoozeDesc.empty()) {
        Snooze->setEditText(QString::fromStdString(FTask.SnoozeDesc));
        rememberBox->setChecked(true);
        rememberBox->setEnabled(true);
    }
    SnoozeCheck();
    if (FContext.Shown)
        FContext.Shown();
    if (FTask.SendSMS) {
        const long long waitMs = std::clamp<long long>(FTask.WaitForSMS, 0, INT_MAX) * 60000LL;
        smsWaitTimer->setInterval(
            waitMs == 0 ? ImmediateSmsMs : static_cast<int>(std::min<long long>(waitMs, INT_MAX)));
        smsWaitTimer->start();
    }
}

void TMsgFrm::FormShow() {
    textBox->setFocus();
}

void TMsgFrm::SnoozeChange(const QString& text) {
    rememberBox->setEnabled(!text.isEmpty());
}

// A postponement is kept only while it comes before the task's regular course.
void TMsgFrm::SnoozeCheck() {
    FContext.Commands.KeepEarlierPostponement(FTask);
}

bool TMsgFrm::Answer(const QString& postponement, bool remember, QString& refusal, bool& badCount) {
    const TReminderAnswer answer =
        FContext.Commands.AnswerReminder(FTask, postponement.toStdString(), remember);
    switch (answer.Result) {
    case TReminderAnswer::Outcome::NotUnderstood:
        refusal = tr("I don't know when to remaind it again...");
        badCount = false;
        return false;
    case TReminderAnswer::Outcome::NotANumber:
        refusal = tr("'%1' is not a valid integer value").arg(QString::fromStdString(answer.Count));
        badCount = true;
        return false;
    case TReminderAnswer::Outcome::Accepted:
    case TReminderAnswer::Outcome::Postponed:
        break;
    }
    return true;
}

void TMsgFrm::okButtonClicked() {
    if (FClosing)
        return;
    QString refusal;
    bool badCount = false;
    if (!Answer(Snooze->currentText(), rememberBox->isChecked(), refusal, badCount)) {
        // The window's own answer is refused with a box; the user corrects the text.
        QMessageBox(badCount ? QMessageBox::Critical : QMessageBox::Warning,
                    QString::fromUtf8(ApplicationTitle), refusal, QMessageBox::Ok, this)
            .exec();
        Snooze->setFocus();
        FEditRequest = ReminderContext::NoTaskToEdit;
        return;
    }
    CloseWindow(FEditRequest);
}

bool TMsgFrm::AnswerFromOutside(const QString& postponement, bool remember, QString* refusal) {
    if (FClosing)
        return false;
    QString why;
    bool badCount = false;
    if (!Answer(postponement, remember, why, badCount)) {
        if (refusal != nullptr)
            *refusal = why;
        return false;
    }
    CloseWindow(ReminderContext::NoTaskToEdit);
    return true;
}

void TMsgFrm::WithdrawAnsweredElsewhere() {
    if (FClosing)
        return;
    FContext.Commands.ReleaseReminder(FTask);
    CloseWindow(ReminderContext::NoTaskToEdit);
}

void TMsgFrm::EditTaskClick() {
    if (FClosing)
        return;
    FEditRequest = FTask.ID;
    okButtonClicked();
}

void TMsgFrm::EndCycleClick() {
    if (FClosing)
        return;
    FContext.Commands.EndCycle(FTask);
    CloseWindow(ReminderContext::NoTaskToEdit);
}

void TMsgFrm::smsWaitTimeout() {
    smsWaitTimer->stop();
    SmsStep();
}

// Sends the task's SMS and then answers for the user or closes the occurrence. The mail goes
// out on a worker with the transport's own time limit, so the windows stay responsive.
void TMsgFrm::SmsStep() {
    const bool immediate = smsWaitTimer->interval() <= ImmediateSmsMs;
    if (immediate) {
        // Sent as the window opened: the occurrence is closed now, while the window stays
        // open and keeps the task from firing again.
        FContext.Commands.CloseOccurrenceForImmediateSms(FTask);
    }

    MailTransport* transport = FContext.Mail;
    if (transport == nullptr) {
        if (!immediate)
            okButtonClicked();
        return;
    }
    MailMessage message;
    message.To = FSMSAddress;
    message.Subject = QString::fromStdString(FTask.Name);
    message.Body = QString::fromStdString(SmsText(FTask.Text));
    message.SenderName = QStringLiteral("Nudgelet");
    // Empty when the user named none: the transport knows who sends.
    message.SenderAddress = FContext.Settings.ReadRegString(Keys::SenderAddress);
    message.Date = ToQDateTime(Now());
    SmtpServer server{FServerIP, FPort > 0 ? QString::number(FPort) : QString(), FUserID, {}, {}};
    if (FUseSMTP)
        server.User = FContext.Settings.ReadRegString(Keys::SmtpUser).trimmed();

    // What follows the send runs on the GUI thread, and only for a window still there.
    QPointer<TMsgFrm> window(this);
    auto finished = [window, immediate](const QString& error) {
        if (!immediate && window && !window->FClosing)
            window->okButtonClicked(); // the user did not answer in time
        if (!error.isEmpty()) {
            QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(ApplicationTitle), error,
                            QMessageBox::Ok);
            box.exec();
        }
    };
    auto send = [transport, useSmtp = FUseSMTP, message, finished](SmtpServer server) {
        std::shared_ptr<MailSender> sender = transport->CreateSender(useSmtp, server);
        // The application's own pool, which the application waits for as it ends.
        QThreadPool::globalInstance()->start([sender, message, finished] {
            const QString error = sender->Send(message);
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app, [finished, error] { finished(error); }, Qt::QueuedConnection);
        });
    };
    if (server.User.isEmpty() || FContext.Secrets == nullptr) {
        send(std::move(server));
        return;
    }
    // The password comes from the secret store now, so a changed one takes effect at once;
    // it goes straight to the sender and nowhere else.
    FContext.Secrets->Read(SecretKeys::SmtpPassword, [send, server](std::optional<QString> password,
                                                                    QString error) {
        SmtpServer withPassword = server;
        withPassword.Password = password.value_or(QString());
        send(std::move(withPassword));
        if (!error.isEmpty()) {
            QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(ApplicationTitle),
                            tr("The SMTP password cannot be read: %1").arg(error), QMessageBox::Ok);
            box.exec();
        }
    });
}

void TMsgFrm::CloseWindow(int editRequest) {
    if (FContext.Closed)
        FContext.Closed(editRequest, 0);
    smsWaitTimer->stop();
    FClosing = true;
    hide();
    emit Closed();
    deleteLater();
}

void TMsgFrm::reject() {}

void TMsgFrm::closeEvent(QCloseEvent* event) {
    if (FClosing)
        event->accept();
    else
        event->ignore();
}

void TMsgFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ShowName();
    FBlinkOn = true;
    lblFading->SetLettersShown(true);
    if (BlinkingNameLabel::BlinkingWanted())
        FBlinkTimer->start();
    FormShow();
    // A screen reader reads the reminder out as it appears.
    QAccessibleEvent alert(this, QAccessible::Alert);
    if (FContext.Announce)
        FContext.Announce(&alert);
}

void TMsgFrm::hideEvent(QHideEvent* event) {
    FBlinkTimer->stop();
    QDialog::hideEvent(event);
}

void TMsgFrm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    ShowName();
}

void TMsgFrm::ShowName() {
    const QString name = QString::fromStdString(FTask.Name);
    // Until the window is laid out the label has no width of its own to elide to.
    if (!isVisible()) {
        lblFading->setText(name);
        return;
    }
    lblFading->setText(
        lblFading->fontMetrics().elidedText(name, Qt::ElideRight, lblFading->width()));
    lblFading->setToolTip(lblFading->text() == name ? QString() : name);
}

void TMsgFrm::Blink() {
    FBlinkOn = !FBlinkOn;
    lblFading->SetLettersShown(FBlinkOn);
}

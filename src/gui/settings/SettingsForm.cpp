#include "SettingsForm.h"

#include "AppTitle.h"
#include "ConfirmationF.h"
#include "OthersF.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "SmsF.h"
#include "StartupF.h"
#include "SyncF.h"
#include "TrayF.h"
#include "common/DialogPlacement.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The description lists, named after the group captions; a control's tag is its line.
QMap<QString, QStringList> DescriptionTexts() {
    QMap<QString, QStringList> texts;
    texts.insert(
        "Startup",
        {"To load Mindlark every time Windows starts.",
         "To run Mindlark in minimized state (as tray icon if 'minimize to tray' in 'Tray' "
         "section is checked).",
         "To check if there is newer version available.",
         "To show information window depending on settings belove.",
         "To show information window every time Mindlark starts.",
         "To show information window only on holiday (defined in 'info.dat' file)."});
    texts.insert("Confirmation", {"To prompt user before task deletion.",
                                  "To prompt user before Mindlark shutdown."});
    texts.insert(
        "SMS",
        {"Country code (e.g. 48 for Poland).",
         "Your mobile phone number - please do use only Your own number and don't disturb other "
         "people with Your tasks.",
         "Gateway e-mail -> SMS used to send SMS (as You can notice - there can be some delay "
         "before SMS will reach You).",
         "To send e-mail using SMTP (if checked You're pleased to fulfill fileds below).",
         "SMTP server IP.", "SMTP server port (if You don't know, try 25).",
         "User identificator (some servers need this for sending e-mails).",
         "Sender e-mail address of the SMS mail (if empty, Your login name at this computer is "
         "used)."});
    texts.insert(
        "Tray",
        {"To display additional information in tray icon tooltip like: task name and activation "
         "time.",
         "To place Mindlark into tray after minimalization (application disappears from taskbar "
         "and 'exists' as tray icon).",
         "To animate tray icon if there is new task in Hot tab (it can be useful knowing about "
         "task which activation time is comming).",
         "If You close Mindlark it will be hidden and available via tray icon."});
    texts.insert("Others",
                 {"To animate windows when their (dis)appear.",
                  "To automatically move finished task to Trash.",
                  "Favourite sound, that will play if You chose << Fovourite >> when "
                  "defining/changing task.",
                  "Default task period (when task is defined its period will be automatically "
                  "calculated).",
                  "How a reminder shows: its window, a notification of the desktop, or both."});
    texts.insert("Sync",
                 {"To keep the tasks of every computer in step through a calendar server "
                  "(CalDAV).",
                  "Address of the calendar (collection) on the server that holds the tasks.",
                  "User name on the calendar server (empty if the server asks for none).",
                  "Password on the calendar server; it is kept in the desktop's password store.",
                  "To allow plain http to another computer: the tasks and the password then go "
                  "unencrypted."});
    return texts;
}

// The control with a description that `widget` is or belongs to (the edit inside a combo
// box, the browse button inside a file edit); null below a frame's background.
QWidget* DescribedControl(QWidget* widget) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (widget->property("tag").isValid())
            return widget;
        if (dynamic_cast<TSettingsFrame*>(widget) != nullptr)
            return nullptr;
    }
    return nullptr;
}

QWidget* Panel(const char* name, QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

} // namespace

TMindlarkSettingsForm::TMindlarkSettingsForm(SettingsStore& store, const QString& appDir,
                                             SessionAutostart* autostart, QWidget* mainWindow,
                                             SecretStore* secrets)
    : QDialog(mainWindow), FStore(store), FMainWindow(mainWindow),
      FDescriptions(DescriptionTexts()) {
    setObjectName(QStringLiteral("MindlarkSettingsForm"));
    setWindowTitle(QStringLiteral("Mindlark - Settings"));

    // The group column first, so that the dialog's own radio buttons are found by name
    // before the Startup frame's buttons of the same names.
    groupPanel = Panel("LMDSimplePanel2", this);
    groupPanel->setMouseTracking(true);
    auto* groups = new QVBoxLayout(groupPanel);
    groups->setContentsMargins(6, 6, 6, 6);
    const char* captions[] = {"Startup", "Confirmation", "SMS", "Tray", "Others", "Sync"};
    for (int tag = 0; tag < 6; ++tag) {
        auto* button = new QRadioButton(QString::fromLatin1(captions[tag]), groupPanel);
        button->setObjectName(QStringLiteral("LMDRadioButton%1").arg(tag + 1));
        button->setProperty("tag", tag);
        button->setFixedWidth(115);
        groups->addWidget(button);
        FGroupButtons.append(button);
        connect(button, &QRadioButton::clicked, this, [this] { SetRadioButtons(); });
    }
    groups->addStretch();
    FGroupButtons.first()->setChecked(true);

    framePanel = Panel("LMDSimplePanel3", this);
    auto* frameArea = new QWidget(framePanel);
    frameArea->setObjectName("FrameArea");
    auto* frames = new QVBoxLayout(frameArea);
    frames->setContentsMargins(0, 0, 0, 0);
    FStartup = new TStartupF(store, autostart, frameArea);
    FSms = new TSmsF(store, appDir, frameArea, secrets);
    FConfirmation = new TConfirmationF(store, frameArea);
    FTray = new TTrayF(store, frameArea);
    FOthers = new TOthersF(store, frameArea);
    FSync = new TSyncF(store, frameArea, secrets);
    for (TSettingsFrame* frame : Frames())
        frames->addWidget(frame);

    descriptionPanel = Panel("LMDSimplePanel4", framePanel);
    descriptionPanel->setFixedHeight(96);
    descriptionLabel = new QLabel(descriptionPanel);
    descriptionLabel->setObjectName("lblDesc");
    descriptionLabel->setWordWrap(true);
    descriptionLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    auto* descLayout = new QVBoxLayout(descriptionPanel);
    descLayout->addWidget(descriptionLabel);
    auto* right = new QVBoxLayout(framePanel);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(frameArea, 1);
    right->addWidget(descriptionPanel);

    buttonPanel = Panel("LMDSimplePanel1", this);
    buttonPanel->setFixedHeight(47);
    okButton = new QPushButton(QStringLiteral("OK"), buttonPanel);
    okButton->setObjectName("btnOK");
    okButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), buttonPanel);
    cancelButton->setObjectName("btnCancel");
    applyButton = new QPushButton(QStringLiteral("&Apply"), buttonPanel);
    applyButton->setObjectName("btnApply");
    auto* buttons = new QHBoxLayout(buttonPanel);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    buttons->addWidget(applyButton);
    connect(okButton, &QPushButton::clicked, this, [this] { okButtonClicked(); });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(applyButton, &QPushButton::clicked, this, [this] { applyButtonClicked(); });

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(groupPanel);
    top->addWidget(framePanel, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttonPanel);
    resize(468, 368);

    // The description follows the mouse over the controls; the backgrounds clear it.
    groupPanel->installEventFilter(this);
    for (TSettingsFrame* frame : Frames()) {
        frame->installEventFilter(this);
        for (QWidget* control : frame->DescribedControls()) {
            control->installEventFilter(this);
            for (QWidget* part : control->findChildren<QWidget*>()) {
                part->setMouseTracking(true);
                part->installEventFilter(this);
            }
        }
    }

    FormCreate();
}

void TMindlarkSettingsForm::FormCreate() {
    groupPanel->setFixedWidth(6 + 115 + 6);
    for (TSettingsFrame* frame : Frames())
        frame->LoadSettings();
    const int lastGroup = FStore.ReadRegInteger(Keys::LastGroup);
    if (lastGroup >= 0 && lastGroup < FGroupButtons.size())
        FGroupButtons.at(lastGroup)->setChecked(true);
    SetRadioButtons();
}

QList<TSettingsFrame*> TMindlarkSettingsForm::Frames() const {
    return {FStartup, FConfirmation, FSms, FTray, FOthers, FSync};
}

QRadioButton* TMindlarkSettingsForm::CheckedGroup() const {
    for (QRadioButton* button : FGroupButtons)
        if (button->isChecked())
            return button;
    return FGroupButtons.first();
}

void TMindlarkSettingsForm::SetRadioButtons() {
    const QList<TSettingsFrame*> frames = Frames();
    // The frame going away first: two frames shown at once, even for a moment, would make
    // the dialog grow to hold both, and it never shrinks back.
    for (qsizetype i = 0; i < FGroupButtons.size(); ++i)
        if (!FGroupButtons.at(i)->isChecked())
            frames.at(i)->hide();
    for (qsizetype i = 0; i < FGroupButtons.size(); ++i) {
        QRadioButton* button = FGroupButtons.at(i);
        QFont font = button->font();
        font.setBold(button->isChecked());
        button->setFont(font);
        frames.at(i)->setVisible(button->isChecked());
    }
}

bool TMindlarkSettingsForm::applyButtonClicked() {
    // Every group saves what it can; what could not be saved is reported afterwards.
    QStringList errors;
    const QList<TSettingsFrame*> frames = Frames();
    qsizetype firstFailed = -1;
    for (qsizetype i = 0; i < frames.size(); ++i)
        if (!frames.at(i)->SaveSettings()) {
            errors.append(frames.at(i)->SaveError());
            if (firstFailed < 0)
                firstFailed = i;
        }
    QString message;
    QLineEdit* wrong = FSms->ServerFieldInError(&message);
    if (wrong != nullptr) {
        FGroupButtons.at(2)->setChecked(true);
        SetRadioButtons();
        QMessageBox box(QMessageBox::Warning, QString::fromUtf8(ApplicationTitle), message,
                        QMessageBox::Ok, this);
        box.setObjectName("InvalidServer");
        box.exec();
        if (wrong->isEnabled())
            wrong->setFocus();
    }
    if (!errors.isEmpty()) {
        // The group of the first value refused shows, so its field can be corrected.
        if (wrong == nullptr) {
            FGroupButtons.at(firstFailed)->setChecked(true);
            SetRadioButtons();
        }
        ShowError(errors.join(QLatin1Char('\n')));
    }
    return wrong == nullptr && errors.isEmpty();
}

void TMindlarkSettingsForm::okButtonClicked() {
    if (applyButtonClicked())
        accept();
}

void TMindlarkSettingsForm::ShowError(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(ApplicationTitle), message,
                    QMessageBox::Ok, this);
    box.setObjectName("SaveError");
    box.exec();
}

void TMindlarkSettingsForm::SetControlDescription(QObject* sender) {
    if (sender == nullptr)
        return;
    const QVariant tag = sender->property("tag");
    const QStringList lines = FDescriptions.value(CheckedGroup()->text());
    const int line = tag.isValid() ? tag.toInt() : -1;
    descriptionLabel->setText(line >= 0 && line < lines.size() ? lines.at(line) : QString());
}

void TMindlarkSettingsForm::ClearDescriptionPanel() {
    descriptionLabel->clear();
}

bool TMindlarkSettingsForm::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::HoverMove && type != QEvent::Enter)
        return QDialog::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool background =
        widget == groupPanel || dynamic_cast<TSettingsFrame*>(widget) != nullptr;
    if (!background) {
        SetControlDescription(DescribedControl(widget));
    } else if (type == QEvent::MouseMove) {
        // A move that a control left unhandled reaches its frame too: only the frame's own
        // background clears the description.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (DescribedControl(widget->childAt(at)) == nullptr)
            ClearDescriptionPanel();
    }
    return QDialog::eventFilter(watched, event);
}

void TMindlarkSettingsForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    AnimateDialogShow(this, FMainWindow, FStore);
}

void TMindlarkSettingsForm::done(int result) {
    FStore.WriteRegInteger(Keys::LastGroup, CheckedGroup()->property("tag").toInt());
    AnimateDialogClose(this, FMainWindow, FStore, CloseTarget::MainWindow);
    QDialog::done(result);
}

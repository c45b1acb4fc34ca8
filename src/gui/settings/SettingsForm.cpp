/*
 * Shows seven groups of settings one at a time beside a column of radio buttons, and describes the
 * control under the mouse. One index ties the parts together: a button's position and tag, the
 * frame's place in Frames() and the group's list in DescriptionTexts() must agree. FormCreate
 * loads the frames and reopens the last group. Apply saves the frames in turn and reports what
 * failed, and OK closes the dialog only when that succeeded. Closing stores the selected group,
 * whether or not the settings were saved.
 */
#include "SettingsForm.h"

#include "AppTitle.h"
#include "ConfirmationF.h"
#include "OthersF.h"
#include "RemindersF.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "SmsF.h"
#include "StartupF.h"
#include "SyncF.h"
#include "TrayF.h"
#include "common/DialogPlacement.h"

#include <QCoreApplication>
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

// The description lists, one per group in the order of the group buttons; a control's tag
// is its line.
QList<QStringList> DescriptionTexts() {
    // QT_TRANSLATE_NOOP only marks a text for extraction; the lookup happens here. The English
    // text is the lookup key, so changing even one letter of it needs the same change in the
    // translation files, or the line appears untranslated.
    const auto t = [](std::initializer_list<const char*> lines) {
        QStringList texts;
        for (const char* line : lines)
            texts.append(QCoreApplication::translate("TMindlarkSettingsForm", line));
        return texts;
    };
    // The outer position is the group and the inner one the control's tag: group 4 with tag 3
    // gives the text about the default task period, which is the tag that box has in OthersF.cpp.
    return {
        // Startup
        t({QT_TRANSLATE_NOOP("TMindlarkSettingsForm",
                             "To load Mindlark every time Windows starts."),
           QT_TRANSLATE_NOOP(
               "TMindlarkSettingsForm",
               "To run Mindlark in minimized state (as tray icon if 'minimize to tray' in 'Tray' "
               "section is checked)."),
           QT_TRANSLATE_NOOP("TMindlarkSettingsForm",
                             "To check if there is newer version available."),
           QT_TRANSLATE_NOOP("TMindlarkSettingsForm",
                             "To show information window depending on settings belove."),
           QT_TRANSLATE_NOOP("TMindlarkSettingsForm",
                             "To show information window every time Mindlark starts."),
           QT_TRANSLATE_NOOP(
               "TMindlarkSettingsForm",
               "To show information window only on holiday (defined in 'info.dat' file).")}),
        // Confirmation
        t({QT_TRANSLATE_NOOP("TMindlarkSettingsForm", "To prompt user before task deletion."),
           QT_TRANSLATE_NOOP("TMindlarkSettingsForm", "To prompt user before Mindlark shutdown.")}),
        // SMS
        t({QT_TRANSLATE_NOOP("TMindlarkSettingsForm", "Country code (e.g. 48 for Poland)."),
           QT_TRANSLATE_NOOP("TMindlarkSettingsForm",
                             "Your mobile phone number - please do use only Your own number and "
                             "don't disturb other people with Your tasks."),
           QT_TRANSLATE_NOOP("TMindlarkSettingsForm", "Gateway e-mail -> SMS used to send SMS (as "
                                                      "You can notice - there can be some delay "
                                                      "before SMS will reach You)."),
           QT_TRANSLATE_NOOP(
               "TMindlarkSettingsForm",
               "To send e-mail using SMTP (if checked You're pleased to fulfill fileds below)."),
           QT_TRANSLATE_NOOP("TMindlarkSettingsForm", "SMTP server IP."),
           QT_TRANSLATE_NOOP("TMindlarkSettingsForm",
                             "SMTP server port (if You don't know, try 25)."),
           QT_TRANSLATE_NOOP("TMindlarkSettingsForm",
                             "User identificator (some servers need this for sending e-mails)."),
           QT_TRANSLATE_NOOP("TMindlarkSettingsForm", "Sender e-mail address of the SMS mail (if "
                                                      "empty, Your login name at this computer is "
                                                      "used).")}),
        // Tray
        t({QT_TRANSLATE_NOOP("TMindlarkSettingsForm", "To display additional information in tray "
                                                      "icon tooltip like: task name and activation "
                                                      "time."),
           QT_TRANSLATE_NOOP("TMindlarkSettingsForm",
                             "To place Mindlark into tray after minimalization (application "
                             "disappears from taskbar "
                             "and 'exists' as tray icon)."),
           QT_TRANSLATE_NOOP("TMindlarkSettingsForm", "To animate tray icon if there is new task "
                                                      "in Hot tab (it can be useful knowing about "
                                                      "task which activation time is comming)."),
           QT_TRANSLATE_NOOP(
               "TMindlarkSettingsForm",
               "If You close Mindlark it will be hidden and available via tray icon.")}),
        // Others
        t({QT_TRANSLATE_NOOP("TMindlarkSettingsForm", "To animate windows when their (dis)appear."),
           QT_TRANSLATE_NOOP("TMindlarkSettingsForm",
                             "To automatically move finished task to Trash."),
           QT_TRANSLATE_NOOP("TMindlarkSettingsForm",
                             "Favourite sound, that will play if You chose << Fovourite >> when "
                             "defining/changing task."),
           QT_TRANSLATE_NOOP(
               "TMindlarkSettingsForm",
               "Default task period (when task is defined its period will be automatically "
               "calculated)."),
           QT_TRANSLATE_NOOP(
               "TMindlarkSettingsForm",
               "How a reminder shows: its window, a notification of the desktop, or both."),
           QT_TRANSLATE_NOOP("TMindlarkSettingsForm",
                             "To wake the computer from sleep when a reminder is due.")}),
        // Sync
        t({QT_TRANSLATE_NOOP(
               "TMindlarkSettingsForm",
               "To keep the tasks of every computer in step through a calendar server "
               "(CalDAV)."),
           QT_TRANSLATE_NOOP(
               "TMindlarkSettingsForm",
               "Address of the calendar (collection) on the server that holds the tasks."),
           QT_TRANSLATE_NOOP(
               "TMindlarkSettingsForm",
               "User name on the calendar server (empty if the server asks for none)."),
           QT_TRANSLATE_NOOP(
               "TMindlarkSettingsForm",
               "Password on the calendar server; it is kept in the desktop's password store."),
           QT_TRANSLATE_NOOP(
               "TMindlarkSettingsForm",
               "To allow plain http to another computer: the tasks and the password then go "
               "unencrypted."),
           QT_TRANSLATE_NOOP(
               "TMindlarkSettingsForm",
               "Certificate authority file (PEM) for a server whose certificate the system does "
               "not know; empty for the system's certificates only."),
           QT_TRANSLATE_NOOP(
               "TMindlarkSettingsForm",
               "SHA-256 digest of the server's own certificate, to trust that certificate alone "
               "(a failed sync shows the digest of the certificate it met).")}),
        // Reminders
        t({QT_TRANSLATE_NOOP("TMindlarkSettingsForm",
                             "How many minutes a reminder nobody answers waits before it asks "
                             "again."),
           QT_TRANSLATE_NOOP("TMindlarkSettingsForm",
                             "To play the task's sound again each time (a task can choose "
                             "otherwise in its editor)."),
           QT_TRANSLATE_NOOP("TMindlarkSettingsForm",
                             "To read the task's name and text aloud when it falls due and each "
                             "time again (a task can choose otherwise in its editor)."),
           QT_TRANSLATE_NOOP("TMindlarkSettingsForm",
                             "To show a reminder's notification again when it was closed without "
                             "an answer.")}),
    };
}

// The control with a description that `widget` is or belongs to (the edit inside a combo
// box, the browse button inside a file edit); null below a frame's background.
QWidget* DescribedControl(QWidget* widget) {
    // Starts with the widget itself and climbs through its parents, so the nearest tagged one
    // wins. A null widget skips the loop and gives null.
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (widget->property("tag").isValid())
            return widget;
        // Ends the climb at the frame; going further would reach the dialog and the main window,
        // which have no part in the descriptions.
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

// The order of the steps matters. The frames must exist before Frames() is used, the event filters
// need the finished controls, and FormCreate comes last because it loads values into the frames
// and decides which one is visible.
TMindlarkSettingsForm::TMindlarkSettingsForm(SettingsStore& store, const QString& appDir,
                                             SessionAutostart* autostart, QWidget* mainWindow,
                                             SecretStore* secrets, Speaker* voice)
    : QDialog(mainWindow), FStore(store), FMainWindow(mainWindow),
      FDescriptions(DescriptionTexts()) {
    setObjectName(QStringLiteral("MindlarkSettingsForm"));
    setWindowTitle(tr("Mindlark - Settings"));

    // The group column first, so that the dialog's own radio buttons are found by name
    // before the Startup frame's buttons of the same names.
    groupPanel = Panel("LMDSimplePanel2", this);
    // Without tracking, Qt reports moves only while a mouse button is held, and passing over the
    // empty part of the column would not clear the description.
    groupPanel->setMouseTracking(true);
    auto* groups = new QVBoxLayout(groupPanel);
    groups->setContentsMargins(6, 6, 6, 6);
    const char* captions[] = {QT_TR_NOOP("Star&tup"),  QT_TR_NOOP("Co&nfirmation"),
                              QT_TR_NOOP("S&MS"),      QT_TR_NOOP("Tra&y"),
                              QT_TR_NOOP("Ot&hers"),   QT_TR_NOOP("Syn&c"),
                              QT_TR_NOOP("&Reminders")};
    // The 7 must equal the number of captions, of entries in Frames() and of lists in
    // DescriptionTexts(). Tags count from 0 but object names from 1, so the button with tag 2 is
    // "LMDRadioButton3".
    for (int tag = 0; tag < 7; ++tag) {
        auto* button = new QRadioButton(tr(captions[tag]), groupPanel);
        button->setObjectName(QStringLiteral("LMDRadioButton%1").arg(tag + 1));
        button->setProperty("tag", tag);
        button->setFixedWidth(115);
        groups->addWidget(button);
        FGroupButtons.append(button);
        // clicked() is sent for the user's clicks but not for setChecked(). Code that selects a
        // group must therefore call SetRadioButtons() itself, as FormCreate and applyButtonClicked
        // do.
        connect(button, &QRadioButton::clicked, this, [this] { SetRadioButtons(); });
    }
    groups->addStretch();
    // Gives the column a checked button from the start, which stays when FormCreate finds no
    // usable stored group.
    FGroupButtons.first()->setChecked(true);

    framePanel = Panel("LMDSimplePanel3", this);
    auto* frameArea = new QWidget(framePanel);
    frameArea->setObjectName("FrameArea");
    auto* frames = new QVBoxLayout(frameArea);
    frames->setContentsMargins(0, 0, 0, 0);
    // The frames are created in another order than the groups have. Position in the layout and
    // index both come from Frames(), so this order must not be used for lookups.
    FStartup = new TStartupF(store, autostart, frameArea);
    FSms = new TSmsF(store, appDir, frameArea, secrets);
    FConfirmation = new TConfirmationF(store, frameArea);
    FTray = new TTrayF(store, frameArea);
    FOthers = new TOthersF(store, frameArea);
    FSync = new TSyncF(store, frameArea, secrets);
    FReminders = new TRemindersF(store, frameArea, voice);
    // All frames share one column. Hidden widgets take no space in a layout, so the selected frame
    // gets the whole area once SetRadioButtons has hidden the others.
    for (TSettingsFrame* frame : Frames())
        frames->addWidget(frame);

    descriptionPanel = Panel("LMDSimplePanel4", framePanel);
    // A fixed height keeps the frame above from moving as descriptions of different lengths come
    // and go.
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
    okButton = new QPushButton(tr("OK"), buttonPanel);
    okButton->setObjectName("btnOK");
    okButton->setDefault(true);
    cancelButton = new QPushButton(tr("Cancel"), buttonPanel);
    cancelButton->setObjectName("btnCancel");
    applyButton = new QPushButton(tr("&Apply"), buttonPanel);
    applyButton->setObjectName("btnApply");
    auto* buttons = new QHBoxLayout(buttonPanel);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    buttons->addWidget(applyButton);
    connect(okButton, &QPushButton::clicked, this, [this] { okButtonClicked(); });
    // reject() ends in done(), so Cancel still remembers the selected group, although it saves
    // none of the frames.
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
            // The inner parts of a control, such as the edit in a combo box, receive the mouse
            // events themselves, so they need the filter too. They are collected once, here: a
            // child created later would not be watched.
            for (QWidget* part : control->findChildren<QWidget*>()) {
                part->setMouseTracking(true);
                part->installEventFilter(this);
            }
        }
    }

    FormCreate();
}

void TMindlarkSettingsForm::FormCreate() {
    // Left margin, button width and right margin from the constructor, 127 pixels in all; a change
    // to one of them there has to be repeated here.
    groupPanel->setFixedWidth(6 + 115 + 6);
    for (TSettingsFrame* frame : Frames())
        frame->LoadSettings();
    // Only 0 to 6 select a button. Another value, perhaps left by a different set of groups, is
    // ignored and the first group stays selected.
    const int lastGroup = FStore.ReadRegInteger(Keys::LastGroup);
    if (lastGroup >= 0 && lastGroup < FGroupButtons.size())
        FGroupButtons.at(lastGroup)->setChecked(true);
    SetRadioButtons();
}

// The order of the group tags, with SMS at index 2, a position that applyButtonClicked uses as a
// fixed number.
QList<TSettingsFrame*> TMindlarkSettingsForm::Frames() const {
    return {FStartup, FConfirmation, FSms, FTray, FOthers, FSync, FReminders};
}

// Falls back to the first button, so callers get a valid pointer and read its tag without a null
// check.
QRadioButton* TMindlarkSettingsForm::CheckedGroup() const {
    for (QRadioButton* button : FGroupButtons)
        if (button->isChecked())
            return button;
    return FGroupButtons.first();
}

// Brings the frames and captions in line with the checked button: its frame is visible and its
// caption bold. It changes no check state itself, so the caller selects the button first.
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

// Returns true only if every frame saved and no server field is wrong, which is what lets OK close
// the dialog. A failure does not undo the frames that did save.
bool TMindlarkSettingsForm::applyButtonClicked() {
    // Every group saves what it can; what could not be saved is reported afterwards.
    QStringList errors;
    const QList<TSettingsFrame*> frames = Frames();
    // Set together with the first entry in `errors`, so it is a valid index whenever that list is
    // not empty.
    qsizetype firstFailed = -1;
    for (qsizetype i = 0; i < frames.size(); ++i)
        if (!frames.at(i)->SaveSettings()) {
            errors.append(frames.at(i)->SaveError());
            if (firstFailed < 0)
                firstFailed = i;
        }
    QString message;
    // Checked apart from the save results, and it wins the choice of group. If a server field is
    // wrong and the Others group also failed to save, the SMS group is shown and both messages
    // appear, one after the other.
    QLineEdit* wrong = FSms->ServerFieldInError(&message);
    if (wrong != nullptr) {
        // setChecked() does not send clicked(), so the frame would not change without the call
        // below.
        FGroupButtons.at(2)->setChecked(true);
        SetRadioButtons();
        QMessageBox box(QMessageBox::Warning, QString::fromUtf8(ApplicationTitle), message,
                        QMessageBox::Ok, this);
        box.setObjectName("InvalidServer");
        box.exec();
        // Done after the message box has closed, because the modal box holds the focus while it is
        // open. A disabled edit cannot take the focus, so it is skipped.
        if (wrong->isEnabled())
            wrong->setFocus();
    }
    if (!errors.isEmpty()) {
        // The group of the first value refused shows, so its field can be corrected.
        if (wrong == nullptr) {
            FGroupButtons.at(firstFailed)->setChecked(true);
            SetRadioButtons();
        }
        // One box for the whole save, with the error text of each failed frame starting on its own
        // line.
        ShowError(errors.join(QLatin1Char('\n')));
    }
    return wrong == nullptr && errors.isEmpty();
}

// After a failure the dialog stays open on the group that needs correcting.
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

// Picks the text by the selected group and the control's tag: with Tray selected (3), tag 1 gives
// the second line of the fourth list. A null sender leaves the present text standing, which
// differs from a sender without a matching line, where the label is emptied.
void TMindlarkSettingsForm::SetControlDescription(QObject* sender) {
    if (sender == nullptr)
        return;
    const QVariant tag = sender->property("tag");
    // value() returns an empty list for a group index outside the descriptions, so the range test
    // below then finds no line.
    const QStringList lines = FDescriptions.value(CheckedGroup()->property("tag").toInt());
    // A missing tag becomes -1. Without that test toInt() would give 0 and the group's first line
    // would be shown.
    const int line = tag.isValid() ? tag.toInt() : -1;
    descriptionLabel->setText(line >= 0 && line < lines.size() ? lines.at(line) : QString());
}

void TMindlarkSettingsForm::ClearDescriptionPanel() {
    descriptionLabel->clear();
}

// Watches the mouse over the group column, the frames, the described controls and their inner
// parts. It only updates the description; the event itself is passed on to the base class in each
// case.
bool TMindlarkSettingsForm::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::HoverMove && type != QEvent::Enter)
        return QDialog::eventFilter(watched, event);
    // Null if the watched object is no widget; it then counts as no background, and
    // DescribedControl and SetControlDescription both do nothing with it.
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool background =
        widget == groupPanel || dynamic_cast<TSettingsFrame*>(widget) != nullptr;
    // On a background only MouseMove matters, because its position is needed to tell bare
    // background from a control. Enter and HoverMove there change nothing.
    if (!background) {
        SetControlDescription(DescribedControl(widget));
    } else if (type == QEvent::MouseMove) {
        // A move that a control left unhandled reaches its frame too: only the frame's own
        // background clears the description.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // childAt() is null on bare background, and DescribedControl passes that null on, so the
        // text is cleared. A plain label in a frame has no tag on its way up to the frame and
        // clears it too.
        if (DescribedControl(widget->childAt(at)) == nullptr)
            ClearDescriptionPanel();
    }
    return QDialog::eventFilter(watched, event);
}

void TMindlarkSettingsForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    AnimateDialogShow(this, FMainWindow, FStore);
}

// OK, Cancel, Escape and the window's close button all lead here, so this is the one place that
// stores the group. The animation comes before QDialog::done(), which hides the dialog.
void TMindlarkSettingsForm::done(int result) {
    FStore.WriteRegInteger(Keys::LastGroup, CheckedGroup()->property("tag").toInt());
    AnimateDialogClose(this, FMainWindow, FStore, CloseTarget::MainWindow);
    QDialog::done(result);
}

/*
 * Builds a page of mixed settings, fills it from the store and writes it back value by value,
 * stopping at the first one that cannot be put. The sound file name comes from a replaceable
 * chooser function, and the period text passes through NormalizeDefaultPeriod before it is stored.
 * LoadSettings and OfferWake both combine the wake flag with the stored wake setting, so they can
 * run in either order and end with the same box.
 */
#include "OthersF.h"

#include "AppTitle.h"
#include "reminders/ReminderViewSetting.h"
#include "task/DefaultPeriod.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Cancelling gives an empty string, which BrowseSound takes as "keep the current file". The texts
// name the TOthersF context themselves, because a free function has no tr() of that class.
QString ChooseWithFileDialog(QWidget* parent, const QString& current) {
    QFileDialog dialog(parent, QCoreApplication::translate("TOthersF", "Open"));
    dialog.setObjectName("SoundFileDialog");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(
        QCoreApplication::translate("TOthersF", "Sound files (*.wav)\nAll files (*)"));
    // Completes a name typed without an extension: "bell" is taken as "bell.wav".
    dialog.setDefaultSuffix(QStringLiteral("wav"));
    if (!current.isEmpty())
        dialog.selectFile(current);
    // The check for an empty list also protects constFirst() below, which needs at least one
    // entry.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

// The numbers given to Tagged, 0 to 5, are line numbers in the "Others" list of DescriptionTexts()
// in SettingsForm.cpp. A control added or moved here needs its line at the same place there.
TOthersF::TOthersF(SettingsStore& store, QWidget* parent)
    : TSettingsFrame(store, Keys::OthersGroup, parent), ChooseSoundFile(&ChooseWithFileDialog) {
    setObjectName(QStringLiteral("FOthers"));
    animatedWindowsBox = Tagged(new QCheckBox(tr("animated &windows"), this), 0);
    animatedWindowsBox->setObjectName("LMDCheckBox2");
    moveFinishedToTrashBox = Tagged(new QCheckBox(tr("move finished task to Tra&sh"), this), 1);
    moveFinishedToTrashBox->setObjectName("LMDCheckBox4");

    auto* sound = new QGroupBox(tr("favourite s&ound"), this);
    sound->setObjectName("gboxSound");
    favouriteSoundEdit = Tagged(new QLineEdit(sound), 2);
    favouriteSoundEdit->setObjectName("LMDFileOpenEdit1");
    favouriteSoundEdit->setAccessibleName(tr("Favourite sound"));
    browseSoundAction = favouriteSoundEdit->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                                      QLineEdit::TrailingPosition);
    browseSoundAction->setObjectName("actBrowse");
    browseSoundAction->setToolTip(tr("Browse..."));
    auto* soundLayout = new QVBoxLayout(sound);
    soundLayout->setContentsMargins(6, 2, 6, 4);
    soundLayout->addWidget(favouriteSoundEdit);

    defaultPeriodBox = Tagged(new QComboBox(this), 3);
    defaultPeriodBox->setObjectName("cboxPeriod");
    defaultPeriodBox->setEditable(true);
    // Text typed and confirmed with Enter stays in the edit line only and does not become a new
    // list entry.
    defaultPeriodBox->setInsertPolicy(QComboBox::NoInsert);
    // The period is read back by its English count and unit: the list stays English.
    defaultPeriodBox->addItems({QString::fromUtf8("\xC2\xB7 uncontinous \xC2\xB7"), "1 day",
                                "2 days", "1 week", "2 weeks", "1 month", "6 months", "1 year",
                                "5 years"});
    auto* periodLabel = new QLabel(tr("default task &period:"), this);
    periodLabel->setBuddy(defaultPeriodBox);

    // In the order of ReminderView's values.
    reminderViewBox = Tagged(new QComboBox(this), 4);
    reminderViewBox->setObjectName("cboxReminderView");
    reminderViewBox->addItems({tr("Window"), tr("Notification"), tr("Both")});
    auto* reminderViewLabel = new QLabel(tr("Show &reminders as"), this);
    reminderViewLabel->setBuddy(reminderViewBox);

    wakeBox = Tagged(new QCheckBox(tr("Wake the computer for reminders"), this), 5);
    wakeBox->setObjectName("chkWake");
    wakeUnavailableLabel =
        new QLabel(tr("Waking is not available on this computer."), this);
    wakeUnavailableLabel->setObjectName("lblWakeUnavailable");
    wakeUnavailableLabel->setWordWrap(true);
    wakeUnavailableLabel->setEnabled(false);
    // Hidden at first because FWakeAvailable starts as true; OfferWake shows it when waking turns
    // out to be impossible.
    wakeUnavailableLabel->setVisible(false);

    // The choice sits beside the period, so the group keeps the height of the others.
    auto* choices = new QGridLayout;
    choices->setContentsMargins(0, 0, 0, 0);
    choices->addWidget(periodLabel, 0, 0);
    choices->addWidget(defaultPeriodBox, 1, 0);
    choices->addWidget(reminderViewLabel, 0, 1);
    choices->addWidget(reminderViewBox, 1, 1);
    choices->setColumnStretch(0, 1);

    // Tight margins, as in the SMS group: the line under the wake box must fit too.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 1, 6, 1);
    layout->setSpacing(4);
    layout->addWidget(animatedWindowsBox);
    layout->addWidget(moveFinishedToTrashBox);
    layout->addWidget(sound);
    layout->addLayout(choices);
    layout->addWidget(wakeBox);
    layout->addWidget(wakeUnavailableLabel);
    layout->addStretch();

    connect(browseSoundAction, &QAction::triggered, this, [this] { BrowseSound(); });
}

// Only changes the edit; the file name reaches the store with the next SaveSettings.
void TOthersF::BrowseSound() {
    const QString chosen = ChooseSoundFile(window(), favouriteSoundEdit->text());
    if (!chosen.isEmpty())
        favouriteSoundEdit->setText(chosen);
}

void TOthersF::OfferWake(bool available) {
    FWakeAvailable = available;
    wakeBox->setEnabled(available);
    wakeUnavailableLabel->setVisible(!available);
    // Reads the store again, so a tick the user has changed but not yet saved is replaced by the
    // stored value.
    wakeBox->setChecked(available && FSettings.ReadInteger(Keys::WakeForReminders) != 0);
}

void TOthersF::LoadSettings() {
    animatedWindowsBox->setChecked(FSettings.ReadInteger(Keys::AnimatedWindows) != 0);
    moveFinishedToTrashBox->setChecked(FSettings.ReadInteger(Keys::MoveFinishedToTrash) != 0);
    favouriteSoundEdit->setText(FSettings.ReadString(Keys::FavouriteSound));
    const QString period = FSettings.ReadString(Keys::DefTaskPeriod);
    // An empty stored period means none, which is item 0. Other text goes straight into the edit
    // line, so a period that is not in the list, such as "3 weeks", is shown as well.
    if (period.isEmpty())
        defaultPeriodBox->setCurrentIndex(0);
    else
        defaultPeriodBox->setEditText(period);
    // The enum value serves directly as the list index, so the entries and the enum must keep the
    // same order.
    reminderViewBox->setCurrentIndex(int(ReadReminderView(FStore)));
    wakeBox->setChecked(FWakeAvailable && FSettings.ReadInteger(Keys::WakeForReminders) != 0);
}

// Values put before a refusal are not taken back here, so a false result can mean that part of the
// page was saved.
bool TOthersF::SaveSettings() {
    if (!Put(Keys::AnimatedWindows, animatedWindowsBox->isChecked() ? 1 : 0) ||
        !Put(Keys::MoveFinishedToTrash, moveFinishedToTrashBox->isChecked() ? 1 : 0) ||
        !Put(Keys::FavouriteSound, favouriteSoundEdit->text()))
        return false;
    // While waking is unavailable the box is forced off. Writing its 0 would overwrite the choice
    // the user made when waking was possible.
    if (FWakeAvailable && !Put(Keys::WakeForReminders, wakeBox->isChecked() ? 1 : 0))
        return false;
    // Stored only once chosen: until then the default follows the desktop the program runs on.
    if (reminderViewBox->currentIndex() != int(ReadReminderView(FStore)) &&
        !Put(Keys::ShowRemindersAs, reminderViewBox->currentIndex()))
        return false;

    // Item 0 is passed along as the text that stands for no period. Both strings go as UTF-8
    // because that entry contains non-ASCII characters, and the results are converted back the
    // same way.
    const TDefaultPeriod period =
        NormalizeDefaultPeriod(defaultPeriodBox->currentText().toUtf8().toStdString(),
                               defaultPeriodBox->itemText(0).toUtf8().toStdString());
    // Leaves before the edit line is touched, so the user finds the rejected text still there to
    // correct.
    if (period.Result == TDefaultPeriod::Status::NotANumber) {
        FSaveError = tr("'%1' is not a valid integer value").arg(QString::fromUtf8(period.Count));
        return false;
    }
    // This case only warns: saving goes on with the replacement that the normaliser returned.
    if (period.Result == TDefaultPeriod::Status::Unrecognized) {
        QMessageBox box(QMessageBox::Warning, QString::fromUtf8(ApplicationTitle),
                        tr("I can not recognize default task pariod - set to uncontinous."),
                        QMessageBox::Ok, this);
        box.setObjectName("UnknownPeriod");
        box.exec();
    }
    // The shown and the stored form are separate strings: the box gets Text, the settings get
    // Stored, and LoadSettings works from the stored one.
    defaultPeriodBox->setEditText(QString::fromUtf8(period.Text));
    return Put(Keys::DefTaskPeriod, QString::fromUtf8(period.Stored));
}

/*
 * Shows the startup choices as check boxes and radio buttons and keeps the desktop session's
 * autostart entry in line with the first of them. Values travel between the controls and the store
 * as 0 or 1. Loading only reads; the session entry is touched on saving alone, and only if an
 * autostart object was given.
 */
#include "StartupF.h"

#include "SessionAutostart.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Returns the widget with its own type, so that the call can sit inside Tagged and the result
// still fits the member.
template <typename W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

TStartupF::TStartupF(SettingsStore& store, SessionAutostart* autostart, QWidget* parent)
    : TSettingsFrame(store, Keys::StartupGroup, parent),
      ProgramPath(QCoreApplication::applicationFilePath()), FAutostart(autostart) {
    setObjectName(QStringLiteral("FStartup"));
    loadOnStartupBox =
        Tagged(Named(new QCheckBox(tr("&load on Windows startup"), this), "LMDCheckBox2"), 0);
    runMinimizedBox = Tagged(Named(new QCheckBox(tr("&run minimized"), this), "LMDCheckBox3"), 1);
    checkForNewerVersionBox =
        Tagged(Named(new QCheckBox(tr("check for ne&wer version"), this), "LMDCheckBox4"), 2);
    showInfoWindowBox =
        Tagged(Named(new QCheckBox(tr("show information dialog"), this), "LMDCheckBox5"), 3);
    // The two radio buttons share a parent, so Qt makes them exclusive: checking one unchecks the
    // other.
    infoAlwaysButton = Tagged(Named(new QRadioButton(tr("always"), this), "LMDRadioButton5"), 4);
    infoOnHolidayButton =
        Tagged(Named(new QRadioButton(tr("when holiday"), this), "LMDRadioButton6"), 5);

    auto* layout = new QVBoxLayout(this);
    // The casts give the braced list a single element type; with mixed pointer types the loop
    // would not compile.
    for (QWidget* control :
         {static_cast<QWidget*>(loadOnStartupBox), static_cast<QWidget*>(runMinimizedBox),
          static_cast<QWidget*>(checkForNewerVersionBox), static_cast<QWidget*>(showInfoWindowBox),
          static_cast<QWidget*>(infoAlwaysButton), static_cast<QWidget*>(infoOnHolidayButton)})
        layout->addWidget(control);
    layout->addStretch();
    // The information dialog does not exist (yet); its choices are only kept.
    showInfoWindowBox->setVisible(false);
    infoAlwaysButton->setVisible(false);
    infoOnHolidayButton->setVisible(false);

    // clicked is not emitted by setChecked, so LoadSettings has to call the handler itself.
    connect(showInfoWindowBox, &QCheckBox::clicked, this, [this] { showInfoWindowBoxClicked(); });
}

void TStartupF::LoadSettings() {
    loadOnStartupBox->setChecked(FSettings.ReadInteger(Keys::LoadOnStartup) != 0);
    runMinimizedBox->setChecked(FSettings.ReadInteger(Keys::RunMinimized) != 0);
    checkForNewerVersionBox->setChecked(FSettings.ReadInteger(Keys::CheckForNewerVersion) != 0);
    showInfoWindowBox->setChecked(FSettings.ReadInteger(Keys::ShowInfoWnd) != 0);
    // Only the holiday choice is stored. With ShowInfoWnd 1 and this value 0, a new frame has
    // neither button checked, and the handler below then checks "always".
    infoOnHolidayButton->setChecked(FSettings.ReadInteger(Keys::ShowInfoWndOnHoliday) != 0);
    showInfoWindowBoxClicked();
}

void TStartupF::OfferVersionCheck(bool offered) {
    checkForNewerVersionBox->setVisible(offered);
}

void TStartupF::showInfoWindowBoxClicked() {
    const bool on = showInfoWindowBox->isChecked();
    infoAlwaysButton->setEnabled(on);
    infoOnHolidayButton->setEnabled(on);
    if (on && !infoAlwaysButton->isChecked() && !infoOnHolidayButton->isChecked())
        infoAlwaysButton->setChecked(true);
}

// An autostart entry that cannot be written is reported after the group's other values have
// been saved: it holds none of them back.
bool TStartupF::SaveSettings() {
    // Written first: if the store refuses it, the session entry is not touched.
    if (!Put(Keys::LoadOnStartup, loadOnStartupBox->isChecked() ? 1 : 0))
        return false;
    // Register's failure is held here while the four remaining values are written. If one of those
    // fails too, its message is the one reported and this one is dropped.
    QString autostartError;
    if (FAutostart != nullptr) {
        if (loadOnStartupBox->isChecked()) {
            // Rewritten only when it starts another program (an older copy, a moved one).
            if (FAutostart->RegisteredProgram() != ProgramPath)
                FAutostart->Register(ProgramPath, &autostartError);
        } else {
            FAutostart->Unregister();
        }
    }
    if (!Put(Keys::RunMinimized, runMinimizedBox->isChecked() ? 1 : 0) ||
        !Put(Keys::CheckForNewerVersion, checkForNewerVersionBox->isChecked() ? 1 : 0) ||
        !Put(Keys::ShowInfoWnd, showInfoWindowBox->isChecked() ? 1 : 0) ||
        !Put(Keys::ShowInfoWndOnHoliday, infoOnHolidayButton->isChecked() ? 1 : 0))
        return false;
    if (!autostartError.isEmpty()) {
        FSaveError = autostartError;
        return false;
    }
    return true;
}

#include "StartupF.h"

#include "SessionAutostart.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

template <typename W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

TStartupF::TStartupF(SettingsStore& store, SessionAutostart* autostart, QWidget* parent)
    : TSettingsFrame(store, Keys::StartupGroup, parent),
      ProgramPath(QCoreApplication::applicationFilePath()), FAutostart(autostart) {
    setObjectName(QStringLiteral("FStartup"));
    LMDCheckBox2 = Tagged(Named(new QCheckBox("load on Windows startup", this), "LMDCheckBox2"), 0);
    LMDCheckBox3 = Tagged(Named(new QCheckBox("run minimized", this), "LMDCheckBox3"), 1);
    LMDCheckBox4 = Tagged(Named(new QCheckBox("check for newer version", this), "LMDCheckBox4"), 2);
    LMDCheckBox5 = Tagged(Named(new QCheckBox("show information dialog", this), "LMDCheckBox5"), 3);
    LMDRadioButton5 = Tagged(Named(new QRadioButton("always", this), "LMDRadioButton5"), 4);
    LMDRadioButton6 = Tagged(Named(new QRadioButton("when holiday", this), "LMDRadioButton6"), 5);

    auto* layout = new QVBoxLayout(this);
    for (QWidget* control :
         {static_cast<QWidget*>(LMDCheckBox2), static_cast<QWidget*>(LMDCheckBox3),
          static_cast<QWidget*>(LMDCheckBox4), static_cast<QWidget*>(LMDCheckBox5),
          static_cast<QWidget*>(LMDRadioButton5), static_cast<QWidget*>(LMDRadioButton6)})
        layout->addWidget(control);
    layout->addStretch();
    // The information dialog does not exist (yet); its choices are only kept.
    LMDCheckBox5->setVisible(false);
    LMDRadioButton5->setVisible(false);
    LMDRadioButton6->setVisible(false);

    connect(LMDCheckBox5, &QCheckBox::clicked, this, [this] { LMDCheckBox5Click(); });
}

void TStartupF::LoadSettings() {
    LMDCheckBox2->setChecked(FSettings.ReadInteger(Keys::LoadOnStartup) != 0);
    LMDCheckBox3->setChecked(FSettings.ReadInteger(Keys::RunMinimized) != 0);
    LMDCheckBox4->setChecked(FSettings.ReadInteger(Keys::CheckForNewerVersion) != 0);
    LMDCheckBox5->setChecked(FSettings.ReadInteger(Keys::ShowInfoWnd) != 0);
    LMDRadioButton6->setChecked(FSettings.ReadInteger(Keys::ShowInfoWndOnHoliday) != 0);
    LMDCheckBox5Click();
}

void TStartupF::LMDCheckBox5Click() {
    const bool on = LMDCheckBox5->isChecked();
    LMDRadioButton5->setEnabled(on);
    LMDRadioButton6->setEnabled(on);
    if (on && !LMDRadioButton5->isChecked() && !LMDRadioButton6->isChecked())
        LMDRadioButton5->setChecked(true);
}

bool TStartupF::SaveSettings() {
    if (!Put(Keys::LoadOnStartup, LMDCheckBox2->isChecked() ? 1 : 0))
        return false;
    if (FAutostart != nullptr) {
        if (LMDCheckBox2->isChecked()) {
            // Rewritten only when it starts another program (an older copy, a moved one).
            if (FAutostart->RegisteredProgram() != ProgramPath) {
                QString error;
                if (!FAutostart->Register(ProgramPath, &error)) {
                    FSaveError = error;
                    return false;
                }
            }
        } else {
            FAutostart->Unregister();
        }
    }
    return Put(Keys::RunMinimized, LMDCheckBox3->isChecked() ? 1 : 0) &&
           Put(Keys::CheckForNewerVersion, LMDCheckBox4->isChecked() ? 1 : 0) &&
           Put(Keys::ShowInfoWnd, LMDCheckBox5->isChecked() ? 1 : 0) &&
           Put(Keys::ShowInfoWndOnHoliday, LMDRadioButton6->isChecked() ? 1 : 0);
}

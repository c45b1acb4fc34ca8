/*
 * Shows two check boxes and copies them to and from the settings store as integers, where any
 * non-zero value reads as ticked and a save writes 1 or 0.
 */
#include "ConfirmationF.h"

#include <QCheckBox>
#include <QVBoxLayout>

TConfirmationF::TConfirmationF(SettingsStore& store, QWidget* parent)
    : TSettingsFrame(store, Keys::ConfirmationGroup, parent) {
    setObjectName(QStringLiteral("FConfirmation"));
    confirmDeleteBox = Tagged(new QCheckBox(tr("confirm task &deletion"), this), 0);
    confirmDeleteBox->setObjectName("LMDCheckBox2");
    confirmExitBox = Tagged(new QCheckBox(tr("confirm application e&xit"), this), 1);
    confirmExitBox->setObjectName("LMDCheckBox1");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(confirmDeleteBox);
    layout->addWidget(confirmExitBox);
    layout->addStretch();
}

void TConfirmationF::LoadSettings() {
    confirmDeleteBox->setChecked(FSettings.ReadInteger(Keys::ConfirmDelete) != 0);
    confirmExitBox->setChecked(FSettings.ReadInteger(Keys::ConfirmExit) != 0);
}

bool TConfirmationF::SaveSettings() {
    // The first refused value ends the chain, so the exit choice is then not written in that save.
    return Put(Keys::ConfirmDelete, confirmDeleteBox->isChecked() ? 1 : 0) &&
           Put(Keys::ConfirmExit, confirmExitBox->isChecked() ? 1 : 0);
}

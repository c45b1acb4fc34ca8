#include "ConfirmationF.h"

#include <QCheckBox>
#include <QVBoxLayout>

TConfirmationF::TConfirmationF(SettingsStore& store, QWidget* parent)
    : TSettingsFrame(store, Keys::ConfirmationGroup, parent) {
    setObjectName(QStringLiteral("FConfirmation"));
    LMDCheckBox2 = Tagged(new QCheckBox("confirm task deletion", this), 0);
    LMDCheckBox2->setObjectName("LMDCheckBox2");
    LMDCheckBox1 = Tagged(new QCheckBox("confirm application exit", this), 1);
    LMDCheckBox1->setObjectName("LMDCheckBox1");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LMDCheckBox2);
    layout->addWidget(LMDCheckBox1);
    layout->addStretch();
}

void TConfirmationF::LoadSettings() {
    LMDCheckBox2->setChecked(FSettings.ReadInteger(Keys::ConfirmDelete) != 0);
    LMDCheckBox1->setChecked(FSettings.ReadInteger(Keys::ConfirmExit) != 0);
}

bool TConfirmationF::SaveSettings() {
    return Put(Keys::ConfirmDelete, LMDCheckBox2->isChecked() ? 1 : 0) &&
           Put(Keys::ConfirmExit, LMDCheckBox1->isChecked() ? 1 : 0);
}

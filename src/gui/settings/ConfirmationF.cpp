#include "ConfirmationF.h"

#include <QCheckBox>
#include <QVBoxLayout>

TConfirmationF::TConfirmationF(SettingsStore& store, QWidget* parent)
    : TSettingsFrame(store, QStringLiteral("Confirmation"), parent) {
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
    LMDCheckBox2->setChecked(FSettings.ReadInteger("ConfirmDelete") != 0);
    LMDCheckBox1->setChecked(FSettings.ReadInteger("ConfirmExit") != 0);
}

bool TConfirmationF::SaveSettings() {
    return Put("ConfirmDelete", LMDCheckBox2->isChecked() ? 1 : 0) &&
           Put("ConfirmExit", LMDCheckBox1->isChecked() ? 1 : 0);
}

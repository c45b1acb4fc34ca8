#pragma once

#include "SettingsFrame.h"

class QCheckBox;

// The "Confirmation" group: asking before deleting a task and before leaving.
class TConfirmationF : public TSettingsFrame {
    Q_OBJECT

public:
    TConfirmationF(SettingsStore& store, QWidget* parent);

    void LoadSettings() override;
    bool SaveSettings() override;

private:
    QCheckBox* confirmDeleteBox;
    QCheckBox* confirmExitBox;
};

#pragma once

#include "SettingsFrame.h"

class QCheckBox;
class QLabel;
class QSpinBox;
class Speaker;

// The "Reminders" group: how a reminder nobody answers asks again, every so many minutes:
// its sound once more, read aloud, and its notification back when it was dismissed. Whether
// reminders can be spoken here is asked the first time the group is shown (the speech service
// may take a moment to answer), and said under the box when they cannot.
class TRemindersF : public TSettingsFrame {
    Q_OBJECT

public:
    // Without `voice` reminders cannot be spoken, and the group says so.
    TRemindersF(SettingsStore& store, QWidget* parent, Speaker* voice = nullptr);

    void LoadSettings() override;
    bool SaveSettings() override;

    // Asks the speech service whether it can speak and shows the answer.
    void CheckSpeech();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Speaker* FVoice;
    bool FSpeechChecked = false;
    QSpinBox* repeatMinutesSpin;
    QCheckBox* repeatSoundBox;
    QCheckBox* speakBox;
    QLabel* speechStateLabel;
    QCheckBox* notificationReturnsBox;
};

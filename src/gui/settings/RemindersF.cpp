/*
 * Moves four settings about repeating an unanswered reminder between the controls and the store,
 * and checks apart from that whether speech works. The check is queued by the first showEvent and
 * runs once from there. Its result changes only the label under the speak box, so the speak
 * setting loads and saves the same way with or without speech.
 */
#include "RemindersF.h"

#include "Speaker.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A day between repeats is the most that still means "until someone answers".
constexpr int LongestRepeatMinutes = 24 * 60;

} // namespace

// `voice` is kept as a plain pointer and first used in CheckSpeech, so when it is not null it must
// still be alive then.
TRemindersF::TRemindersF(SettingsStore& store, QWidget* parent, Speaker* voice)
    : TSettingsFrame(store, Keys::RemindersGroup, parent), FVoice(voice) {
    setObjectName(QStringLiteral("FReminders"));
    repeatMinutesSpin = Tagged(new QSpinBox(this), 0);
    repeatMinutesSpin->setObjectName("spinRepeatMinutes");
    // The range also limits what LoadSettings can show: a stored 0 appears as 1 and a stored 5000
    // as 1440, and the next save writes that limited number.
    repeatMinutesSpin->setRange(1, LongestRepeatMinutes);
    auto* repeatLabel = new QLabel(tr("Ask again every (&minutes):"), this);
    repeatLabel->setBuddy(repeatMinutesSpin);
    auto* interval = new QHBoxLayout;
    interval->addWidget(repeatLabel);
    interval->addWidget(repeatMinutesSpin);
    interval->addStretch();

    repeatSoundBox = Tagged(new QCheckBox(tr("play its s&ound again"), this), 1);
    repeatSoundBox->setObjectName("chkRepeatSound");
    speakBox = Tagged(new QCheckBox(tr("s&peak its name and text"), this), 2);
    speakBox->setObjectName("chkSpeak");
    speechStateLabel = new QLabel(this);
    speechStateLabel->setObjectName("lblSpeechState");
    speechStateLabel->setWordWrap(true);
    speechStateLabel->setVisible(false);
    notificationReturnsBox =
        Tagged(new QCheckBox(tr("show a dismissed &notification again"), this), 3);
    notificationReturnsBox->setObjectName("chkNotificationReturns");

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(interval);
    layout->addWidget(repeatSoundBox);
    layout->addWidget(speakBox);
    layout->addWidget(speechStateLabel);
    layout->addWidget(notificationReturnsBox);
    layout->addStretch();
}

void TRemindersF::LoadSettings() {
    repeatMinutesSpin->setValue(FSettings.ReadInteger(Keys::RepeatMinutes));
    repeatSoundBox->setChecked(FSettings.ReadInteger(Keys::RepeatSound) != 0);
    speakBox->setChecked(FSettings.ReadInteger(Keys::SpeakReminders) != 0);
    notificationReturnsBox->setChecked(FSettings.ReadInteger(Keys::NotificationReturns) != 0);
}

// Put runs from left to right and stops at the first refusal, leaving the later values unwritten.
bool TRemindersF::SaveSettings() {
    return Put(Keys::RepeatMinutes, repeatMinutesSpin->value()) &&
           Put(Keys::RepeatSound, repeatSoundBox->isChecked() ? 1 : 0) &&
           Put(Keys::SpeakReminders, speakBox->isChecked() ? 1 : 0) &&
           Put(Keys::NotificationReturns, notificationReturnsBox->isChecked() ? 1 : 0);
}

void TRemindersF::showEvent(QShowEvent* event) {
    TSettingsFrame::showEvent(event);
    // Once the group is on the screen: the answer may take the speech service a moment.
    if (!FSpeechChecked) {
        // Set before the timer fires, so hiding and showing the group again in between does not
        // queue a second check.
        FSpeechChecked = true;
        // A zero delay runs the check after control returns to the event loop. With `this` as its
        // context, the call is dropped if the frame is destroyed first.
        QTimer::singleShot(0, this, &TRemindersF::CheckSpeech);
    }
}

void TRemindersF::CheckSpeech() {
    const QString problem =
        FVoice != nullptr ? FVoice->Unavailable()
                          : tr("Reminders cannot be spoken: this copy of Mindlark has no speech.");
    // The choice stays: the service may be there at the next reminder.
    speechStateLabel->setText(problem);
    // An empty answer means there is nothing to report, and the label then takes no room in the
    // layout.
    speechStateLabel->setVisible(!problem.isEmpty());
}

/*
 * Keeps one shared on/off phase and pushes it to the joined labels at each timer tick. Labels are
 * held through guarded pointers, and destroyed ones are pruned before the list is used.
 */
#include "ReminderBlink.h"

#include "BlinkingNameLabel.h"

#include <algorithm>

namespace {

constexpr int BlinkMs = 500;

} // namespace

ReminderBlink::ReminderBlink(QObject* parent) : QObject(parent) {
    FTimer.setObjectName("blinkTimer");
    FTimer.setInterval(BlinkMs);
    connect(&FTimer, &QTimer::timeout, this, &ReminderBlink::Beat);
}

void ReminderBlink::Join(BlinkingNameLabel* name) {
    Prune();
    if (std::find(FNames.begin(), FNames.end(), name) == FNames.end())
        FNames.emplace_back(name);
    // Beat flips the phase, so false here makes the letters appear at once; restarting the timer
    // then gives them a full 500 ms.
    FShown = false;
    Beat();
    FTimer.start();
}

void ReminderBlink::Leave(BlinkingNameLabel* name) {
    std::erase(FNames, QPointer<BlinkingNameLabel>(name));
    Prune();
    name->SetLettersShown(true);
    if (FNames.empty()) {
        FTimer.stop();
        FShown = true;
    }
}

void ReminderBlink::Beat() {
    Prune();
    // Reached when the remaining labels were destroyed without leaving.
    if (FNames.empty()) {
        FTimer.stop();
        FShown = true;
        return;
    }
    FShown = !FShown;
    for (const QPointer<BlinkingNameLabel>& name : FNames)
        if (name)
            name->SetLettersShown(FShown);
}

// A window released without leaving (the program tearing down) leaves no dangling name.
void ReminderBlink::Prune() {
    std::erase_if(FNames, [](const QPointer<BlinkingNameLabel>& name) { return name.isNull(); });
}

#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <vector>

class BlinkingNameLabel;

// The beat the names of all open reminder windows blink to. After a holiday hundreds of
// reminders may be open at once: one timer for all of them wakes the program twice a second
// however many there are, where a timer of each window's own woke it hundreds of times. The
// timer runs only while a name follows it, and every name follows the same phase, so they
// all blink in step.
class ReminderBlink : public QObject {
    Q_OBJECT

public:
    explicit ReminderBlink(QObject* parent = nullptr);

    // `name` follows the beat from now on. A new beat starts with the letters shown, so the
    // name of a window that has just appeared is seen at once and the others fall in with it.
    void Join(BlinkingNameLabel* name);
    // `name` no longer follows the beat and keeps its letters shown; the last one to leave
    // stops the timer.
    void Leave(BlinkingNameLabel* name);

    bool LettersShown() const { return FShown; }
    const QTimer& Timer() const { return FTimer; }

private:
    void Beat();
    void Prune();

    QTimer FTimer;
    bool FShown = true;
    std::vector<QPointer<BlinkingNameLabel>> FNames;
};

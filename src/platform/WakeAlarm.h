#pragma once

#include <QDateTime>

// Wakes the computer from sleep at a given moment, so that a reminder due while it sleeps
// comes on time. One alarm at a time: arming again replaces it.
class WakeAlarm {
public:
    virtual ~WakeAlarm() = default;

    // Whether this computer lets the program wake it (the helper that holds the right to do
    // so is there and has it). Settled on the first question; false from then on after a
    // failure.
    virtual bool IsAvailable() = 0;
    // Wakes the computer at `moment`, replacing the alarm armed before.
    virtual void Arm(const QDateTime& moment) = 0;
    // No alarm from now on.
    virtual void Disarm() = 0;
    // Waits at most `timeoutMs` until the alarm armed last is in force: before the computer
    // sleeps, an alarm still on its way would be lost. False when it did not come.
    virtual bool WaitUntilArmed(int timeoutMs) = 0;
};

#pragma once

#include <QObject>

class QSocketNotifier;

// Tells when the computer's clock is set (by the user, by NTP stepping it, after a resume that
// corrected it): a timer armed for a moment that was computed before the jump would otherwise
// come early or late. Linux cancels a realtime timerfd armed with TFD_TIMER_CANCEL_ON_SET
// whenever the clock is set; the watcher notices, arms it again and says so.
class ClockJumpWatcher : public QObject {
    Q_OBJECT

public:
    explicit ClockJumpWatcher(QObject* parent = nullptr);
    ~ClockJumpWatcher() override;

    // Starts watching; false where the system offers no such timer (the program then relies on
    // its regular tick, as before).
    bool Start();

signals:
    void Jumped();

private:
    bool Arm();
    void Readable();

    int FTimer = -1;
    QSocketNotifier* FNotifier = nullptr;
};

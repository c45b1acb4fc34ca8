#pragma once

#include "WakeAlarm.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

class QProcess;

// The wake alarm of Linux: a timer on CLOCK_REALTIME_ALARM, held by the small helper
// mindlark-wake, which alone carries CAP_WAKE_ALARM. The helper runs from the first question
// or alarm on and is told each new time on its standard input; disarming ends it, and so does
// the end of the program (a wake-up with nobody to remind is no use).
class WakeHelperAlarm : public QObject, public WakeAlarm {
    Q_OBJECT

public:
    // Finds the helper beside the program's executable, then in the installed libexec folder.
    explicit WakeHelperAlarm(QObject* parent = nullptr);
    // Runs the first of `candidates` that exists (tests).
    explicit WakeHelperAlarm(QStringList candidates, QObject* parent = nullptr);
    ~WakeHelperAlarm() override;

    bool IsAvailable() override;
    void Arm(const QDateTime& moment) override;
    void Disarm() override;
    bool WaitUntilArmed(int timeoutMs) override;

    // The helper's path, or empty when none was found.
    QString HelperPath() const;
    // The helper's process id while it runs (tests read its timer), else 0.
    qint64 HelperProcessId() const;
    // The moment last armed, invalid while disarmed.
    QDateTime Armed() const { return FArmed; }
    // Why waking is not available, once that is known.
    QString UnavailableWhy() const { return FUnavailableWhy; }
    // The moment the helper last said it armed, invalid until then.
    QDateTime Confirmed() const { return FConfirmed; }

private:
    enum class State { Unknown, Available, Unavailable };

    // Starts the helper and waits for its first line; false (and the state Unavailable) when
    // it cannot hold an alarm.
    bool StartHelper();
    // Takes in the lines the helper has written.
    void ReadHelper();
    void HelperFinished(QProcess* helper, int exitCode);

    QStringList FCandidates;
    QProcess* FHelper = nullptr;
    State FState = State::Unknown;
    QDateTime FArmed;
    QDateTime FConfirmed;
    QString FUnavailableWhy;
};

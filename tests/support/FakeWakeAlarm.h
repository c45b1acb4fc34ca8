#pragma once

#include "WakeAlarm.h"

#include <QDateTime>
#include <QStringList>

// Records what it is asked: "Arm <local time, ISO>" or "Disarm". With `Available` false it
// answers that the computer cannot be woken; with `Takes` false an armed time never comes
// into force.
class FakeWakeAlarm : public WakeAlarm {
public:
    bool Available = true;
    bool Takes = true;
    int AvailabilityQuestions = 0;
    QStringList Calls;
    QDateTime Armed;

    bool IsAvailable() override {
        ++AvailabilityQuestions;
        return Available;
    }
    void Arm(const QDateTime& moment) override {
        Calls << QStringLiteral("Arm ") + moment.toString(Qt::ISODate);
        Armed = moment;
    }
    void Disarm() override {
        Calls << QStringLiteral("Disarm");
        Armed = QDateTime();
    }
    bool WaitUntilArmed(int) override { return Takes; }
};

#pragma once

#include <QDBusConnection>
#include <QString>
#include <QVariant>
#include <QVariantList>

// The command line's side of the running program's bus interface (ControlBus).
class ControlClient {
public:
    // The session bus of this process's environment.
    ControlClient();

    // Whether a running copy holds the bus name.
    bool IsRunning() const;

    struct Reply {
        bool ok = false;
        QVariant value;      // the method's result, when it has one
        QVariantList values; // every value of the answer, for a method with several
        QString errorName;   // the D-Bus error, when !ok
        QString error;       // its message
    };
    // Long enough for a program busy saving; a program that does not answer is reported.
    static constexpr int CallTimeoutMs = 30000;
    // Waits `timeoutMs` for the answer (a sync round talks to a server first).
    Reply Call(const char* method, const QVariantList& arguments, int timeoutMs = CallTimeoutMs);

private:
    QDBusConnection FBus;
};

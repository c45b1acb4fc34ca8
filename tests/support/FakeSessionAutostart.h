#pragma once

#include "SessionAutostart.h"

#include <QString>
#include <QStringList>

// Keeps the registered program in memory and records each change asked of it, e.g.
// "Register /opt/mindlark" or "Unregister". With `RegisterError` set, Register fails with
// that text and changes nothing.
class FakeSessionAutostart : public SessionAutostart {
public:
    QString Program;
    QString RegisterError;
    QStringList Calls;

    QString RegisteredProgram() const override { return Program; }

    bool Register(const QString& programPath, QString* error) override {
        Calls << QStringLiteral("Register ") + programPath;
        if (!RegisterError.isEmpty()) {
            if (error != nullptr)
                *error = RegisterError;
            return false;
        }
        Program = programPath;
        return true;
    }

    void Unregister() override {
        Calls << QStringLiteral("Unregister");
        Program.clear();
    }
};

#pragma once

#include <QString>

// Starting the program with the user's desktop session ("load on Windows startup"): the Run
// key on Windows, an XDG autostart entry on Linux.
class SessionAutostart {
public:
    virtual ~SessionAutostart() = default;
    // The program that the entry starts now, "" when there is no entry.
    virtual QString RegisteredProgram() const = 0;
    // Makes the session start `programPath`; false (with `error` set) when the entry cannot
    // be written.
    virtual bool Register(const QString& programPath, QString* error) = 0;
    // Removes the entry; a missing entry or folder is no error.
    virtual void Unregister() = 0;
};

#pragma once

// Ends the user's session or the computer. Each call returns whether the system accepted
// the request; nothing is shown to the user. `force` asks to go ahead regardless of what
// would otherwise hold the request up (inhibitors, applications that want to be asked),
// as far as the system permits.
class SessionControl {
public:
    virtual ~SessionControl() = default;
    virtual bool PowerOff(bool force) = 0;
    virtual bool Reboot(bool force) = 0;
    // Shuts down without powering off.
    virtual bool Halt(bool force) = 0;
    // Ends the user's own session.
    virtual bool LogOff(bool force) = 0;
};

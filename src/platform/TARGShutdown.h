#pragma once

#include "task/ShutdownRequest.h"

#include <cstdint>

class SessionControl;

// Ends the user's work as its Flags ask: log off, shut down, power off or restart, each
// optionally forced. One component serves one request.
class TARGShutdown {
public:
    explicit TARGShutdown(SessionControl& session) : FSession(session) {}

    ShutdownFlags Flags;

    // The classic exit flag word composed from Flags (force 4, log off 0, restart 2,
    // shut down 1, power off 8), kept as the record of what was asked. Nothing is cleared.
    void Set_shutdown_flags();
    uint32_t ExitFlags() const { return FExitFlags; }

    // Composes the flag word and carries it out: power off, else restart, else shut down,
    // else (no kind asked, as for a plain log off) log off. True when the system accepted.
    bool Shutdown();

private:
    SessionControl& FSession;
    uint32_t FExitFlags = 0;
};

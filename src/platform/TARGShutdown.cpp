/*
 * Turns the requested flags into one bit word, then picks a single session call from that word.
 * Force is no action of its own: it is passed along as an argument.
 */
#include "TARGShutdown.h"

#include "SessionControl.h"

namespace {
constexpr uint32_t EwxForce = 4, EwxLogoff = 0, EwxReboot = 2, EwxShutdown = 1, EwxPoweroff = 8;
}

void TARGShutdown::Set_shutdown_flags() {
    const std::pair<ShutdownFlag, uint32_t> bits[] = {
        {ShutdownFlag::sfFORCE, EwxForce},       {ShutdownFlag::sfLOGOFF, EwxLogoff},
        {ShutdownFlag::sfREBOOT, EwxReboot},     {ShutdownFlag::sfSHUTDOWN, EwxShutdown},
        {ShutdownFlag::sfPOWEROFF, EwxPoweroff},
    };
    // Bits are only added: force with restart gives 4 | 2 = 6, while log off adds 0 and leaves no
    // trace.
    for (const auto& [flag, bit] : bits)
        if (Flags.Has(flag))
            FExitFlags |= bit;
}

bool TARGShutdown::Shutdown() {
    Set_shutdown_flags();
    const bool force = (FExitFlags & EwxForce) != 0;
    if (FExitFlags & EwxPoweroff)
        return FSession.PowerOff(force);
    if (FExitFlags & EwxReboot)
        return FSession.Reboot(force);
    if (FExitFlags & EwxShutdown)
        return FSession.Halt(force);
    return FSession.LogOff(force);
}

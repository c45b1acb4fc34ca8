/*
 * Recognises a shutdown command by its marker, reads the decimal code behind it and maps that code
 * to a set of flags.
 */
#include "ShutdownRequest.h"

#include "DecimalInt.h"

bool IsShutdownRequest(std::string_view command) {
    // substr stops at the end of the text, so a command shorter than the marker simply compares
    // unequal.
    return command.substr(0, ShutdownMarker.size()) == ShutdownMarker;
}

std::optional<int32_t> ShutdownCode(std::string_view command) {
    if (!IsShutdownRequest(command))
        return std::nullopt;
    return ParseDecimalInt(command.substr(ShutdownMarker.size()));
}

ShutdownFlags::ShutdownFlags(std::initializer_list<ShutdownFlag> flags) {
    for (ShutdownFlag flag : flags)
        Add(flag);
}

ShutdownFlags ShutdownFlags::FromCode(int32_t code) {
    ShutdownFlags flags;
    // Code 20 is 16 + 4 and gives restart with force; 3 matches no case and gives no kind, not
    // two.
    switch (code & 15) {
    case 1:
        flags.Add(ShutdownFlag::sfSHUTDOWN);
        break;
    case 2:
        flags.Add(ShutdownFlag::sfPOWEROFF);
        break;
    case 4:
        flags.Add(ShutdownFlag::sfREBOOT);
        break;
    case 8:
        flags.Add(ShutdownFlag::sfLOGOFF);
        break;
    default:
        break;
    }
    if ((code & 16) != 0)
        flags.Add(ShutdownFlag::sfFORCE);
    return flags;
}

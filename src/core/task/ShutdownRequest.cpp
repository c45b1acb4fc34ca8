#include "ShutdownRequest.h"

#include <charconv>

bool IsShutdownRequest(std::string_view command) {
    return command.substr(0, ShutdownMarker.size()) == ShutdownMarker;
}

std::optional<int32_t> ShutdownCode(std::string_view command) {
    if (!IsShutdownRequest(command))
        return std::nullopt;
    std::string_view text = command.substr(ShutdownMarker.size());
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    int32_t code = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return code;
}

ShutdownFlags::ShutdownFlags(std::initializer_list<ShutdownFlag> flags) {
    for (ShutdownFlag flag : flags)
        Add(flag);
}

ShutdownFlags ShutdownFlags::FromCode(int32_t code) {
    ShutdownFlags flags;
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

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A task's Command can ask to end the session or the computer: the shutdown marker, three
// bullets and a blank, at the very start, then the shutdown code in decimal: kind 1
// shutdown, 2 power off, 4 restart, 8 log off, plus 16 for force.
inline constexpr std::string_view ShutdownMarker = "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2 ";

bool IsShutdownRequest(std::string_view command);

// The code after the marker, read as a strict decimal integer (an optional sign and digits,
// nothing else); nothing when it is not one.
std::optional<int32_t> ShutdownCode(std::string_view command);

// What a shutdown request asks for, as a set of flags.
enum class ShutdownFlag : uint8_t { sfFORCE, sfLOGOFF, sfREBOOT, sfSHUTDOWN, sfPOWEROFF };

class ShutdownFlags {
public:
    ShutdownFlags() = default;
    ShutdownFlags(std::initializer_list<ShutdownFlag> flags);

    void Add(ShutdownFlag flag) { FBits |= Bit(flag); }
    bool Has(ShutdownFlag flag) const { return (FBits & Bit(flag)) != 0; }
    bool Empty() const { return FBits == 0; }
    bool operator==(const ShutdownFlags&) const = default;

    // The flags a shutdown code asks for: the kind from its low four bits taken as a whole
    // (1, 2, 4 or 8; any other value asks for no kind), force from 16.
    static ShutdownFlags FromCode(int32_t code);

private:
    static uint8_t Bit(ShutdownFlag flag) {
        return static_cast<uint8_t>(1u << static_cast<int>(flag));
    }
    uint8_t FBits = 0;
};

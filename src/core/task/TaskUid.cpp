#include "TaskUid.h"

#include <cstdint>
#include <random>

std::string NewTaskUid() {
    // One generator per thread, seeded once: a random_device read per task would be slow
    // when a large file without UIDs is loaded.
    thread_local std::mt19937_64 generator{[] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }()};
    uint8_t bytes[16];
    for (size_t i = 0; i < sizeof bytes; i += 8) {
        const uint64_t value = generator();
        for (size_t k = 0; k < 8; ++k)
            bytes[i + k] = static_cast<uint8_t>(value >> (8 * k));
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < sizeof bytes; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        out += Hex[bytes[i] >> 4];
        out += Hex[bytes[i] & 0x0F];
    }
    return out;
}

// SMS.dat: every gateway section read, and an address composed for each.
#include "storage/SmsGateway.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The number is fixed, so only the gateway data varies between inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<TSMSGateway> gateways =
        ParseSmsGateways(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const TSMSGateway& gateway : gateways) {
        const std::string address = ComposeSmsAddress(gateway, "48", "600100200");
        // An address must be longer than its gateway's name: a name of 10 characters needs at
        // least 11.
        if (address.size() < gateway.GatewayName.size() + 1) {
            std::fprintf(stderr, "an address without its gateway\n");
            std::abort();
        }
    }
    return 0;
}

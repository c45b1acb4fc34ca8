// A WebDAV multistatus answer comes from a server we do not control: whatever it sends, the
// reader ends without a crash, and every response it keeps names an href.
#include "DavMultistatus.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray xml(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    DavMultistatus::ErrorCondition(xml);
    const std::optional<DavMultistatus> found = DavMultistatus::Parse(xml);
    if (!found)
        return 0;
    for (const DavResponse& response : found->responses) {
        if (response.href.isEmpty()) {
            std::fprintf(stderr, "kept a response without an href\n");
            std::abort();
        }
    }
    return 0;
}

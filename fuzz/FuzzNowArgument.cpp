// The --now argument: an accepted moment is a calendar moment, and written out in the same
// form it reads back as itself.
#include "NowArgument.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<TDateTime> now = ParseNowArgument(text);
    if (!now)
        return 0;
    if (!IsCalendarDateTime(*now)) {
        std::fprintf(stderr, "accepted a moment outside the calendar\n");
        std::abort();
    }
    const DateTimeParts p = DecodeDateTime(*now);
    char again[32];
    std::snprintf(again, sizeof again, "%04lld-%02d-%02dT%02d:%02d:%02d",
                  static_cast<long long>(p.year), p.month, p.day, p.hour, p.minute, p.second);
    const std::optional<TDateTime> back = ParseNowArgument(QString::fromLatin1(again));
    if (!back || *back != *now) {
        std::fprintf(stderr, "%s does not read back\n", again);
        std::abort();
    }
    return 0;
}

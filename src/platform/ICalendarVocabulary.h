#pragma once

// What the export and the import of iCalendar share: the names of our own properties, the
// owner of a libical component, and day lists of rules.

#include <libical/ical.h>

#include <cctype>
#include <memory>
#include <string>
#include <string_view>

namespace ICalendarVocabulary {

inline constexpr std::string_view XPrefix = "X-MINDLARK-";
// Stop as this program keeps it: the RRULE's UNTIL must be UTC, which cannot name a
// wall-clock time the zone skips, and a task without a rule has no UNTIL at all.
inline constexpr std::string_view XStop = "X-MINDLARK-STOP";

struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentDeleter>;

// The X- property of a task file key: "X-MINDLARK-" and the key in capitals, '_' as '-'.
inline std::string XName(std::string_view key) {
    std::string name(XPrefix);
    for (const char c : key)
        name += c == '_' ? '-' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// "from,from+1,...,to", as BYMONTHDAY lists days.
inline std::string DayRange(int from, int to) {
    std::string out;
    for (int d = from; d <= to; ++d)
        out += (out.empty() ? "" : ",") + std::to_string(d);
    return out;
}

} // namespace ICalendarVocabulary

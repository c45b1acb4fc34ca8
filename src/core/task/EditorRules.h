#pragma once

#include "DateTime.h"
#include "Translatable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The arithmetic behind the task editor's fields: reading the "Show in Hot" lead time, the
// end date a default task period gives, and the readable text of a shutdown request.

// The outcome of reading a "Show in Hot" text such as "2 days" or "10 m".
struct THotLeadTime {
    enum class Status {
        Ok,
        // No space, or an unknown unit letter after the first space.
        Unknown,
        // The count before the first space is not a whole decimal number.
        NotANumber,
    };
    Status Result = Status::Ok;
    double ToHot = 0.0;    // days
    std::string ToHotDesc; // the text stored with it, e.g. "2 days"
    std::string Count;     // the text read as the count (for the NotANumber message)
};

// Reads the text, trimmed: empty gives 0 and "". Otherwise a signed decimal count, one
// space, and a unit chosen by the first letter after that space in either case (d day,
// h hour, m minute, w week; "1 month" therefore reads as one minute). The stored text is
// the count, the unit's word and an "s" for a count above 1.
THotLeadTime ReadHotLeadTime(std::string_view text);

// The end a default task period such as "2 weeks" gives from `base`: the count before the
// first space and the lower-case letter right after it (d days, w weeks, m months, y years;
// any other letter keeps the date). Months and years keep the day of the month, except that
// a day the target month lacks becomes its last day (31 January + 1 month = 28 or 29
// February), as the repeat rules do. The time of day is kept. Nothing when the count is not
// a whole decimal number or the text has no space.
std::optional<TDateTime> ApplyDefaultPeriod(TDateTime base, std::string_view period);

// The command box's text for a shutdown request: the marker, the kind's words for the kind
// in the low four bits (1, 2, 4, 8; nothing for any other value), "(force) " when `force`,
// and three closing bullets. The words pass through `translate` when one is given; without
// one they are English.
std::string ShutdownText(int32_t flags, bool force, const TextTranslation& translate = {});

// The Command stored for a shutdown request: the marker and the code in decimal.
std::string ShutdownCommand(int32_t flags);

// The folder part of a path as the editor remembers it: everything before the last '/',
// no trailing separator except for the root itself ("/"); "" when there is no '/'.
std::string FolderPart(std::string_view path);

// The weekend choice of the quick cycle menu: on only when asked for and the rule is not a
// daily rule with a count below 2; 1 on, -1 off.
int32_t QuickNoWeekend(bool wanted, int32_t cycleMode, int32_t cycle1, int32_t cycle2);

// A file filter written as "Description|patterns|Description|patterns", patterns separated
// by ';', as Qt's file dialogs take it: "Description (pattern pattern);;...". "*.*" becomes
// "*", so that files without an extension are shown too.
std::string DialogFilter(std::string_view filter);

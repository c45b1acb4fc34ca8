#pragma once

#include "task/DateTime.h"

#include <QString>

#include <optional>

// The value of `--now`: YYYY-MM-DDTHH:MM[:SS], local wall-clock time, a real calendar date
// from the year 1 on; nothing when the text is not such a moment.
std::optional<TDateTime> ParseNowArgument(const QString& text);

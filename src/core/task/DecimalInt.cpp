/*
 * Parses with from_chars, which takes a minus but no plus; comparing its end pointer with the
 * text's end rejects leftovers such as "12a".
 */
#include "task/DecimalInt.h"

#include <charconv>

std::optional<int32_t> ParseDecimalInt(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

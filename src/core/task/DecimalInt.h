#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A strict signed decimal that fits 32 bits: an optional sign and digits, nothing around
// them. One leading '+' is skipped first, so "+-5" reads as -5, as the boxes always took it.
std::optional<int32_t> ParseDecimalInt(std::string_view text);

/*
 * Checks the text typed for a mail server and its port by syntax alone, without any network
 * lookup. The address check tries a dotted IPv4 reading first and falls back to host name rules,
 * both working on the parts from one splitter. The functions share no state, and empty text passes
 * both public checks.
 */
#include "storage/ServerAddress.h"

#include <cstddef>
#include <vector>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool AllDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (const char c : text)
        if (!IsDigit(c))
            return false;
    return true;
}

// Keeps empty parts, so "a..b" gives "a", "" and "b", and returns at least one part even for empty
// text. The parts are views into `text`.
std::vector<std::string_view> SplitAtDots(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t dot = text.find('.', start);
        if (dot == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
}

// Up to three digits with a value of at most 255.
bool IsOctet(std::string_view part) {
    // The length limit keeps the sum at 999 or less; leading zeros pass, so "007" counts as 7.
    if (part.size() > 3 || !AllDigits(part))
        return false;
    int value = 0;
    for (const char c : part)
        value = value * 10 + (c - '0');
    return value <= 255;
}

bool IsIPv4(std::string_view text) {
    const std::vector<std::string_view> parts = SplitAtDots(text);
    if (parts.size() != 4)
        return false;
    for (const std::string_view part : parts)
        if (!IsOctet(part))
            return false;
    return true;
}

bool IsHostLabel(std::string_view label) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
        return false;
    for (const char c : label)
        if (!IsLetter(c) && !IsDigit(c) && c != '-')
            return false;
    return true;
}

} // namespace

bool IsValidServerAddress(std::string_view text) {
    if (text.empty())
        return true;
    if (IsIPv4(text))
        return true;
    std::string_view name = text;
    // Only one dot goes: "host.." still ends in an empty label and is refused.
    if (name.back() == '.')
        name.remove_suffix(1);
    if (name.empty() || name.size() > 253)
        return false;
    const std::vector<std::string_view> labels = SplitAtDots(name);
    for (const std::string_view label : labels)
        if (!IsHostLabel(label))
            return false;
    // An all-digit last label means a dotted number, and that was not an IPv4 address.
    return !AllDigits(labels.back());
}

bool IsValidServerPort(std::string_view text) {
    if (text.empty())
        return true;
    if (!AllDigits(text))
        return false;
    long value = 0;
    for (const char c : text) {
        value = value * 10 + (c - '0');
        // Stopping here keeps `value` from overflowing on long digit strings.
        if (value > 65535)
            return false;
    }
    return value >= 1;
}

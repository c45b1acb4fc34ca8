/*
 * Orders version texts. IsNewerVersion splits both texts into base and suffix, then lets
 * CompareVersionSegments walk the bases and, on a tie, the suffixes; each pair of segments goes to
 * CompareNumbers or CompareTexts. Results are negative, zero or positive for left against right,
 * and the first segment that differs decides.
 */
#include "task/VersionCompare.h"

#include <algorithm>

namespace {

// Sorts after "alpha", "beta" and "rc" because the first differing letter decides and z is the
// last.
constexpr std::string_view NoSuffix = "zeta";

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

// Two digit strings of any length, without converting them (no overflow on long runs).
int CompareNumbers(std::string_view left, std::string_view right) {
    // A segment of zeros only becomes empty, so "0" equals "000" and comes before any other
    // number.
    auto skipZeros = [](std::string_view text) {
        const auto first = text.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view() : text.substr(first);
    };
    left = skipZeros(left);
    right = skipZeros(right);
    // Without leading zeros the longer number is the larger: "10" has two digits against one for
    // "9". Equal lengths can then be compared as text.
    if (left.size() != right.size())
        return left.size() < right.size() ? -1 : 1;
    return Sign(left.compare(right));
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The order a user's locale gives plain version words: letters regardless of case first,
// then lower case before upper case ("beta" < "Beta" < "rc").
int CompareTexts(std::string_view left, std::string_view right) {
    const auto mismatch = std::mismatch(left.begin(), left.end(), right.begin(), right.end(),
                                        [](char a, char b) { return Lower(a) == Lower(b); });
    if (mismatch.first != left.end() || mismatch.second != right.end()) {
        // The text that is a prefix of the other comes first, so "rc" is before "rc1".
        if (mismatch.first == left.end())
            return -1;
        if (mismatch.second == right.end())
            return 1;
        // Unsigned, so that bytes above 127 sort after ASCII whether or not char is signed.
        const auto a = static_cast<unsigned char>(Lower(*mismatch.first));
        const auto b = static_cast<unsigned char>(Lower(*mismatch.second));
        return a < b ? -1 : 1;
    }
    // Here both texts have the same length and differ at most in case, so one index serves both.
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (left[i] != right[i]) {
            const bool leftLower = left[i] >= 'a' && left[i] <= 'z';
            return leftLower ? -1 : 1;
        }
    }
    return 0;
}

} // namespace

VersionParts SplitVersion(std::string_view version) {
    const auto blank = version.find(' ');
    if (blank == std::string_view::npos)
        return {std::string(version), std::string(NoSuffix)};
    return {std::string(version.substr(0, blank)), std::string(version.substr(blank + 1))};
}

std::string VersionOfTitle(std::string_view title) {
    const auto blank = title.find(' ');
    return std::string(blank == std::string_view::npos ? title : title.substr(blank + 1));
}

// The segments are views into `text`, which must outlive them.
std::vector<std::string_view> SplitSegments(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further separator, end is text.size(), and start then moves past it and ends
        // the loop. "1..2" gives "1" and "2".
        const auto end = std::min(text.find_first_of(separators, start), text.size());
        if (end > start)
            segments.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

int CompareVersionSegments(std::string_view left, std::string_view right,
                           std::string_view separators) {
    const auto a = SplitSegments(left, separators);
    const auto b = SplitSegments(right, separators);
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int order = AllDigits(a[i]) && AllDigits(b[i]) ? CompareNumbers(a[i], b[i])
                                                             : CompareTexts(a[i], b[i]);
        if (order != 0)
            return order;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return 0;
}

bool IsNewerVersion(std::string_view candidate, std::string_view ownVersion) {
    if (candidate.empty())
        return false;
    const VersionParts own = SplitVersion(ownVersion);
    const VersionParts other = SplitVersion(candidate);
    // The own version stands on the left, so a negative order means it is the older one. With own
    // "1.0 beta 2" and candidate "1.0" the bases tie, "beta" comes before "zeta", and the
    // candidate is newer.
    const int bases = CompareVersionSegments(own.Base, other.Base, ".");
    if (bases != 0)
        return bases < 0;
    return CompareVersionSegments(own.Suffix, other.Suffix, " .") < 0;
}

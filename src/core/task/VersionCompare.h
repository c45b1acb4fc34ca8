#pragma once

#include <string>
#include <string_view>
#include <vector>

// Version texts such as "1.1", "1.0 beta 2" or "2.0 RC": a base version, optionally followed
// by one blank and a suffix. A release without a suffix counts as suffix "zeta", so it is
// newer than its alphas, betas and release candidates.

struct VersionParts {
    std::string Base;   // the text before the first blank (all of it when there is none)
    std::string Suffix; // the text after the first blank, or "zeta"
};

VersionParts SplitVersion(std::string_view version);

// The version text of an application title: the title after its first blank, or the whole
// title when it has none ("Mindlark 1.0 beta 1" gives "1.0 beta 1").
std::string VersionOfTitle(std::string_view title);

// The segments of a version text between the given separators; empty segments are dropped.
std::vector<std::string_view> SplitSegments(std::string_view text, std::string_view separators);

// Compares two texts segment by segment: numerically where both segments are all digits (so
// 10 comes after 9), otherwise as text, letters case-insensitively first and lower case before
// upper case only where that is the sole difference. A text that runs out of segments first is
// the smaller one (1.0 before 1.0.1). Negative, zero or positive like strcmp.
int CompareVersionSegments(std::string_view left, std::string_view right,
                           std::string_view separators);

// True when `candidate` is newer than `ownVersion`: the bases decide first (segments split on
// '.'); equal bases are decided by the suffixes (segments split on blanks and '.', so
// "beta 2" comes before "beta 10"). An empty candidate is never newer.
bool IsNewerVersion(std::string_view candidate, std::string_view ownVersion);

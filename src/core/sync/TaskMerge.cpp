/*
 * Merges two edited key=value texts against the last one they shared. Each text becomes a map for
 * lookup by key; one side is then chosen for the whole progress group, before any line is written,
 * while the other keys are settled one at a time. The output walks the texts rather than the maps,
 * because a map would sort the keys and lose the file's order.
 */
#include "TaskMerge.h"

#include "SyncedFields.h"
#include "storage/RealNumber.h"

#include <algorithm>
#include <limits>
#include <map>

namespace {

using Values = std::map<std::string, std::string, std::less<>>;

constexpr std::string_view ProgressKeys[] = {"Activation", "Accepted", "Snoozed", "Ended"};

bool IsProgressKey(std::string_view key) {
    return std::find(std::begin(ProgressKeys), std::end(ProgressKeys), key) !=
           std::end(ProgressKeys);
}

Values ToMap(std::string_view text) {
    Values values;
    for (auto& [key, value] : SyncedValues(text))
        values.emplace(std::move(key), std::move(value));
    return values;
}

// A missing key and an empty value look alike here, so a key that one side dropped counts as
// changed to "". The view points into `values`, which must outlive it.
std::string_view ValueOf(const Values& values, std::string_view key) {
    const auto it = values.find(key);
    return it == values.end() ? std::string_view() : std::string_view(it->second);
}

bool ProgressChanged(const Values& side, const Values& base) {
    return std::any_of(std::begin(ProgressKeys), std::end(ProgressKeys), [&](std::string_view key) {
        return ValueOf(side, key) != ValueOf(base, key);
    });
}

// How far the reminder has come: the next occurrence, an ended task beyond every date.
double Progress(const Values& side) {
    if (ValueOf(side, "Ended") == "1")
        return std::numeric_limits<double>::infinity();
    double activation = 0.0;
    ParseReal(ValueOf(side, "Activation"), activation);
    return activation;
}

} // namespace

std::string MergeSyncedTexts(std::string_view base, std::string_view local, std::string_view remote,
                             TDateTime localChanged, TDateTime remoteChanged) {
    const Values baseValues = ToMap(base);
    const Values localValues = ToMap(local);
    const Values remoteValues = ToMap(remote);
    const bool localNewer = localChanged >= remoteChanged;

    const bool localProgress = ProgressChanged(localValues, baseValues);
    const bool remoteProgress = ProgressChanged(remoteValues, baseValues);
    // When neither side moved, both hold the base's progress and either would do.
    bool progressFromLocal = true;
    if (localProgress && remoteProgress)
        progressFromLocal = Progress(localValues) >= Progress(remoteValues);
    else if (remoteProgress)
        progressFromLocal = false;

    auto merged = [&](std::string_view key) -> std::string_view {
        const std::string_view mine = ValueOf(localValues, key);
        const std::string_view theirs = ValueOf(remoteValues, key);
        if (IsProgressKey(key))
            return progressFromLocal ? mine : theirs;
        const std::string_view was = ValueOf(baseValues, key);
        // With base "a", local "a" and remote "b" this gives "b". Equal edits on both sides fall
        // through to the last line, where the choice makes no difference.
        if (mine == was)
            return theirs;
        if (theirs == was)
            return mine;
        return localNewer ? mine : theirs;
    };

    // In the local text's key order, then any key only the other side writes.
    std::string out;
    auto append = [&](std::string_view key) {
        out.append(key);
        out += '=';
        out.append(merged(key));
        out += "\r\n";
    };
    for (const auto& [key, value] : SyncedValues(local))
        append(key);
    // A key that local dropped and remote left unchanged is still written, with an empty value.
    for (const auto& [key, value] : SyncedValues(remote))
        if (!localValues.count(key))
            append(key);
    return out;
}

#pragma once

#include "task/Task.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The fields of a task that travel between machines: its stored key lines without the ID
// (each machine numbers its own list) and without the UID (which names the task, not a field
// of it). Two machines agree on a task when their texts are equal, so the text is what the
// sync keeps as the last state both sides shared.

// "key=value" lines ending in CR LF, in the task file's key order, '.' as decimal separator.
std::string SyncedText(const TTask& task);

// The key and value of every line of a synced text, in its order.
std::vector<std::pair<std::string, std::string>> SyncedValues(std::string_view text);

// Gives `task` the fields of a synced text; its ID and UID stay as they are. A key missing
// from the text gets the loader's default, as in the task file.
void ApplySyncedText(std::string_view text, TTask& task);

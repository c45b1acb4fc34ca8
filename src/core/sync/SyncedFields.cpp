#include "SyncedFields.h"

#include "storage/IniDocument.h"
#include "storage/TaskFileFormat.h"

std::string SyncedText(const TTask& task) {
    // The task file keeps a task whose reminder is open as snoozed, so that a restart after a
    // crash does not fire it again at once. That is this machine's window, not a change of the
    // task: shared, it would be sent to the server and to every other machine while the
    // reminder stays open, and sent again when it closes.
    if (task.InUse && !task.Snoozed) {
        TTask shared = task;
        shared.InUse = false;
        return SyncedText(shared);
    }
    std::string lines;
    AppendTaskKeyLines(lines, task, '.');
    // The ID line comes first; everything after it is shared.
    const size_t firstEnd = lines.find("\r\n");
    lines.erase(0, firstEnd + 2);
    return lines;
}

std::vector<std::pair<std::string, std::string>> SyncedValues(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> values;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 2;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        values.emplace_back(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
    }
    return values;
}

void ApplySyncedText(std::string_view text, TTask& task) {
    // The key list only points into the strings: they live until the task has read them.
    const auto values = SyncedValues(text);
    IniDocument::KeyList keys;
    for (const auto& [key, value] : values)
        keys.Add(key, value);
    const int32_t id = task.ID;
    const std::string uid = task.UID;
    ReadTaskKeys(keys, task);
    task.ID = id;
    task.UID = uid;
}

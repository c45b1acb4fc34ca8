#include "sync/SyncBookUpdate.h"

#include "TaskBook.h"
#include "sync/SyncedFields.h"

#include <map>
#include <memory>
#include <utility>

std::vector<SyncLocalTask> SyncSnapshot(const TaskBook& book) {
    std::vector<SyncLocalTask> tasks;
    tasks.reserve(book.Tasks().size());
    for (const auto& task : book.Tasks())
        if (task->ID >= 0 && !task->UID.empty())
            tasks.push_back({task->UID, SyncedText(*task)});
    return tasks;
}

bool LoadSyncStateOf(const TaskBook& book, SyncState& state, QString& error) {
    const QString path = SyncStatePath(book.File().FilePath());
    if (!book.LastLoad().missing)
        return LoadSyncState(path, state, error);
    state = SyncState();
    return SaveSyncState(path, state, error);
}

SyncBookChanges ApplySyncOutcome(const SyncOutcome& outcome, TaskBook& book, SyncState& state) {
    SyncBookChanges result;
    if (state.collection != outcome.collection) {
        // Another collection (an address changed, or mistyped) takes the state's place only
        // after a round against it went well: a failed one would drop what the state knows
        // of the old one, and a task deleted there meanwhile would come back. Such a round
        // leaves the book alone too; what it wrote is met again, as equal, next time. A state
        // without entries (a first round) has nothing to lose and takes the new one at once.
        if (!outcome.ok && !state.entries.empty()) {
            result.allTaken = false;
            return result;
        }
        state = SyncState{outcome.collection, QString(), {}};
        result.stateChanged = true;
    }
    // Most rounds bring nothing: the book is indexed only for a round that does.
    std::map<std::string, TTask*> byUid;
    if (!outcome.changes.empty())
        for (const auto& task : book.Tasks())
            if (task->ID >= 0)
                byUid.emplace(task->UID, task.get());

    for (const SyncChange& change : outcome.changes) {
        const auto found = byUid.find(change.uid);
        TTask* task = found == byUid.end() ? nullptr : found->second;
        const std::optional<std::string> now =
            task != nullptr ? std::optional<std::string>(SyncedText(*task)) : std::nullopt;
        if (now != change.expected) {
            result.allTaken = false;
            if (const auto entry = state.entries.find(change.uid); entry != state.entries.end()) {
                entry->second.etag.clear();
                result.stateChanged = true;
            }
            continue;
        }
        switch (change.local) {
        case SyncChange::Local::Keep:
            break;
        case SyncChange::Local::Set:
            if (task != nullptr) {
                const TDateTime activation = task->Activation;
                const bool wasInTrash = task->Removed;
                ApplySyncedText(change.text, *task);
                // The Trash travels as the Trash: through the book, so its list follows.
                if (task->Removed != wasInTrash) {
                    task->Removed = wasInTrash;
                    if (wasInTrash)
                        book.Restore(*task);
                    else
                        book.MoveToTrash(*task);
                }
                if (task->InUse && (task->Ended || task->Activation > activation)) {
                    // Its window goes without an answer: the answer came from elsewhere.
                    task->InUse = false;
                    result.answeredElsewhere.push_back(task->ID);
                }
            } else {
                auto added = std::make_unique<TTask>();
                ApplySyncedText(change.text, *added);
                added->UID = change.uid;
                const bool inTrash = std::exchange(added->Removed, false);
                task = &book.Append(std::move(added));
                if (inTrash)
                    book.MoveToTrash(*task);
                byUid.emplace(change.uid, task);
            }
            result.bookChanged = true;
            break;
        case SyncChange::Local::Trash:
            // Never deleted for good from here: what a server gave up can be brought back.
            if (task != nullptr && !task->Removed) {
                book.MoveToTrash(*task);
                result.bookChanged = true;
            }
            break;
        }
        if (change.entry) {
            SyncEntry entry = *change.entry;
            // What the book now writes for the task is what both sides share.
            if (task != nullptr)
                entry.base = SyncedText(*task);
            state.entries[change.uid] = std::move(entry);
        } else {
            state.entries.erase(change.uid);
        }
        result.stateChanged = true;
    }
    if (outcome.ok && result.allTaken && state.syncToken != outcome.syncToken) {
        state.syncToken = outcome.syncToken;
        result.stateChanged = true;
    }
    if (result.bookChanged)
        book.FindNextTask();
    return result;
}

#pragma once

#include "SyncState.h"
#include "task/DateTime.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

class CalDavClient;

// One task as the round sees it: taken from the book before the round, so the round can run
// on another thread while the book goes on changing.
struct SyncLocalTask {
    std::string uid;
    std::string text; // its synced text
};

// What a round decided for one task. `expected` is the task's text the decision was made on
// (nothing: the task was not in the book); the book takes the change only while the task is
// still so, since a change made meanwhile has to be merged in the next round.
struct SyncChange {
    enum class Local { Keep, Set, Remove };
    std::string uid;
    std::optional<std::string> expected;
    Local local = Local::Keep;
    std::string text;               // the task's synced text from now on (Set)
    std::optional<SyncEntry> entry; // the state's entry from now on; nothing erases it
};

struct SyncOutcome {
    QString collection; // the entries below belong to it
    bool ok = false;
    QString error; // one line for the user when !ok
    QString syncToken;
    std::vector<SyncChange> changes;
    int requests = 0; // made to the server
};

// Stamps `changedAt` (to `now`) on every entry whose task differs from its base for the
// first time, so the time of a change made while the server was away is kept.
void StampLocalChanges(const std::vector<SyncLocalTask>& tasks, SyncState& state, TDateTime now);

// One round against the collection `collection` of `client`: fetches what changed on the
// server, merges it with what changed here, sends what changed here (PUT with If-Match, or
// If-None-Match for a new task; DELETE with If-Match for a task deleted for good), and says
// what the book and the state have to take. A 412 fetches the server's copy and merges again.
// On a failure the outcome carries the changes made before it, so nothing done is done twice.
SyncOutcome RunSyncRound(CalDavClient& client, const QString& collection,
                         const std::vector<SyncLocalTask>& local, const SyncState& state,
                         TDateTime now);

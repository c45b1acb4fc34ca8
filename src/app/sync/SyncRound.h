#pragma once

#include "SyncState.h"
#include "task/DateTime.h"

#include <QString>

#include <cstddef>
#include <functional>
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
    // Trash: the server no longer has the task; it goes to the book's Trash (from where the
    // user can bring it back, which sends it again).
    enum class Local { Keep, Set, Trash };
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
    std::vector<SyncChange> changes; // those not yet handed over as progress
    // Lines for the user about what the round left alone (English, like `error`).
    std::vector<QString> notes;
    // The server gave up more tasks than a round takes on its own; none went to the Trash.
    bool removalsRefused = false;
    int requests = 0; // made to the server
};

// A round moves more than this many tasks to the Trash only when told to: a server that
// lost its storage, was emptied or lists a collection only in part looks like a mass deletion,
// and the book must not follow it. A phone deleting a task or two is routine; above both this
// count and this share of the synced tasks it is more likely a fault than a wish.
constexpr std::size_t QuietRemovalsMost = 3;
constexpr std::size_t QuietRemovalsPercent = 10;

struct SyncRoundOptions {
    // Lets one round move as many tasks to the Trash as the server gave up.
    bool allowRemovals = false;
    // Called with the decisions made so far, every `batch` of them, on the round's thread,
    // so that a round cut short (a time limit, a server that died, the program's end) keeps
    // what it did. Nothing: every decision comes in the outcome.
    std::function<void(std::vector<SyncChange>)> progress;
    std::size_t batch = 50;
    // Writes of tasks that changed only here sent at once, each on a connection of its own;
    // 1 sends one at a time.
    int inFlight = 1;
};

// The writes a round has in flight: a first upload of a thousand tasks takes a fraction of
// the time one at a time does on the servers measured, while a server that answers "busy"
// (503, 429) makes the round go on one at a time.
constexpr int SyncWritesInFlight = 4;

// Stamps `changedAt` (to `now`) on every entry whose task differs from its base for the
// first time, so the time of a change made while the server was away is kept.
void StampLocalChanges(const std::vector<SyncLocalTask>& tasks, SyncState& state, TDateTime now);

// One round against the collection `collection` of `client`: fetches what changed on the
// server, merges it with what changed here, sends what changed here (PUT with If-Match, or
// If-None-Match for a new task; DELETE with If-Match for a task deleted for good), and says
// what the book and the state have to take. A 412 fetches the server's copy and merges again
// (a copy that holds another task's UID is left alone, with a note). On a failure the outcome
// carries the changes made before it, so nothing done is done twice. Against another
// collection than the one of the state's entries the round starts afresh and hands over no
// progress: the state changes to the new collection only once a round against it went well.
SyncOutcome RunSyncRound(CalDavClient& client, const QString& collection,
                         const std::vector<SyncLocalTask>& local, const SyncState& state,
                         TDateTime now, const SyncRoundOptions& options = {});

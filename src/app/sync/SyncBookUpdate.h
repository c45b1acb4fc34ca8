#pragma once

#include "sync/SyncRound.h"

#include <cstdint>
#include <vector>

class TaskBook;

// The book's tasks as a round sees them (tasks deleted for good are not there).
std::vector<SyncLocalTask> SyncSnapshot(const TaskBook& book);

// The sync state of the book's data folder (see SyncStatePath). A book that found no
// tasks.dat (a first start, or a file lost or moved away) starts afresh, and says so in the
// file at once: its entries would take every task missing from the book for one deleted
// here and delete it on the server. False with `error` when the file cannot be read or
// written; `state` is then empty.
bool LoadSyncStateOf(const TaskBook& book, SyncState& state, QString& error);

struct SyncBookChanges {
    bool bookChanged = false;  // the book has to be saved and the lists shown again
    bool stateChanged = false; // the state has to be saved
    bool allTaken = true;      // false: some task changed during the round, see below
    // Tasks whose open reminder was accepted or postponed on another machine: their
    // reminders here have to go.
    std::vector<int32_t> answeredElsewhere;
};

// Gives the book and the state what a round decided. A task that changed here while the
// round ran keeps its change; its entry is marked for comparing with the server again, and
// the sync token stays where it was, so the next round merges the two. Given the progress of a
// round under way (an outcome that is not ok, with no token), it takes those changes alone.
// A task the server gave up goes to the Trash. An outcome of another collection than the
// state's replaces the state only when it is ok or the state holds no entries; otherwise
// nothing changes.
SyncBookChanges ApplySyncOutcome(const SyncOutcome& outcome, TaskBook& book, SyncState& state);

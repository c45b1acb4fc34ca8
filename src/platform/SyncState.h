#pragma once

#include "task/DateTime.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <string>

// What this data folder last agreed on with a calendar collection, kept in sync-state.json
// next to tasks.dat: the collection's sync token and, per task UID, the resource that holds
// the task on the server, its entity tag and the synced text (see SyncedFields.h) both sides
// last shared. A local change is a task whose text differs from its base; a task deleted for
// good is an entry without a task. So nothing waits in a queue that could be lost: the next
// round that reaches the server sends whatever differs.
struct SyncEntry {
    QString href;
    QByteArray etag; // "" when unknown: the next round compares the server's copy
    std::string base;
    // When this machine first saw the task differ from its base (0: it does not); the newer
    // change wins a field both machines changed.
    TDateTime changedAt = 0.0;
    // The server deleted the resource and the task went to the Trash here: nothing is sent
    // for it until it changes here again (a restore, an edit), which puts it back at `href`.
    bool gone = false;
    // The server's copy holds what this program does not write (another program's
    // properties, alarms or changed occurrences): a write fetches it first and keeps them.
    bool foreign = false;
};

struct SyncState {
    QString collection; // the address the entries belong to; another one starts afresh
    QString syncToken;
    std::map<std::string, SyncEntry> entries; // by task UID
};

// The state file of the data folder that holds `tasksFile`.
QString SyncStatePath(const QString& tasksFile);

// A missing file is an empty state. False with `error` for a file that cannot be read or is
// not a state file; `state` is then empty.
bool LoadSyncState(const QString& path, SyncState& state, QString& error);
// Replaces the file as a whole (written aside, then renamed), so a crash leaves the old one.
bool SaveSyncState(const QString& path, const SyncState& state, QString& error);

#pragma once

#include <QString>

#include <optional>

class SettingsStore;

// Where and how the tasks are synced: the settings' Sync group.
struct SyncSettings {
    bool enabled = false;
    QString url; // the calendar collection
    QString user;
    bool allowUnencrypted = false;
    // The longest a round may take, so a server that answers a byte at a time cannot hold
    // it; what a round did before it ran out is kept and the next round goes on from there.
    // The default ends a round before `mindlark sync` stops waiting for the program (5 min).
    int roundLimitSeconds = DefaultRoundLimitSeconds;
    // A server whose certificate no public authority signed: trusted through its CA's
    // certificate (a PEM file) or the SHA-256 digest of its own certificate (hex, ':' allowed).
    QString caFile;
    QString certificateSha256;

    static constexpr int DefaultRoundLimitSeconds = 240;
};

SyncSettings ReadSyncSettings(const SettingsStore& store);

// The password given in the environment (MINDLARK_SYNC_PASSWORD), for a machine without a
// secret service; it takes the secret store's place wherever it is set.
std::optional<QString> SyncPasswordFromEnvironment();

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
};

SyncSettings ReadSyncSettings(const SettingsStore& store);

// The password given in the environment (MINDLARK_SYNC_PASSWORD), for a machine without a
// secret service; it takes the secret store's place wherever it is set.
std::optional<QString> SyncPasswordFromEnvironment();

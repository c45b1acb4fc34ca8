#pragma once

#include <QString>

class SettingsStore;

// Where and how the tasks are synced: the settings' Sync group.
struct SyncSettings {
    bool enabled = false;
    QString url; // the calendar collection
    QString user;
    bool allowUnencrypted = false;
};

SyncSettings ReadSyncSettings(const SettingsStore& store);

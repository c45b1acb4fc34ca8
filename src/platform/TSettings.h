#pragma once

#include "SettingsKeys.h"

#include <QString>

#include <string_view>

class SettingsStore;

// One group of the settings dialog, kept under one of the key table's group subkeys
// ("Settings\\Startup", "Settings\\Confirmation", "Settings\\SMS", "Settings\\Tray" or
// "Settings\\Others"). It reads and writes the table's keys of that group: a missing value,
// or one that is not a number when read as one, reads as the key's default. A key of
// another group is refused: it reads as its default and is not written.
class TSettings {
public:
    // `subkey` is the group's subkey in the key table, e.g. Keys::TrayGroup.
    TSettings(SettingsStore& store, std::string_view subkey);

    QString ReadString(const SettingKey& key) const;
    int ReadInteger(const SettingKey& key) const;
    // False when the store could not be written, or the key is not of this group.
    bool WriteString(const SettingKey& key, const QString& value);
    bool WriteInteger(const SettingKey& key, int value);

    // Whether `key` lives in this group.
    bool Holds(const SettingKey& key) const { return key.subkey == FSubkey; }

    // "SOFTWARE\\Quillon's Software\\Mindlark\\Settings\\<group>".
    QString KeyPath() const;

private:
    SettingsStore& FStore;
    std::string_view FSubkey;
};

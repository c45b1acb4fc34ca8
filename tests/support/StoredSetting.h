#pragma once

#include "SettingsKeys.h"
#include "SettingsStore.h"

#include <QString>

// What the store holds for a key of the table, with `absent` where it holds nothing: for the
// checks that a value was written, which reading with the table's default would hide.
inline QString StoredText(const SettingsStore& store, const SettingKey& key,
                          const QString& absent = QString()) {
    return store.ReadRegString(
        QString::fromUtf8(key.subkey.data(), static_cast<qsizetype>(key.subkey.size())),
        QString::fromUtf8(key.name.data(), static_cast<qsizetype>(key.name.size())), absent);
}

inline int StoredInteger(const SettingsStore& store, const SettingKey& key, int absent) {
    return store.ReadRegInteger(
        QString::fromUtf8(key.subkey.data(), static_cast<qsizetype>(key.subkey.size())),
        QString::fromUtf8(key.name.data(), static_cast<qsizetype>(key.name.size())), absent);
}

#pragma once

#include "SettingsKeys.h"

#include <QSettings>
#include <QString>

#include <memory>

// The current user's settings: the registry on Windows, a configuration file under
// $XDG_CONFIG_HOME on Linux. Subkeys are relative to the settings root and separated by
// backslashes ("Settings\\Others", "Common\\Hot").
//
// Every call opens the store afresh and closes it again, so calls share no state and may
// come from any thread. Reads never create a key or the file; a missing value, or one that
// does not read as the asked type, gives the default.
class SettingsStore {
public:
    static inline const QString OrganizationName = QStringLiteral("Quillon's Software");
    static inline const QString ApplicationName = QStringLiteral("Mindlark");

    // The user's native store of organization "Quillon's Software", application "Mindlark".
    SettingsStore();
    // A store kept in the given file instead.
    SettingsStore(const QString& fileName, QSettings::Format format);

    QString ReadRegString(const QString& subkey, const QString& name,
                          const QString& defaultValue) const;
    int ReadRegInteger(const QString& subkey, const QString& name, int defaultValue) const;
    // False when the store could not be written (for example its folder is not writable).
    bool WriteRegString(const QString& subkey, const QString& name, const QString& value);
    bool WriteRegInteger(const QString& subkey, const QString& name, int value);

    // The same for a key of the key table, with the table's default ("" for a key that has
    // none). An integer key read as a string gives the decimal text of its value.
    QString ReadRegString(const SettingKey& key) const;
    int ReadRegInteger(const SettingKey& key) const;
    bool WriteRegString(const SettingKey& key, const QString& value);
    // A key kept as text gets the decimal text of `value`.
    bool WriteRegInteger(const SettingKey& key, int value);

    // Where the store lives: a file path, or the registry path on Windows.
    QString Location() const;

    // Reads many values through one opening of the store, as ReadReg... of the store reads
    // each: for a burst of reads on one thread, such as a window restoring its look from
    // some forty values, where opening the store costs several times a read. Made and used
    // on one thread, for the burst only; writes go through the store.
    class Reader {
    public:
        explicit Reader(const SettingsStore& store);

        QString ReadRegString(const SettingKey& key) const;
        int ReadRegInteger(const SettingKey& key) const;

    private:
        std::unique_ptr<QSettings> FOpened;
    };

private:
    std::unique_ptr<QSettings> Open() const;
    static QString ReadString(const QSettings& settings, const QString& subkey, const QString& name,
                              const QString& defaultValue);
    static int ReadInteger(const QSettings& settings, const QString& subkey, const QString& name,
                           int defaultValue);
    static QString ReadString(const QSettings& settings, const SettingKey& key);
    static int ReadInteger(const QSettings& settings, const SettingKey& key);

    QString FFileName; // empty: the native store
    QSettings::Format FFormat = QSettings::NativeFormat;
};

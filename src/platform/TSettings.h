#pragma once

#include <QString>

class SettingsStore;

// One group of the settings dialog ("Startup", "Confirmation", "SMS", "Tray" or "Others"),
// kept under "Settings\\<group>". A missing value reads as "" or 0, and so does a value
// that is not a number when read as one.
class TSettings {
public:
    TSettings(SettingsStore& store, const QString& group);

    QString ReadString(const QString& name) const;
    int ReadInteger(const QString& name) const;
    // False when the store could not be written.
    bool WriteString(const QString& name, const QString& value);
    bool WriteInteger(const QString& name, int value);

    // "SOFTWARE\\Quillon's Software\\Mindlark\\Settings\\<group>".
    QString KeyPath() const;
    const QString& Group() const { return FGroup; }

private:
    SettingsStore& FStore;
    QString FGroup;
    QString FSubkey;
};

/*
 * Puts one settings group in front of the shared store. Reads and writes first check that the key
 * belongs to the group, and only then reach the store.
 */
#include "TSettings.h"

#include "SettingsStore.h"

namespace {

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// The store is held by reference and the subkey as a view, so both must outlive this object.
TSettings::TSettings(SettingsStore& store, std::string_view subkey)
    : FStore(store), FSubkey(subkey) {}

QString TSettings::ReadString(const SettingKey& key) const {
    // A refused integer key still answers with its default, written as decimal digits.
    if (!Holds(key))
        return key.type == SettingType::Integer ? QString::number(key.defaultInteger)
                                                : FromView(key.defaultText);
    return FStore.ReadRegString(key);
}

int TSettings::ReadInteger(const SettingKey& key) const {
    return Holds(key) ? FStore.ReadRegInteger(key) : key.defaultInteger;
}

bool TSettings::WriteString(const SettingKey& key, const QString& value) {
    return Holds(key) && FStore.WriteRegString(key, value);
}

bool TSettings::WriteInteger(const SettingKey& key, int value) {
    return Holds(key) && FStore.WriteRegInteger(key, value);
}

QString TSettings::KeyPath() const {
    return FromView(Keys::SettingsRoot) + FromView(FSubkey);
}

#include "TSettings.h"

#include "SettingsKeys.h"
#include "SettingsStore.h"

TSettings::TSettings(SettingsStore& store, const QString& group)
    : FStore(store), FGroup(group), FSubkey(QStringLiteral("Settings\\") + group) {}

QString TSettings::ReadString(const QString& name) const {
    return FStore.ReadRegString(FSubkey, name, QString());
}

int TSettings::ReadInteger(const QString& name) const {
    return FStore.ReadRegInteger(FSubkey, name, 0);
}

bool TSettings::WriteString(const QString& name, const QString& value) {
    return FStore.WriteRegString(FSubkey, name, value);
}

bool TSettings::WriteInteger(const QString& name, int value) {
    return FStore.WriteRegInteger(FSubkey, name, value);
}

QString TSettings::KeyPath() const {
    return QString::fromUtf8(Keys::SettingsRoot.data(),
                             static_cast<qsizetype>(Keys::SettingsRoot.size())) +
           FSubkey;
}

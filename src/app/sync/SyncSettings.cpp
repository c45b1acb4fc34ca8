/*
 * Turns the stored sync values into a SyncSettings and reads the password the environment may
 * give; text values lose the blanks around them.
 */
#include "sync/SyncSettings.h"

#include "SettingsKeys.h"
#include "SettingsStore.h"

SyncSettings ReadSyncSettings(const SettingsStore& store) {
    SyncSettings settings;
    settings.enabled = store.ReadRegInteger(Keys::SyncEnabled) != 0;
    settings.url = store.ReadRegString(Keys::SyncURL).trimmed();
    settings.user = store.ReadRegString(Keys::SyncUser).trimmed();
    settings.allowUnencrypted = store.ReadRegInteger(Keys::SyncAllowUnencrypted) != 0;
    // Zero or a negative number gives the default of 240 seconds, so a round never gets a limit of
    // no time.
    const int limit = store.ReadRegInteger(Keys::SyncRoundLimit);
    settings.roundLimitSeconds = limit > 0 ? limit : SyncSettings::DefaultRoundLimitSeconds;
    settings.caFile = store.ReadRegString(Keys::SyncCaFile).trimmed();
    settings.certificateSha256 = store.ReadRegString(Keys::SyncCertificateSha256).trimmed();
    return settings;
}

std::optional<QString> SyncPasswordFromEnvironment() {
    const QByteArray password = qgetenv("MINDLARK_SYNC_PASSWORD");
    // Null means the variable is not set; one set to nothing still counts as given and comes back
    // as an empty string.
    if (password.isNull())
        return std::nullopt;
    return QString::fromUtf8(password);
}

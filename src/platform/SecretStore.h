#pragma once

#include <QString>

#include <functional>
#include <optional>

// The keys of the secrets Mindlark keeps.
namespace SecretKeys {
inline const QString SmtpPassword = QStringLiteral("smtp-password");
inline const QString SyncPassword = QStringLiteral("sync-password");
} // namespace SecretKeys

// Keeps passwords out of the settings file: in the desktop's secret store where there is one.
// Every call answers through its callback, later, on the thread that made the store (which
// runs an event loop). A secret is never logged and never written to Mindlark.conf.
class SecretStore {
public:
    // The secret, or nothing when none is kept under the key; `error` says why a read failed.
    using ReadDone = std::function<void(std::optional<QString> secret, QString error)>;
    // "" when done, else the error text.
    using ChangeDone = std::function<void(QString error)>;

    virtual ~SecretStore() = default;
    virtual void Read(const QString& key, ReadDone done) = 0;
    virtual void Write(const QString& key, const QString& secret, ChangeDone done) = 0;
    // Removing a key that holds nothing is no error.
    virtual void Remove(const QString& key, ChangeDone done) = 0;
    // "" while the desktop keeps the secrets; else a line for the user saying where they are
    // kept instead (only in memory, for this run).
    virtual QString AvailabilityText() const = 0;
};

// The line shown where no secret service answers.
inline QString SecretsOnlyInMemoryText() {
    return QStringLiteral("No secret service is running: the password is kept only until "
                          "Mindlark ends.");
}

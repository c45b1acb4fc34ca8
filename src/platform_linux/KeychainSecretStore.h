#pragma once

#include "MemorySecretStore.h"
#include "SecretStore.h"

#include <QString>

// The desktop's secret store (Secret Service, through QtKeychain). When the desktop has none
// running, the first call that finds out switches the store to memory for the rest of the run,
// and AvailabilityText() says so.
class KeychainSecretStore : public SecretStore {
public:
    // `service` names Mindlark's entries in the secret store.
    explicit KeychainSecretStore(QString service = QStringLiteral("Mindlark"));

    void Read(const QString& key, ReadDone done) override;
    void Write(const QString& key, const QString& secret, ChangeDone done) override;
    void Remove(const QString& key, ChangeDone done) override;
    QString AvailabilityText() const override;

private:
    QString FService;
    bool FOnlyInMemory = false;
    MemorySecretStore FMemory;
};

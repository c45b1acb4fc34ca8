#pragma once

#include "SecretStore.h"

#include <QHash>
#include <QObject>
#include <QPointer>

// Keeps the secrets in memory for this run only: the stand-in where the desktop has no
// secret service. Answers through the event loop, as a real store does.
class MemorySecretStore : public SecretStore {
public:
    void Read(const QString& key, ReadDone done) override;
    void Write(const QString& key, const QString& secret, ChangeDone done) override;
    void Remove(const QString& key, ChangeDone done) override;
    QString AvailabilityText() const override { return SecretsOnlyInMemoryText(); }

private:
    QHash<QString, QString> FSecrets;
};

/*
 * Keeps secrets through QtKeychain jobs and falls back to memory. Each request starts a job and
 * returns; the answer reaches `done` later, from the job's finished signal. A job that finds no
 * store sets FOnlyInMemory and repeats its own request on FMemory, so its caller still gets an
 * answer. Later requests then go straight to memory, as nothing sets the flag back.
 */
#include "KeychainSecretStore.h"

#include <qt6keychain/keychain.h>

namespace {

// The errors that mean no store is there to ask, as opposed to a store that refused.
bool NoStore(QKeychain::Error error) {
    // OtherError counts too, so a failure QtKeychain cannot classify also moves the store to
    // memory.
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented ||
           error == QKeychain::OtherError;
}

template <typename Job> Job* NewJob(const QString& service, const QString& key) {
    auto* job = new Job(service);
    // The job deletes itself after finishing, so callers must not delete it or keep the pointer.
    job->setAutoDelete(true);
    // Never a plain file in place of the secret store.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service) : FService(std::move(service)) {}

QString KeychainSecretStore::AvailabilityText() const {
    return FOnlyInMemory ? FMemory.AvailabilityText() : QString();
}

void KeychainSecretStore::Read(const QString& key, ReadDone done) {
    if (FOnlyInMemory)
        return FMemory.Read(key, std::move(done));
    auto* job = NewJob<QKeychain::ReadPasswordJob>(FService, key);
    // The lambda uses `this`, so the store must outlive a running job.
    QObject::connect(job, &QKeychain::Job::finished, [this, job, key, done = std::move(done)] {
        if (NoStore(job->error())) {
            FOnlyInMemory = true;
            FMemory.Read(key, done);
        } else if (job->error() == QKeychain::EntryNotFound) {
            // A missing entry is no failure: no value and an empty error text.
            done(std::nullopt, QString());
        } else if (job->error() != QKeychain::NoError) {
            done(std::nullopt, job->errorString());
        } else {
            done(job->textData(), QString());
        }
    });
    job->start();
}

void KeychainSecretStore::Write(const QString& key, const QString& secret, ChangeDone done) {
    if (FOnlyInMemory)
        return FMemory.Write(key, secret, std::move(done));
    auto* job = NewJob<QKeychain::WritePasswordJob>(FService, key);
    job->setTextData(secret);
    QObject::connect(
        job, &QKeychain::Job::finished, [this, job, key, secret, done = std::move(done)] {
            if (NoStore(job->error())) {
                FOnlyInMemory = true;
                // The secret was captured so that memory can take it here.
                FMemory.Write(key, secret, done);
            } else {
                done(job->error() == QKeychain::NoError ? QString() : job->errorString());
            }
        });
    job->start();
}

void KeychainSecretStore::Remove(const QString& key, ChangeDone done) {
    if (FOnlyInMemory)
        return FMemory.Remove(key, std::move(done));
    auto* job = NewJob<QKeychain::DeletePasswordJob>(FService, key);
    QObject::connect(job, &QKeychain::Job::finished, [this, job, key, done = std::move(done)] {
        if (NoStore(job->error())) {
            FOnlyInMemory = true;
            FMemory.Remove(key, done);
        } else {
            // Removing an absent key counts as success, since it is gone either way.
            const bool removed =
                job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
            done(removed ? QString() : job->errorString());
        }
    });
    job->start();
}

/*
 * Keeps secrets in a hash that is read or changed at once, inside the call, while the answer is
 * queued on the application object. Callbacks therefore need a living QCoreApplication and run in
 * its thread's event loop.
 */
#include "MemorySecretStore.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

// Answers later, never inside the call, so that callers see one order whatever the store.
template <typename Function> void Later(Function function) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(function),
                              Qt::QueuedConnection);
}

} // namespace

void MemorySecretStore::Read(const QString& key, ReadDone done) {
    std::optional<QString> secret;
    if (const auto found = FSecrets.constFind(key); found != FSecrets.constEnd())
        secret = *found;
    // The callback carries its own copy, so a Write or Remove made before it runs does not alter
    // this answer.
    Later([done = std::move(done), secret] { done(secret, QString()); });
}

void MemorySecretStore::Write(const QString& key, const QString& secret, ChangeDone done) {
    FSecrets.insert(key, secret);
    Later([done = std::move(done)] { done(QString()); });
}

void MemorySecretStore::Remove(const QString& key, ChangeDone done) {
    FSecrets.remove(key);
    Later([done = std::move(done)] { done(QString()); });
}

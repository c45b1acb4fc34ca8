/*
 * Keeps the sync state as one compact JSON object: the collection, its sync token and an object of
 * entries keyed by task UID. Loading and saving mirror each other field by field, so a field added
 * to one side needs its counterpart in the other. Both report failure through the return value and
 * `error`, which is left untouched on success.
 */
#include "SyncState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

QString SyncStatePath(const QString& tasksFile) {
    return QFileInfo(tasksFile).absoluteDir().filePath(QStringLiteral("sync-state.json"));
}

bool LoadSyncState(const QString& path, SyncState& state, QString& error) {
    // Cleared before anything can fail, so no early return leaves entries of a previous load
    // behind.
    state = {};
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Malformed JSON gives a null document and the parser's own message; well-formed JSON of
    // another shape, such as an array, parses without error and gets the fixed text.
    if (!document.isObject()) {
        error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                             : QStringLiteral("not a state file");
        return false;
    }
    const QJsonObject root = document.object();
    // A value that is absent or of the wrong type reads as empty, 0 or false rather than failing
    // the load.
    state.collection = root.value("collection").toString();
    state.syncToken = root.value("syncToken").toString();
    const QJsonObject entries = root.value("entries").toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const QJsonObject e = it.value().toObject();
        SyncEntry entry;
        entry.href = e.value("href").toString();
        entry.etag = e.value("etag").toString().toUtf8();
        entry.base = e.value("base").toString().toStdString();
        entry.changedAt = e.value("changedAt").toDouble();
        entry.gone = e.value("gone").toBool();
        entry.foreign = e.value("foreign").toBool();
        // An entry without an href names no resource on the server, so it is dropped.
        if (!entry.href.isEmpty())
            state.entries.emplace(it.key().toStdString(), std::move(entry));
    }
    return true;
}

bool SaveSyncState(const QString& path, const SyncState& state, QString& error) {
    QJsonObject entries;
    for (const auto& [uid, entry] : state.entries) {
        QJsonObject e;
        e.insert("href", entry.href);
        e.insert("etag", QString::fromUtf8(entry.etag));
        e.insert("base", QString::fromStdString(entry.base));
        // Zero and false are left out of the file; loading restores them as the defaults of absent
        // values.
        if (entry.changedAt != 0.0)
            e.insert("changedAt", entry.changedAt);
        if (entry.gone)
            e.insert("gone", true);
        if (entry.foreign)
            e.insert("foreign", true);
        entries.insert(QString::fromStdString(uid), e);
    }
    QJsonObject root;
    root.insert("collection", state.collection);
    root.insert("syncToken", state.syncToken);
    root.insert("entries", entries);
    QSaveFile file(path);
    // The order matters: commit() alone puts the new content under `path`, and a failed open or
    // write returns before it.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(root).toJson(QJsonDocument::Compact)) < 0 || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

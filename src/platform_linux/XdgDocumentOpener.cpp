/*
 * Starts xdg-open detached with the target as a single argument and no shell between, so spaces in
 * it need no quoting.
 */
#include "XdgDocumentOpener.h"

#include <QProcess>

bool XdgDocumentOpener::Open(const QString& target, qint64* pid) {
    return QProcess::startDetached(QStringLiteral("xdg-open"), {target}, QString(), pid);
}

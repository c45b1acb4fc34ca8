#include "XdgDocumentOpener.h"

#include <QProcess>

bool XdgDocumentOpener::Open(const QString& target) {
    return QProcess::startDetached(QStringLiteral("xdg-open"), {target});
}

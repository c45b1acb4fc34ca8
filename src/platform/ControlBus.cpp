/*
 * Derives each name from AppId by string work alone, so the calls need no bus connection and can
 * come in any order.
 */
#include "ControlBus.h"

#include "AppTitle.h"

#include <QStringList>

namespace ControlBus {

QString ServiceName() {
    return QString::fromUtf8(AppId);
}

QString ObjectPath() {
    QString path;
    for (const QString& part : ServiceName().split(QLatin1Char('.'))) {
        // The slash goes before each part, so the path begins with one and ends without; a part
        // "my-app" gives "/my_app".
        path += QLatin1Char('/');
        // A path element takes letters, digits and '_' only.
        for (const QChar c : part)
            path += (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('_')
                        ? c
                        : QLatin1Char('_');
    }
    return path;
}

QString InterfaceName() {
    return ServiceName() + QStringLiteral(".Control");
}

QString ErrorName(const char* what) {
    return ServiceName() + QStringLiteral(".Error.") + QString::fromUtf8(what);
}

} // namespace ControlBus

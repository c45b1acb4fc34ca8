#include "ProcessFamily.h"

#include <QDir>
#include <QFile>

namespace {

// The parent named in /proc/<pid>/stat, -1 when the process is gone. The name in the second
// field may hold blanks and parentheses: the fields after it start behind the last ')'.
qint64 ParentOf(const QString& pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.read(4096);
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    bool ok = false;
    const qint64 parent = fields.size() > 1 ? fields[1].toLongLong(&ok) : -1;
    return ok ? parent : -1;
}

} // namespace

ProcessFamily::ProcessFamily(qint64 root) {
    FMembers.insert(root);
}

void ProcessFamily::Refresh() {
    // Parents come before their children in most listings, but not always: repeat until no
    // new member turns up.
    const QStringList processes =
        QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs);
    for (bool grown = true; grown;) {
        grown = false;
        for (const QString& process : processes) {
            const qint64 pid = process.toLongLong();
            if (Contains(pid))
                continue;
            if (Contains(ParentOf(process))) {
                FMembers.insert(pid);
                grown = true;
            }
        }
    }
}

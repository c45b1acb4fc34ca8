#include "FileOperations.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace FileOperations {

bool SyncToDisk(int fd) {
    return ::_commit(fd) == 0;
}

bool SyncFolder(const QString& folder) {
    // Windows has no folder handles to sync; the write-through rename of ReplaceFile is
    // durable by itself.
    Q_UNUSED(folder);
    return true;
}

int OpenRegularFileForReading(const QString& path, QString* reason) {
    // Named pipes and devices do not live among the files here; a folder is what to refuse.
    if (QFileInfo(path).isDir()) {
        if (reason != nullptr)
            *reason = QStringLiteral("not a regular file");
        return -1;
    }
    const int fd =
        ::_wopen(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                 _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0 && reason != nullptr)
        *reason = qt_error_string(errno);
    return fd;
}

void CloseFile(int fd) {
    ::_close(fd);
}

bool HardLink(const QString& target, const QString& link) {
    Q_UNUSED(target);
    Q_UNUSED(link);
    return false;
}

bool ReplaceFile(const QString& from, const QString& to, QString* reason) {
    const QString source = QDir::toNativeSeparators(from);
    const QString target = QDir::toNativeSeparators(to);
    if (::MoveFileExW(reinterpret_cast<const wchar_t*>(source.utf16()),
                      reinterpret_cast<const wchar_t*>(target.utf16()),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    if (reason != nullptr)
        *reason = qt_error_string(static_cast<int>(::GetLastError()));
    return false;
}

QString CurrentUserId() {
    return qEnvironmentVariable("USERNAME");
}

MappedFile::MappedFile(int fd, qint64 length) {
    // Not mapped here: the caller reads the file.
    Q_UNUSED(fd);
    Q_UNUSED(length);
}

MappedFile::~MappedFile() = default;

} // namespace FileOperations

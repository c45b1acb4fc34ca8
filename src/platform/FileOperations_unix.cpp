#include "FileOperations.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileOperations {

bool SyncToDisk(int fd) {
    return ::fsync(fd) == 0;
}

bool SyncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    ::close(fd);
    errno = syncError; // what the caller reports is why the sync failed, not the close
    return synced;
}

int OpenRegularFileForReading(const QString& path, QString* reason) {
    auto fail = [reason](int error) {
        if (reason != nullptr)
            *reason = QString::fromLocal8Bit(std::strerror(error));
        return -1;
    };
    // Without O_NONBLOCK the open itself waits for a writer when the name is a FIFO.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    struct stat info = {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        if (reason != nullptr)
            *reason = QStringLiteral("not a regular file");
        return -1;
    }
    // Reads from a regular file never block anyway; clear the flag so that nothing later
    // sees a descriptor that looks non-blocking.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

void CloseFile(int fd) {
    ::close(fd);
}

bool HardLink(const QString& target, const QString& link) {
    return ::link(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

bool ReplaceFile(const QString& from, const QString& to, QString* reason) {
    // rename() replaces an existing `to` atomically.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (reason != nullptr)
        *reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

QString CurrentUserId() {
    return QString::number(::getuid());
}

MappedFile::MappedFile(int fd, qint64 length) {
    if (fd < 0 || length <= 0)
        return;
    int flags = MAP_PRIVATE;
#ifdef MAP_POPULATE
    flags |= MAP_POPULATE;
#endif
    void* p = ::mmap(nullptr, static_cast<std::size_t>(length), PROT_READ, flags, fd, 0);
    if (p == MAP_FAILED)
        return;
    data = static_cast<const char*>(p);
    size = static_cast<std::size_t>(length);
}

MappedFile::~MappedFile() {
    if (data)
        ::munmap(const_cast<char*>(data), size);
}

} // namespace FileOperations

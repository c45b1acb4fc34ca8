#include "TaskFile.h"

#include "storage/TaskFileFormat.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QLoggingCategory>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcStorage, "mindlark.storage", QtCriticalMsg)

namespace {

bool SyncToDisk(int fd) {
#ifdef Q_OS_WIN
    return ::_commit(fd) == 0;
#else
    return ::fsync(fd) == 0;
#endif
}

// Makes a finished rename durable. Windows has no directory handles to sync; there the
// rename (MoveFileEx with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) is enough.
void SyncFolder(const QString& folder) {
#ifndef Q_OS_WIN
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::fsync(fd) != 0)
        qCWarning(lcStorage) << "cannot sync folder" << folder << std::strerror(errno);
    ::close(fd);
#else
    Q_UNUSED(folder);
#endif
}

// tasks.dat.bak := tasks.dat. tasks.dat is only ever replaced by a rename, never written
// in place, so a hard link keeps the old content as safely as a copy does.
void RefreshBackup(const QString& file, const QString& backup) {
    if (!QFile::exists(file))
        return;
    QFile::remove(backup);
#ifndef Q_OS_WIN
    if (::link(QFile::encodeName(file).constData(), QFile::encodeName(backup).constData()) == 0)
        return;
#endif
    if (!QFile::copy(file, backup))
        qCWarning(lcStorage) << "cannot refresh" << backup;
}

// A read-only mapping of a whole file; `data` stays null where mapping is not possible
// (the caller then reads the file instead).
struct MappedFile {
    const char* data = nullptr;
    size_t size = 0;

    MappedFile(int fd, qint64 length) {
#ifndef Q_OS_WIN
        if (fd < 0 || length <= 0)
            return;
        int flags = MAP_PRIVATE;
#ifdef MAP_POPULATE
        flags |= MAP_POPULATE;
#endif
        void* p = ::mmap(nullptr, static_cast<size_t>(length), PROT_READ, flags, fd, 0);
        if (p == MAP_FAILED)
            return;
        data = static_cast<const char*>(p);
        size = static_cast<size_t>(length);
#else
        Q_UNUSED(fd);
        Q_UNUSED(length);
#endif
    }
    ~MappedFile() {
#ifndef Q_OS_WIN
        if (data)
            ::munmap(const_cast<char*>(data), size);
#endif
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
};

} // namespace

TaskFile::TaskFile(const QString& folder) : FFolder(QDir::cleanPath(folder)) {}

QString TaskFile::FilePath() const {
    return FFolder + QStringLiteral("/tasks.dat");
}

QString TaskFile::BackupPath() const {
    return FFolder + QStringLiteral("/tasks.dat.bak");
}

QString TaskFile::TempPath() const {
    return FFolder + QStringLiteral("/tasks.dat$");
}

char TaskFile::SystemDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point[0].unicode() > 0x20 && point[0].unicode() < 0x7F)
        return static_cast<char>(point[0].unicode());
    return '.';
}

bool TaskFile::Fail(const QString& message) {
    FError = message;
    qCWarning(lcStorage).noquote() << message;
    return false;
}

TaskFile::LoadResult TaskFile::LoadTasks(TaskList& tasks, TDateTime now) {
    QFile file(FilePath());
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("Cannot open %1: %2").arg(file.fileName(), file.errorString()));
        return {false, file.errorString()};
    }
    // Mapping saves copying the whole file into a buffer first; the pages are read in one
    // go rather than faulted in one by one. tasks.dat is only ever replaced by a rename,
    // so the mapped file does not change under us.
    const qint64 size = file.size();
    std::string_view bytes;
    QByteArray buffer;
    MappedFile mapping(file.handle(), size);
    if (mapping.data) {
        bytes = std::string_view(mapping.data, mapping.size);
    } else if (size > 0) {
        buffer = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            Fail(QStringLiteral("Cannot read %1: %2").arg(file.fileName(), file.errorString()));
            return {false, file.errorString()};
        }
        bytes = std::string_view(buffer.constData(), buffer.size());
    }

    TaskList loaded = ParseTaskFile(bytes);
    PrepareLoadedTasks(loaded, now);
    tasks.reserve(tasks.size() + loaded.size());
    for (auto& task : loaded)
        tasks.push_back(std::move(task));
    return {};
}

bool TaskFile::SaveTasks(const TaskList& tasks) {
    FError.clear();
    RefreshBackup(FilePath(), BackupPath());
    const char separator = SystemDecimalSeparator();

    const QString tempPath = TempPath();
    QFile temp(tempPath);
    if (!temp.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return Fail(QStringLiteral("Cannot create %1: %2").arg(tempPath, temp.errorString()));
    // From here on a failure removes the partial temporary file.
    auto failWithTemp = [&](const QString& reason) {
        temp.close();
        QFile::remove(tempPath);
        return Fail(reason);
    };
    auto writeAll = [&](const std::string& bytes) {
        qint64 written = 0;
        const auto size = static_cast<qint64>(bytes.size());
        while (written < size) {
            const qint64 n = temp.write(bytes.data() + written, size - written);
            if (n <= 0)
                return false;
            written += n;
        }
        return true;
    };

    // The text goes out in pieces of about a megabyte: a big list never needs a second
    // copy of itself in memory, and the buffer stays in the cache.
    constexpr size_t ChunkSize = 1 << 20;
    try {
        std::string chunk;
        chunk.reserve(ChunkSize + 64 * 1024);
        AppendTaskFileHeader(chunk);
        for (const auto& task : tasks) {
            if (task->ID == -10)
                continue;
            AppendTaskSection(chunk, *task, separator);
            if (chunk.size() >= ChunkSize) {
                if (!writeAll(chunk))
                    return failWithTemp(
                        QStringLiteral("Cannot write %1: %2").arg(tempPath, temp.errorString()));
                chunk.clear();
            }
        }
        if (!writeAll(chunk))
            return failWithTemp(
                QStringLiteral("Cannot write %1: %2").arg(tempPath, temp.errorString()));
    } catch (const std::bad_alloc&) {
        return failWithTemp(QStringLiteral("Out of memory while writing the task file"));
    }
    if (!SyncToDisk(temp.handle()))
        return failWithTemp(QStringLiteral("Cannot sync %1: %2")
                                .arg(tempPath, QString::fromLocal8Bit(std::strerror(errno))));
    temp.close();
    if (temp.error() != QFileDevice::NoError)
        return failWithTemp(
            QStringLiteral("Cannot close %1: %2").arg(tempPath, temp.errorString()));

    // rename() replaces tasks.dat in one step: a crash leaves the old or the new file.
    // (On Windows this would be MoveFileExW with MOVEFILE_REPLACE_EXISTING.)
    const QByteArray from = QFile::encodeName(tempPath);
    const QByteArray to = QFile::encodeName(FilePath());
    if (std::rename(from.constData(), to.constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(tempPath);
        return Fail(QStringLiteral("Cannot replace %1: %2").arg(FilePath(), reason));
    }
    SyncFolder(FFolder);
    return true;
}

#include "TaskFile.h"

#include "FileOperations.h"
#include "storage/TaskFileFormat.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>

#include <cerrno>
#include <cstring>
#include <new>

Q_LOGGING_CATEGORY(lcStorage, "mindlark.storage", QtCriticalMsg)

namespace {

// tasks.dat.bak := tasks.dat. tasks.dat is only ever replaced by a rename, never written
// in place, so a hard link keeps the old content as safely as a copy does. The new backup
// takes a name of its own first and then replaces the old one in one step: there is no
// moment without a backup.
void RefreshBackup(const QString& file, const QString& backup) {
    if (!QFile::exists(file))
        return;
    const QString fresh = backup + QLatin1Char('$');
    QFile::remove(fresh); // left by a run that ended half-way
    if (!FileOperations::HardLink(file, fresh) && !QFile::copy(file, fresh)) {
        qCWarning(lcStorage) << "cannot refresh" << backup;
        return;
    }
    QString reason;
    if (!FileOperations::ReplaceFile(fresh, backup, &reason))
        qCWarning(lcStorage).noquote() << "cannot refresh" << backup << reason;
    // Where the backup already is this very file (a save that ended before tasks.dat was
    // replaced), the rename leaves both names in place.
    QFile::remove(fresh);
}

} // namespace

TaskFile::TaskFile(const QString& folder, const QString& fallbackFolder)
    : FFolder(QDir::cleanPath(folder)), FFallbackFolder(QDir::cleanPath(fallbackFolder)) {}

QString TaskFile::FilePath() const {
    return FFolder + QStringLiteral("/tasks.dat");
}

QString TaskFile::NamesPath() const {
    return FFolder + QStringLiteral("/names.dat");
}

QString TaskFile::BackupPath() const {
    return FFolder + QStringLiteral("/tasks.dat.bak");
}

QString TaskFile::TempPath() const {
    return FFolder + QStringLiteral("/tasks.dat$");
}

bool TaskFile::EnsureFolder(QString* reason) const {
    const QFileInfo folder(FFolder);
    if (folder.isDir())
        return true;
    if (folder.exists()) {
        *reason = QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(FFolder));
        return false;
    }
    if (QDir().mkpath(FFolder))
        return true;
    *reason = QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(FFolder));
    return false;
}

QString TaskFile::AsidePath(const QDateTime& stamp) const {
    const QString name =
        QStringLiteral("tasks.dat.unsaved-") + stamp.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QFileInfo folder(FFolder);
    if (folder.isDir() && folder.isWritable())
        return FFolder + QLatin1Char('/') + name;
    return FFallbackFolder + QLatin1Char('/') + name;
}

QString TaskFile::NewestAsideFile() const {
    // Compared by hand rather than through a name filter: the filter would bring in the
    // regular expression engine at every start for a file that is almost never there.
    const QString prefix = QStringLiteral("tasks.dat.unsaved-");
    QFileInfo newest;
    for (const QString& folder : {FFolder, FFallbackFolder}) {
        QDirIterator entries(folder, QDir::Files | QDir::Hidden);
        while (entries.hasNext()) {
            const QFileInfo file = entries.nextFileInfo();
            if (file.fileName().startsWith(prefix) && !file.fileName().endsWith(QLatin1Char('$')) &&
                (!newest.exists() || file.lastModified() > newest.lastModified()))
                newest = file;
        }
    }
    return newest.exists() ? newest.filePath() : QString();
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
    return LoadTasksFrom(FilePath(), tasks, now);
}

TaskFile::LoadResult TaskFile::LoadTasksFrom(const QString& path, TaskList& tasks, TDateTime now) {
    QFile file(path);
    if (!file.exists())
        return {true, QString(), true};
    // A FIFO under this name would keep the open (and the program) waiting for a writer.
    QString reason;
    const int fd = FileOperations::OpenRegularFileForReading(path, &reason);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0) {
            reason = file.errorString();
            FileOperations::CloseFile(fd);
        }
        Fail(QStringLiteral("Cannot open %1: %2").arg(file.fileName(), reason));
        return {false, reason};
    }
    // Mapping saves copying the whole file into a buffer first; the pages are read in one
    // go rather than faulted in one by one. tasks.dat is only ever replaced by a rename,
    // so the mapped file does not change under us.
    const qint64 size = file.size();
    std::string_view bytes;
    QByteArray buffer;
    FileOperations::MappedFile mapping(file.handle(), size);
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
    // What a run that ended half-way left goes first: however this save ends, no more than
    // one temporary file is left behind.
    QFile::remove(TempPath());
    RefreshBackup(FilePath(), BackupPath());
    return WriteTasks(tasks, FilePath(), TempPath());
}

bool TaskFile::SaveTasksTo(const TaskList& tasks, const QString& path) {
    FError.clear();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return Fail(QStringLiteral("Cannot create the folder %1").arg(folder));
    return WriteTasks(tasks, path, path + QLatin1Char('$'));
}

bool TaskFile::WriteTasks(const TaskList& tasks, const QString& path, const QString& tempPath) {
    const char separator = SystemDecimalSeparator();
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
    if (!FileOperations::SyncToDisk(temp.handle()))
        return failWithTemp(QStringLiteral("Cannot sync %1: %2")
                                .arg(tempPath, QString::fromLocal8Bit(std::strerror(errno))));
    temp.close();
    if (temp.error() != QFileDevice::NoError)
        return failWithTemp(
            QStringLiteral("Cannot close %1: %2").arg(tempPath, temp.errorString()));

    // The file is replaced in one step: a crash leaves the old or the new one.
    QString reason;
    if (!FileOperations::ReplaceFile(tempPath, path, &reason)) {
        QFile::remove(tempPath);
        return Fail(QStringLiteral("Cannot replace %1: %2").arg(path, reason));
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!FileOperations::SyncFolder(folder))
        qCWarning(lcStorage) << "cannot sync folder" << folder << std::strerror(errno);
    return true;
}

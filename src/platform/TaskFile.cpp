#include "TaskFile.h"

#include "FileOperations.h"
#include "storage/TaskFileFormat.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QLoggingCategory>

#include <cerrno>
#include <cstring>
#include <new>

Q_LOGGING_CATEGORY(lcStorage, "mindlark.storage", QtCriticalMsg)

namespace {

// tasks.dat.bak := tasks.dat. tasks.dat is only ever replaced by a rename, never written
// in place, so a hard link keeps the old content as safely as a copy does.
void RefreshBackup(const QString& file, const QString& backup) {
    if (!QFile::exists(file))
        return;
    QFile::remove(backup);
    if (FileOperations::HardLink(file, backup))
        return;
    if (!QFile::copy(file, backup))
        qCWarning(lcStorage) << "cannot refresh" << backup;
}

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
    if (!FileOperations::SyncToDisk(temp.handle()))
        return failWithTemp(QStringLiteral("Cannot sync %1: %2")
                                .arg(tempPath, QString::fromLocal8Bit(std::strerror(errno))));
    temp.close();
    if (temp.error() != QFileDevice::NoError)
        return failWithTemp(
            QStringLiteral("Cannot close %1: %2").arg(tempPath, temp.errorString()));

    // tasks.dat is replaced in one step: a crash leaves the old or the new file.
    QString reason;
    if (!FileOperations::ReplaceFile(tempPath, FilePath(), &reason)) {
        QFile::remove(tempPath);
        return Fail(QStringLiteral("Cannot replace %1: %2").arg(FilePath(), reason));
    }
    if (!FileOperations::SyncFolder(FFolder))
        qCWarning(lcStorage) << "cannot sync folder" << FFolder << std::strerror(errno);
    return true;
}

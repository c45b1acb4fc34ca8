#pragma once

#include "DataFolder.h"
#include "task/TaskList.h"

#include <QString>

class QDateTime;

// tasks.dat in the data folder, with its backup tasks.dat.bak and the file tasks.dat$ that
// holds a new content until it replaces tasks.dat.
class TaskFile {
public:
    struct LoadResult {
        bool ok = true;
        QString error;        // why the file could not be read, when !ok (the reason, not the path)
        bool missing = false; // there was no file: a first start, or a file that went away
    };

    // `fallbackFolder` takes the side file of unsaved work when `folder` is not writable.
    explicit TaskFile(const QString& folder, const QString& fallbackFolder = UserDataFolder());

    QString FilePath() const;
    // names.dat beside it: the names the editor's name box offers.
    QString NamesPath() const;
    QString BackupPath() const;
    QString TempPath() const;

    // Appends the tasks of the file to `tasks`, prepared for `now`. A missing file is no
    // error and gives no tasks; a file that exists but cannot be read is one.
    LoadResult LoadTasks(TaskList& tasks, TDateTime now);
    // The same for another file in the task file's format (a side file).
    LoadResult LoadTasksFrom(const QString& path, TaskList& tasks, TDateTime now);

    // Creates the folder (with its parents) when it does not exist yet. False, with
    // `reason` set, when it cannot.
    bool EnsureFolder(QString* reason) const;

    // Writes the whole list. tasks.dat is replaced only by a complete, synced new file; on
    // failure it stays exactly as it was and the result is false (see errorString()).
    bool SaveTasks(const TaskList& tasks);
    QString errorString() const { return FError; }

    // Where the tasks go when tasks.dat must not or cannot be written: a side file named
    // after `stamp`, next to tasks.dat or, when that folder is not writable, in the
    // fallback folder. The newest such file left by an earlier run, or empty.
    QString AsidePath(const QDateTime& stamp) const;
    QString NewestAsideFile() const;
    // Writes the whole list to `path` (a side file) as safely as SaveTasks writes tasks.dat,
    // without touching tasks.dat or its backup.
    bool SaveTasksTo(const TaskList& tasks, const QString& path);

    // The user's decimal separator, or '.' when it is not a single ASCII character.
    static char SystemDecimalSeparator();

private:
    bool Fail(const QString& message);
    bool WriteTasks(const TaskList& tasks, const QString& path, const QString& tempPath);

    QString FFolder;
    QString FFallbackFolder;
    QString FError;
};

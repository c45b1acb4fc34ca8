#pragma once

#include "task/TaskList.h"

#include <QString>

// tasks.dat in the data folder, with its backup tasks.dat.bak and the file tasks.dat$ that
// holds a new content until it replaces tasks.dat.
class TaskFile {
public:
    struct LoadResult {
        bool ok = true;
        QString error; // why the file could not be read, when !ok (the reason, not the path)
    };

    explicit TaskFile(const QString& folder);

    QString FilePath() const;
    QString BackupPath() const;
    QString TempPath() const;

    // Appends the tasks of the file to `tasks`, prepared for `now`. A missing file is no
    // error and gives no tasks; a file that exists but cannot be read is one.
    LoadResult LoadTasks(TaskList& tasks, TDateTime now);

    // Writes the whole list. tasks.dat is replaced only by a complete, synced new file; on
    // failure it stays exactly as it was and the result is false (see errorString()).
    bool SaveTasks(const TaskList& tasks);
    QString errorString() const { return FError; }

    // The user's decimal separator, or '.' when it is not a single ASCII character.
    static char SystemDecimalSeparator();

private:
    bool Fail(const QString& message);

    QString FFolder;
    QString FError;
};

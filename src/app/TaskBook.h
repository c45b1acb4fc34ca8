#pragma once

#include "TaskFile.h"
#include "task/TaskList.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class Clock;

// Every task of the user, and the only writer of tasks.dat. Records are shared: a list row
// or a reminder window holds the record it shows, so a task deleted for good leaves the
// book at once and is freed when its last holder lets go. IDs stay stable for the run and
// are never handed out twice.
class TaskBook : public QObject {
    Q_OBJECT

public:
    TaskBook(TaskFile& file, const Clock& clock, QObject* parent = nullptr);

    // Reads tasks.dat, prepared for now, creating its folder when there is none yet. A file
    // that exists but cannot be read (or a folder that cannot be made) sends every later
    // save to a side file, so that the tasks in tasks.dat are not overwritten and the work of
    // this run is not lost.
    TaskFile::LoadResult Load();
    // What the last Load found; ok before any.
    const TaskFile::LoadResult& LastLoad() const { return FLastLoad; }
    bool SavingBlocked() const { return FSavingBlocked; }
    // Writes every task, to the side file while saving is blocked. A failure is announced
    // by SaveFailed (the window shows it) and the program goes on.
    bool Save();
    // The last save, on the way out: nobody is left to answer a message, so a failure sends
    // the tasks to the side file and is only logged.
    bool SaveAtExit();
    // The side file this run's tasks go to, or empty while tasks.dat takes them.
    const QString& AsidePath() const { return FAsidePath; }
    // The newest side file an earlier run left, when it is newer than tasks.dat (or tasks.dat
    // could not be read); empty otherwise.
    const QString& EarlierAsideFile() const { return FEarlierAside; }
    const TaskFile& File() const { return FFile; }

    const TaskList& Tasks() const { return FTasks; }
    TTask* Find(int32_t id) const;
    std::shared_ptr<TTask> Hold(int32_t id) const;
    // The coming task, as last found by FindNextTask.
    TTask* NextTask() const { return FNextTask; }
    TTask* FindNextTask();
    bool IsTaskHot(const TTask& task) const;

    // Takes the task with the next free ID (and a fresh UID when it has none); it shows nowhere
    // until the caller refreshes the lists, so that it can be settled first.
    TTask& Append(std::unique_ptr<TTask> task);
    // Marks the task as in the Trash; MovedToTrash lets the Trash list show it.
    void MoveToTrash(TTask& task);
    // Takes the task out of the Trash.
    void Restore(TTask& task);
    // Takes the task out of the book for good. While a walk over the book is under way the
    // record only gets the ID -10 and leaves the book when the last walk ends.
    void DeleteForGood(int32_t id);

    // Held while code walks the book by index across calls that may run an event loop (a
    // message box): records deleted meanwhile stay in place until the walk ends.
    class Walk {
    public:
        explicit Walk(TaskBook& book);
        ~Walk();
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        TaskBook& FBook;
    };

signals:
    void MovedToTrash(int32_t id);
    void Restored(int32_t id);
    // The task is out of the book; drop every row that shows it.
    void Purged(int32_t id);
    void SaveFailed(const QString& why);
    // tasks.dat now holds the book (a save to the side file does not count).
    void Saved();
    // From now on the tasks go to `path`; the window keeps saying so.
    void SavingAside(const QString& path);

private:
    void EraseDeleted();
    // From now on tasks.dat is left alone and the tasks go to a side file named after now.
    void BeginSavingAside();
    bool SaveAside();

    TaskFile& FFile;
    const Clock& FClock;
    TaskList FTasks;
    TTask* FNextTask = nullptr;
    int32_t FNextId = 0;
    int FWalks = 0;
    bool FSavingBlocked = false;
    TaskFile::LoadResult FLastLoad;
    QString FAsidePath;
    QString FEarlierAside;
};

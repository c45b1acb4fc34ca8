#include "TaskBook.h"

#include "Clock.h"
#include "DateTimeConversion.h"
#include "task/TaskQueries.h"
#include "task/TaskUid.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcBook, "mindlark.book", QtWarningMsg)

namespace {
constexpr int32_t DeletedId = -10;
}

TaskBook::TaskBook(TaskFile& file, const Clock& clock, QObject* parent)
    : QObject(parent), FFile(file), FClock(clock) {}

TaskFile::LoadResult TaskBook::Load() {
    TaskFile::LoadResult loaded;
    if (QString reason; !FFile.EnsureFolder(&reason))
        loaded = {false, reason};
    else
        loaded = FFile.LoadTasks(FTasks, FClock.Now());
    FLastLoad = loaded;
    // Saving over a file we could not read would erase every task in it.
    if (!loaded.ok)
        BeginSavingAside();
    const QString earlier = FFile.NewestAsideFile();
    const QFileInfo taskFile(FFile.FilePath());
    if (!earlier.isEmpty() && (!loaded.ok || !taskFile.exists() ||
                               QFileInfo(earlier).lastModified() >= taskFile.lastModified()))
        FEarlierAside = earlier;
    // Loading numbers the tasks 0..n-1; new ones continue after the highest. A task of an
    // older file gets its UID here, and keeps it from the next save on.
    for (const auto& task : FTasks) {
        FNextId = std::max(FNextId, task->ID + 1);
        if (task->UID.empty())
            task->UID = NewTaskUid();
    }
    return loaded;
}

bool TaskBook::Save() {
    if (FSavingBlocked) {
        if (SaveAside())
            return true;
    } else if (FFile.SaveTasks(FTasks)) {
        emit Saved();
        return true;
    }
    emit SaveFailed(FFile.errorString());
    return false;
}

bool TaskBook::SaveAtExit() {
    if (!FSavingBlocked) {
        if (FFile.SaveTasks(FTasks))
            return true;
        qCCritical(lcBook).noquote() << "Tasks saving ERROR." << FFile.errorString();
        BeginSavingAside();
    }
    if (SaveAside()) {
        qCCritical(lcBook).noquote()
            << "The tasks were saved to" << QDir::toNativeSeparators(FAsidePath);
        return true;
    }
    qCCritical(lcBook).noquote() << "Tasks saving ERROR." << FFile.errorString();
    return false;
}

void TaskBook::BeginSavingAside() {
    FSavingBlocked = true;
    FAsidePath = FFile.AsidePath(ToQDateTime(FClock.Now()));
}

bool TaskBook::SaveAside() {
    // A run that could not load its file starts empty: while it stays so there is no work
    // of its own to keep.
    if (!FLastLoad.ok && FTasks.empty())
        return true;
    if (FFile.SaveTasksTo(FTasks, FAsidePath))
        return true;
    // The folder chosen at the start may have gone or turned read-only since.
    const QString fallback = FFile.AsidePath(ToQDateTime(FClock.Now()));
    if (fallback == FAsidePath || !FFile.SaveTasksTo(FTasks, fallback))
        return false;
    FAsidePath = fallback;
    emit SavingAside(FAsidePath);
    return true;
}

TTask* TaskBook::Find(int32_t id) const {
    return ::FindTaskById(FTasks, id);
}

std::shared_ptr<TTask> TaskBook::Hold(int32_t id) const {
    for (const auto& task : FTasks)
        if (task->ID == id)
            return task;
    return nullptr;
}

TTask* TaskBook::FindNextTask() {
    FNextTask = ::FindNextTask(FTasks, FClock.Now());
    return FNextTask;
}

bool TaskBook::IsTaskHot(const TTask& task) const {
    return ::IsTaskHot(task, FClock.Now());
}

TTask& TaskBook::Append(std::unique_ptr<TTask> task) {
    task->ID = FNextId++;
    if (task->UID.empty())
        task->UID = NewTaskUid();
    FTasks.push_back(std::move(task));
    return *FTasks.back();
}

void TaskBook::MoveToTrash(TTask& task) {
    task.Removed = true;
    emit MovedToTrash(task.ID);
}

void TaskBook::Restore(TTask& task) {
    task.Removed = false;
    emit Restored(task.ID);
}

void TaskBook::DeleteForGood(int32_t id) {
    TTask* task = Find(id);
    if (task == nullptr)
        return;
    task->ID = DeletedId;
    if (FNextTask == task)
        FNextTask = nullptr;
    if (FWalks == 0)
        EraseDeleted();
    emit Purged(id);
}

void TaskBook::EraseDeleted() {
    std::erase_if(FTasks, [](const auto& task) { return task->ID == DeletedId; });
}

TaskBook::Walk::Walk(TaskBook& book) : FBook(book) {
    ++FBook.FWalks;
}

TaskBook::Walk::~Walk() {
    if (--FBook.FWalks == 0)
        FBook.EraseDeleted();
}

#include "TaskBook.h"

#include "Clock.h"
#include "task/TaskQueries.h"

#include <algorithm>

namespace {
constexpr int32_t DeletedId = -10;
}

TaskBook::TaskBook(TaskFile& file, const Clock& clock, QObject* parent)
    : QObject(parent), FFile(file), FClock(clock) {}

TaskFile::LoadResult TaskBook::Load() {
    const TaskFile::LoadResult loaded = FFile.LoadTasks(FTasks, FClock.Now());
    FLastLoad = loaded;
    // Saving over a file we could not read would erase every task in it.
    if (!loaded.ok)
        FSavingBlocked = true;
    // Loading numbers the tasks 0..n-1; new ones continue after the highest.
    for (const auto& task : FTasks)
        FNextId = std::max(FNextId, task->ID + 1);
    return loaded;
}

bool TaskBook::Save() {
    if (FSavingBlocked)
        return false;
    if (FFile.SaveTasks(FTasks))
        return true;
    emit SaveFailed(FFile.errorString());
    return false;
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

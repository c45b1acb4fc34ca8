/*
 * Gathers the book's live, hot tasks into FTasks, which stays as it is until the next rebuild. In
 * between, the book's two signals lead to Drop, which only removes. Entries share ownership, so a
 * purged task can still be examined here.
 */
#include "HotList.h"

#include "TaskBook.h"
#include "task/TaskQueries.h"

#include <algorithm>

HotList::HotList(TaskBook& book, QObject* parent) : QObject(parent), FBook(book) {
    connect(&book, &TaskBook::MovedToTrash, this, &HotList::Drop);
    connect(&book, &TaskBook::Purged, this, &HotList::Drop);
}

void HotList::Rebuild(ListScope scope, TDateTime now) {
    if (scope == ListScope::AllOnly)
        return;
    FTasks.clear();
    for (const auto& task : FBook.Tasks()) {
        if (!IsLiveTask(*task))
            continue;
        if (scope == ListScope::Both ? IsHotForRebuild(*task, now) : ::IsTaskHot(*task, now))
            FTasks.push_back(task);
    }
}

std::vector<int32_t> HotList::Ids() const {
    std::vector<int32_t> ids;
    ids.reserve(FTasks.size());
    for (const auto& task : FTasks)
        ids.push_back(task->ID);
    return ids;
}

void HotList::Drop(int32_t id) {
    // A task deleted for good has lost its ID by the time the book says so.
    std::erase_if(FTasks, [id](const std::shared_ptr<TTask>& task) {
        // The second test also clears out any other listed task that is no longer live.
        return task->ID == id || !IsLiveTask(*task);
    });
}

#include "TrayStatus.h"

#include "AnimatedTrayIcon.h"
#include "Clock.h"
#include "DateTimeConversion.h"
#include "KeptSettings.h"
#include "ProgramTray.h"
#include "ReminderSet.h"
#include "Scheduler.h"
#include "TaskBook.h"
#include "TrayTooltip.h"
#include "sync/SyncService.h"
#include "task/TaskQueries.h"

#include <QDir>

#include <algorithm>

namespace {

// What the first tick fires because its moment passed before the program started: the
// tasks the tick looks at whose activation lies before the start. Their count and the
// earliest of those moments.
struct Missed {
    int Count = 0;
    TDateTime Earliest = 0.0;
};

Missed MissedBefore(const TaskList& tasks, TDateTime start) {
    Missed missed;
    for (const auto& task : tasks) {
        // Compared on whole milliseconds: a moment read back from the task file may lie a
        // hair below the same moment computed here, and a task due on the very moment of the
        // start did not fall due while the program was away.
        if (!IsWatchedByTick(*task) || DateTimeToMs(task->Activation) >= DateTimeToMs(start))
            continue;
        if (missed.Count == 0 || task->Activation < missed.Earliest)
            missed.Earliest = task->Activation;
        ++missed.Count;
    }
    return missed;
}

} // namespace

TrayStatus::TrayStatus(Services services, QObject* parent)
    : QObject(parent), FServices(std::move(services)), FHot(FServices.Book) {
    TaskBook& book = FServices.Book;
    connect(&FServices.Commands, &TaskCommands::TaskChanged, this, &TrayStatus::FollowChange);
    connect(&FServices.Reminders, &ReminderSet::Held, this, &TrayStatus::UpdateTooltip);
    connect(&book, &TaskBook::SavingAside, this, &TrayStatus::ShowSavingAside);
    if (FServices.Sync != nullptr)
        connect(FServices.Sync, &SyncService::StatusChanged, this, &TrayStatus::ShowSyncStatus);
    if (!book.AsidePath().isEmpty())
        ShowSavingAside(book.AsidePath());
    Refresh(ListScope::Both);
}

QString TrayStatus::EarlierRunNotice() const {
    const QString& file = FServices.Book.EarlierAsideFile();
    return file.isEmpty() ? QString()
                          : tr("The tasks of an earlier run that could not be saved are in %1.")
                                .arg(QDir::toNativeSeparators(file));
}

void TrayStatus::ShowMissed(TDateTime start) {
    const Missed missed = MissedBefore(FServices.Book.Tasks(), start);
    if (missed.Count == 0)
        return;
    // English has no translation to pick its plural from: the singular is a text of its own,
    // and the plural's forms in other languages come from the translation.
    const QString text = missed.Count == 1
                             ? tr("1 reminder fell due while Mindlark was not running (since %1)")
                             : tr("%n reminders fell due while Mindlark was not running (since %1)",
                                  nullptr, missed.Count);
    FMissed = text.arg(FormatDateTime(missed.Earliest, FServices.Locale));
    emit NoticesChanged();
    UpdateTooltip();
}

void TrayStatus::Refresh(ListScope scope) {
    FHot.Rebuild(scope, FServices.Now.Now());
    emit ListsRefreshed(scope);
    UpdateTooltip();
}

void TrayStatus::UpdateTooltip() {
    const TDateTime now = FServices.Now.Now();
    const bool enhanced = FServices.Kept.EnhancedTooltip;
    const TaskList& tasks = FServices.Book.Tasks();
    const bool any =
        std::any_of(tasks.begin(), tasks.end(), [](const auto& task) { return IsLiveTask(*task); });
    const TTask* next = enhanced && any ? FServices.Book.FindNextTask() : nullptr;
    QString hint = TrayTooltipText(next, enhanced, any, now, FServices.Locale);
    // Unsaved work must not go unnoticed for the whole run.
    for (const QString* notice : {&FMissed, &FSavingAside, &FSyncStatus})
        if (!notice->isEmpty())
            hint += QLatin1Char('\n') + *notice;
    FServices.Tray.Icon().SetHint(hint);
}

void TrayStatus::StartFlashing() {
    FServices.Tray.Icon().StartFlashing();
}

void TrayStatus::StopFlashing() {
    FServices.Tray.Icon().StopFlashing();
}

std::vector<int32_t> TrayStatus::HotListIds() const {
    return FHot.Ids();
}

void TrayStatus::RefreshLists(ListScope scope) {
    Refresh(scope);
}

void TrayStatus::NewlyHot() {
    if (FServices.Kept.FlashingTrayIcon)
        StartFlashing();
}

void TrayStatus::RefreshTooltip() {
    UpdateTooltip();
}

void TrayStatus::TaskFailed(const QString& message) {
    emit FailureReported(message);
}

void TrayStatus::FollowChange(TaskCommands::Change change, int32_t id) {
    using Change = TaskCommands::Change;
    const TTask* task = FServices.Book.Find(id);
    switch (change) {
    case Change::Added:
    case Change::Restored:
        Refresh(ListScope::AllOnly);
        if (task != nullptr && IsLiveTask(*task) && FServices.Book.IsTaskHot(*task))
            Refresh(ListScope::HotOnly);
        break;
    case Change::Started:
        if (task != nullptr && !task->Ended && FServices.Tick.IsNewlyHot(*task))
            NewlyHot();
        Refresh(ListScope::Both);
        break;
    case Change::Edited:
    case Change::Stopped:
    case Change::Answered:
    case Change::Synced:
        Refresh(ListScope::Both);
        break;
    case Change::Trashed:
    case Change::Deleted:
        // The lists follow the book's own notices of the Trash and of deletions.
        UpdateTooltip();
        break;
    }
}

void TrayStatus::ShowSavingAside(const QString& path) {
    FSavingAside = tr("Changes are saved to %1").arg(QDir::toNativeSeparators(path));
    FMissed.clear(); // said once, for the start; the new notice takes its place
    emit NoticesChanged();
    UpdateTooltip();
}

void TrayStatus::ShowSyncStatus(const QString& text) {
    FSyncStatus = text;
    FMissed.clear();
    emit NoticesChanged();
    UpdateTooltip();
}

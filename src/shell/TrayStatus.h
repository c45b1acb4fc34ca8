#pragma once

#include "HotList.h"
#include "SchedulerView.h"
#include "TaskCommands.h"

#include <QLocale>
#include <QObject>
#include <QString>

class Clock;
class ProgramTray;
class ReminderSet;
class Scheduler;
class SyncService;
class TaskBook;
struct KeptSettings;

// What the program shows of itself in the tray, with or without its window: the Hot tasks
// (and so the scheduler's view of them), the icon's flashing for a newly Hot task, and the
// tooltip with the coming task and the notices that must not go unnoticed for a whole run
// (the tasks going to a side file, sync failing, the reminders missed while the program was
// not running). A main window, once built, shows the same
// lists and notices by following its signals.
class TrayStatus : public QObject, public SchedulerView {
    Q_OBJECT

public:
    struct Services {
        TaskBook& Book;
        TaskCommands& Commands;
        Scheduler& Tick;
        ReminderSet& Reminders;
        KeptSettings& Kept;
        ProgramTray& Tray;
        const Clock& Now;
        QLocale Locale = QLocale::system();
        // Its status is a notice of its own; null without sync.
        SyncService* Sync = nullptr;
    };

    explicit TrayStatus(Services services, QObject* parent = nullptr);

    const HotList& Hot() const { return FHot; }
    // Rebuilds the Hot list when `scope` takes it in; the window rebuilds its lists and the
    // tooltip follows.
    void Refresh(ListScope scope);
    void UpdateTooltip();
    void StartFlashing();
    void StopFlashing();

    // The notices, each empty while it has nothing to say.
    const QString& SavingAsideNotice() const { return FSavingAside; }
    const QString& SyncNotice() const { return FSyncStatus; }
    // How many reminders fell due while the program was not running, and since when.
    const QString& MissedNotice() const { return FMissed; }
    // Where the tasks of an earlier run that could not be saved are.
    QString EarlierRunNotice() const;

    // Counts, once at start and before the first tick, the tasks that tick will fire because
    // their moment passed before `start`, and says so until the notices next change.
    void ShowMissed(TDateTime start);

    // What the scheduler changes.
    std::vector<int32_t> HotListIds() const override;
    void RefreshLists(ListScope scope) override;
    void NewlyHot() override;
    void RefreshTooltip() override;
    void TaskFailed(const QString& message) override;

signals:
    void ListsRefreshed(ListScope scope);
    void NoticesChanged();
    // A task could not be carried out; the message names it and says why.
    void FailureReported(const QString& message);

private:
    void FollowChange(TaskCommands::Change change, int32_t id);
    void ShowSavingAside(const QString& path);
    void ShowSyncStatus(const QString& text);

    Services FServices;
    HotList FHot;
    QString FSavingAside;
    QString FSyncStatus;
    QString FMissed;
};

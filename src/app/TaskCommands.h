#pragma once

#include "task/DateTime.h"
#include "task/NewTask.h"
#include "task/ReminderRules.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class Clock;
class SettingsStore;
class SyncState;
class TaskBook;
struct SyncBookChanges;
struct SyncOutcome;
struct TTask;

// The one way to change a task of the book, whoever asks: the main window and its editor, a
// reminder window or notification, the program's bus interface, the command line without a
// running program, and a sync round. Each command settles the task by the same rules, saves
// when its kind of change is saved, and announces the change once through TaskChanged, which
// the lists, the tray tooltip and the bus follow. Nothing else writes a field of a task in the
// book or saves it.
class TaskCommands : public QObject {
    Q_OBJECT

public:
    enum class Change {
        Added,    // a new task (editor, paste, add, import)
        Edited,   // the editor's changes were applied
        Stopped,  // its cycle was stopped
        Started,  // its cycle was started again and its activation recomputed
        Trashed,  // moved to the Trash
        Restored, // taken out of the Trash
        Deleted,  // gone for good
        Answered, // a reminder was answered and the book saved; the ID is -1
        Synced,   // a sync round changed the book; the ID is -1
    };
    Q_ENUM(Change)

    // `settings` says whether finished tasks go to the Trash; without it they stay.
    TaskCommands(TaskBook& book, const Clock& clock, const SettingsStore* settings = nullptr,
                 QObject* parent = nullptr);

    TaskBook& Book() const { return FBook; }

    struct AddOutcome {
        // Null when the values were refused.
        TTask* Task = nullptr;
        // Why the values were refused, in one line.
        QString Error;
        // Why names.dat could not take the name; the task is stored all the same.
        QString NamesError;
        // False when the task file could not be written (the book says why).
        bool Saved = true;
    };

    struct ImportOutcome {
        // False when the calendar was refused whole; then nothing was added.
        bool Ok = false;
        // "line N: why", when refused.
        QString Error;
        int Added = 0;
        // One line per component not taken as written (skipped, or made a one-time task).
        QStringList Notes;
        // Why names.dat could not take the new names; the tasks are stored all the same.
        QString NamesError;
        bool Saved = true;
    };

    // A task the editor's OK made: the next ID, not held and not in the Trash, each occurrence
    // confirmed or not as the editor says, its course started from its Start now
    // (ScheduleFromStart). Saved at once: a new task must not be lost in a crash. The editor
    // has remembered its name already.
    TTask& Add(std::unique_ptr<TTask> task, bool confirmEachCycle);
    // A task from the values of a new task (the command line, the bus), as the editor's OK
    // would make it; its name goes into names.dat.
    AddOutcome AddNew(const TNewTaskRequest& request);
    // A task read from the clipboard, as read; after the editor changed it (`edited`: whether
    // each occurrence is confirmed, as the editor says) its course starts from its Start, as
    // an edited task's does. A task copied from the Trash goes to the Trash.
    TTask& AddPasted(std::unique_ptr<TTask> task, std::optional<bool> edited);
    // The events and to-dos of an iCalendar text, each added as Add adds it, except those whose
    // UID a task of the book has already; their names go into names.dat. Saved once. A task's
    // command is held (CommandHeld), with a note.
    ImportOutcome Import(const QByteArray& calendar);

    // The editor opens on a task: it is held (no reminder fires for it) and the editor gets a
    // copy. Nothing when there is no such task or something else holds it.
    std::optional<TTask> BeginEdit(int32_t id);
    // The editor closed: the task is let go and, unless `changed` is null (cancelled), takes the
    // edited copy (keeping its ID, its UID and whether it is in the Trash) and the editor's
    // choice of confirming each occurrence, its course starts afresh from its Start
    // (ScheduleFromStart), and it is saved.
    void FinishEdit(int32_t id, const TTask* changed, bool confirmEachCycle = false);

    // Stop and Start of a task's cycle; both save.
    void Stop(int32_t id);
    void Start(int32_t id);

    // Each saves once, after all of `ids` that still exist are done.
    void MoveToTrash(const std::vector<int32_t>& ids);
    void Restore(const std::vector<int32_t>& ids);
    void DeleteForGood(const std::vector<int32_t>& ids);

    // A reminder's steps, on the record the reminder holds (which may have left the book). None
    // of them saves: SettleAnsweredReminder does once the reminder is gone.
    // The reminder shows the task: it does not fire again while the reminder is open.
    void HoldForReminder(TTask& task);
    // The reminder went without an answer here (answered on another machine): the task is free.
    void ReleaseReminder(TTask& task);
    // A task without a window is answered at once, as an accept without postponement.
    void AcceptWithoutWindow(TTask& task);
    // An SMS sent as the reminder opened closes the occurrence at once.
    void CloseOccurrenceForImmediateSms(TTask& task);
    // As the reminder opens: a postponement is kept only while it comes before the task's
    // regular course.
    void KeepEarlierPostponement(TTask& task);
    // The reminder's OK (or an answer from a notification or the bus): see AnswerReminder.
    TReminderAnswer AnswerReminder(TTask& task, std::string_view postponement, bool remember);
    // "End this task".
    void EndCycle(TTask& task);
    // A reminder has closed: the coming task is found again and the book saved.
    void SettleAnsweredReminder();

    // The last save, as the program ends: nobody is left to answer a message, so a failure
    // sends the tasks to the side file and is only logged.
    bool SaveAtExit();
    // The computer is about to sleep: the book is written now, so that nothing of this run is
    // lost should it not wake again (a flat battery). A failure is announced as any other.
    bool SaveBeforeSleep();

    struct SyncApplied {
        bool Saved = true;
        // One line per task whose command the round brought or changed: it is held.
        QStringList HeldCommands;
    };
    // What a sync round decided, given to the book and the state (see ApplySyncOutcome); the
    // book is saved when it changed. A command the round brought or changed is held.
    SyncApplied ApplySync(const SyncOutcome& outcome, SyncState& state, SyncBookChanges& changes);

signals:
    void TaskChanged(TaskCommands::Change change, int32_t id);

private:
    // Appends with the next ID and announces it; the caller saves.
    TTask& Append(std::unique_ptr<TTask> task, const std::function<void(TTask&)>& settle);
    void MoveFinishedToTrash(TTask& task, bool finished);
    // Holds a command that came from outside, unless it is `commandBefore` (the task's own
    // before, if it had one); true when it is held now and was not.
    static bool HoldOutsideCommand(TTask& task, const std::string* commandBefore);
    static QString HeldCommandNote(const TTask& task);
    // The task's name(s) into names.dat; the reason when they could not be written.
    QString RememberNames(const std::vector<std::string>& names) const;
    TDateTime Now() const;
    // Every command saves through here, so that an outcome can say whether it was written.
    bool SaveBook();

    TaskBook& FBook;
    const Clock& FClock;
    const SettingsStore* FSettings;
    bool FLastSaveOk = true;
};

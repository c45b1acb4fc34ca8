#pragma once

#include "editor/EditorContext.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class Clock;
class OpenDialogs;
class QWidget;
class Scheduler;
class SchedulerView;
class TaskBook;
class TaskLists;
struct KeptSettings;
struct TTask;

// The commands of the task lists: add, change, copy and paste, delete, undelete and remove
// from the Trash, stop and start, and the selection commands. Each runs on the list it
// concerns, does nothing when that list has no selected row, and saves its change at once.
// The import of a calendar adds its tasks here too, for the window and the bus command alike.
class TaskCommands : public QObject {
    Q_OBJECT

public:
    struct Services {
        TaskBook& Book;
        Scheduler& Tick;
        const Clock& Now;
        const KeptSettings& Kept;
        OpenDialogs& Dialogs;
        TaskLists& Lists;
        // Refreshes the lists and the tooltip, and flashes for a newly Hot task.
        SchedulerView& View;
        // What an editor opened from here gets.
        EditorContext Editor;
    };

    // What an import of a calendar did.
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
    };

    explicit TaskCommands(Services services, QObject* parent = nullptr);

    // Opens the task in the editor, modally, holding it (InUse) while the editor is open.
    // Unless the editor is cancelled, the coming task is recomputed, both lists are rebuilt
    // and the task file is saved.
    void EditTask(TTask& task);
    // Change, and a double-click on the Hot or All list: the selected task in the editor,
    // unless a reminder window or an editor holds it.
    void ActionChangeExecute();
    void ActionAddExecute();
    // A task the editor's OK made (or one made by the same rules elsewhere), added as Add
    // adds it: the next ID, shown in the lists at once and saved.
    TTask& AddTask(std::unique_ptr<TTask> task);
    // The tasks of an iCalendar text, each added as AddTask adds it, except those whose UID a
    // stored task has already; their names go into names.dat as the editor's OK puts a name.
    ImportOutcome ImportCalendar(const QByteArray& calendar);
    // The clipboard: the selected task as text, and a task back from such a text, added at
    // once (plain) or through the editor (special).
    void ActionCopyExecute();
    void ActionPasteExecute(bool special);
    // Delete to the Trash, or for good when Shift is held (or `forGood` says so).
    void ActionDeleteExecute(bool forGood = false);
    void ActionUndeleteExecute();
    void ActionRemoveFromTrashExecute();
    void ActionEmptyTrashExecute();
    void ActionStopExecute();
    void ActionStartExecute();
    void ActionSelectAllExecute();
    void ActionReverseSelectionExecute();

private:
    // Appends a new task with the next ID, lets `beforeLists` settle it, then shows it in the
    // lists and saves.
    TTask& AppendNewTask(std::unique_ptr<TTask> task,
                         const std::function<void(TTask&)>& beforeLists);
    // Asks about each task of `ids` in turn when deletions are confirmed (until "Yes to all")
    // and hands each confirmed task that still exists to `act`; the question box closes before
    // this returns.
    void ForEachConfirmedTask(const QList<int32_t>& ids, bool forGood, const QString& question,
                              const std::function<void(TTask&)>& act);

    Services FServices;
};

#pragma once

#include "editor/EditorContext.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class OpenDialogs;
class TaskBook;
class TaskCommands;
class TaskLists;
struct KeptSettings;
struct TTask;

// The commands of the task lists: add, change, copy and paste, delete, undelete and remove
// from the Trash, stop and start, and the selection commands. Each runs on the list it
// concerns and does nothing when that list has no selected row. They find the tasks, ask the
// user (the editor, the deletion question) and hand the change to the task commands, which
// apply and save it.
class ListCommands : public QObject {
    Q_OBJECT

public:
    struct Services {
        TaskCommands& Commands;
        const TaskBook& Book;
        const KeptSettings& Kept;
        OpenDialogs& Dialogs;
        TaskLists& Lists;
        // What an editor opened from here gets.
        EditorContext Editor;
    };

    explicit ListCommands(Services services, QObject* parent = nullptr);

    // Opens the task in the editor, modally, holding it while the editor is open. Unless the
    // editor is cancelled, its changes are applied to the task. Nothing happens while a
    // reminder window or another editor holds the task.
    void EditTask(int32_t id);
    // Change, and a double-click on the Hot or All list: the selected task in the editor.
    void ActionChangeExecute();
    void ActionAddExecute();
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
    // Asks about each task of `ids` in turn when deletions are confirmed (until "Yes to all")
    // and gives the IDs of the confirmed tasks that still exist; the question box closes
    // before this returns.
    std::vector<int32_t> ConfirmedTasks(const QList<int32_t>& ids, bool forGood,
                                        const QString& question);

    Services FServices;
};

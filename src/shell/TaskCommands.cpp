/*
 * Carries out the window's task commands: adding, editing, copying, pasting, importing, deleting,
 * restoring, stopping and starting. A command typically takes its tasks from the active list,
 * changes them through the task book, saves the book and has the view refresh its lists. New tasks
 * from the editor, the clipboard or a calendar all pass through AppendNewTask, and the deleting
 * commands share ForEachConfirmedTask. Modal editors and questions run their own event loop, so
 * the book can change while one is open; the InUse flag and lookups by ID exist for that.
 */
#include "TaskCommands.h"

#include "Clock.h"
#include "ICalendarMapping.h"
#include "KeptSettings.h"
#include "Scheduler.h"
#include "SchedulerView.h"
#include "TaskBook.h"
#include "TaskFile.h"
#include "TaskListModel.h"
#include "TaskLists.h"
#include "common/ConfirmDel.h"
#include "common/GuardedApplication.h"
#include "common/OpenDialogs.h"
#include "editor/AddForm.h"
#include "storage/ClipboardText.h"
#include "storage/NameHistory.h"
#include "task/CycleArithmetic.h"
#include "task/TaskQueries.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QTreeView>

#include <set>
#include <string>
#include <vector>

namespace {

// The editor for one modal showing, recorded as open. Whatever happens, also when an error
// escapes, the editor goes, the record with it, and its owner is repainted.
class EditorSession {
public:
    // FOpen is given the editor's pointer, so Editor has to be declared, and thereby constructed,
    // before it.
    EditorSession(const EditorContext& context, OpenDialogs& dialogs)
        : Editor(std::make_unique<TMindlarkAddForm>(context)), FOwner(context.Owner),
          FOpen(std::make_unique<OpenDialogs::Hold>(dialogs, OpenDialogs::Kind::Editor,
                                                    Editor.get())) {}
    // The explicit resets fix the order. Left to the members' own destruction, the open record
    // would go before the editor it points to.
    ~EditorSession() {
        Editor.reset();
        FOpen.reset();
        if (FOwner != nullptr)
            FOwner->update();
    }
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    std::unique_ptr<TMindlarkAddForm> Editor;

private:
    QWidget* FOwner;
    std::unique_ptr<OpenDialogs::Hold> FOpen;
};

} // namespace

TaskCommands::TaskCommands(Services services, QObject* parent)
    : QObject(parent), FServices(std::move(services)) {}

// Edits a task that stays in the book. InUse is set while the editor is open, and
// ActionChangeExecute turns away a task that carries it, so a second editor cannot open on the
// same task. The task must outlive exec, because Release writes to it afterwards.
void TaskCommands::EditTask(TTask& task) {
    EditorSession session(FServices.Editor, FServices.Dialogs);
    // Released before the session ends, also when an error escapes.
    struct Release {
        TTask& task;
        ~Release() { task.InUse = false; }
    } release{task};
    session.Editor->LoadTask(&task);
    task.InUse = true;
    // Nothing is read back from the editor here: the changes are expected in the task itself. The
    // next task is worked out before the lists are redrawn, as the edit may have moved the times.
    if (session.Editor->exec() != QDialog::Rejected) {
        FServices.Book.FindNextTask();
        FServices.View.RefreshLists(ListScope::Both);
        FServices.Book.Save();
    }
}

void TaskCommands::ActionChangeExecute() {
    // Editing works from the Hot and All lists; with the Trash list active the command does
    // nothing.
    QTreeView* view = FServices.Lists.ActiveView();
    if (view != FServices.Lists.Hot() && view != FServices.Lists.All())
        return;
    TTask* task = FServices.Lists.SelectedTask(view);
    if (task == nullptr || task->InUse)
        return;
    EditTask(*task);
}

void TaskCommands::ActionAddExecute() {
    EditorSession session(FServices.Editor, FServices.Dialogs);
    session.Editor->LoadTask(nullptr);
    if (session.Editor->exec() == QDialog::Rejected || session.Editor->WorkTask() == nullptr)
        return;
    // Adds a copy, because the editor keeps its own work task and is destroyed when the session
    // ends.
    AddTask(std::make_unique<TTask>(*session.Editor->WorkTask()));
}

// Entry for tasks that start fresh in the book, from the editor or an import. The flags are
// cleared first, so a copied task arrives neither locked by an editor nor in the Trash.
TTask& TaskCommands::AddTask(std::unique_ptr<TTask> task) {
    task->InUse = false;
    task->Removed = false;
    return AppendNewTask(std::move(task), [this](TTask& added) {
        const TDateTime activation = ComputeActivation(added, FServices.Now.Now());
        // An Accepted of -1.0 is left alone; any other value is replaced by the activation just
        // computed. This comes before FindNextTask, so the search sees the final values.
        if (added.Accepted != -1.0)
            added.Accepted = activation;
        FServices.Book.FindNextTask();
    });
}

// Imports in two stages: the whole calendar is read first, and tasks are added once that has
// succeeded. A faulty calendar therefore returns with Error set and the book untouched.
TaskCommands::ImportOutcome TaskCommands::ImportCalendar(const QByteArray& calendar) {
    // The UIDs already in the book, gathered once so that the reader can ask about each calendar
    // entry without walking the tasks again.
    std::set<std::string> uids;
    for (const auto& task : FServices.Book.Tasks())
        uids.insert(task->UID);
    const TICalendarImport imported = ImportICalendar(
        calendar, [&](const std::string& uid) { return uids.count(uid) != 0; },
        FServices.Now.Now());
    ImportOutcome outcome;
    if (!imported.Ok) {
        outcome.Error = QString::fromStdString(imported.Error);
        return outcome;
    }
    outcome.Ok = true;
    std::vector<std::string> names;
    for (const auto& task : imported.Tasks) {
        names.push_back(task->Name);
        // AddTask refreshes the lists and saves by itself, so a calendar of three tasks saves the
        // book three times.
        AddTask(std::make_unique<TTask>(*task));
    }
    outcome.Added = static_cast<int>(imported.Tasks.size());
    for (const auto& note : imported.Notes)
        outcome.Notes << QString::fromStdString(note);
    // The names are stored in one go after the tasks. A failure here lands in NamesError, while Ok
    // and Added still report the import as done.
    if (!names.empty()) {
        const QString path = QDir(FServices.Editor.DataFolder).filePath("names.dat");
        if (std::string error; !RememberTaskNames(path.toStdString(), names, error))
            outcome.NamesError = QString::fromStdString(error);
    }
    return outcome;
}

void TaskCommands::ActionCopyExecute() {
    QTreeView* active = FServices.Lists.ActiveView();
    if (active != FServices.Lists.Hot() && active != FServices.Lists.All())
        return;
    // With no task selected the clipboard keeps its former content.
    if (const TTask* task = FServices.Lists.SelectedTask(active))
        QGuiApplication::clipboard()->setText(
            QString::fromStdString(FormatClipboardTask(*task, TaskFile::SystemDecimalSeparator())));
}

void TaskCommands::ActionPasteExecute(bool special) {
    auto task = std::make_unique<TTask>();
    std::string error;
    if (!ReadClipboardTask(QGuiApplication::clipboard()->text().toStdString(), *task, error)) {
        GuardedApplication::ShowErrorBox(QString::fromStdString(error));
        return;
    }
    // The special paste shows the task in the editor before it joins the book. Rejecting drops it
    // with its unique_ptr, and nothing is added. The inner block closes the editor before the task
    // is moved away.
    if (special) {
        EditorSession session(FServices.Editor, FServices.Dialogs);
        session.Editor->LoadTask(task.get());
        if (session.Editor->exec() == QDialog::Rejected)
            return;
    }
    AppendNewTask(std::move(task), [this, special](TTask& pasted) {
        // A task pasted from the Trash shows there, rather than in no list at all.
        if (pasted.Removed)
            FServices.Book.MoveToTrash(pasted);
        if (special)
            FServices.Book.FindNextTask();
    });
}

// Common path of new tasks. The callback runs when the task is in the book but not yet in the
// lists, which is the place for changes the lists must show. The returned reference is to the
// book's task.
TTask& TaskCommands::AppendNewTask(std::unique_ptr<TTask> task,
                                   const std::function<void(TTask&)>& beforeLists) {
    TTask& added = FServices.Book.Append(std::move(task));
    beforeLists(added);
    FServices.View.RefreshLists(ListScope::AllOnly);
    // The All list is refreshed for each new task, the Hot list just for one that is live and hot
    // already.
    if (IsLiveTask(added) && FServices.Book.IsTaskHot(added))
        FServices.View.RefreshLists(ListScope::HotOnly);
    // Saved at once, as every other change: a new task must not be lost in a crash.
    FServices.Book.Save();
    return added;
}

void TaskCommands::ActionDeleteExecute(bool forGood) {
    // Holding Shift turns a move to the Trash into removal for good. The keyboard is asked
    // directly, at the moment the command runs.
    forGood = forGood || QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    QTreeView* list = FServices.Lists.ActiveView();
    if (list == nullptr)
        return;
    // The Trash list only knows removal for good.
    if (list == FServices.Lists.Trash() && !forGood)
        return;

    const QString question =
        tr("Are You sure You want to %1 the following task:")
            .arg(forGood ? tr("remove (not moving to Trash)") : tr("move to Trash"));
    ForEachConfirmedTask(FServices.Lists.SelectedIds(list), forGood, question, [&](TTask& task) {
        if (forGood)
            FServices.Book.DeleteForGood(task.ID);
        else
            FServices.Book.MoveToTrash(task);
    });
    FServices.Book.Save();
    FServices.View.RefreshTooltip();
}

// Calls act for each task the user agrees to. With ConfirmDelete off there is no dialog and act
// runs for all IDs still in the book. Saving is left to the caller.
void TaskCommands::ForEachConfirmedTask(const QList<int32_t>& ids, bool forGood,
                                        const QString& question,
                                        const std::function<void(TTask&)>& act) {
    std::unique_ptr<TFrmConfirmDel> confirm;
    if (FServices.Kept.ConfirmDelete) {
        confirm = std::make_unique<TFrmConfirmDel>(FServices.Editor.Owner);
        confirm->ShowForGood(forGood);
    }
    // IDs first: a tick may rebuild the lists while a question is open, so rows are found
    // again by ID after each answer and never by their old position.
    bool yesToAll = false;
    for (int32_t id : ids) {
        TTask* task = FServices.Book.Find(id);
        if (task == nullptr)
            continue;
        if (confirm && !yesToAll) {
            const auto answer = confirm->Ask(question, QString::fromStdString(task->Name));
            // Stops here, but tasks already acted on stay so. For IDs 4, 7 and 9 answered Yes, No
            // and NoToAll, act has run for 4 alone.
            if (answer == TFrmConfirmDel::NoToAll)
                break;
            if (answer == TFrmConfirmDel::No)
                continue;
            // Reached for Yes and YesToAll. YesToAll at the second of three tasks covers that one
            // and the third without another question.
            yesToAll = answer == TFrmConfirmDel::YesToAll;
            // The task may have gone meanwhile.
            if (FServices.Book.Find(id) != task)
                continue;
        }
        act(*task);
    }
}

void TaskCommands::ActionUndeleteExecute() {
    const QList<int32_t> ids = FServices.Lists.SelectedIds(FServices.Lists.Trash());
    if (ids.isEmpty())
        return;
    for (int32_t id : ids) {
        TTask* task = FServices.Book.Find(id);
        // A Trash row whose task has left the book has nothing to restore, so just the row is
        // removed.
        if (task == nullptr) {
            FServices.Lists.TrashModel()->RemoveTaskRows({id});
            continue;
        }
        FServices.Book.Restore(*task);
        FServices.View.RefreshLists(ListScope::AllOnly);
        if (FServices.Book.IsTaskHot(*task))
            FServices.View.RefreshLists(ListScope::HotOnly);
    }
    FServices.Book.Save();
    FServices.View.RefreshTooltip();
}

void TaskCommands::ActionRemoveFromTrashExecute() {
    // Works on the Trash list whichever list is active, and always for good, so Shift plays no
    // part.
    ForEachConfirmedTask(FServices.Lists.SelectedIds(FServices.Lists.Trash()), true,
                         tr("Are You sure You want to remove from Trash the following task:"),
                         [this](TTask& task) { FServices.Book.DeleteForGood(task.ID); });
    FServices.Book.Save();
}

void TaskCommands::ActionEmptyTrashExecute() {
    // Emptying is a removal of the full selection, so the same questions apply and tasks answered
    // with No remain.
    FServices.Lists.Trash()->selectAll();
    ActionRemoveFromTrashExecute();
}

void TaskCommands::ActionStopExecute() {
    QTreeView* active = FServices.Lists.ActiveView();
    TTask* task = FServices.Lists.SelectedTask(active);
    if (task == nullptr || active == FServices.Lists.Trash())
        return;
    task->Ended = true;
    FServices.Book.Save();
    FServices.View.RefreshLists(ListScope::Both);
}

void TaskCommands::ActionStartExecute() {
    QTreeView* active = FServices.Lists.ActiveView();
    TTask* task = FServices.Lists.SelectedTask(active);
    if (task == nullptr || active == FServices.Lists.Trash())
        return;
    // Cleared before the activation is computed, so the computation sees a running task.
    task->Ended = false;
    ComputeActivation(*task, FServices.Now.Now());
    FServices.Book.Save();
    // Ended is read again, since ComputeActivation was given the task itself after the flag was
    // cleared. A task that has ended is not announced as newly hot.
    if (!task->Ended && FServices.Tick.IsNewlyHot(*task))
        FServices.View.NewlyHot();
    FServices.View.RefreshLists(ListScope::Both);
}

void TaskCommands::ActionSelectAllExecute() {
    if (QTreeView* view = FServices.Lists.ActiveView())
        view->selectAll();
}

void TaskCommands::ActionReverseSelectionExecute() {
    QTreeView* view = FServices.Lists.ActiveView();
    // An empty model has no first or last cell from which to build the range.
    if (view == nullptr || view->model()->rowCount() == 0)
        return;
    QAbstractItemModel* model = view->model();
    // One range from the first cell to the last, toggled by rows. With three rows and the first
    // selected, the second and third end up selected.
    const QItemSelection every(model->index(0, 0),
                               model->index(model->rowCount() - 1, model->columnCount() - 1));
    view->selectionModel()->select(every, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

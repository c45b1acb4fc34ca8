/*
 * Carries the user's list commands from the lists to the task commands. A command first works out
 * which list it concerns, takes the selected task or IDs from it, asks the user where needed, and
 * then makes one call that applies the change. Commands that open the editor do so through an
 * EditorSession, whose lifetime bounds the editor, its open-dialog record and the result read from
 * it. Deletions share ConfirmedTasks, which works on IDs because tasks can disappear while a
 * question is open.
 */
#include "ListCommands.h"

#include "KeptSettings.h"
#include "TaskBook.h"
#include "TaskCommands.h"
#include "TaskFile.h"
#include "TaskListModel.h"
#include "TaskLists.h"
#include "common/ConfirmDel.h"
#include "common/GuardedApplication.h"
#include "common/OpenDialogs.h"
#include "editor/AddForm.h"
#include "storage/ClipboardText.h"
#include "task/TaskQueries.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QTreeView>

#include <QScopeGuard>

#include <optional>
#include <string>

namespace {

// The editor for one modal showing, recorded as open. Whatever happens, also when an error
// escapes, the editor goes, the record with it, and its owner is repainted.
class EditorSession {
public:
    // The initialisers run in the order the members are declared, so the editor exists before the
    // hold is given its raw pointer.
    EditorSession(const EditorContext& context, OpenDialogs& dialogs)
        : Editor(std::make_unique<TMindlarkAddForm>(context)), FOwner(context.Owner),
          FOpen(std::make_unique<OpenDialogs::Hold>(dialogs, OpenDialogs::Kind::Editor,
                                                    Editor.get())) {}
    // The resets are explicit because members would otherwise be destroyed in reverse order,
    // dropping the record while the editor still existed. The owner is repainted only after both
    // are gone.
    ~EditorSession() {
        Editor.reset();
        FOpen.reset();
        if (FOwner != nullptr)
            FOwner->update();
    }
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    // The work task read through this pointer belongs to the editor, so it must be used or copied
    // before the session ends.
    std::unique_ptr<TMindlarkAddForm> Editor;

private:
    // Not owned, and may be null, in which case nothing is repainted.
    QWidget* FOwner;
    std::unique_ptr<OpenDialogs::Hold> FOpen;
};

} // namespace

ListCommands::ListCommands(Services services, QObject* parent)
    : QObject(parent), FServices(std::move(services)) {}

void ListCommands::EditTask(int32_t id) {
    // An empty result means the task could not be taken for editing. From here on, a successful
    // BeginEdit must be matched by exactly one FinishEdit.
    std::optional<TTask> copy = FServices.Commands.BeginEdit(id);
    if (!copy)
        return;
    // The task is let go whatever happens, also when an error escapes.
    bool finished = false;
    // Declared before the session, so when an error escapes the editor is destroyed first and the
    // task is released after it.
    auto release = qScopeGuard([&] {
        if (!finished)
            FServices.Commands.FinishEdit(id, nullptr);
    });
    EditorSession session(FServices.Editor, FServices.Dialogs);
    session.Editor->LoadTask(&*copy);
    const bool accepted = session.Editor->exec() != QDialog::Rejected;
    // Set before the call below, so that an error thrown by FinishEdit itself does not make the
    // guard call it a second time.
    finished = true;
    // A null task means that nothing is to be applied, just as in the guard. The work task is
    // still alive here because the session lasts to the end of the function.
    FServices.Commands.FinishEdit(id, accepted ? session.Editor->WorkTask() : nullptr,
                                  session.Editor->ConfirmEachCycle());
}

void ListCommands::ActionChangeExecute() {
    QTreeView* view = FServices.Lists.ActiveView();
    if (view != FServices.Lists.Hot() && view != FServices.Lists.All())
        return;
    // Only the ID is passed on, by value, so no pointer into the task list is relied on while the
    // editor is open.
    if (const TTask* task = FServices.Lists.SelectedTask(view))
        EditTask(task->ID);
}

void ListCommands::ActionAddExecute() {
    EditorSession session(FServices.Editor, FServices.Dialogs);
    session.Editor->LoadTask(nullptr);
    if (session.Editor->exec() == QDialog::Rejected || session.Editor->WorkTask() == nullptr)
        return;
    // The work task is copied because the editor goes with the session, while the new task must
    // live on.
    FServices.Commands.Add(std::make_unique<TTask>(*session.Editor->WorkTask()),
                           session.Editor->ConfirmEachCycle());
}

void ListCommands::ActionCopyExecute() {
    QTreeView* active = FServices.Lists.ActiveView();
    if (active != FServices.Lists.Hot() && active != FServices.Lists.All())
        return;
    if (const TTask* task = FServices.Lists.SelectedTask(active))
        QGuiApplication::clipboard()->setText(
            QString::fromStdString(FormatClipboardTask(*task, TaskFile::SystemDecimalSeparator())));
}

// Reads the clipboard into a fresh task, so a text that cannot be read leads to an error box and
// adds nothing. A plain paste goes straight to AddPasted; a special one passes through the editor
// first and is dropped when that is cancelled.
void ListCommands::ActionPasteExecute(bool special) {
    auto task = std::make_unique<TTask>();
    std::string error;
    if (!ReadClipboardTask(QGuiApplication::clipboard()->text().toStdString(), *task, error)) {
        GuardedApplication::ShowErrorBox(QString::fromStdString(error));
        return;
    }
    // Stays empty for a plain paste, which tells AddPasted that no answer was given in an editor.
    std::optional<bool> edited;
    if (special) {
        EditorSession session(FServices.Editor, FServices.Dialogs);
        session.Editor->LoadTask(task.get());
        if (session.Editor->exec() == QDialog::Rejected || session.Editor->WorkTask() == nullptr)
            return;
        // The edited copy and the answer are both taken inside this block, because the editor is
        // closed at its end, before the task is added.
        task = std::make_unique<TTask>(*session.Editor->WorkTask());
        edited = session.Editor->ConfirmEachCycle();
    }
    FServices.Commands.AddPasted(std::move(task), edited);
}

void ListCommands::ActionDeleteExecute(bool forGood) {
    // The keyboard is asked for its state now, so holding Shift turns any way of calling this
    // command into removal for good.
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
    const std::vector<int32_t> confirmed =
        ConfirmedTasks(FServices.Lists.SelectedIds(list), forGood, question);
    if (forGood)
        FServices.Commands.DeleteForGood(confirmed);
    else
        FServices.Commands.MoveToTrash(confirmed);
}

// Without the deletion question each ID still found in the book is confirmed. With it, for IDs 4,
// 7 and 9, Yes, No and "No to all" give only 4, while Yes and then "Yes to all" at 7 give all
// three.
std::vector<int32_t> ListCommands::ConfirmedTasks(const QList<int32_t>& ids, bool forGood,
                                                  const QString& question) {
    std::vector<int32_t> confirmed;
    std::unique_ptr<TFrmConfirmDel> confirm;
    if (FServices.Kept.ConfirmDelete) {
        confirm = std::make_unique<TFrmConfirmDel>(FServices.Editor.Owner);
        confirm->ShowForGood(forGood);
    }
    // IDs first: a tick may rebuild the lists while a question is open, so rows are found
    // again by ID after each answer and never by their old position.
    bool yesToAll = false;
    for (int32_t id : ids) {
        const TTask* task = FServices.Book.Find(id);
        if (task == nullptr)
            continue;
        if (confirm && !yesToAll) {
            const auto answer = confirm->Ask(question, QString::fromStdString(task->Name));
            // Ends the questions but keeps the tasks already confirmed.
            if (answer == TFrmConfirmDel::NoToAll)
                break;
            if (answer == TFrmConfirmDel::No)
                continue;
            // Stored before the check below, so "Yes to all" holds for the remaining tasks even if
            // this one has gone. That check only compares the pointer and does not read through
            // it.
            yesToAll = answer == TFrmConfirmDel::YesToAll;
            // The task may have gone meanwhile.
            if (FServices.Book.Find(id) != task)
                continue;
        }
        confirmed.push_back(id);
    }
    return confirmed;
}

// Works on the Trash list whichever tab is active. A row whose task is no longer in the book is
// just taken out of the list, and the others are restored in one call.
void ListCommands::ActionUndeleteExecute() {
    const QList<int32_t> ids = FServices.Lists.SelectedIds(FServices.Lists.Trash());
    if (ids.isEmpty())
        return;
    std::vector<int32_t> present;
    for (int32_t id : ids) {
        if (FServices.Book.Find(id) == nullptr)
            FServices.Lists.TrashModel()->RemoveTaskRows({id});
        else
            present.push_back(id);
    }
    FServices.Commands.Restore(present);
}

void ListCommands::ActionRemoveFromTrashExecute() {
    FServices.Commands.DeleteForGood(
        ConfirmedTasks(FServices.Lists.SelectedIds(FServices.Lists.Trash()), true,
                       tr("Are You sure You want to remove from Trash the following task:")));
}

// Goes through the ordinary removal, so the deletion question is asked here too when it is
// switched on.
void ListCommands::ActionEmptyTrashExecute() {
    FServices.Lists.Trash()->selectAll();
    ActionRemoveFromTrashExecute();
}

void ListCommands::ActionStopExecute() {
    QTreeView* active = FServices.Lists.ActiveView();
    const TTask* task = FServices.Lists.SelectedTask(active);
    if (task == nullptr || active == FServices.Lists.Trash())
        return;
    FServices.Commands.Stop(task->ID);
}

// Does not look at whether the task has ended; FollowSelection offers the action only for an ended
// task on the All list.
void ListCommands::ActionStartExecute() {
    QTreeView* active = FServices.Lists.ActiveView();
    const TTask* task = FServices.Lists.SelectedTask(active);
    if (task == nullptr || active == FServices.Lists.Trash())
        return;
    FServices.Commands.Start(task->ID);
}

void ListCommands::ActionSelectAllExecute() {
    if (QTreeView* view = FServices.Lists.ActiveView())
        view->selectAll();
}

void ListCommands::ActionReverseSelectionExecute() {
    QTreeView* view = FServices.Lists.ActiveView();
    if (view == nullptr || view->model()->rowCount() == 0)
        return;
    QAbstractItemModel* model = view->model();
    // Spans the first to the last cell, which needs at least one row, hence the return above.
    // Toggling by rows turns a selection of rows 1 and 3 out of five into rows 0, 2 and 4.
    const QItemSelection every(model->index(0, 0),
                               model->index(model->rowCount() - 1, model->columnCount() - 1));
    view->selectionModel()->select(every, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

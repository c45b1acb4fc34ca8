/*
 * Builds the window's actions from one table and keeps them enabled to suit what the user has
 * selected. Create walks the table once, makes an action per row and stores it in the member the
 * row points to; CaptionOf and PictureOf look up the same rows for items elsewhere. The table
 * holds untranslated texts, and they are translated at each use. After creation, FollowSelection
 * is the place that switches actions on and off, so it has to run again whenever the active list,
 * a selection, the clipboard or a selected task's state changes.
 */
#include "MainFormActions.h"

#include "TaskLists.h"
#include "common/Icons.h"
#include "storage/ClipboardText.h"
#include "task/Task.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QMenu>
#include <QTreeView>
#include <QWidget>

#include <vector>

namespace {

// One row of the command table. The texts are plain literals marked for translation and not yet
// translated.
struct ActionSpec {
    // Says which member of MainFormActions receives the action, and also serves as the row's key
    // in CaptionOf and PictureOf.
    QAction* MainFormActions::*member;
    // Becomes the object name as it stands and is not translated.
    const char* name;
    const char* caption;
    const char* shortHint;
    const char* longHint;
    QKeySequence shortcut;
    const char* icon;
    // The state at creation, which holds until FollowSelection first runs. Commands that need a
    // selection or a clipboard task start disabled.
    bool enabled;
};

// The texts are the main window's: it shows the actions in its bars and menus.
QString Translated(const char* text) {
    // The context must be the one used in the QT_TRANSLATE_NOOP marks below; with another one the
    // lookup would find nothing and return the English text.
    return QCoreApplication::translate("TMindlarkMainForm", text);
}

// Every command of the window with its texts, keys and picture: one table for the window's
// actions and the tray menu's items that mirror them.
const std::vector<ActionSpec>& Specs() {
    // Built on the first call and kept for the life of the program. Delete and Remove from Trash
    // both carry the Del key, which would be ambiguous if both were enabled, so both start
    // disabled.
    static const std::vector<ActionSpec> specs = {
        {&MainFormActions::Exit,
         "ActionExit",
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "&Exit"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Exit"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Exits from Mindlark"),
         {},
         "exit",
         true},
        {&MainFormActions::Add, "ActionAdd", QT_TRANSLATE_NOOP("TMindlarkMainForm", "&Add..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Add"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Adds new task"), Qt::Key_Insert, "add", true},
        {&MainFormActions::Change, "ActionChange",
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "&Change..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Change"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Opens dialog to change task properties"),
         Qt::Key_F2, "change", false},
        {&MainFormActions::Delete, "ActionDelete",
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "&Delete"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Delete"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Deletes selected task(s)"), Qt::Key_Delete,
         "delete", false},
        {&MainFormActions::Undelete, "ActionUndelete",
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "&Undelete"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Undelete"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Undeletes task(s)"), Qt::Key_Backspace, "undelete",
         false},
        {&MainFormActions::Stop, "ActionStop", QT_TRANSLATE_NOOP("TMindlarkMainForm", "S&top"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Stop"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Stops selected task"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backslash), "stop", false},
        {&MainFormActions::Start, "ActionStart", QT_TRANSLATE_NOOP("TMindlarkMainForm", "St&art"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Start"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Starts ended task"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Period), "start", false},
        {&MainFormActions::SelectAll, "ActionSelectAll",
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "S&elect all"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Select all"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Selects all tasks"),
         QKeySequence(Qt::CTRL | Qt::Key_A), "select-all", true},
        {&MainFormActions::ReverseSelection, "ActionReverseSelection",
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Re&verse selection"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Reverse"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Reverses selection"),
         QKeySequence(Qt::CTRL | Qt::Key_F), "reverse-selection", true},
        {&MainFormActions::RemoveFromTrash, "ActionRemoveFromTrash",
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "&Remove from Trash"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Remove"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Removes selected task(s) from Trash"),
         Qt::Key_Delete, "remove-from-trash", false},
        {&MainFormActions::EmptyTrash,
         "ActionEmptyTrash",
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "E&mpty Trash"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Empty Trash"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Removes all tasks from Trash"),
         {},
         "empty-trash",
         true},
        {&MainFormActions::Settings,
         "ActionSettings",
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "&Settings..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Settings..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Opens configuration dialog"),
         {},
         "settings",
         true},
        // No picture of their own: a bar button without an icon shows its caption.
        {&MainFormActions::ExportICal,
         "ActionExportICal",
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "E&xport to iCalendar..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Export to iCalendar..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Writes the tasks to an iCalendar file"),
         {},
         "",
         true},
        {&MainFormActions::ImportICal,
         "ActionImportICal",
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "&Import from iCalendar..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Import from iCalendar..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm",
                           "Adds the events and to-dos of an iCalendar file as tasks"),
         {},
         "",
         true},
        {&MainFormActions::About,
         "ActionAbout",
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "&About..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "About..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Shows some info"),
         {},
         "about",
         true},
        {&MainFormActions::NewVersion,
         "ActionNewVersion",
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "&Get newer version..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Version check..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Opens dialog used to check for newer version"),
         {},
         "new-version",
         true},
        {&MainFormActions::Copy,
         "ActionCopy",
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Copy"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Copy"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Copies task into clipboard"),
         {},
         "copy",
         false},
        {&MainFormActions::Paste,
         "ActionPaste",
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Paste"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Paste"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Pastes task from clipboard"),
         {},
         "paste",
         false},
        {&MainFormActions::SlowPaste,
         "ActionSlowPaste",
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Special paste..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Special paste..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Opens 'Add task' window with data from clipboard"),
         {},
         "slow-paste",
         false},
    };
    return specs;
}

} // namespace

// The result is a set of plain pointers that can be copied freely, as the actions themselves
// belong to the owner and go with it.
MainFormActions MainFormActions::Create(QWidget* owner, bool updateCheck) {
    MainFormActions made;
    for (const ActionSpec& spec : Specs()) {
        // The member stays null when its row is skipped, so code using NewVersion must allow for
        // that. CaptionOf and PictureOf still answer for it, since they read the table.
        if (!updateCheck && spec.member == &MainFormActions::NewVersion)
            continue;
        // The texts are translated here once, so a translator must be installed before this runs
        // to have an effect on the actions.
        auto* action = new QAction(Icons::Action(spec.icon), Translated(spec.caption), owner);
        action->setObjectName(spec.name);
        action->setToolTip(Translated(spec.shortHint));
        action->setStatusTip(Translated(spec.longHint));
        action->setShortcut(spec.shortcut);
        action->setEnabled(spec.enabled);
        // Adding the action to the window makes its shortcut work even where no bar or menu holds
        // it.
        owner->addAction(action);
        made.*spec.member = action;
    }
    // Shift+Del has an action of its own that no bar or menu shows.
    made.DeleteWithShift = new QAction(owner);
    made.DeleteWithShift->setObjectName("ActionDeleteWithShift");
    // The plain Del shortcut does not match when Shift is held, hence the separate action. It
    // starts enabled and FollowSelection does not touch it, so what it triggers must cope with an
    // empty selection.
    made.DeleteWithShift->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    owner->addAction(made.DeleteWithShift);

    // Stop and Start sit on the keys of backslash and period; with Shift held a US layout
    // reports them as bar and greater, so both forms are bound.
    made.Stop->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backslash),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Bar)});
    // This replaces the single shortcut set from the table. The first sequence in the list is the
    // one menus display.
    made.Start->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Period),
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Greater)});
    return made;
}

// The menu belongs to the owner but does not own the actions added to it, so one action can appear
// in several menus and bars with the same state.
QMenu* CreateActionMenu(QWidget* owner, const char* objectName,
                        std::initializer_list<QAction*> actions) {
    auto* menu = new QMenu(owner);
    menu->setObjectName(objectName);
    for (QAction* action : actions) {
        // An optional command that was not created is null too, so passing it here yields a
        // separator in its place.
        if (action == nullptr)
            menu->addSeparator();
        else
            menu->addAction(action);
    }
    return menu;
}

void MainFormActions::FollowSelection(const TaskLists& lists) {
    QTreeView* active = lists.ActiveView();
    QTreeView* trash = lists.Trash();
    const bool taskList = active == lists.Hot() || active == lists.All();
    // Delete and Remove from Trash share the Del key; only one of them is ever enabled, so
    // the key goes to the command of the list on show.
    const qsizetype selected = taskList ? active->selectionModel()->selectedRows().size() : 0;
    // Counted whichever list is on show, because undeleting always works on the Trash list.
    // Removing from the Trash additionally requires that list to be active.
    const qsizetype trashSelected = trash->selectionModel()->selectedRows().size();
    // The count is zero while the Trash is on show, so Change, Delete and Copy are all off there.
    Change->setEnabled(selected == 1);
    Delete->setEnabled(selected >= 1);
    Undelete->setEnabled(trashSelected >= 1);
    RemoveFromTrash->setEnabled(active == trash && trashSelected >= 1);

    // With several rows selected there is no single task, which leaves both Stop and Start
    // disabled.
    const TTask* task = selected == 1 ? lists.SelectedTask(active) : nullptr;
    const bool canStop = task != nullptr && !task->Ended;
    Stop->setEnabled(canStop);
    // The picture shows the state the task would get: 2 is the one the legend gives for finished
    // or stopped tasks.
    Stop->setIcon(canStop ? Icons::TaskState(2) : QIcon());
    // Narrower than Stop, as only the All list offers Start, and only for an ended task.
    const bool canStart = active == lists.All() && task != nullptr && task->Ended;
    Start->setEnabled(canStart);
    // Again the state to come: a CycleMode of 0 gives picture 1, the single task, and any other
    // mode gives picture 0, the cycle task.
    Start->setIcon(canStart ? Icons::TaskState(task->CycleMode == 0 ? 1 : 0) : QIcon());

    Copy->setEnabled(selected == 1);
    // The list is tested first, so the clipboard is read and parsed only when a task list is on
    // show.
    const bool pasteable =
        taskList && IsClipboardTask(QGuiApplication::clipboard()->text().toStdString());
    Paste->setEnabled(pasteable);
    SlowPaste->setEnabled(pasteable);
}

// Finds the row by its member pointer. DeleteWithShift has no row, so it gets the empty caption.
QString MainFormActions::CaptionOf(QAction* MainFormActions::*member) {
    for (const ActionSpec& spec : Specs())
        if (spec.member == member)
            return Translated(spec.caption);
    return {};
}

// Makes the icon from the table and not from a created action, so it needs no MainFormActions
// object.
QIcon MainFormActions::PictureOf(QAction* MainFormActions::*member) {
    for (const ActionSpec& spec : Specs())
        if (spec.member == member)
            return Icons::Action(spec.icon);
    return {};
}

#include "MainFormActions.h"

#include "common/Icons.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include <cstring>

namespace {

struct ActionSpec {
    const char* name;
    const char* caption;
    const char* shortHint;
    const char* longHint;
    QKeySequence shortcut;
    const char* icon;
    bool enabled;
};

} // namespace

void CreateMainFormActions(QWidget* owner, bool updateCheck) {
    const ActionSpec specs[] = {
        {"ActionExit", "&Exit", "Exit", "Exits from Mindlark", {}, "exit", true},
        {"ActionAdd", "&Add...", "Add", "Adds new task", Qt::Key_Insert, "add", true},
        {"ActionChange", "&Change...", "Change", "Opens dialog to change task properties",
         Qt::Key_F2, "change", false},
        {"ActionDelete", "&Delete", "Delete", "Deletes selected task(s)", Qt::Key_Delete, "delete",
         false},
        {"ActionUndelete", "&Undelete", "Undelete", "Undeletes task(s)", Qt::Key_Backspace,
         "undelete", false},
        {"ActionStop", "S&top", "Stop", "Stops selected task",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backslash), "stop", false},
        {"ActionStart", "St&art", "Start", "Starts ended task",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Period), "start", false},
        {"ActionSelectAll", "S&elect all", "Select all", "Selects all tasks",
         QKeySequence(Qt::CTRL | Qt::Key_A), "select-all", true},
        {"ActionReverseSelection", "Re&verse selection", "Reverse", "Reverses selection",
         QKeySequence(Qt::CTRL | Qt::Key_F), "reverse-selection", true},
        {"ActionRemoveFromTrash", "&Remove from Trash", "Remove",
         "Removes selected task(s) from Trash", Qt::Key_Delete, "remove-from-trash", false},
        {"ActionEmptyTrash",
         "E&mpty Trash",
         "Empty Trash",
         "Removes all tasks from Trash",
         {},
         "empty-trash",
         true},
        {"ActionSettings",
         "&Settings...",
         "Settings...",
         "Opens configuration dialog",
         {},
         "settings",
         true},
        // No picture of their own: a bar button without an icon shows its caption.
        {"ActionExportICal",
         "E&xport to iCalendar...",
         "Export to iCalendar...",
         "Writes the tasks to an iCalendar file",
         {},
         "",
         true},
        {"ActionImportICal",
         "&Import from iCalendar...",
         "Import from iCalendar...",
         "Adds the events and to-dos of an iCalendar file as tasks",
         {},
         "",
         true},
        {"ActionAbout", "&About...", "About...", "Shows some info", {}, "about", true},
        {"ActionNewVersion",
         "&Get newer version...",
         "Version check...",
         "Opens dialog used to check for newer version",
         {},
         "new-version",
         true},
        {"ActionCopy", "Copy", "Copy", "Copies task into clipboard", {}, "copy", false},
        {"ActionPaste", "Paste", "Paste", "Pastes task from clipboard", {}, "paste", false},
        {"ActionSlowPaste",
         "Special paste...",
         "Special paste...",
         "Opens 'Add task' window with data from clipboard",
         {},
         "slow-paste",
         false},
    };
    for (const ActionSpec& spec : specs) {
        if (!updateCheck && std::strcmp(spec.name, "ActionNewVersion") == 0)
            continue;
        auto* action =
            new QAction(Icons::Action(spec.icon), QString::fromUtf8(spec.caption), owner);
        action->setObjectName(spec.name);
        action->setToolTip(QString::fromUtf8(spec.shortHint));
        action->setStatusTip(QString::fromUtf8(spec.longHint));
        action->setShortcut(spec.shortcut);
        action->setEnabled(spec.enabled);
        owner->addAction(action);
    }
    auto action = [owner](const char* name) {
        return owner->findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    };
    // Shift+Del has an action of its own that no bar or menu shows.
    auto* deleteWithShift = new QAction(owner);
    deleteWithShift->setObjectName("ActionDeleteWithShift");
    deleteWithShift->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    owner->addAction(deleteWithShift);

    // Stop and Start sit on the keys of backslash and period; with Shift held a US layout
    // reports them as bar and greater, so both forms are bound.
    action("ActionStop")
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backslash),
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Bar)});
    action("ActionStart")
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Period),
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Greater)});
}

QMenu* CreateActionMenu(QWidget* owner, const char* objectName,
                        std::initializer_list<const char*> names) {
    auto* menu = new QMenu(owner);
    menu->setObjectName(objectName);
    for (const char* name : names) {
        if (*name == '\0')
            menu->addSeparator();
        else
            menu->addAction(
                owner->findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly));
    }
    return menu;
}

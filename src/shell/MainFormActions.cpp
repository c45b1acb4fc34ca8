#include "MainFormActions.h"

#include "common/Icons.h"

#include <QAction>
#include <QCoreApplication>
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

// The texts are the main window's: it shows the actions in its bars and menus.
QString Translated(const char* text) {
    return QCoreApplication::translate("TMindlarkMainForm", text);
}

} // namespace

void CreateMainFormActions(QWidget* owner, bool updateCheck) {
    const ActionSpec specs[] = {
        {"ActionExit",
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "&Exit"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Exit"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Exits from Mindlark"),
         {},
         "exit",
         true},
        {"ActionAdd", QT_TRANSLATE_NOOP("TMindlarkMainForm", "&Add..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Add"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Adds new task"), Qt::Key_Insert, "add", true},
        {"ActionChange", QT_TRANSLATE_NOOP("TMindlarkMainForm", "&Change..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Change"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Opens dialog to change task properties"),
         Qt::Key_F2, "change", false},
        {"ActionDelete", QT_TRANSLATE_NOOP("TMindlarkMainForm", "&Delete"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Delete"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Deletes selected task(s)"), Qt::Key_Delete,
         "delete", false},
        {"ActionUndelete", QT_TRANSLATE_NOOP("TMindlarkMainForm", "&Undelete"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Undelete"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Undeletes task(s)"), Qt::Key_Backspace, "undelete",
         false},
        {"ActionStop", QT_TRANSLATE_NOOP("TMindlarkMainForm", "S&top"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Stop"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Stops selected task"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backslash), "stop", false},
        {"ActionStart", QT_TRANSLATE_NOOP("TMindlarkMainForm", "St&art"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Start"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Starts ended task"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Period), "start", false},
        {"ActionSelectAll", QT_TRANSLATE_NOOP("TMindlarkMainForm", "S&elect all"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Select all"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Selects all tasks"),
         QKeySequence(Qt::CTRL | Qt::Key_A), "select-all", true},
        {"ActionReverseSelection", QT_TRANSLATE_NOOP("TMindlarkMainForm", "Re&verse selection"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Reverse"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Reverses selection"),
         QKeySequence(Qt::CTRL | Qt::Key_F), "reverse-selection", true},
        {"ActionRemoveFromTrash", QT_TRANSLATE_NOOP("TMindlarkMainForm", "&Remove from Trash"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Remove"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Removes selected task(s) from Trash"),
         Qt::Key_Delete, "remove-from-trash", false},
        {"ActionEmptyTrash",
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "E&mpty Trash"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Empty Trash"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Removes all tasks from Trash"),
         {},
         "empty-trash",
         true},
        {"ActionSettings",
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "&Settings..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Settings..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Opens configuration dialog"),
         {},
         "settings",
         true},
        // No picture of their own: a bar button without an icon shows its caption.
        {"ActionExportICal",
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "E&xport to iCalendar..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Export to iCalendar..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Writes the tasks to an iCalendar file"),
         {},
         "",
         true},
        {"ActionImportICal",
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "&Import from iCalendar..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Import from iCalendar..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm",
                           "Adds the events and to-dos of an iCalendar file as tasks"),
         {},
         "",
         true},
        {"ActionAbout",
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "&About..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "About..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Shows some info"),
         {},
         "about",
         true},
        {"ActionNewVersion",
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "&Get newer version..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Version check..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Opens dialog used to check for newer version"),
         {},
         "new-version",
         true},
        {"ActionCopy",
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Copy"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Copy"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Copies task into clipboard"),
         {},
         "copy",
         false},
        {"ActionPaste",
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Paste"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Paste"),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Pastes task from clipboard"),
         {},
         "paste",
         false},
        {"ActionSlowPaste",
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Special paste..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Special paste..."),
         QT_TRANSLATE_NOOP("TMindlarkMainForm", "Opens 'Add task' window with data from clipboard"),
         {},
         "slow-paste",
         false},
    };
    for (const ActionSpec& spec : specs) {
        if (!updateCheck && std::strcmp(spec.name, "ActionNewVersion") == 0)
            continue;
        auto* action = new QAction(Icons::Action(spec.icon), Translated(spec.caption), owner);
        action->setObjectName(spec.name);
        action->setToolTip(Translated(spec.shortHint));
        action->setStatusTip(Translated(spec.longHint));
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

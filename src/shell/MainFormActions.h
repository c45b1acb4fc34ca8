#pragma once

#include <QIcon>
#include <QString>

#include <initializer_list>

class QAction;
class QMenu;
class QWidget;
class TaskLists;

// The main window's commands, each an action of the window, named (the object name is the
// design's control name), captioned, hinted, bound to its keys and enabled as the window
// starts. The window and its menus reach them through these members, never by name.
struct MainFormActions {
    QAction* Exit = nullptr;
    QAction* Add = nullptr;
    QAction* Change = nullptr;
    QAction* Delete = nullptr;
    // Shift+Del: no bar or menu shows it.
    QAction* DeleteWithShift = nullptr;
    QAction* Undelete = nullptr;
    QAction* Stop = nullptr;
    QAction* Start = nullptr;
    QAction* SelectAll = nullptr;
    QAction* ReverseSelection = nullptr;
    QAction* RemoveFromTrash = nullptr;
    QAction* EmptyTrash = nullptr;
    QAction* Settings = nullptr;
    QAction* ExportICal = nullptr;
    QAction* ImportICal = nullptr;
    QAction* About = nullptr;
    // "Get newer version...": null in a build without the version check.
    QAction* NewVersion = nullptr;
    QAction* Copy = nullptr;
    QAction* Paste = nullptr;
    QAction* SlowPaste = nullptr;

    // The caption and the picture of one command, for an item elsewhere that does what it
    // does; an empty caption and a null picture for a member that is not a command.
    static QString CaptionOf(QAction* MainFormActions::*member);
    static QIcon PictureOf(QAction* MainFormActions::*member);

    // Creates every action as a child of `owner`.
    static MainFormActions Create(QWidget* owner, bool updateCheck = true);

    // Which commands are offered for the list on show, its selection and the clipboard.
    void FollowSelection(const TaskLists& lists);
};

// A popup menu of `owner`'s actions, in order; a null action is a separator.
QMenu* CreateActionMenu(QWidget* owner, const char* objectName,
                        std::initializer_list<QAction*> actions);

#pragma once

#include <initializer_list>

class QMenu;
class QWidget;

// Creates the main window's commands as actions of `owner`, each named, captioned, hinted,
// bound to its keys and enabled as the window starts; "Get newer version..." only with
// `updateCheck`.
void CreateMainFormActions(QWidget* owner, bool updateCheck = true);

// A popup menu of `owner`'s actions named in `names`, in order; "" is a separator.
QMenu* CreateActionMenu(QWidget* owner, const char* objectName,
                        std::initializer_list<const char*> names);

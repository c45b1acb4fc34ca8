#pragma once

class QWidget;

// Creates the main window's commands as actions of `owner`, each named, captioned, hinted,
// bound to its keys and enabled as the window starts.
void CreateMainFormActions(QWidget* owner);

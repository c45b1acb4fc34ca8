#pragma once

#include <QString>

class Clock;
class OpenDialogs;
class QWidget;
class SettingsStore;

// What the task editor needs from the program, handed in by whoever opens it.
struct EditorContext {
    SettingsStore& Settings;
    const Clock& Now;
    // names.dat: the names the name box offers, and where OK adds the typed one.
    QString NamesPath;
    // The window the editor belongs to, is placed by and animates from and to.
    QWidget* Owner = nullptr;
    // Where the editor's cycle settings dialog records itself while it is open; may be null.
    OpenDialogs* Dialogs = nullptr;
};

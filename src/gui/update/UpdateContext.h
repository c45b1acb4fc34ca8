#pragma once

#include <QString>

#include <functional>

class OpenDialogs;
class QWidget;
class SettingsStore;

// What the version check and the about window need from the program.
struct UpdateContext {
    SettingsStore& Settings;
    // "<host>/version" announces the newest version, "<host>/Files/<name>" holds it.
    QString WebHost;
    // The window the dialogs belong to; none while the program runs in the tray without one.
    QWidget* Parent = nullptr;
    OpenDialogs& Dialogs;
    // Brings the program's window back from the tray or the taskbar (building it when there
    // is none yet) before a question is asked, and gives it.
    std::function<QWidget*()> BringBack;
};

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
    // The window the dialogs belong to.
    QWidget* Parent = nullptr;
    OpenDialogs& Dialogs;
    // Brings the parent window back from the tray or the taskbar before a question is asked.
    std::function<void()> BringBack;
};

#pragma once

#include <QAccessible>
#include <QLocale>

#include <functional>

class Clock;
class MailTransport;
class SecretStore;
class QWidget;
class SettingsStore;
class TaskCommands;

// What a reminder window needs from the program, handed in by whoever raises it.
struct ReminderContext {
    const Clock& Now;
    QLocale Locale;
    SettingsStore& Settings;
    // How the SMS mail goes out; without it no mail is sent.
    MailTransport* Mail = nullptr;
    // How the reminder's answers change its task.
    TaskCommands& Commands;
    // The window a reminder belongs to and stays above; may be null.
    QWidget* Parent = nullptr;
    // The reminder now holds its task: the tray tooltip changes.
    std::function<void()> Shown;
    // The reminder has been answered: the ID of a task to open in the editor (or
    // NoTaskToEdit) and a second value that is always 0. Called at most once per window.
    std::function<void(int editRequest, int lParam)> Closed;
    // Where the SMTP password is kept; without it a login goes with an empty password.
    SecretStore* Secrets = nullptr;
    // Hands an accessibility event to assistive technology. Tests record the events here: the
    // offscreen platform has no accessibility bridge, and QAccessible drops every event then.
    std::function<void(QAccessibleEvent*)> Announce = [](QAccessibleEvent* event) {
        QAccessible::updateAccessibility(event);
    };

    static constexpr int NoTaskToEdit = -666;
};

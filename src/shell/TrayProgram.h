#pragma once

#include "AppTitle.h"

#include <QLocale>
#include <QString>

#include <functional>
#include <memory>

class Clock;
class DesktopNotifications;
class MailTransport;
class SecretStore;
class OpenDialogs;
class ProgramTray;
class ReminderNotifications;
class ReminderSet;
class ReminderWindowHost;
class Scheduler;
class SyncService;
class SessionAutostart;
class SettingsStore;
class SoundPlayer;
class TMindlarkMainForm;
class TaskBook;
class TaskCommands;
class TaskCommandServices;
class TaskFile;
struct KeptSettings;

// The platform services the tray program runs on, handed in by main() (and by tests).
struct TrayProgramServices {
    SettingsStore& Settings;
    const Clock& Now;
    TaskFile& Tasks;
    QLocale Locale = QLocale::system();
    // Whether the desktop offers a tray; null asks Qt.
    std::function<bool()> TrayAvailable;
    // How due tasks are heard and how their commands run; without them nothing is heard and
    // no command runs.
    SoundPlayer* Sounds = nullptr;
    TaskCommandServices* Commands = nullptr;
    // How the SMS mail goes out; without it no mail is sent.
    MailTransport* Mail = nullptr;
    // Where passwords are kept (the SMTP password); without it a login has none.
    SecretStore* Secrets = nullptr;
    SessionAutostart* Autostart = nullptr;
    // The desktop's notifications, for reminders shown there; without them only windows.
    DesktopNotifications* Notifications = nullptr;
    QString WebHost = QString::fromUtf8(::ProgramWebHost());
    // Whether the main window offers the version check and download.
    bool UpdateCheck = UpdateCheckBuilt;
};

// The tray program put together: the task book (loaded), the commands that change it, its sync with
// a calendar server, the reminders with their windows and notifications, the scheduler and the
// main window, built in that order and torn down in the reverse one. When it goes, the task file
// is saved once more.
class TrayProgram {
public:
    explicit TrayProgram(TrayProgramServices services);
    ~TrayProgram();
    TrayProgram(const TrayProgram&) = delete;
    TrayProgram& operator=(const TrayProgram&) = delete;

    TaskBook& Book() const { return *FBook; }
    // The one way to change a task.
    TaskCommands& Commands() const { return *FCommands; }
    Scheduler& Tick() const { return *FScheduler; }
    // The reminders waiting for an answer.
    ReminderSet& Reminders() const { return *FReminders; }
    ReminderWindowHost& ReminderWindows() const { return *FReminderWindows; }
    // Null without the desktop's notifications.
    ReminderNotifications* Notifications() const { return FNotifications.get(); }
    SyncService& Sync() const { return *FSync; }
    KeptSettings& Kept() const { return *FKept; }
    OpenDialogs& Dialogs() const { return *FDialogs; }
    TMindlarkMainForm& Window() const { return *FWindow; }

private:
    std::unique_ptr<KeptSettings> FKept;
    std::unique_ptr<OpenDialogs> FDialogs;
    std::unique_ptr<TaskBook> FBook;
    std::unique_ptr<TaskCommands> FCommands;
    std::unique_ptr<SyncService> FSync;
    std::unique_ptr<ReminderSet> FReminders;
    std::unique_ptr<ReminderWindowHost> FReminderWindows;
    std::unique_ptr<ReminderNotifications> FNotifications;
    std::unique_ptr<Scheduler> FScheduler;
    std::unique_ptr<ProgramTray> FTray;
    std::unique_ptr<TMindlarkMainForm> FWindow;
};

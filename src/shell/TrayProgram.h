#pragma once

#include "AppTitle.h"

#include <QLocale>
#include <QObject>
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
class Speaker;
class TaskSound;
class TMindlarkMainForm;
class TaskBook;
class TaskCommands;
class TaskCommandServices;
class TaskFile;
class TrayStatus;
class WakeAlarm;
class WakePlanner;
struct KeptSettings;
struct UpdateContext;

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
    // How an unanswered reminder is read aloud; without it none is.
    Speaker* Voice = nullptr;
    // How the SMS mail goes out; without it no mail is sent.
    MailTransport* Mail = nullptr;
    // Where passwords are kept (the SMTP password); without it a login has none.
    SecretStore* Secrets = nullptr;
    SessionAutostart* Autostart = nullptr;
    // The desktop's notifications, for reminders shown there; without them only windows.
    DesktopNotifications* Notifications = nullptr;
    // Wakes the computer from sleep for the next reminder; without it nothing does.
    WakeAlarm* Wake = nullptr;
    QString WebHost = QString::fromUtf8(::ProgramWebHost());
    // Whether the main window offers the version check and download.
    bool UpdateCheck = UpdateCheckBuilt;
};

// The tray program put together: the tray, the task book (loaded), the commands that change it,
// its sync with a calendar server, the reminders with their windows and notifications, the
// scheduler and what the tray shows of them, built in that order and torn down in the reverse one.
// The main window is built the first time it is wanted: a program that starts into the tray has
// none until the user asks for it. The program's dialogs (settings, about, the version check) and
// its end are here, so that the tray reaches them with or without the window. When it goes, the
// task file is saved once more.
class TrayProgram : public QObject {
    Q_OBJECT

public:
    explicit TrayProgram(TrayProgramServices services, QObject* parent = nullptr);
    ~TrayProgram() override;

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
    ProgramTray& Tray() const { return *FTray; }
    TrayStatus& Status() const { return *FStatus; }
    // Null without a wake alarm.
    WakePlanner* Wake() const { return FWake.get(); }

    // The main window, built (hidden) the first time it is asked for.
    TMindlarkMainForm& Window();
    bool HasWindow() const { return FWindow != nullptr; }
    // Starts as the settings ask: the window shown, or minimized; with "start minimized" and
    // "minimize to tray" both set and a tray at hand, only the icon in the tray.
    void ShowAtStart();
    // The tray's Show: brings what is open forward, or toggles the window.
    void ShowFromTray();
    // A second copy, the bus, or a question that needs the window: the window comes back.
    void BringBack();

    // The settings dialog, modal; afterwards every part that keeps a setting reads it again.
    void OpenSettings();
    void OpenAbout();
    void OpenVersionCheck();
    // What the version check and the about window get.
    UpdateContext UpdateDialogContext();

    // Exit: asks first when the settings say so.
    void Exit();
    // Ends the program the way Exit does, without the exit question: the desktop session
    // is ending or the process was told to terminate.
    void EndWithoutQuestion();

    // A reminder was answered: the editor opens first when the answer asked for it, then
    // the file is saved, the count of open reminders goes down and, with nothing Hot left,
    // the tray stops flashing.
    void ReminderClosed(int wParam, int lParam);

    // The computer is about to sleep: the tasks are saved and the wake alarm set for the next
    // reminder before this returns. A message about a failed save waits for the wake-up.
    void PrepareForSleep();

signals:
    // The program is ending: nothing is left to do but to quit.
    void Ended();

private:
    bool TrayAvailable() const;
    // What a load at start left to say: an unreadable task file, an earlier run's side file.
    void ShowLoadProblems();
    void ShowSaveError();

    TrayProgramServices FServices;
    std::unique_ptr<KeptSettings> FKept;
    std::unique_ptr<OpenDialogs> FDialogs;
    std::unique_ptr<ProgramTray> FTray;
    std::unique_ptr<TaskBook> FBook;
    std::unique_ptr<TaskCommands> FCommands;
    std::unique_ptr<SyncService> FSync;
    std::unique_ptr<TaskSound> FSound;
    std::unique_ptr<ReminderSet> FReminders;
    std::unique_ptr<ReminderWindowHost> FReminderWindows;
    std::unique_ptr<ReminderNotifications> FNotifications;
    std::unique_ptr<Scheduler> FScheduler;
    std::unique_ptr<TrayStatus> FStatus;
    std::unique_ptr<WakePlanner> FWake;
    std::unique_ptr<TMindlarkMainForm> FWindow;
    bool FPreparingForSleep = false;
};

#pragma once

#include "AppTitle.h"
#include "MainFormActions.h"
#include "SchedulerView.h"
#include "TaskCommands.h"

#include <QLocale>
#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

class AnimatedTrayIcon;
class Clock;
class CoolBand;
class AppearanceMenus;
class CalendarFiles;
class KeptAppearance;
class OpenDialogs;
class ProgramTray;
class QAction;
class QLabel;
class QMenu;
class QToolButton;
class ReminderSet;
class ReminderWindowHost;
class SecretStore;
class SyncService;
class Scheduler;
class SessionAutostart;
class SettingsStore;
class TaskBook;
class ListCommands;
class TaskLists;
struct KeptSettings;
struct UpdateContext;

// What the main window shows and forwards to, handed in by the composition root.
struct MainFormServices {
    SettingsStore& Settings;
    const Clock& Now;
    TaskBook& Book;
    // Every change the window's commands make goes through here.
    TaskCommands& Commands;
    Scheduler& Tick;
    ReminderSet& Reminders;
    ReminderWindowHost& ReminderWindows;
    KeptSettings& Kept;
    OpenDialogs& Dialogs;
    // The program's tray icon and menu: the window shows its tooltip and flashing there and
    // answers its requests.
    ProgramTray& Tray;
    QLocale Locale = QLocale::system();
    // Whether the desktop offers a tray; asked at the moment it matters, since a tray host
    // may come and go while the program runs.
    std::function<bool()> TrayAvailable;
    // Starting with the desktop session, set in the settings dialog; without it the dialog's
    // box changes only the stored setting.
    SessionAutostart* Autostart = nullptr;
    // Where the settings dialog keeps the SMTP and sync passwords.
    SecretStore* Secrets = nullptr;
    // The sync with a calendar server: its failures show in the status bar and the tooltip,
    // the tasks it brings in the lists; the settings dialog reconfigures it.
    SyncService* Sync = nullptr;
    // The web host asked for newer versions ("<host>/version", "<host>/Files/<name>").
    QString WebHost = QString::fromUtf8(::WebHost);
    // Without it the window has no version command, no check at start and the settings no box
    // for it.
    bool UpdateCheck = UpdateCheckBuilt;
};

// The main window: the three lists, the tool bars, the tray icon and the messages. It shows
// the task book and forwards the user's commands; the tasks, the tick and saving are not its
// business.
class TMindlarkMainForm : public QMainWindow, public SchedulerView {
    Q_OBJECT

public:
    explicit TMindlarkMainForm(MainFormServices services, QWidget* parent = nullptr);
    ~TMindlarkMainForm() override;

    // The settings dialog, modal; afterwards the kept values are read again and the tray
    // tooltip rebuilt.
    void ActionSettingsExecute();
    ListCommands& Commands() const { return *FCommands; }
    TaskLists& Lists() const { return *FLists; }

    void RefreshTaskLists(ListScope scope);
    // Recomputes which commands are offered: on a change of the selection, the tab or a list.
    void UpdateActions();
    void UpdateTrayTooltip();

    // The show command of the tray icon and of a second copy of the program. A second copy
    // always brings the window back; the tray's command minimizes a visible window.
    enum class ShowOrigin { Tray, SecondCopy };
    void MnuItmShowClick(ShowOrigin origin = ShowOrigin::Tray);
    void ApplicationEvents1Minimize();

    void StartFlashing();
    void StopFlashing();
    AnimatedTrayIcon& TrayIcon() const;
    QMenu* TrayMenu() const;

    // Ends the program the way Exit does, without the exit question: the desktop session
    // is ending or the process was told to terminate.
    void EndWithoutQuestion();

    // A reminder was answered: the editor opens first when the answer asked for it, then
    // the lists follow and the count of open reminders goes down.
    void ReminderClosed(int wParam, int lParam);

    // What the version check and the about window get.
    UpdateContext UpdateDialogContext();
    // The popup menus that shape the lists and the tabs, and what the settings keep of them
    // (with the window's own position and size).
    AppearanceMenus& Menus() const { return *FAppearanceMenus; }
    KeptAppearance& Appearance() const { return *FKeptAppearance; }

    // What the scheduler changes.
    std::vector<int32_t> HotListIds() const override;
    void RefreshLists(ListScope scope) override;
    void NewlyHot() override;
    void RefreshTooltip() override;
    void TaskFailed(const QString& message) override;

signals:
    // The window was closed for good: the program ends.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectActions();
    void CreateToolBars();
    void CreateCentralWidget();
    void CreateListMenus();
    // The tray's requests go to the window's commands.
    void ConnectTray();
    void FormCreate();
    bool FormCloseQuery();
    void FormClose();
    void ActivePageChanged(int index);
    void ShowSaveError();
    // Keeps the side file that takes this run's tasks in the status bar and the tooltip.
    void ShowSavingAside(const QString& path);
    void ShowSyncStatus(const QString& text);
    // The lists, the tooltip and the tray follow each change of a task.
    void ShowTaskChange(TaskCommands::Change change, int32_t id);

    MainFormServices FServices;
    bool FEndWithoutQuestion = false;
    bool FMinimizeHandlingQueued = false;

    TaskLists* FLists = nullptr;
    ListCommands* FCommands = nullptr;
    // "Task", "Clipboard", "Others", as laid out.
    std::array<CoolBand*, 3> FBands{};
    QMenu* FListMenu = nullptr;
    QMenu* FTrashMenu = nullptr;
    MainFormActions FActions;
    AppearanceMenus* FAppearanceMenus = nullptr;
    std::unique_ptr<KeptAppearance> FKeptAppearance;
    CalendarFiles* FCalendarFiles = nullptr;
    QToolButton* FTaskThirdButton = nullptr;
    QLabel* FSavingAsideNotice = nullptr;
    QLabel* FSyncNotice = nullptr;
};

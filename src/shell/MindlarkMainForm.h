#pragma once

#include "AppTitle.h"
#include "ListScope.h"
#include "MainFormActions.h"

#include <QLocale>
#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

class Clock;
class CoolBand;
class AppearanceMenus;
class CalendarFiles;
class KeptAppearance;
class OpenDialogs;
class QAction;
class QLabel;
class QMenu;
class QToolButton;
class ReminderWindowHost;
class Scheduler;
class SettingsStore;
class TaskBook;
class TaskCommands;
class TrayStatus;
class ListCommands;
class TaskLists;
struct KeptSettings;

// What the main window shows and forwards to, handed in by the composition root.
struct MainFormServices {
    SettingsStore& Settings;
    const Clock& Now;
    TaskBook& Book;
    // Every change the window's commands make goes through here.
    TaskCommands& Commands;
    Scheduler& Tick;
    ReminderWindowHost& ReminderWindows;
    KeptSettings& Kept;
    OpenDialogs& Dialogs;
    // The Hot tasks, the notices and the tray's flashing: the window shows them as they are.
    TrayStatus& Status;
    QLocale Locale = QLocale::system();
    // Whether the desktop offers a tray; asked at the moment it matters, since a tray host
    // may come and go while the program runs.
    std::function<bool()> TrayAvailable;
    // Without it the window has no version command.
    bool UpdateCheck = UpdateCheckBuilt;
};

// The main window: the three lists, the tool bars and the status bar. It shows the task book
// and forwards the user's commands; the tasks, the tick, saving, the tray and the program's
// dialogs are not its business.
class TMindlarkMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMindlarkMainForm(MainFormServices services, QWidget* parent = nullptr);
    ~TMindlarkMainForm() override;

    ListCommands& Commands() const { return *FCommands; }
    TaskLists& Lists() const { return *FLists; }

    // Recomputes which commands are offered: on a change of the selection, the tab or a list.
    void UpdateActions();

    // The show command of the tray icon and of a second copy of the program. A second copy
    // always brings the window back; the tray's command minimizes a visible window.
    enum class ShowOrigin { Tray, SecondCopy };
    void MnuItmShowClick(ShowOrigin origin = ShowOrigin::Tray);
    void ApplicationEvents1Minimize();

    // Ends the program the way Exit does, without the exit question: the desktop session
    // is ending or the process was told to terminate.
    void EndWithoutQuestion();

    // The popup menus that shape the lists and the tabs, and what the settings keep of them
    // (with the window's own position and size).
    AppearanceMenus& Menus() const { return *FAppearanceMenus; }
    KeptAppearance& Appearance() const { return *FKeptAppearance; }

signals:
    // The window was closed for good: the program ends.
    void Closed();
    // The program's own dialogs, asked for from the tool bar or the logo.
    void SettingsRequested();
    void NewVersionRequested();
    void AboutRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectActions();
    void CreateToolBars();
    void CreateCentralWidget();
    void CreateListMenus();
    void FormCreate();
    bool FormCloseQuery();
    void FormClose();
    void ActivePageChanged(int index);
    // The notices of the tray's status, kept in the status bar.
    void ShowNotices();
    void ShowLists(ListScope scope);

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
    QLabel* FMissedNotice = nullptr;
};

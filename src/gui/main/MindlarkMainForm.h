#pragma once

#include "AppTitle.h"
#include "task/TaskList.h"

#include <QList>
#include <QLocale>
#include <QMainWindow>

#include <array>
#include <functional>

class AnimatedTrayIcon;
class CoolBand;
class MainWindowAppearance;
class QAbstractItemView;
class TaskListPage;
class Clock;
class QAction;
class QMenu;
class QTabWidget;
class QToolButton;
class QTreeView;
class SettingsStore;
class TaskFile;
class TaskListModel;
class TaskCommandServices;
class SoundPlayer;
class TMsgThread;
class MailTransport;
class QTimer;
class SessionAutostart;

// What the main window runs on, handed in by the composition root (and by tests).
struct MainFormServices {
    SettingsStore& Settings;
    const Clock& Now;
    TaskFile& Tasks;
    QLocale Locale = QLocale::system();
    // Whether the desktop offers a tray; asked at the moment it matters, since a tray host
    // may come and go while the program runs.
    std::function<bool()> TrayAvailable;
    // How due tasks are heard and how their commands run; a window without them (as in
    // tests of other parts) plays nothing and runs no command.
    SoundPlayer* Sounds = nullptr;
    TaskCommandServices* Commands = nullptr;
    // How the SMS mail goes out; without it no mail is sent.
    MailTransport* Mail = nullptr;
    // Starting with the desktop session, set in the settings dialog; without it the dialog's
    // box changes only the stored setting.
    SessionAutostart* Autostart = nullptr;
    // The web host asked for newer versions ("<host>/version", "<host>/Files/<name>").
    QString WebHost = QString::fromUtf8(::WebHost);
};

// The main window. It owns every task record, the three lists, the tray icon and the state
// the rest of the program shares.
class TMindlarkMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMindlarkMainForm(MainFormServices services, QWidget* parent = nullptr);
    // Drops the tasks deleted for good and saves the task file once more.
    ~TMindlarkMainForm() override;

    enum class ListScope { Both, AllOnly, HotOnly };

    // The task list, in load order; tasks deleted for good stay with ID -10 until exit.
    TaskList& Tasks() { return FTaskList; }
    TTask* NextTask() const { return FNextTask; }
    int OpenReminders = 0;

    bool SettingsOpen = false;
    bool EditorOpen = false;
    bool AboutOpen = false;
    bool VersionCheckOpen = false;
    bool NewerVersionOpen = false;

    // Settings the window keeps in members, read again when the settings dialog closes.
    bool ConfirmDelete = false;
    bool EnhancedTooltip = false;
    bool FlashingTrayIcon = false;
    QString FavouriteSound;
    void ReadKeptSettings();
    // The settings dialog, modal; afterwards the kept values are read again and the tray
    // tooltip rebuilt.
    void ActionSettingsExecute();

    // Writes the whole task list; a failure is shown to the user and the program goes on.
    bool SaveTasks();

    void RefreshTaskLists(ListScope scope);
    void AddToTrash(TTask& task);
    TTask* FindTaskById(int32_t id) const;
    bool IsTaskHot(const TTask& task) const;
    QTreeView* ActiveListView() const;

    // Opens the task in the editor, modally, holding it (InUse) while the editor is open.
    // Unless the editor is cancelled, the coming task is recomputed, both lists are rebuilt
    // and the task file is saved.
    void EditTask(TTask& task);
    // Change, and a double-click on the Hot or All list: the selected task in the editor,
    // unless a reminder window or an editor holds it.
    void ActionChangeExecute();

    // The task commands. Each runs on the list it concerns and does nothing when that list
    // has no selected row; each change is saved at once.
    void ActionAddExecute();
    // The clipboard: the selected task as text, and a task back from such a text, added at
    // once (plain) or through the editor (special).
    void ActionCopyExecute();
    void ActionPasteExecute(bool special);
    // Appends a new task with the next ID, lets `beforeLists` settle it, then shows it in the
    // lists and saves.
    TTask& AppendNewTask(std::unique_ptr<TTask> task,
                         const std::function<void(TTask&)>& beforeLists);
    // Delete to the Trash, or for good when Shift is held (or `forGood` says so).
    void ActionDeleteExecute(bool forGood = false);
    void ActionUndeleteExecute();
    void ActionRemoveFromTrashExecute();
    void ActionEmptyTrashExecute();
    void ActionStopExecute();
    void ActionStartExecute();
    void ActionSelectAllExecute();
    void ActionReverseSelectionExecute();
    // Recomputes which commands are offered: on a change of the selection, the tab or a list.
    void UpdateActions();

    TTask* FindNextTask();
    void UpdateTrayTooltip();

    // The show command of the tray icon and of a second copy of the program. A second copy
    // always brings the window back; the tray's command minimizes a visible window.
    enum class ShowOrigin { Tray, SecondCopy };
    void MnuItmShowClick(ShowOrigin origin = ShowOrigin::Tray);
    void TrayPUMenuPopup();
    void ApplicationEvents1Minimize();

    void StartFlashing();
    void StopFlashing();
    AnimatedTrayIcon& TrayIcon() { return *FTrayIcon; }
    QMenu* TrayMenu() const { return FTrayMenu; }

    // Ends the program the way Exit does, without the exit question: the desktop session
    // is ending or the process was told to terminate.
    void EndWithoutQuestion();

    void ReminderClosed(int wParam, int lParam);

    // The scheduler: the first tick comes 2 s after the window was created, every later one
    // 10 s after the previous one ended.
    void TimerTimer();
    bool IsNewlyHot(const TTask& task) const;
    QTimer* Timer = nullptr;
    const std::vector<TMsgThread*>& ReminderThreads() const { return FReminderThreads; }

    SettingsStore& Settings() { return FServices.Settings; }
    MailTransport* Mail() const { return FServices.Mail; }
    SessionAutostart* Autostart() const { return FServices.Autostart; }
    const QString& WebHost() const { return FServices.WebHost; }
    TDateTime CurrentTime() const;
    const QLocale& Locale() const { return FServices.Locale; }
    // The folder of tasks.dat, where names.dat lives too.
    QString DataFolder() const;

    QAction* Action(const char* objectName) const;
    // The list preferences, their popup menus, and the window's own position and size.
    MainWindowAppearance& Appearance() const { return *FAppearance; }

signals:
    // The window was closed for good: the program ends.
    void Closed();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void CreateToolBars();
    void CreateCentralWidget();
    void CreateTray();
    QTreeView* CreateListView(const char* objectName, TaskListModel* model);
    void FormCreate();
    bool FormCloseQuery();
    void FormClose();
    void ListSelectionChanged();
    // The task of the first selected row, from the top, of `view`; nullptr when none.
    TTask* SelectedTask(QTreeView* view) const;
    // The IDs of the selected rows of `view`, from the top.
    QList<int32_t> SelectedIds(QTreeView* view) const;
    static TaskListModel* ModelOf(QTreeView* view);
    // Asks about each task of `ids` in turn when deletions are confirmed (until "Yes to all")
    // and hands each confirmed task that still exists to `act`; the question box closes before
    // this returns.
    void ForEachConfirmedTask(const QList<int32_t>& ids, bool forGood, const QString& question,
                              const std::function<void(TTask&)>& act);
    void ActivePageChanged(int index);
    void ShowAllListHint(QAbstractItemView* view, QEvent* event);
    static bool BringForward(QWidget* window);
    void FireTask(TTask& task, TDateTime now);
    void PlayTaskSound(const TTask& task);
    void ReportTaskFailure(const TTask& task, const QString& what);
    static QWidget* FindTopLevelWindow(const QString& caption);

    MainFormServices FServices;
    TaskList FTaskList;
    TTask* FNextTask = nullptr;
    bool FEndWithoutQuestion = false;
    bool FSavingBlocked = false;
    std::vector<TMsgThread*> FReminderThreads;
    bool FMinimizeHandlingQueued = false;

    TaskListModel* FHotModel = nullptr;
    TaskListModel* FAllModel = nullptr;
    TaskListModel* FTrashModel = nullptr;
    QTreeView* lvHot = nullptr;
    QTreeView* lvAll = nullptr;
    QTreeView* lvTrash = nullptr;
    QTabWidget* pcPagesCtrl = nullptr;
    // Hot, All, Trash: each list with its report and picture views.
    std::array<TaskListPage*, 3> FListPages{};
    // "Task", "Clipboard", "Others", as laid out.
    std::array<CoolBand*, 3> FBands{};
    QMenu* FListMenu = nullptr;
    QMenu* FTrashMenu = nullptr;
    MainWindowAppearance* FAppearance = nullptr;
    QToolButton* FTaskThirdButton = nullptr;
    int FHintRow = -1;

    AnimatedTrayIcon* FTrayIcon = nullptr;
    QMenu* FTrayMenu = nullptr;
    QAction* MnuItmShow = nullptr;
    QAction* MnuItmSettings = nullptr;
    QAction* MnuItmCheckVersion = nullptr;
    QAction* MnuItmAbout = nullptr;
    QAction* MnuItmExit = nullptr;
};

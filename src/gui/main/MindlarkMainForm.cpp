/*
 * Runs the main window: it keeps the task records, shows them in the Hot, All and Trash lists, and
 * fires those that are due from a timer. FTaskList owns the records, while the list models and
 * FNextTask point into it, so a record removed for good is marked with ID -10 and erased only when
 * the window is destroyed. A command typically changes a record, brings the lists up to date and
 * saves the task file. A fired task opens a reminder, counted in OpenReminders until its closing
 * event reaches ReminderClosed. Modal dialogs set flags that steer the tray menu and the Show
 * command.
 */
#include "MindlarkMainForm.h"

#include "AnimatedTrayIcon.h"
#include "AppTitle.h"
#include "Clock.h"
#include "ConfirmDel.h"
#include "CoolBand.h"
#include "GridLineDelegate.h"
#include "MainWindowAppearance.h"
#include "ReminderClosedEvent.h"
#include "SettingsStore.h"
#include "SoundPlayer.h"
#include "TaskFile.h"
#include "TaskListModel.h"
#include "TaskListPage.h"
#include "TrayTooltip.h"
#include "common/GuardedApplication.h"
#include "common/Icons.h"
#include "editor/AddForm.h"
#include "reminders/MsgFrm.h"
#include "reminders/MsgThread.h"
#include "settings/SettingsForm.h"
#include "storage/ClipboardText.h"
#include "task/ShutdownRequest.h"
#include "task/TaskCommandServices.h"
#include "task/TaskQueries.h"
#include "update/AutomaticVersionCheck.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QLoggingCategory>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

// The category starts at critical level, so the warning in ReportTaskFailure is logged only when a
// logging rule turns it on. The status bar shows the message either way.
Q_LOGGING_CATEGORY(lcScheduler, "mindlark.scheduler", QtCriticalMsg)

namespace {

constexpr int HintTimeMs = 5000;
// The first look at the tasks comes two seconds after the window is built, the later ones ten
// seconds after the previous look has ended. A due task can therefore fire about ten seconds late.
constexpr int FirstTickMs = 2000;
constexpr int TickMs = 10000;
// These two texts stand in a task's Sound field in place of a file name and are compared as a
// whole in PlayTaskSound. They must not be translated or reworded, or stored tasks would no longer
// match.
const std::string DefaultSound = "<< Default >>";
const std::string FavouriteSoundName = "<< Favourite >>";

// One row of the table in CreateActions. The name becomes the object name by which Action() finds
// the action again, and the short and long hints become the tool tip and the status bar text.
struct ActionSpec {
    const char* name;
    const char* caption;
    const char* shortHint;
    const char* longHint;
    QKeySequence shortcut;
    const char* icon;
    bool enabled;
};

const QString ShowCaption = QStringLiteral("&Show");

// The editor for one modal showing. Whatever happens, also when an error escapes, the
// editor goes, EditorOpen is cleared and the window repainted.
class EditorSession {
public:
    // The editor is built before the flag is set. If its constructor throws, the destructor of
    // this object does not run, and EditorOpen has not been touched.
    explicit EditorSession(TMindlarkMainForm& form)
        : Editor(std::make_unique<TMindlarkAddForm>(form)), FForm(form) {
        form.EditorOpen = true;
    }
    ~EditorSession() {
        Editor.reset();
        FForm.EditorOpen = false;
        FForm.update();
    }
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    std::unique_ptr<TMindlarkAddForm> Editor;

private:
    TMindlarkMainForm& FForm;
};

} // namespace

// The order of these steps matters. Tool bars, list menus and the tray menu look up actions by
// name, so CreateActions comes first. CreateCentralWidget hands the finished bands to the
// appearance object, and FormCreate fills the models and sets the tray hint, so it needs both the
// lists and the tray icon. The settings are read before any of this because the tray hint depends
// on them.
TMindlarkMainForm::TMindlarkMainForm(MainFormServices services, QWidget* parent)
    : QMainWindow(parent), FServices(std::move(services)) {
    if (!FServices.TrayAvailable)
        FServices.TrayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    ReadKeptSettings();

    setObjectName(QStringLiteral("MindlarkMainForm"));
    setWindowIcon(Icons::Program());
    setMinimumSize(510, 339);
    resize(510, 339);
    CreateActions();
    CreateToolBars();
    CreateCentralWidget();
    CreateTray();
    statusBar();
    FormCreate();
    FAppearance->RestorePlacement();

    Timer = new QTimer(this);
    Timer->setObjectName("Timer");
    // Single-shot, because TimerTimer starts the timer again as its last step. A tick that is held
    // up, for example by a message box, is not overtaken by the next one.
    Timer->setSingleShot(true);
    Timer->setInterval(FirstTickMs);
    connect(Timer, &QTimer::timeout, this, &TMindlarkMainForm::TimerTimer);
    Timer->start();
}

TMindlarkMainForm::~TMindlarkMainForm() {
    Timer->stop();
    // The base destructor closes the window, which can still move a selection or the tab;
    // this part of the window is gone by then and must hear nothing of it.
    for (QTreeView* view : {lvHot, lvAll, lvTrash}) {
        disconnect(view->selectionModel(), nullptr, this, nullptr);
        disconnect(view->model(), nullptr, this, nullptr);
    }
    disconnect(pcPagesCtrl, nullptr, this, nullptr);
    // The records go with this part too, while the views may still lay out their rows.
    for (TaskListModel* model : {FHotModel, FAllModel, FTrashModel})
        model->Clear();
    // Records removed for good leave the list here, before the last save. FNextTask may have
    // pointed at one of them, so it is cleared as well.
    std::erase_if(FTaskList, [](const auto& task) { return task->ID == -10; });
    FNextTask = nullptr;
    SaveTasks();
    // Reminder windows still open go with the window, before the records they show.
    for (TMsgThread* thread : FReminderThreads) {
        delete thread->MsgForm();
        delete thread;
    }
    FReminderThreads.clear();
}

TDateTime TMindlarkMainForm::CurrentTime() const {
    return FServices.Now.Now();
}

QString TMindlarkMainForm::DataFolder() const {
    return QFileInfo(FServices.Tasks.FilePath()).absolutePath();
}

// These values are kept in members and read again when the settings dialog ends. Others, such as
// ConfirmExit, MinimizeToTray and MoveFinishedToTrash, are read from the store at the moment they
// are needed.
void TMindlarkMainForm::ReadKeptSettings() {
    const SettingsStore& settings = FServices.Settings;
    ConfirmDelete = settings.ReadRegInteger(Keys::ConfirmDelete) != 0;
    EnhancedTooltip = settings.ReadRegInteger(Keys::EnhancedTooltip) != 0;
    FavouriteSound = settings.ReadRegString(Keys::FavouriteSound);
    FlashingTrayIcon = settings.ReadRegInteger(Keys::FlashingTrayIcon) != 0;
}

void TMindlarkMainForm::ActionSettingsExecute() {
    SettingsOpen = true;
    // Whatever way the dialog ends, even by an error, the flag goes and the kept values are
    // read again.
    auto done = qScopeGuard([this] {
        SettingsOpen = false;
        ReadKeptSettings();
        UpdateTrayTooltip();
    });
    QString appDir = DataFolder();
    // absolutePath() ends in a slash only for a root folder, so "/home/a" becomes "/home/a/" while
    // "/" stays as it is.
    if (!appDir.endsWith(QLatin1Char('/')))
        appDir += QLatin1Char('/');
    TMindlarkSettingsForm dialog(FServices.Settings, appDir, FServices.Autostart, this);
    dialog.exec();
}

void TMindlarkMainForm::CreateActions() {
    const ActionSpec specs[] = {
        {"ActionExit", "&Exit", "Exit", "Exits from Mindlark", {}, "exit", true},
        {"ActionAdd", "&Add...", "Add", "Adds new task", Qt::Key_Insert, "add", true},
        {"ActionChange", "&Change...", "Change", "Opens dialog to change task properties",
         Qt::Key_F2, "change", false},
        {"ActionDelete", "&Delete", "Delete", "Deletes selected task(s)", Qt::Key_Delete, "delete",
         false},
        {"ActionUndelete", "&Undelete", "Undelete", "Undeletes task(s)", Qt::Key_Backspace,
         "undelete", false},
        {"ActionStop", "S&top", "Stop", "Stops selected task",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backslash), "stop", false},
        {"ActionStart", "St&art", "Start", "Starts ended task",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Period), "start", false},
        {"ActionSelectAll", "S&elect all", "Select all", "Selects all tasks",
         QKeySequence(Qt::CTRL | Qt::Key_A), "select-all", true},
        {"ActionReverseSelection", "Re&verse selection", "Reverse", "Reverses selection",
         QKeySequence(Qt::CTRL | Qt::Key_F), "reverse-selection", true},
        {"ActionRemoveFromTrash", "&Remove from Trash", "Remove",
         "Removes selected task(s) from Trash", Qt::Key_Delete, "remove-from-trash", false},
        {"ActionEmptyTrash",
         "E&mpty Trash",
         "Empty Trash",
         "Removes all tasks from Trash",
         {},
         "empty-trash",
         true},
        {"ActionSettings",
         "&Settings...",
         "Settings...",
         "Opens configuration dialog",
         {},
         "settings",
         true},
        {"ActionAbout", "&About...", "About...", "Shows some info", {}, "about", true},
        {"ActionNewVersion",
         "&Get newer version...",
         "Version check...",
         "Opens dialog used to check for newer version",
         {},
         "new-version",
         true},
        {"ActionCopy", "Copy", "Copy", "Copies task into clipboard", {}, "copy", false},
        {"ActionPaste", "Paste", "Paste", "Pastes task from clipboard", {}, "paste", false},
        {"ActionSlowPaste",
         "Special paste...",
         "Special paste...",
         "Opens 'Add task' window with data from clipboard",
         {},
         "slow-paste",
         false},
    };
    for (const ActionSpec& spec : specs) {
        auto* action = new QAction(Icons::Action(spec.icon), QString::fromUtf8(spec.caption), this);
        action->setObjectName(spec.name);
        action->setToolTip(QString::fromUtf8(spec.shortHint));
        action->setStatusTip(QString::fromUtf8(spec.longHint));
        action->setShortcut(spec.shortcut);
        action->setEnabled(spec.enabled);
        // Adding the action to the window itself makes its shortcut work even when no tool bar
        // shows it.
        addAction(action);
    }
    // Shift+Del has an action of its own that no bar or menu shows.
    auto* deleteWithShift = new QAction(this);
    deleteWithShift->setObjectName("ActionDeleteWithShift");
    deleteWithShift->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    addAction(deleteWithShift);

    // Stop and Start sit on the keys of backslash and period; with Shift held a US layout
    // reports them as bar and greater, so both forms are bound.
    Action("ActionStop")
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backslash),
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Bar)});
    Action("ActionStart")
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Period),
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Greater)});

    // Exit goes through close(), so it gets the same question and the same saving of the window's
    // layout in closeEvent as the title bar's button.
    connect(Action("ActionExit"), &QAction::triggered, this, &QWidget::close);
    connect(Action("ActionChange"), &QAction::triggered, this,
            &TMindlarkMainForm::ActionChangeExecute);
    connect(Action("ActionAdd"), &QAction::triggered, this, &TMindlarkMainForm::ActionAddExecute);
    connect(Action("ActionCopy"), &QAction::triggered, this, &TMindlarkMainForm::ActionCopyExecute);
    connect(Action("ActionPaste"), &QAction::triggered, this,
            [this] { ActionPasteExecute(false); });
    connect(Action("ActionSlowPaste"), &QAction::triggered, this,
            [this] { ActionPasteExecute(true); });
    // Whether a paste is possible follows the clipboard's own change notice.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &TMindlarkMainForm::UpdateActions);
    connect(Action("ActionDelete"), &QAction::triggered, this, [this] { ActionDeleteExecute(); });
    connect(deleteWithShift, &QAction::triggered, this, [this] { ActionDeleteExecute(true); });
    connect(Action("ActionUndelete"), &QAction::triggered, this,
            &TMindlarkMainForm::ActionUndeleteExecute);
    connect(Action("ActionRemoveFromTrash"), &QAction::triggered, this,
            &TMindlarkMainForm::ActionRemoveFromTrashExecute);
    connect(Action("ActionEmptyTrash"), &QAction::triggered, this,
            &TMindlarkMainForm::ActionEmptyTrashExecute);
    connect(Action("ActionStop"), &QAction::triggered, this, &TMindlarkMainForm::ActionStopExecute);
    connect(Action("ActionStart"), &QAction::triggered, this,
            &TMindlarkMainForm::ActionStartExecute);
    connect(Action("ActionSelectAll"), &QAction::triggered, this,
            &TMindlarkMainForm::ActionSelectAllExecute);
    connect(Action("ActionReverseSelection"), &QAction::triggered, this,
            &TMindlarkMainForm::ActionReverseSelectionExecute);
    connect(Action("ActionSettings"), &QAction::triggered, this,
            &TMindlarkMainForm::ActionSettingsExecute);
    connect(Action("ActionNewVersion"), &QAction::triggered, this,
            [this] { ActionNewVersionExecute(*this); });
    connect(Action("ActionAbout"), &QAction::triggered, this,
            [this] { ActionAboutExecute(*this); });
}

// Looks among the window's direct children by object name. An unknown name gives null, and the
// callers use the result unchecked, so a name used elsewhere must match the table in CreateActions
// letter for letter.
QAction* TMindlarkMainForm::Action(const char* objectName) const {
    return findChild<QAction*>(QString::fromLatin1(objectName), Qt::FindDirectChildrenOnly);
}

void TMindlarkMainForm::CreateToolBars() {
    auto bar = [this](const char* name, const char* caption) {
        auto* toolBar = new CoolBand(QString::fromLatin1(caption), this);
        toolBar->setObjectName(name);
        toolBar->setIconSize(QSize(24, 24));
        // The bands live in the strip at the top: the user reorders them and breaks rows there.
        toolBar->setAllowedAreas(Qt::TopToolBarArea);
        toolBar->setFloatable(false);
        addToolBar(Qt::TopToolBarArea, toolBar);
        return toolBar;
    };
    CoolBand* task = bar("tbTask", "Task");
    task->addAction(Action("ActionAdd"));
    task->addAction(Action("ActionChange"));
    // The third button deletes, or removes from the Trash on the Trash tab.
    FTaskThirdButton = new QToolButton(task);
    FTaskThirdButton->setObjectName("btnTaskThird");
    FTaskThirdButton->setDefaultAction(Action("ActionDelete"));
    FTaskThirdButton->setAutoRaise(true);
    task->addWidget(FTaskThirdButton);

    CoolBand* clipboard = bar("tbClipboard", "Clipboard");
    clipboard->addAction(Action("ActionCopy"));
    clipboard->addAction(Action("ActionPaste"));
    clipboard->addAction(Action("ActionSlowPaste"));

    CoolBand* others = bar("tbOthers", "Others");
    others->addAction(Action("ActionSettings"));
    others->addSeparator();
    others->addAction(Action("ActionNewVersion"));
    others->addSeparator();
    others->addAction(Action("ActionAbout"));
    FBands = {task, clipboard, others};
}

QTreeView* TMindlarkMainForm::CreateListView(const char* objectName, TaskListModel* model) {
    auto* view = new QTreeView;
    view->setObjectName(objectName);
    view->setModel(model);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    // The view measures one row and takes the others to be equal, which keeps long lists quick. A
    // delegate that made rows of different heights would break this.
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSortingEnabled(false);
    view->setIconSize(QSize(32, 16));
    view->header()->setSectionsClickable(false);
    view->header()->setStretchLastSection(false);
    view->setItemDelegate(new GridLineDelegate(view));
    QFont listFont = view->font();
    listFont.setPixelSize(15);
    view->setFont(listFont);
    const int widths[] = {105, 102, 102, 102, 102};
    for (int column = 0; column < 5; ++column)
        view->setColumnWidth(column, widths[column]);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    return view;
}

void TMindlarkMainForm::CreateCentralWidget() {
    // Hot and All use the same kind of model and differ just in the records that RefreshTaskLists
    // puts into them.
    FHotModel = new TaskListModel(TaskListModel::Kind::HotOrAll, FServices.Locale, this);
    FAllModel = new TaskListModel(TaskListModel::Kind::HotOrAll, FServices.Locale, this);
    FTrashModel = new TaskListModel(TaskListModel::Kind::Trash, FServices.Locale, this);
    lvHot = CreateListView("lvHot", FHotModel);
    lvAll = CreateListView("lvAll", FAllModel);
    lvTrash = CreateListView("lvTrash", FTrashModel);

    pcPagesCtrl = new QTabWidget;
    pcPagesCtrl->setObjectName("pcPagesCtrl");
    pcPagesCtrl->setTabPosition(QTabWidget::West);
    const std::tuple<QTreeView*, TaskListModel*, const char*> pages[] = {
        {lvHot, FHotModel, "tsHot"},
        {lvAll, FAllModel, "tsAll"},
        {lvTrash, FTrashModel, "tsTrash"}};
    const char* captions[] = {"Hot", "All", "Trash"};
    // The page order is fixed: 0 is Hot, 1 is All, 2 is Trash. ActiveListView, ActivePageChanged,
    // the event filter and the menu set-up below use these numbers, so a new page in between would
    // need changes in each of them.
    for (int i = 0; i < 3; ++i) {
        const auto& [view, model, name] = pages[i];
        auto* page = new QWidget;
        page->setObjectName(name);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        FListPages[i] = new TaskListPage(view, model);
        layout->addWidget(FListPages[i]);
        pcPagesCtrl->addTab(page, captions[i]);
    }
    // All is the page shown at first. The signal is connected after this call, so the handler does
    // not run while the window is half built; FormCreate calls it once the lists are filled.
    pcPagesCtrl->setCurrentIndex(1);
    connect(pcPagesCtrl, &QTabWidget::currentChanged, this, &TMindlarkMainForm::ActivePageChanged);

    // The lists' popup menus.
    auto* listMenu = new QMenu(this);
    listMenu->setObjectName("ListPUMenu");
    // An empty name in the table stands for a separator.
    for (const char* name : {"ActionAdd", "ActionChange", "ActionDelete", "", "ActionCopy",
                             "ActionPaste", "ActionSlowPaste", "", "ActionStop", "ActionStart", "",
                             "ActionSelectAll", "ActionReverseSelection"}) {
        if (*name == '\0')
            listMenu->addSeparator();
        else
            listMenu->addAction(Action(name));
    }
    auto* trashMenu = new QMenu(this);
    trashMenu->setObjectName("TrashPUMenu");
    for (const char* name : {"ActionUndelete", "ActionRemoveFromTrash", "", "ActionEmptyTrash", "",
                             "ActionSelectAll", "ActionReverseSelection"}) {
        if (*name == '\0')
            trashMenu->addSeparator();
        else
            trashMenu->addAction(Action(name));
    }
    FListMenu = listMenu;
    FTrashMenu = trashMenu;
    for (TaskListPage* page : FListPages) {
        QMenu* menu = page == FListPages[2] ? trashMenu : listMenu;
        // Each page has two views, the report and the pictures, and both get the same menu. For
        // item views the requested position is in viewport coordinates, so it is the viewport that
        // maps it to the screen.
        for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(page->Report()),
                                        static_cast<QAbstractItemView*>(page->Pictures())}) {
            connect(view, &QWidget::customContextMenuRequested, this,
                    [view, menu](const QPoint& pos) {
                        menu->popup(view->viewport()->mapToGlobal(pos));
                    });
            // A double-click in the Trash has no effect, as a removed task has to be undeleted
            // before it can be changed.
            if (page != FListPages[2])
                connect(view, &QAbstractItemView::doubleClicked, this,
                        &TMindlarkMainForm::ActionChangeExecute);
        }
    }
    // The commands offered follow every change of a selection or of a list's rows.
    for (QTreeView* view : {lvHot, lvAll, lvTrash}) {
        // A model reset drops the selection without sending selectionChanged, so modelReset is
        // followed too; otherwise commands would stay enabled for rows that are no longer
        // selected. dataChanged matters because Stop and Start depend on the state of the selected
        // task.
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &TMindlarkMainForm::ListSelectionChanged);
        connect(view->model(), &QAbstractItemModel::modelReset, this,
                &TMindlarkMainForm::ListSelectionChanged);
        connect(view->model(), &QAbstractItemModel::rowsRemoved, this,
                &TMindlarkMainForm::ListSelectionChanged);
        connect(view->model(), &QAbstractItemModel::dataChanged, this,
                &TMindlarkMainForm::ListSelectionChanged);
    }
    // Ctrl+F belongs to the Hot/All popup only: it works while one of those lists has the
    // focus, and nowhere else.
    QAction* reverse = Action("ActionReverseSelection");
    // With this context the key works only when a widget that carries the action has the focus,
    // hence the four addAction calls below. removeAction just detaches the action from the window,
    // which remains its parent, so Action() still finds it.
    reverse->setShortcutContext(Qt::WidgetShortcut);
    removeAction(reverse);
    for (TaskListPage* page : {FListPages[0], FListPages[1]}) {
        page->Report()->addAction(reverse);
        page->Pictures()->addAction(reverse);
        // Mouse events in a scrolling view go to its viewport, not to the view, so the filter has
        // to sit there.
        page->Report()->viewport()->installEventFilter(this);
        page->Pictures()->viewport()->installEventFilter(this);
    }
    // Without tracking, mouse moves are reported only while a button is held, and ShowAllListHint
    // could not hide the hint when the pointer goes to another row.
    lvAll->setMouseTracking(true);
    FListPages[1]->Pictures()->setMouseTracking(true);

    // The legend of the state pictures.
    auto* legend = new QWidget;
    legend->setObjectName("pnlLegend");
    auto* legendLayout = new QHBoxLayout(legend);
    legendLayout->setContentsMargins(4, 2, 4, 2);
    // The numbers are those of the state pictures that UpdateActions uses as well: 1 for a task
    // without a cycle, 0 for one with a cycle, 2 for stopped.
    const std::pair<int, const char*> entries[] = {
        {1, "single task"}, {0, "cycle task"}, {2, "finished/stopped task"}};
    for (const auto& [image, text] : entries) {
        auto* picture = new QLabel;
        picture->setPixmap(Icons::TaskState(image).pixmap(16, 16));
        legendLayout->addWidget(picture);
        legendLayout->addWidget(new QLabel(QString::fromLatin1(text)));
        legendLayout->addSpacing(8);
    }
    legendLayout->addStretch();

    // The logo panel with the maker's link.
    auto* logoPanel = new QWidget;
    logoPanel->setObjectName("pnlLogo");
    auto* logoLayout = new QVBoxLayout(logoPanel);
    logoLayout->setContentsMargins(4, 4, 4, 4);
    auto* logo = new QLabel;
    logo->setObjectName("imgLogo");
    // A double-click on the logo opens the about window.
    logo->installEventFilter(this);
    logo->setPixmap(Icons::Logo());
    logo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">by Quillon</a>")
                                .arg(QString::fromUtf8(MakerUrl).toHtmlEscaped()));
    link->setObjectName("lblByQuillon");
    link->setAlignment(Qt::AlignHCenter);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // A label does not open links by itself unless told to, so the click is passed on to the
    // desktop here.
    connect(link, &QLabel::linkActivated, this,
            [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    logoLayout->addWidget(logo);
    logoLayout->addWidget(link);
    logoLayout->addStretch();

    auto* central = new QWidget;
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->addWidget(pcPagesCtrl, 0, 0);
    grid->addWidget(legend, 1, 0);
    grid->addWidget(logoPanel, 0, 1, 2, 1);
    grid->setColumnStretch(0, 1);
    setCentralWidget(central);

    AppearanceParts parts;
    parts.Window = this;
    parts.Tabs = pcPagesCtrl;
    parts.Lists = FListPages;
    parts.Bands = FBands;
    parts.HotAndAllMenu = FListMenu;
    parts.TrashMenu = FTrashMenu;
    FAppearance = new MainWindowAppearance(parts, FServices.Settings, this);
}

void TMindlarkMainForm::CreateTray() {
    FTrayMenu = new QMenu(this);
    FTrayMenu->setObjectName("TrayPUMenu");
    MnuItmShow = FTrayMenu->addAction(ShowCaption);
    MnuItmShow->setObjectName("MnuItmShow");
    FTrayMenu->setDefaultAction(MnuItmShow);
    FTrayMenu->addSeparator();
    // Items of their own, so that disabling them leaves the tool bar's buttons alone.
    auto item = [this](const char* name, const char* actionName) {
        QAction* action = Action(actionName);
        QAction* menuItem = FTrayMenu->addAction(action->icon(), action->text());
        menuItem->setObjectName(name);
        connect(menuItem, &QAction::triggered, action, &QAction::trigger);
        return menuItem;
    };
    MnuItmSettings = item("MnuItmSettings", "ActionSettings");
    MnuItmCheckVersion = item("MnuItmCheckVersion", "ActionNewVersion");
    MnuItmAbout = item("MnuItmAbout", "ActionAbout");
    FTrayMenu->addSeparator();
    MnuItmExit = item("MnuItmExit", "ActionExit");
    connect(MnuItmShow, &QAction::triggered, this, [this] { MnuItmShowClick(); });
    connect(FTrayMenu, &QMenu::aboutToShow, this, &TMindlarkMainForm::TrayPUMenuPopup);

    FTrayIcon = new AnimatedTrayIcon(Icons::Program(), Icons::TrayFlashFrames(), this);
    FTrayIcon->SetMenu(FTrayMenu);
    connect(FTrayIcon, &AnimatedTrayIcon::DoubleClicked, this, [this] { MnuItmShowClick(); });
    FTrayIcon->Show();
}

void TMindlarkMainForm::FormCreate() {
    setWindowTitle(QString::fromUtf8(ApplicationTitle));
    FTrayIcon->SetHint(windowTitle());
    OpenReminders = 0;

    const TaskFile::LoadResult loaded = FServices.Tasks.LoadTasks(FTaskList, FServices.Now.Now());
    if (!loaded.ok) {
        // Saving over a file we could not read would erase every task in it.
        FSavingBlocked = true;
        QMessageBox::critical(
            this, windowTitle(),
            QStringLiteral("Tasks loading ERROR.\n%1\n%2\n\nChanges will not be saved, so that "
                           "the task file is not overwritten.")
                .arg(QDir::toNativeSeparators(FServices.Tasks.FilePath()), loaded.error));
    }
    // The Trash model is filled here once. RefreshTaskLists does not rebuild it; later changes go
    // through AddToTrash and RemoveTaskRows.
    for (const auto& task : FTaskList)
        if (task->Removed)
            AddToTrash(*task);
    RefreshTaskLists(ListScope::Both);

    FAppearance->Restore();
    // Called directly, as the tab may not have changed and no signal would come then. It sets the
    // third button, the focus and the enabled commands for the page on show.
    ActivePageChanged(pcPagesCtrl->currentIndex());

    if (FServices.Settings.ReadRegInteger(Keys::CheckForNewerVersion) != 0)
        (new AutomaticVersionCheck(*this))->Start();
}

// Returns false without a message while saving is blocked, as the user was told at loading. A
// failed write shows a modal box, so control can return to the event loop here; callers should
// leave the records in order before they call. With the window hidden the box gets no parent.
bool TMindlarkMainForm::SaveTasks() {
    if (FSavingBlocked)
        return false;
    if (FServices.Tasks.SaveTasks(FTaskList))
        return true;
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(ApplicationTitle),
                    QStringLiteral("Tasks saving ERROR."), QMessageBox::Ok,
                    isVisible() ? this : nullptr);
    box.setObjectName("TasksSavingError");
    box.exec();
    return false;
}

// Rebuilds the chosen lists from FTaskList in its own order, passing over tasks that are not live.
// The scopes are not interchangeable: Both decides what is hot with IsHotForRebuild, HotOnly with
// IsTaskHot. The tray hint comes last because it reads the row count of the All model.
void TMindlarkMainForm::RefreshTaskLists(ListScope scope) {
    const TDateTime now = FServices.Now.Now();
    std::vector<TTask*> hot;
    std::vector<TTask*> all;
    if (scope != ListScope::HotOnly)
        all.reserve(FTaskList.size());
    for (const auto& task : FTaskList) {
        if (!IsLiveTask(*task))
            continue;
        switch (scope) {
        case ListScope::Both:
            all.push_back(task.get());
            if (IsHotForRebuild(*task, now))
                hot.push_back(task.get());
            break;
        case ListScope::AllOnly:
            all.push_back(task.get());
            break;
        case ListScope::HotOnly:
            if (::IsTaskHot(*task, now))
                hot.push_back(task.get());
            break;
        }
    }
    // A list outside the scope keeps its rows. Its vector was not filled, so passing it on would
    // empty that list.
    if (scope != ListScope::HotOnly)
        FAllModel->Reset(std::move(all));
    if (scope != ListScope::AllOnly)
        FHotModel->Reset(std::move(hot));
    UpdateTrayTooltip();
}

// Adds the row and sets the mark, but leaves Hot and All alone. The caller must take the task out
// of those lists itself or refresh them afterwards.
void TMindlarkMainForm::AddToTrash(TTask& task) {
    FTrashModel->Append(&task);
    task.Removed = true;
}

TTask* TMindlarkMainForm::FindTaskById(int32_t id) const {
    return ::FindTaskById(FTaskList, id);
}

bool TMindlarkMainForm::IsTaskHot(const TTask& task) const {
    return ::IsTaskHot(task, FServices.Now.Now());
}

QTreeView* TMindlarkMainForm::ActiveListView() const {
    switch (pcPagesCtrl->currentIndex()) {
    case 0:
        return lvHot;
    case 1:
        return lvAll;
    case 2:
        return lvTrash;
    default:
        return nullptr;
    }
}

TTask* TMindlarkMainForm::FindNextTask() {
    // The leading :: calls the free function; without it the name would mean this member. The
    // result is kept in FNextTask, so call this again after a change to the tasks.
    FNextTask = ::FindNextTask(FTaskList, FServices.Now.Now());
    return FNextTask;
}

void TMindlarkMainForm::UpdateTrayTooltip() {
    const TDateTime now = FServices.Now.Now();
    // The next task is looked up only when the enhanced tooltip is on and the All list has rows.
    // Otherwise the text is made without a task.
    const TTask* next = EnhancedTooltip && FAllModel->rowCount() > 0 ? FindNextTask() : nullptr;
    FTrayIcon->SetHint(
        TrayTooltipText(next, EnhancedTooltip, FAllModel->rowCount() > 0, now, FServices.Locale));
}

QWidget* TMindlarkMainForm::FindTopLevelWindow(const QString& caption) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == caption)
            return window;
    return nullptr;
}

// A null window gives false, which lets MnuItmShowClick go on to its next candidate when a flag is
// set but no visible window has the caption.
bool TMindlarkMainForm::BringForward(QWidget* window) {
    if (window == nullptr)
        return false;
    window->show();
    window->raise();
    window->activateWindow();
    window->setFocus();
    return true;
}

// Brings forward whichever window the user has to deal with. Open dialogs come first, found by
// their exact titles, so a changed title must be changed here too. After them comes the main
// window if it is hidden, then an open reminder. With nothing else open, a call from the tray
// minimizes a visible window while another origin restores it, so a second double-click on the
// tray icon undoes the first.
void TMindlarkMainForm::MnuItmShowClick(ShowOrigin origin) {
    auto bring = [](const char* caption) {
        return BringForward(FindTopLevelWindow(QString::fromUtf8(caption)));
    };
    if (AboutOpen && bring("Mindlark - About..."))
        return;
    if (VersionCheckOpen && bring("Mindlark - Checking for newer version"))
        return;
    if (SettingsOpen && bring("Mindlark - Settings"))
        return;
    if (EditorOpen && (bring("Mindlark - New task") || bring("Mindlark - Edit task"))) {
        // The cycle settings belong to the editor and are raised after it, or the editor would
        // cover them. If they are not open this does nothing.
        bring("Mindlark - Cycle settings");
        return;
    }
    if (NewerVersionOpen && bring("Mindlark - newer version"))
        return;

    auto restore = [this] {
        // Clears just the minimized bit, so a window that was maximized comes back maximized.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        activateWindow();
    };
    if (!isVisible()) {
        restore();
    } else if (OpenReminders > 0) {
        bring("Do You remember...");
    } else if (origin == ShowOrigin::Tray) {
        showMinimized();
    } else {
        restore();
    }
}

void TMindlarkMainForm::TrayPUMenuPopup() {
    // Each of these three commands opens a window, so they are offered only while no dialog and no
    // reminder is open. Show and Exit stay enabled.
    const bool free =
        !(SettingsOpen || EditorOpen || AboutOpen || VersionCheckOpen || NewerVersionOpen) &&
        OpenReminders == 0;
    MnuItmAbout->setEnabled(free);
    MnuItmCheckVersion->setEnabled(free);
    MnuItmSettings->setEnabled(free);
}

void TMindlarkMainForm::ApplicationEvents1Minimize() {
    if (OpenReminders > 0) {
        // The main window cannot stay minimized while a reminder is open.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        return;
    }
    // Hiding into the tray needs a tray: without one the window stays on the taskbar, the
    // only way back to it.
    if (FServices.Settings.ReadRegInteger(Keys::MinimizeToTray) != 0 && FServices.TrayAvailable())
        hide();
}

void TMindlarkMainForm::StartFlashing() {
    FTrayIcon->StartFlashing();
}

void TMindlarkMainForm::StopFlashing() {
    FTrayIcon->StopFlashing();
}

// The flag makes closeEvent skip the ConfirmExit question. The window's layout is still saved.
void TMindlarkMainForm::EndWithoutQuestion() {
    FEndWithoutQuestion = true;
    close();
}

// While InUse is set, TimerTimer passes over the task and ActionChangeExecute refuses to open it a
// second time. A cancelled edit changes neither the lists nor the file. The release object is
// declared after the session, so it is destroyed first and the mark is gone before the editor is.
void TMindlarkMainForm::EditTask(TTask& task) {
    EditorSession session(*this);
    // Released before the session ends, also when an error escapes.
    struct Release {
        TTask& task;
        ~Release() { task.InUse = false; }
    } release{task};
    session.Editor->LoadTask(&task);
    task.InUse = true;
    if (session.Editor->exec() != QDialog::Rejected) {
        FindNextTask();
        RefreshTaskLists(ListScope::Both);
        SaveTasks();
    }
}

void TMindlarkMainForm::ActionChangeExecute() {
    QTreeView* view = ActiveListView();
    if (view != lvHot && view != lvAll)
        return;
    TTask* task = SelectedTask(view);
    if (task == nullptr || task->InUse)
        return;
    EditTask(*task);
}

// wParam is the ID of a task to edit, or NoTaskToEdit. The editor runs before the count goes down,
// so the reminder still counts as open during the edit. The refresh and the save are done in both
// cases, because a cancelled edit does neither and the lists may have been left alone when the
// task fired.
void TMindlarkMainForm::ReminderClosed(int wParam, int /*lParam*/) {
    if (wParam != ReminderClosedEvent::NoTaskToEdit)
        if (TTask* task = FindTaskById(wParam))
            EditTask(*task);
    FindNextTask();
    RefreshTaskLists(ListScope::Both);
    --OpenReminders;
    SaveTasks();
    if (FHotModel->rowCount() == 0)
        StopFlashing();
}

bool TMindlarkMainForm::IsNewlyHot(const TTask& task) const {
    // Times are in days: an activation 6 hours away gives 0.25, which is below a ToHot of 1.0. Ask
    // this before the lists are refreshed, since afterwards the task already has its row and the
    // answer is false.
    return task.Activation - CurrentTime() < task.ToHot && FHotModel->RowOfId(task.ID) < 0;
}

// One tick of the scheduler. It fires each due task, notes whether some task has come within its
// lead time without being in the Hot list, and afterwards does the refreshing, saving and flashing
// once for the whole tick.
void TMindlarkMainForm::TimerTimer() {
    Timer->stop();
    Timer->setInterval(TickMs);
    bool fired = false;
    bool newlyHot = false;
    // Taken once, so the tasks of one tick are measured against the same moment.
    const TDateTime now = CurrentTime();

    // Which tasks the Hot list shows, gathered once and only when a task needs it.
    std::vector<int32_t> hotIds;
    bool hotIdsKnown = false;
    auto listedAsHot = [&](int32_t id) {
        if (!hotIdsKnown) {
            hotIds.reserve(FHotModel->rowCount());
            for (int row = 0; row < FHotModel->rowCount(); ++row)
                hotIds.push_back(FHotModel->IdAt(row));
            std::sort(hotIds.begin(), hotIds.end());
            hotIdsKnown = true;
        }
        return std::binary_search(hotIds.begin(), hotIds.end(), id);
    };

    // By index: a task added meanwhile is seen too.
    for (size_t i = 0; i < FTaskList.size(); ++i) {
        // The records are held by pointer, so this reference stays valid even if the list grows
        // while FireTask runs.
        TTask& task = *FTaskList[i];
        // Passed over are tasks in the Trash, those removed for good (ID -10), those with no
        // activation time, ended ones and those open in the editor.
        if (task.Removed || task.ID == -10 || task.Activation == 0.0 || task.Ended || task.InUse)
            continue;
        if (now >= task.Activation) {
            // One task's failure must neither stop the others nor the scheduler.
            try {
                FireTask(task, now);
            } catch (const std::exception& error) {
                ReportTaskFailure(task, QString::fromUtf8(error.what()));
            } catch (...) {
                ReportTaskFailure(task, QStringLiteral("unknown error"));
            }
            fired = true;
            hotIdsKnown = false;
        }
        // Runs after a firing too and reads Activation afresh, so if FireTask moved the task on,
        // the new time counts. One such task is enough, so the search stops being made after the
        // first.
        if (!newlyHot && task.Activation - now < task.ToHot && !listedAsHot(task.ID))
            newlyHot = true;
    }

    // When a task fired but none is newly hot, the lists are left as they are; ReminderClosed
    // refreshes them when the reminder is answered. Without a firing there is nothing to save.
    if (fired) {
        FindNextTask();
        if (newlyHot)
            RefreshTaskLists(ListScope::Both);
        SaveTasks();
    } else if (newlyHot) {
        RefreshTaskLists(ListScope::HotOnly);
    }
    if (FlashingTrayIcon && newlyHot)
        StartFlashing();
    // In the first minute after midnight the tooltip's "today" and "tomorrow" move on.
    const TDateTime timeOfDay = now - std::floor(now);
    if (timeOfDay < 1.0 / 1440.0)
        UpdateTrayTooltip();
    Timer->start();
}

// Works in a fixed order: sound, reminder, save, command. The reminder is counted before the
// command runs, and an exception from a later step is caught in TimerTimer, with the reminder
// still open and counted.
void TMindlarkMainForm::FireTask(TTask& task, TDateTime now) {
    PlayTaskSound(task);

    auto* thread = new TMsgThread(*this, task);
    FReminderThreads.push_back(thread);
    // A finished thread takes itself off the list, so the destructor deletes only those still on
    // it. The count is separate and goes down in ReminderClosed.
    connect(thread, &TMsgThread::Finished, this,
            [this](TMsgThread* finished) { std::erase(FReminderThreads, finished); });
    ++OpenReminders;

    const bool moveToTrash = FServices.Settings.ReadRegInteger(Keys::MoveFinishedToTrash) != 0;
    // The task's state is on disk before its command, above all a shutdown, runs.
    if (task.PrepareCommand(moveToTrash, now))
        SaveTasks();
    // Without a command service nothing is run. A command that did not run is reported only when
    // it is a shutdown request whose code cannot be read; in other cases it is passed over without
    // a message.
    if (FServices.Commands != nullptr && !task.RunCommand(*FServices.Commands) &&
        IsShutdownRequest(task.Command) && !ShutdownCode(task.Command))
        ReportTaskFailure(task, QStringLiteral("its shutdown code is not a number"));
}

// An empty Sound means silence. The default mark plays the event sound, the favourite mark stands
// for the file from the settings, and other text is taken as a file path.
void TMindlarkMainForm::PlayTaskSound(const TTask& task) {
    if (task.Sound.empty() || FServices.Sounds == nullptr)
        return;
    if (task.Sound == DefaultSound) {
        FServices.Sounds->PlayEventSound();
        return;
    }
    QString file =
        task.Sound == FavouriteSoundName ? FavouriteSound : QString::fromStdString(task.Sound);
    // A quoted path loses its first and last character: "a.wav" in quotes has 7 characters, and
    // mid(1, 5) leaves a.wav.
    if (file.startsWith(QLatin1Char('"')))
        file = file.mid(1, file.size() - 2);
    // A file that is missing or not named still gives the event sound, so the reminder does not go
    // unheard.
    if (!file.isEmpty() && QFileInfo(file).isFile())
        FServices.Sounds->PlayFile(file);
    else
        FServices.Sounds->PlayEventSound();
}

void TMindlarkMainForm::ReportTaskFailure(const TTask& task, const QString& what) {
    const QString message = QStringLiteral("Task \"%1\" could not be carried out: %2")
                                .arg(QString::fromStdString(task.Name), what);
    qCWarning(lcScheduler).noquote() << message;
    statusBar()->showMessage(message, 30000);
}

bool TMindlarkMainForm::event(QEvent* event) {
    // The cast relies on this type check; an event with the same type number must be a
    // ReminderClosedEvent.
    if (event->type() == ReminderClosedEvent::EventType) {
        const auto* closed = static_cast<ReminderClosedEvent*>(event);
        ReminderClosed(closed->WParam, closed->LParam);
        return true;
    }
    return QMainWindow::event(event);
}

bool TMindlarkMainForm::FormCloseQuery() {
    if (FServices.Settings.ReadRegInteger(Keys::ConfirmExit) == 0)
        return true;
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(ApplicationTitle),
                    QStringLiteral("Do You really want to exit now?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName("ConfirmExit");
    return box.exec() == QMessageBox::Yes;
}

void TMindlarkMainForm::FormClose() {
    FAppearance->Save();
    FAppearance->SavePlacement();
}

// A refused close leaves everything as it was. Otherwise the layout is saved while the window
// still has it, and Closed is sent last, after the event has been accepted.
void TMindlarkMainForm::closeEvent(QCloseEvent* event) {
    if (!FEndWithoutQuestion && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    emit Closed();
}

void TMindlarkMainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isMinimized() || FMinimizeHandlingQueued)
        return;
    // Hide or restore once the minimize itself has finished.
    FMinimizeHandlingQueued = true;
    // Queued, so that it runs after the current event. The flag keeps several state changes from
    // queuing more than one call, and the state is tested again because the window may have been
    // restored by then.
    QMetaObject::invokeMethod(
        this,
        [this] {
            FMinimizeHandlingQueued = false;
            if (isMinimized())
                ApplicationEvents1Minimize();
        },
        Qt::QueuedConnection);
}

void TMindlarkMainForm::ListSelectionChanged() {
    UpdateActions();
}

// Sets each command that depends on the selection, the active page or the clipboard from scratch,
// so it can be called at any time once the lists exist. It decides from the current state alone
// and keeps nothing between calls.
void TMindlarkMainForm::UpdateActions() {
    QTreeView* active = ActiveListView();
    const bool taskList = active == lvHot || active == lvAll;
    // Delete and Remove from Trash share the Del key; only one of them is ever enabled, so
    // the key goes to the command of the list on show.
    const qsizetype selected = taskList ? active->selectionModel()->selectedRows().size() : 0;
    // Counted whichever page is on show. Undelete follows this count alone, while Remove from
    // Trash also needs the Trash page to be active.
    const qsizetype trashSelected = lvTrash->selectionModel()->selectedRows().size();
    Action("ActionChange")->setEnabled(selected == 1);
    Action("ActionDelete")->setEnabled(selected >= 1);
    Action("ActionUndelete")->setEnabled(trashSelected >= 1);
    Action("ActionRemoveFromTrash")->setEnabled(active == lvTrash && trashSelected >= 1);

    const TTask* task = selected == 1 ? SelectedTask(active) : nullptr;
    QAction* stop = Action("ActionStop");
    const bool canStop = task != nullptr && !task->Ended;
    stop->setEnabled(canStop);
    stop->setIcon(canStop ? Icons::TaskState(2) : QIcon());
    QAction* start = Action("ActionStart");
    const bool canStart = active == lvAll && task != nullptr && task->Ended;
    start->setEnabled(canStart);
    // The icon shows the state the task will return to: picture 1 for CycleMode 0, a single task,
    // and picture 0 for a cycle.
    start->setIcon(canStart ? Icons::TaskState(task->CycleMode == 0 ? 1 : 0) : QIcon());

    Action("ActionCopy")->setEnabled(selected == 1);
    const bool pasteable =
        taskList && IsClipboardTask(QGuiApplication::clipboard()->text().toStdString());
    Action("ActionPaste")->setEnabled(pasteable);
    Action("ActionSlowPaste")->setEnabled(pasteable);
}

void TMindlarkMainForm::ActionCopyExecute() {
    QTreeView* active = ActiveListView();
    if (active != lvHot && active != lvAll)
        return;
    if (const TTask* task = SelectedTask(active))
        QGuiApplication::clipboard()->setText(
            QString::fromStdString(FormatClipboardTask(*task, TaskFile::SystemDecimalSeparator())));
}

// The plain paste adds the task as it was read; the special one lets the user change it in the
// editor first. Until AppendNewTask the record belongs to this function, so unreadable text or a
// cancelled editor drops it and leaves the lists untouched.
void TMindlarkMainForm::ActionPasteExecute(bool special) {
    auto task = std::make_unique<TTask>();
    std::string error;
    if (!ReadClipboardTask(QGuiApplication::clipboard()->text().toStdString(), *task, error)) {
        GuardedApplication::ShowErrorBox(QString::fromStdString(error));
        return;
    }
    if (special) {
        // The session sits in its own block, so the editor is gone before the task is added and
        // saved.
        EditorSession session(*this);
        session.Editor->LoadTask(task.get());
        if (session.Editor->exec() == QDialog::Rejected)
            return;
    }
    AppendNewTask(std::move(task), [this, special](TTask& pasted) {
        // A task pasted from the Trash shows there, rather than in no list at all.
        if (pasted.Removed)
            AddToTrash(pasted);
        if (special)
            FindNextTask();
    });
}

// Takes over the task, gives it its ID and shows it. beforeLists runs when the record is already
// in FTaskList but not yet in a refreshed list, so what it sets, such as the activation time, is
// what the lists show. The reference returned stays valid while the record exists.
TTask& TMindlarkMainForm::AppendNewTask(std::unique_ptr<TTask> task,
                                        const std::function<void(TTask&)>& beforeLists) {
    // With 7 records the new one gets ID 7. Records removed for good stay in the list until the
    // window is destroyed, so the size does not shrink and two new tasks cannot get the same ID.
    task->ID = static_cast<int32_t>(FTaskList.size());
    TTask& added = *task;
    FTaskList.push_back(std::move(task));
    beforeLists(added);
    RefreshTaskLists(ListScope::AllOnly);
    if (IsLiveTask(added) && IsTaskHot(added))
        RefreshTaskLists(ListScope::HotOnly);
    // Saved at once, as every other change: a new task must not be lost in a crash.
    SaveTasks();
    return added;
}

TaskListModel* TMindlarkMainForm::ModelOf(QTreeView* view) {
    return static_cast<TaskListModel*>(view->model());
}

QList<int32_t> TMindlarkMainForm::SelectedIds(QTreeView* view) const {
    QModelIndexList rows = view->selectionModel()->selectedRows();
    // selectedRows() promises no order, so the rows are sorted by position. Questions then come
    // from top to bottom, and SelectedTask gets the topmost selected row.
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QList<int32_t> ids;
    for (const QModelIndex& index : rows)
        ids.append(ModelOf(view)->IdAt(index.row()));
    return ids;
}

TTask* TMindlarkMainForm::SelectedTask(QTreeView* view) const {
    const QList<int32_t> ids = SelectedIds(view);
    return ids.isEmpty() ? nullptr : FindTaskById(ids.first());
}

void TMindlarkMainForm::ActionAddExecute() {
    EditorSession session(*this);
    session.Editor->LoadTask(nullptr);
    if (session.Editor->exec() == QDialog::Rejected || session.Editor->WorkTask() == nullptr)
        return;
    // The new record is a copy of the editor's work task, with the two marks cleared so that the
    // timer and the lists do not pass over it.
    auto task = std::make_unique<TTask>(*session.Editor->WorkTask());
    task->InUse = false;
    task->Removed = false;
    AppendNewTask(std::move(task), [this](TTask& added) {
        const TDateTime activation = added.ComputeActivation(CurrentTime());
        // An Accepted of -1.0 is kept as it is; another value is replaced by the first activation.
        if (added.Accepted != -1.0)
            added.Accepted = activation;
        FindNextTask();
    });
}

// Shift is read at the moment of the call, so holding it while clicking the button or menu item
// also removes for good, just as Shift+Del does.
void TMindlarkMainForm::ActionDeleteExecute(bool forGood) {
    forGood = forGood || QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    QTreeView* list = ActiveListView();
    if (list == nullptr)
        return;
    TaskListModel* other = list == lvHot ? FAllModel : FHotModel;
    // The Trash list only knows removal for good.
    if (list == lvTrash && !forGood)
        return;

    const QString question = QStringLiteral("Are You sure You want to %1 the following task:")
                                 .arg(forGood ? QStringLiteral("remove (not moving to Trash)")
                                              : QStringLiteral("move to Trash"));
    ForEachConfirmedTask(SelectedIds(list), forGood, question, [&](TTask& task) {
        const int32_t id = task.ID;
        // The rows are taken out before the record changes, because they are found by its ID, and
        // setting the ID to -10 would lose them. The record itself stays in FTaskList.
        ModelOf(list)->RemoveTaskRows({id});
        other->RemoveTaskRows({id});
        if (forGood)
            task.ID = -10;
        else
            AddToTrash(task);
    });
    SaveTasks();
    UpdateTrayTooltip();
}

// Calls act for each task the user agrees to. With ConfirmDelete off there is no dialog and each
// task found is handed on. No skips one task, Yes to all stops the questions, and No to all ends
// the loop, while tasks already handled stay handled.
void TMindlarkMainForm::ForEachConfirmedTask(const QList<int32_t>& ids, bool forGood,
                                             const QString& question,
                                             const std::function<void(TTask&)>& act) {
    std::unique_ptr<TFrmConfirmDel> confirm;
    if (ConfirmDelete) {
        confirm = std::make_unique<TFrmConfirmDel>(this);
        confirm->ShowForGood(forGood);
    }
    // IDs first: a tick may rebuild the lists while a question is open, so rows are found
    // again by ID after each answer and never by their old position.
    bool yesToAll = false;
    for (int32_t id : ids) {
        TTask* task = FindTaskById(id);
        if (task == nullptr)
            continue;
        if (confirm && !yesToAll) {
            const auto answer = confirm->Ask(question, QString::fromStdString(task->Name));
            if (answer == TFrmConfirmDel::NoToAll)
                break;
            if (answer == TFrmConfirmDel::No)
                continue;
            yesToAll = answer == TFrmConfirmDel::YesToAll;
            // The task may have gone meanwhile.
            if (FindTaskById(id) != task)
                continue;
        }
        act(*task);
    }
}

void TMindlarkMainForm::ActionUndeleteExecute() {
    const QList<int32_t> ids = SelectedIds(lvTrash);
    if (ids.isEmpty())
        return;
    // The lists are rebuilt for each task in turn. An ID that no longer has a record just loses
    // its row in the Trash.
    for (int32_t id : ids) {
        FTrashModel->RemoveTaskRows({id});
        TTask* task = FindTaskById(id);
        if (task == nullptr)
            continue;
        task->Removed = false;
        RefreshTaskLists(ListScope::AllOnly);
        if (IsTaskHot(*task))
            RefreshTaskLists(ListScope::HotOnly);
    }
    SaveTasks();
    UpdateTrayTooltip();
}

void TMindlarkMainForm::ActionRemoveFromTrashExecute() {
    ForEachConfirmedTask(
        SelectedIds(lvTrash), true,
        QStringLiteral("Are You sure You want to remove from Trash the following task:"),
        [this](TTask& task) {
            FTrashModel->RemoveTaskRows({task.ID});
            task.ID = -10;
        });
    SaveTasks();
}

void TMindlarkMainForm::ActionEmptyTrashExecute() {
    // Selecting everything and running the ordinary removal means the same questions are asked as
    // for single tasks, so some tasks can still be kept.
    lvTrash->selectAll();
    ActionRemoveFromTrashExecute();
}

void TMindlarkMainForm::ActionStopExecute() {
    TTask* task = SelectedTask(ActiveListView());
    if (task == nullptr || ActiveListView() == lvTrash)
        return;
    task->Ended = true;
    SaveTasks();
    RefreshTaskLists(ListScope::Both);
}

void TMindlarkMainForm::ActionStartExecute() {
    TTask* task = SelectedTask(ActiveListView());
    if (task == nullptr || ActiveListView() == lvTrash)
        return;
    task->Ended = false;
    // The activation is worked out again from the current time, as the old one may have passed
    // while the task was stopped. Ended is then tested again rather than taken as false.
    task->ComputeActivation(CurrentTime());
    SaveTasks();
    if (FlashingTrayIcon && !task->Ended && IsNewlyHot(*task))
        StartFlashing();
    RefreshTaskLists(ListScope::Both);
}

void TMindlarkMainForm::ActionSelectAllExecute() {
    if (QTreeView* view = ActiveListView())
        view->selectAll();
}

void TMindlarkMainForm::ActionReverseSelectionExecute() {
    QTreeView* view = ActiveListView();
    // An empty model has no first or last cell to build the range from.
    if (view == nullptr || view->model()->rowCount() == 0)
        return;
    QAbstractItemModel* model = view->model();
    const QItemSelection every(model->index(0, 0),
                               model->index(model->rowCount() - 1, model->columnCount() - 1));
    view->selectionModel()->select(every, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

// Index 0 ends the flashing, since the hot tasks are then on show. The range check covers -1,
// which the tab widget reports when it has no current page. UpdateActions runs last to fit the
// commands to the new page.
void TMindlarkMainForm::ActivePageChanged(int index) {
    FTaskThirdButton->setDefaultAction(
        Action(index == 2 ? "ActionRemoveFromTrash" : "ActionDelete"));
    if (index == 0)
        StopFlashing();
    if (index >= 0 && index < 3)
        FListPages[index]->CurrentView()->setFocus();
    ListSelectionChanged();
}

void TMindlarkMainForm::ShowAllListHint(QAbstractItemView* view, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        const int row = view->indexAt(move->position().toPoint()).row();
        // The hint is hidden as soon as the pointer is over another row. Below the last row the
        // index is invalid and its row is -1, so leaving the rows hides it as well.
        if (row != FHintRow)
            QToolTip::hideText();
        FHintRow = row;
        return;
    }
    // QEvent::ToolTip: the text of the task under the pointer, with its line breaks.
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = view->indexAt(help->pos());
    FHintRow = index.row();
    const TTask* task = index.isValid() ? FAllModel->TaskAt(index.row()) : nullptr;
    if (task == nullptr || task->Text.empty()) {
        QToolTip::hideText();
        return;
    }
    QString text = QString::fromStdString(task->Text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The hint goes when the pointer leaves the item's rectangle, or after HintTimeMs at the
    // latest.
    QToolTip::showText(help->globalPos(), text, view->viewport(), view->visualRect(index),
                       HintTimeMs);
}

// Serves the logo and the viewports of the Hot and All lists. Tool tip events of the All list are
// consumed, so the view does not answer them too; mouse moves and presses are passed on, or
// hovering and selecting would stop working.
bool TMindlarkMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && watched->objectName() == "imgLogo") {
        ActionAboutExecute(*this);
        return true;
    }
    const TaskListPage* all = FListPages[1];
    if ((event->type() == QEvent::MouseMove || event->type() == QEvent::ToolTip) &&
        (watched == all->Report()->viewport() || watched == all->Pictures()->viewport())) {
        ShowAllListHint(watched == all->Report()->viewport()
                            ? static_cast<QAbstractItemView*>(all->Report())
                            : all->Pictures(),
                        event);
        return event->type() == QEvent::ToolTip;
    }
    const TaskListPage* hot = FListPages[0];
    if ((watched == hot->Report()->viewport() || watched == hot->Pictures()->viewport()) &&
        event->type() == QEvent::MouseButtonPress)
        StopFlashing();
    return QMainWindow::eventFilter(watched, event);
}

#include "MindlarkMainForm.h"

#include "AnimatedTrayIcon.h"
#include "AppearanceMenus.h"
#include "CalendarFiles.h"
#include "Clock.h"
#include "CoolBand.h"
#include "ICalendarMapping.h"
#include "KeptAppearance.h"
#include "KeptSettings.h"
#include "ListCommands.h"
#include "MainFormActions.h"
#include "MainFormPanels.h"
#include "ProgramTray.h"
#include "Reminder.h"
#include "ReminderSet.h"
#include "Scheduler.h"
#include "SettingsStore.h"
#include "SmsSettings.h"
#include "TaskBook.h"
#include "TaskListModel.h"
#include "TaskListPage.h"
#include "TaskLists.h"
#include "TrayTooltip.h"
#include "common/Icons.h"
#include "common/OpenDialogs.h"
#include "reminders/MsgFrm.h"
#include "reminders/ReminderWindowHost.h"
#include "settings/SettingsForm.h"
#include "settings/StartupF.h"
#include "storage/ClipboardText.h"
#include "sync/SyncService.h"
#include "sync/SyncSettings.h"
#include "task/TaskQueries.h"
#include "update/AutomaticVersionCheck.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <cmath>
#include <memory>

namespace {

bool BringForward(QWidget* window) {
    if (window == nullptr || !window->isVisible())
        return false;
    window->show();
    window->raise();
    window->activateWindow();
    window->setFocus();
    return true;
}

} // namespace

TMindlarkMainForm::TMindlarkMainForm(MainFormServices services, QWidget* parent)
    : QMainWindow(parent), FServices(std::move(services)) {
    if (!FServices.TrayAvailable)
        FServices.TrayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };

    setObjectName(QStringLiteral("MindlarkMainForm"));
    setWindowIcon(Icons::Program());
    setMinimumSize(510, 339);
    resize(510, 339);
    FLists = new TaskLists(FServices.Book, FServices.Locale, this);
    FCommands = new ListCommands(
        {FServices.Commands, FServices.Book, FServices.Kept, FServices.Dialogs, *FLists,
         EditorContext{FServices.Settings, FServices.Now, FServices.Book.File().NamesPath(), this,
                       &FServices.Dialogs}},
        this);
    FActions = MainFormActions::Create(this, FServices.UpdateCheck);
    FCalendarFiles = new CalendarFiles(this, FServices.Book, FServices.Commands, FServices.Now);
    ConnectActions();
    CreateToolBars();
    CreateCentralWidget();
    ConnectTray();
    statusBar();
    FormCreate();
    FKeptAppearance->RestorePlacement();
}

TMindlarkMainForm::~TMindlarkMainForm() {
    // The base destructor closes the window, which can still move a selection or the tab;
    // this part of the window is gone by then and must hear nothing of it.
    for (QTreeView* view : {FLists->Hot(), FLists->All(), FLists->Trash()}) {
        disconnect(view->selectionModel(), nullptr, this, nullptr);
        disconnect(view->model(), nullptr, this, nullptr);
    }
    disconnect(FLists->Tabs(), nullptr, this, nullptr);
    disconnect(&FServices.Book, nullptr, this, nullptr);
    disconnect(&FServices.Commands, nullptr, this, nullptr);
    disconnect(&FServices.Reminders, nullptr, this, nullptr);
    // The rows let go of their records while the views may still lay them out.
    FLists->Clear();
}

UpdateContext TMindlarkMainForm::UpdateDialogContext() {
    return UpdateContext{FServices.Settings, FServices.WebHost, this, FServices.Dialogs,
                         [this] { MnuItmShowClick(ShowOrigin::SecondCopy); }};
}

void TMindlarkMainForm::ActionSettingsExecute() {
    // Whatever way the dialog ends, even by an error, the kept values are read again.
    auto done = qScopeGuard([this] {
        FServices.Kept.Read(FServices.Settings);
        UpdateTrayTooltip();
        FServices.Reminders.Configure(ReadSmsSettings(FServices.Settings));
        if (FServices.Sync != nullptr)
            FServices.Sync->Configure(ReadSyncSettings(FServices.Settings));
    });
    // The settings dialog takes the data folder with its separator.
    QString appDir = QFileInfo(FServices.Book.File().FilePath()).absolutePath();
    if (!appDir.endsWith(QLatin1Char('/')))
        appDir += QLatin1Char('/');
    TMindlarkSettingsForm dialog(FServices.Settings, appDir, FServices.Autostart, this,
                                 FServices.Secrets);
    dialog.FStartup->OfferVersionCheck(FServices.UpdateCheck);
    OpenDialogs::Hold open(FServices.Dialogs, OpenDialogs::Kind::Settings, &dialog);
    dialog.exec();
}

void TMindlarkMainForm::ConnectActions() {
    ListCommands* commands = FCommands;
    auto on = [this](QAction* action, auto&& slot) {
        connect(action, &QAction::triggered, this, slot);
    };
    const MainFormActions& a = FActions;
    connect(a.Exit, &QAction::triggered, this, &QWidget::close);
    on(a.Change, [commands] { commands->ActionChangeExecute(); });
    on(a.Add, [commands] { commands->ActionAddExecute(); });
    on(a.Copy, [commands] { commands->ActionCopyExecute(); });
    on(a.Paste, [commands] { commands->ActionPasteExecute(false); });
    on(a.SlowPaste, [commands] { commands->ActionPasteExecute(true); });
    on(a.Delete, [commands] { commands->ActionDeleteExecute(); });
    on(a.DeleteWithShift, [commands] { commands->ActionDeleteExecute(true); });
    on(a.Undelete, [commands] { commands->ActionUndeleteExecute(); });
    on(a.RemoveFromTrash, [commands] { commands->ActionRemoveFromTrashExecute(); });
    on(a.EmptyTrash, [commands] { commands->ActionEmptyTrashExecute(); });
    on(a.Stop, [commands] { commands->ActionStopExecute(); });
    on(a.Start, [commands] { commands->ActionStartExecute(); });
    on(a.SelectAll, [commands] { commands->ActionSelectAllExecute(); });
    on(a.ReverseSelection, [commands] { commands->ActionReverseSelectionExecute(); });
    on(a.Settings, [this] { ActionSettingsExecute(); });
    on(a.ExportICal, [this] { FCalendarFiles->Export(); });
    on(a.ImportICal, [this] { FCalendarFiles->Import(); });
    if (a.NewVersion != nullptr)
        on(a.NewVersion, [this] { ActionNewVersionExecute(UpdateDialogContext()); });
    on(a.About, [this] { ActionAboutExecute(UpdateDialogContext()); });
    // Whether a paste is possible follows the clipboard's own change notice.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &TMindlarkMainForm::UpdateActions);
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
    task->addAction(FActions.Add);
    task->addAction(FActions.Change);
    // The third button deletes, or removes from the Trash on the Trash tab.
    FTaskThirdButton = new QToolButton(task);
    FTaskThirdButton->setObjectName("btnTaskThird");
    FTaskThirdButton->setDefaultAction(FActions.Delete);
    FTaskThirdButton->setAutoRaise(true);
    task->addWidget(FTaskThirdButton);

    CoolBand* clipboard = bar("tbClipboard", "Clipboard");
    clipboard->addAction(FActions.Copy);
    clipboard->addAction(FActions.Paste);
    clipboard->addAction(FActions.SlowPaste);

    CoolBand* others = bar("tbOthers", "Others");
    others->addAction(FActions.Settings);
    others->addSeparator();
    others->addAction(FActions.ExportICal);
    others->addAction(FActions.ImportICal);
    others->addSeparator();
    if (FActions.NewVersion != nullptr) {
        others->addAction(FActions.NewVersion);
        others->addSeparator();
    }
    others->addAction(FActions.About);
    FBands = {task, clipboard, others};
}

void TMindlarkMainForm::CreateCentralWidget() {
    connect(FLists->Tabs(), &QTabWidget::currentChanged, this,
            &TMindlarkMainForm::ActivePageChanged);
    connect(FLists, &TaskLists::HotListPressed, this, &TMindlarkMainForm::StopFlashing);
    CreateListMenus();

    QWidget* legend = CreateStateLegend();
    // A double-click on the logo opens the about window.
    QWidget* logoPanel = CreateLogoPanel(this);

    auto* central = new QWidget;
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->addWidget(FLists->Tabs(), 0, 0);
    grid->addWidget(legend, 1, 0);
    grid->addWidget(logoPanel, 0, 1, 2, 1);
    grid->setColumnStretch(0, 1);
    setCentralWidget(central);

    AppearanceParts parts;
    parts.Window = this;
    parts.Tabs = FLists->Tabs();
    parts.Lists = FLists->Pages();
    parts.Bands = FBands;
    parts.HotAndAllMenu = FListMenu;
    parts.TrashMenu = FTrashMenu;
    FAppearanceMenus = new AppearanceMenus(parts, this);
    FKeptAppearance =
        std::make_unique<KeptAppearance>(parts, FServices.Settings, *FAppearanceMenus);
}

void TMindlarkMainForm::CreateListMenus() {
    // The lists' popup menus.
    const MainFormActions& a = FActions;
    QMenu* listMenu =
        CreateActionMenu(this, "ListPUMenu",
                         {a.Add, a.Change, a.Delete, nullptr, a.Copy, a.Paste, a.SlowPaste, nullptr,
                          a.Stop, a.Start, nullptr, a.SelectAll, a.ReverseSelection});
    QMenu* trashMenu = CreateActionMenu(this, "TrashPUMenu",
                                        {a.Undelete, a.RemoveFromTrash, nullptr, a.EmptyTrash,
                                         nullptr, a.SelectAll, a.ReverseSelection});
    FListMenu = listMenu;
    FTrashMenu = trashMenu;
    for (TaskListPage* page : FLists->Pages()) {
        QMenu* menu = page == FLists->PageAt(TaskLists::TrashPage) ? trashMenu : listMenu;
        for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(page->Report()),
                                        static_cast<QAbstractItemView*>(page->Pictures())}) {
            connect(view, &QWidget::customContextMenuRequested, this,
                    [view, menu](const QPoint& pos) {
                        menu->popup(view->viewport()->mapToGlobal(pos));
                    });
            if (page != FLists->PageAt(TaskLists::TrashPage))
                connect(view, &QAbstractItemView::doubleClicked, FCommands,
                        &ListCommands::ActionChangeExecute);
        }
    }
    // The commands offered follow every change of a selection or of a list's rows.
    for (QTreeView* view : {FLists->Hot(), FLists->All(), FLists->Trash()}) {
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &TMindlarkMainForm::UpdateActions);
        connect(view->model(), &QAbstractItemModel::modelReset, this,
                &TMindlarkMainForm::UpdateActions);
        connect(view->model(), &QAbstractItemModel::rowsRemoved, this,
                &TMindlarkMainForm::UpdateActions);
        connect(view->model(), &QAbstractItemModel::dataChanged, this,
                &TMindlarkMainForm::UpdateActions);
    }
    // Ctrl+F belongs to the Hot/All popup only: it works while one of those lists has the
    // focus, and nowhere else.
    QAction* reverse = FActions.ReverseSelection;
    reverse->setShortcutContext(Qt::WidgetShortcut);
    removeAction(reverse);
    for (TaskListPage* page :
         {FLists->PageAt(TaskLists::HotPage), FLists->PageAt(TaskLists::AllPage)}) {
        page->Report()->addAction(reverse);
        page->Pictures()->addAction(reverse);
    }
}

void TMindlarkMainForm::ConnectTray() {
    ProgramTray& tray = FServices.Tray;
    connect(&tray, &ProgramTray::ShowRequested, this, [this] { MnuItmShowClick(); });
    connect(&tray, &ProgramTray::SettingsRequested, FActions.Settings, &QAction::trigger);
    if (FActions.NewVersion != nullptr)
        connect(&tray, &ProgramTray::VersionCheckRequested, FActions.NewVersion, &QAction::trigger);
    connect(&tray, &ProgramTray::AboutRequested, FActions.About, &QAction::trigger);
    connect(&tray, &ProgramTray::ExitRequested, FActions.Exit, &QAction::trigger);
}

void TMindlarkMainForm::FormCreate() {
    setWindowTitle(QString::fromUtf8(ApplicationTitle));
    TrayIcon().SetHint(windowTitle());
    connect(&FServices.Book, &TaskBook::SaveFailed, this, &TMindlarkMainForm::ShowSaveError);
    connect(&FServices.Commands, &TaskCommands::TaskChanged, this,
            &TMindlarkMainForm::ShowTaskChange);
    connect(&FServices.Reminders, &ReminderSet::Closed, this, &TMindlarkMainForm::ReminderClosed);
    connect(&FServices.Reminders, &ReminderSet::Held, this, &TMindlarkMainForm::UpdateTrayTooltip);
    FServices.ReminderWindows.SetMainWindow(this);
    FServices.Tick.Attach(*this);

    const TaskBook& book = FServices.Book;
    const TaskFile::LoadResult& loaded = book.LastLoad();
    const QString earlier =
        book.EarlierAsideFile().isEmpty()
            ? QString()
            : tr("The tasks of an earlier run that could not be saved are in %1.")
                  .arg(QDir::toNativeSeparators(book.EarlierAsideFile()));
    if (!loaded.ok) {
        QString message = tr("Tasks loading ERROR.\n%1\n%2\n\nChanges will be saved to %3, so "
                             "that the task file is not overwritten.")
                              .arg(QDir::toNativeSeparators(book.File().FilePath()), loaded.error,
                                   QDir::toNativeSeparators(book.AsidePath()));
        if (!earlier.isEmpty())
            message += QStringLiteral("\n\n") + earlier;
        QMessageBox::critical(this, windowTitle(), message);
    } else if (!earlier.isEmpty()) {
        statusBar()->showMessage(earlier);
    }
    connect(&book, &TaskBook::SavingAside, this, &TMindlarkMainForm::ShowSavingAside);
    if (!book.AsidePath().isEmpty())
        ShowSavingAside(book.AsidePath());
    if (SyncService* sync = FServices.Sync) {
        connect(sync, &SyncService::StatusChanged, this, &TMindlarkMainForm::ShowSyncStatus);
    }
    FLists->ShowLoadedTrash();
    RefreshTaskLists(ListScope::Both);

    FKeptAppearance->Restore();
    ActivePageChanged(FLists->Tabs()->currentIndex());

    if (FServices.UpdateCheck && FServices.Settings.ReadRegInteger(Keys::CheckForNewerVersion) != 0)
        (new AutomaticVersionCheck(UpdateDialogContext()))->Start();
}

void TMindlarkMainForm::ShowSaveError() {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(ApplicationTitle),
                    tr("Tasks saving ERROR."), QMessageBox::Ok, isVisible() ? this : nullptr);
    box.setObjectName("TasksSavingError");
    box.exec();
}

void TMindlarkMainForm::ShowSavingAside(const QString& path) {
    if (FSavingAsideNotice == nullptr) {
        FSavingAsideNotice = new QLabel(this);
        FSavingAsideNotice->setObjectName("SavingAsideNotice");
        statusBar()->addPermanentWidget(FSavingAsideNotice);
    }
    FSavingAsideNotice->setText(tr("Changes are saved to %1").arg(QDir::toNativeSeparators(path)));
    UpdateTrayTooltip();
}

void TMindlarkMainForm::ShowSyncStatus(const QString& text) {
    if (FSyncNotice == nullptr) {
        FSyncNotice = new QLabel(this);
        FSyncNotice->setObjectName("SyncNotice");
        statusBar()->addPermanentWidget(FSyncNotice);
    }
    FSyncNotice->setText(text);
    FSyncNotice->setVisible(!text.isEmpty());
    UpdateTrayTooltip();
}

void TMindlarkMainForm::RefreshTaskLists(ListScope scope) {
    FLists->Refresh(scope, FServices.Now.Now());
    UpdateTrayTooltip();
}

std::vector<int32_t> TMindlarkMainForm::HotListIds() const {
    return FLists->HotIds();
}

void TMindlarkMainForm::RefreshLists(ListScope scope) {
    RefreshTaskLists(scope);
}

void TMindlarkMainForm::NewlyHot() {
    if (FServices.Kept.FlashingTrayIcon)
        StartFlashing();
}

void TMindlarkMainForm::RefreshTooltip() {
    UpdateTrayTooltip();
}

void TMindlarkMainForm::TaskFailed(const QString& message) {
    statusBar()->showMessage(message, 30000);
}

void TMindlarkMainForm::UpdateTrayTooltip() {
    const TDateTime now = FServices.Now.Now();
    const bool enhanced = FServices.Kept.EnhancedTooltip;
    const bool any = FLists->AllModel()->rowCount() > 0;
    const TTask* next = enhanced && any ? FServices.Book.FindNextTask() : nullptr;
    QString hint = TrayTooltipText(next, enhanced, any, now, FServices.Locale);
    // Unsaved work must not go unnoticed for the whole run.
    if (FSavingAsideNotice != nullptr)
        hint += QLatin1Char('\n') + FSavingAsideNotice->text();
    if (FSyncNotice != nullptr && !FSyncNotice->text().isEmpty())
        hint += QLatin1Char('\n') + FSyncNotice->text();
    TrayIcon().SetHint(hint);
}

void TMindlarkMainForm::MnuItmShowClick(ShowOrigin origin) {
    const OpenDialogs& dialogs = FServices.Dialogs;
    using Kind = OpenDialogs::Kind;
    for (Kind kind : {Kind::About, Kind::VersionCheck, Kind::Settings})
        if (BringForward(dialogs.Window(kind)))
            return;
    if (BringForward(dialogs.Window(Kind::Editor))) {
        BringForward(dialogs.Window(Kind::CycleSettings));
        return;
    }
    if (BringForward(dialogs.Window(Kind::NewerVersion)))
        return;

    auto restore = [this] {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        activateWindow();
    };
    if (!isVisible()) {
        restore();
    } else if (FServices.Tick.OpenReminders() > 0) {
        for (QWidget* reminder : FServices.ReminderWindows.Windows())
            if (BringForward(reminder))
                break;
    } else if (origin == ShowOrigin::Tray && !isMinimized()) {
        // A window in view goes down to the taskbar; one waiting there comes back.
        showMinimized();
    } else {
        restore();
    }
}

void TMindlarkMainForm::ApplicationEvents1Minimize() {
    if (FServices.Tick.OpenReminders() > 0) {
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

AnimatedTrayIcon& TMindlarkMainForm::TrayIcon() const {
    return FServices.Tray.Icon();
}

QMenu* TMindlarkMainForm::TrayMenu() const {
    return FServices.Tray.Menu();
}

void TMindlarkMainForm::StartFlashing() {
    TrayIcon().StartFlashing();
}

void TMindlarkMainForm::StopFlashing() {
    TrayIcon().StopFlashing();
}

void TMindlarkMainForm::EndWithoutQuestion() {
    FEndWithoutQuestion = true;
    close();
}

void TMindlarkMainForm::ShowTaskChange(TaskCommands::Change change, int32_t id) {
    using Change = TaskCommands::Change;
    const TTask* task = FServices.Book.Find(id);
    switch (change) {
    case Change::Added:
    case Change::Restored:
        RefreshTaskLists(ListScope::AllOnly);
        if (task != nullptr && IsLiveTask(*task) && FServices.Book.IsTaskHot(*task))
            RefreshTaskLists(ListScope::HotOnly);
        break;
    case Change::Started:
        if (task != nullptr && !task->Ended && FServices.Tick.IsNewlyHot(*task))
            NewlyHot();
        RefreshTaskLists(ListScope::Both);
        break;
    case Change::Edited:
    case Change::Stopped:
    case Change::Answered:
    case Change::Synced:
        RefreshTaskLists(ListScope::Both);
        break;
    case Change::Trashed:
    case Change::Deleted:
        // The lists follow the book's own notices of the Trash and of deletions.
        UpdateTrayTooltip();
        break;
    }
}

void TMindlarkMainForm::ReminderClosed(int wParam, int /*lParam*/) {
    if (wParam != Reminder::NoTaskToEdit)
        FCommands->EditTask(wParam);
    FServices.Commands.SettleAnsweredReminder();
    FServices.Tick.ReminderHandled();
    if (FLists->HotModel()->rowCount() == 0)
        StopFlashing();
}

bool TMindlarkMainForm::FormCloseQuery() {
    if (FServices.Settings.ReadRegInteger(Keys::ConfirmExit) == 0)
        return true;
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(ApplicationTitle),
                    tr("Do You really want to exit now?"), QMessageBox::Yes | QMessageBox::No,
                    this);
    box.setObjectName("ConfirmExit");
    return box.exec() == QMessageBox::Yes;
}

void TMindlarkMainForm::FormClose() {
    FKeptAppearance->Save();
    FKeptAppearance->SavePlacement();
}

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
    QMetaObject::invokeMethod(
        this,
        [this] {
            FMinimizeHandlingQueued = false;
            if (isMinimized())
                ApplicationEvents1Minimize();
        },
        Qt::QueuedConnection);
}

void TMindlarkMainForm::UpdateActions() {
    FActions.FollowSelection(*FLists);
}

void TMindlarkMainForm::ActivePageChanged(int index) {
    FTaskThirdButton->setDefaultAction(index == TaskLists::TrashPage ? FActions.RemoveFromTrash
                                                                     : FActions.Delete);
    if (index == TaskLists::HotPage)
        StopFlashing();
    if (index >= 0 && index < 3)
        FLists->PageAt(index)->CurrentView()->setFocus();
    UpdateActions();
}

bool TMindlarkMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && watched->objectName() == "imgLogo") {
        ActionAboutExecute(UpdateDialogContext());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

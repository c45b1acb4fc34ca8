#include "MindlarkMainForm.h"

#include "AnimatedTrayIcon.h"
#include "Clock.h"
#include "CoolBand.h"
#include "ICalendarMapping.h"
#include "KeptSettings.h"
#include "ListCommands.h"
#include "MainFormActions.h"
#include "MainFormPanels.h"
#include "MainWindowAppearance.h"
#include "Scheduler.h"
#include "SettingsStore.h"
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
    CreateMainFormActions(this, FServices.UpdateCheck);
    ConnectActions();
    CreateToolBars();
    CreateCentralWidget();
    CreateTray();
    statusBar();
    FormCreate();
    FAppearance->RestorePlacement();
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

QString TMindlarkMainForm::DataFolder() const {
    return QFileInfo(FServices.Book.File().FilePath()).absolutePath();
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
        if (FServices.Sync != nullptr)
            FServices.Sync->Configure(ReadSyncSettings(FServices.Settings));
    });
    QString appDir = DataFolder();
    if (!appDir.endsWith(QLatin1Char('/')))
        appDir += QLatin1Char('/');
    TMindlarkSettingsForm dialog(FServices.Settings, appDir, FServices.Autostart, this,
                                 FServices.Secrets);
    dialog.FStartup->OfferVersionCheck(FServices.UpdateCheck);
    OpenDialogs::Hold open(FServices.Dialogs, OpenDialogs::Kind::Settings, &dialog);
    dialog.exec();
}

void TMindlarkMainForm::ActionExportICalExecute() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Export to iCalendar"), DataFolder(),
                                                      tr("iCalendar files (*.ics)"));
    if (path.isEmpty())
        return;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(ExportICalendar(FServices.Book.Tasks(), FServices.Now.Now())) < 0 ||
        !out.commit())
        QMessageBox::critical(
            this, QString::fromUtf8(ApplicationTitle),
            tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), out.errorString()));
}

void TMindlarkMainForm::ActionImportICalExecute() {
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Import from iCalendar"), DataFolder(),
                                     tr("iCalendar files (*.ics);;All files (*)"));
    if (path.isEmpty())
        return;
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        QMessageBox::critical(
            this, QString::fromUtf8(ApplicationTitle),
            tr("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), input.errorString()));
        return;
    }
    const TaskCommands::ImportOutcome imported = FServices.Commands.Import(input.readAll());
    if (!imported.Ok) {
        QMessageBox::critical(
            this, QString::fromUtf8(ApplicationTitle),
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), imported.Error));
        return;
    }
    // Reported as the editor's OK reports it; the tasks are stored all the same.
    if (!imported.NamesError.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, QString::fromUtf8(ApplicationTitle),
                        tr("The task names could not be saved.\n%1\n%2")
                            .arg(QDir::toNativeSeparators(FServices.Book.File().NamesPath()),
                                 imported.NamesError),
                        QMessageBox::Ok, this);
        box.setObjectName("NamesSavingError");
        box.exec();
    }
    QString message = tr("Imported %1 task(s).").arg(imported.Added);
    for (const QString& note : imported.Notes)
        message += QLatin1Char('\n') + note;
    QMessageBox::information(this, QString::fromUtf8(ApplicationTitle), message);
}

void TMindlarkMainForm::ConnectActions() {
    ListCommands* commands = FCommands;
    auto on = [this](const char* name, auto&& slot) {
        connect(Action(name), &QAction::triggered, this, slot);
    };
    connect(Action("ActionExit"), &QAction::triggered, this, &QWidget::close);
    on("ActionChange", [commands] { commands->ActionChangeExecute(); });
    on("ActionAdd", [commands] { commands->ActionAddExecute(); });
    on("ActionCopy", [commands] { commands->ActionCopyExecute(); });
    on("ActionPaste", [commands] { commands->ActionPasteExecute(false); });
    on("ActionSlowPaste", [commands] { commands->ActionPasteExecute(true); });
    on("ActionDelete", [commands] { commands->ActionDeleteExecute(); });
    on("ActionDeleteWithShift", [commands] { commands->ActionDeleteExecute(true); });
    on("ActionUndelete", [commands] { commands->ActionUndeleteExecute(); });
    on("ActionRemoveFromTrash", [commands] { commands->ActionRemoveFromTrashExecute(); });
    on("ActionEmptyTrash", [commands] { commands->ActionEmptyTrashExecute(); });
    on("ActionStop", [commands] { commands->ActionStopExecute(); });
    on("ActionStart", [commands] { commands->ActionStartExecute(); });
    on("ActionSelectAll", [commands] { commands->ActionSelectAllExecute(); });
    on("ActionReverseSelection", [commands] { commands->ActionReverseSelectionExecute(); });
    on("ActionSettings", [this] { ActionSettingsExecute(); });
    on("ActionExportICal", [this] { ActionExportICalExecute(); });
    on("ActionImportICal", [this] { ActionImportICalExecute(); });
    if (FServices.UpdateCheck)
        on("ActionNewVersion", [this] { ActionNewVersionExecute(UpdateDialogContext()); });
    on("ActionAbout", [this] { ActionAboutExecute(UpdateDialogContext()); });
    // Whether a paste is possible follows the clipboard's own change notice.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &TMindlarkMainForm::UpdateActions);
}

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
    others->addAction(Action("ActionExportICal"));
    others->addAction(Action("ActionImportICal"));
    others->addSeparator();
    if (FServices.UpdateCheck) {
        others->addAction(Action("ActionNewVersion"));
        others->addSeparator();
    }
    others->addAction(Action("ActionAbout"));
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
    FAppearance = new MainWindowAppearance(parts, FServices.Settings, this);
}

void TMindlarkMainForm::CreateListMenus() {
    // The lists' popup menus.
    QMenu* listMenu =
        CreateActionMenu(this, "ListPUMenu",
                         {"ActionAdd", "ActionChange", "ActionDelete", "", "ActionCopy",
                          "ActionPaste", "ActionSlowPaste", "", "ActionStop", "ActionStart", "",
                          "ActionSelectAll", "ActionReverseSelection"});
    QMenu* trashMenu =
        CreateActionMenu(this, "TrashPUMenu",
                         {"ActionUndelete", "ActionRemoveFromTrash", "", "ActionEmptyTrash", "",
                          "ActionSelectAll", "ActionReverseSelection"});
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
    QAction* reverse = Action("ActionReverseSelection");
    reverse->setShortcutContext(Qt::WidgetShortcut);
    removeAction(reverse);
    for (TaskListPage* page :
         {FLists->PageAt(TaskLists::HotPage), FLists->PageAt(TaskLists::AllPage)}) {
        page->Report()->addAction(reverse);
        page->Pictures()->addAction(reverse);
    }
}

void TMindlarkMainForm::CreateTray() {
    FTrayMenu = new QMenu(this);
    FTrayMenu->setObjectName("TrayPUMenu");
    MnuItmShow = FTrayMenu->addAction(tr("&Show"));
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
    if (FServices.UpdateCheck)
        MnuItmCheckVersion = item("MnuItmCheckVersion", "ActionNewVersion");
    MnuItmAbout = item("MnuItmAbout", "ActionAbout");
    FTrayMenu->addSeparator();
    MnuItmExit = item("MnuItmExit", "ActionExit");
    connect(MnuItmShow, &QAction::triggered, this, [this] { MnuItmShowClick(); });
    connect(FTrayMenu, &QMenu::aboutToShow, this, &TMindlarkMainForm::TrayPUMenuPopup);

    FTrayIcon = new AnimatedTrayIcon(Icons::Program(), Icons::TrayFlashFrames(), this);
    FTrayIcon->SetMenu(FTrayMenu);
    connect(FTrayIcon, &AnimatedTrayIcon::ShowRequested, this, [this] { MnuItmShowClick(); });
    FTrayIcon->Show();
}

void TMindlarkMainForm::FormCreate() {
    setWindowTitle(QString::fromUtf8(ApplicationTitle));
    FTrayIcon->SetHint(windowTitle());
    connect(&FServices.Book, &TaskBook::SaveFailed, this, &TMindlarkMainForm::ShowSaveError);
    connect(&FServices.Commands, &TaskCommands::TaskChanged, this,
            &TMindlarkMainForm::ShowTaskChange);
    connect(&FServices.Reminders, &ReminderWindowHost::Closed, this,
            &TMindlarkMainForm::ReminderClosed);
    connect(&FServices.Reminders, &ReminderWindowHost::Shown, this,
            &TMindlarkMainForm::UpdateTrayTooltip);
    FServices.Reminders.SetMainWindow(this);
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

    FAppearance->Restore();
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
    FTrayIcon->SetHint(hint);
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
        for (QWidget* reminder : FServices.Reminders.Windows())
            if (BringForward(reminder))
                break;
    } else if (origin == ShowOrigin::Tray && !isMinimized()) {
        // A window in view goes down to the taskbar; one waiting there comes back.
        showMinimized();
    } else {
        restore();
    }
}

void TMindlarkMainForm::TrayPUMenuPopup() {
    const bool free = !FServices.Dialogs.Any() && FServices.Tick.OpenReminders() == 0;
    MnuItmAbout->setEnabled(free);
    if (MnuItmCheckVersion != nullptr)
        MnuItmCheckVersion->setEnabled(free);
    MnuItmSettings->setEnabled(free);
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

void TMindlarkMainForm::StartFlashing() {
    FTrayIcon->StartFlashing();
}

void TMindlarkMainForm::StopFlashing() {
    FTrayIcon->StopFlashing();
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
        if (change == Change::Restored)
            UpdateTrayTooltip();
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
    if (wParam != ReminderContext::NoTaskToEdit)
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
    FAppearance->Save();
    FAppearance->SavePlacement();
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
    QTreeView* active = FLists->ActiveView();
    QTreeView* trash = FLists->Trash();
    const bool taskList = active == FLists->Hot() || active == FLists->All();
    // Delete and Remove from Trash share the Del key; only one of them is ever enabled, so
    // the key goes to the command of the list on show.
    const qsizetype selected = taskList ? active->selectionModel()->selectedRows().size() : 0;
    const qsizetype trashSelected = trash->selectionModel()->selectedRows().size();
    Action("ActionChange")->setEnabled(selected == 1);
    Action("ActionDelete")->setEnabled(selected >= 1);
    Action("ActionUndelete")->setEnabled(trashSelected >= 1);
    Action("ActionRemoveFromTrash")->setEnabled(active == trash && trashSelected >= 1);

    const TTask* task = selected == 1 ? FLists->SelectedTask(active) : nullptr;
    QAction* stop = Action("ActionStop");
    const bool canStop = task != nullptr && !task->Ended;
    stop->setEnabled(canStop);
    stop->setIcon(canStop ? Icons::TaskState(2) : QIcon());
    QAction* start = Action("ActionStart");
    const bool canStart = active == FLists->All() && task != nullptr && task->Ended;
    start->setEnabled(canStart);
    start->setIcon(canStart ? Icons::TaskState(task->CycleMode == 0 ? 1 : 0) : QIcon());

    Action("ActionCopy")->setEnabled(selected == 1);
    const bool pasteable =
        taskList && IsClipboardTask(QGuiApplication::clipboard()->text().toStdString());
    Action("ActionPaste")->setEnabled(pasteable);
    Action("ActionSlowPaste")->setEnabled(pasteable);
}

void TMindlarkMainForm::ActivePageChanged(int index) {
    FTaskThirdButton->setDefaultAction(
        Action(index == TaskLists::TrashPage ? "ActionRemoveFromTrash" : "ActionDelete"));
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

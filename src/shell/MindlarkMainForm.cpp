/*
 * Builds a task program's main window and joins its list pages, tool-bar bands, popup menus,
 * status bar notices and tray behaviour. The constructor creates the parts in a fixed order, as
 * later steps use pointers that earlier ones set, and ends by restoring the kept appearance. After
 * that the window is driven by signals: tray status refreshes the lists and notices, while
 * selection, row, tab and clipboard changes lead to UpdateActions. Menu actions go on to the list
 * commands, the calendar files or signals of the form. Minimizing passes through changeEvent into
 * the tray or back into view, and closing passes through closeEvent, which asks, saves the
 * appearance and then announces the end.
 */
#include "MindlarkMainForm.h"

#include "AppearanceMenus.h"
#include "CalendarFiles.h"
#include "CoolBand.h"
#include "ExitQuestion.h"
#include "KeptAppearance.h"
#include "ListCommands.h"
#include "MainFormPanels.h"
#include "Scheduler.h"
#include "SettingsStore.h"
#include "TaskBook.h"
#include "TaskListModel.h"
#include "TaskListPage.h"
#include "TaskLists.h"
#include "TrayStatus.h"
#include "common/Icons.h"
#include "common/OpenDialogs.h"
#include "reminders/MsgFrm.h"
#include "reminders/ReminderWindowHost.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace {

// Returns false for a null or hidden window and leaves it untouched, so callers can try one
// candidate after another and stop at the first true.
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
    // ApplicationEvents1Minimize calls this without testing it, so it must be filled here. The
    // default asks the system at each call, so a tray that appears or goes during the run is
    // noticed.
    if (!FServices.TrayAvailable)
        FServices.TrayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };

    setObjectName(QStringLiteral("MindlarkMainForm"));
    setWindowIcon(Icons::Program());
    setMinimumSize(510, 339);
    resize(510, 339);
    // The lists come first because the commands take a reference to them. The actions must exist
    // before ConnectActions and CreateToolBars use them.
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
    statusBar();
    FormCreate();
    // Nothing in this constructor's own steps calls show(), so the kept placement is applied ahead
    // of the caller's first show and after the default resize above.
    FKeptAppearance->RestorePlacement();
}

// The appearance is not saved here: once this destructor has run, the base class no longer reaches
// this class's closeEvent. Only a real close writes it.
TMindlarkMainForm::~TMindlarkMainForm() {
    // The base destructor closes the window, which can still move a selection or the tab;
    // this part of the window is gone by then and must hear nothing of it.
    for (QTreeView* view : {FLists->Hot(), FLists->All(), FLists->Trash()}) {
        disconnect(view->selectionModel(), nullptr, this, nullptr);
        disconnect(view->model(), nullptr, this, nullptr);
    }
    disconnect(FLists->Tabs(), nullptr, this, nullptr);
    disconnect(&FServices.Status, nullptr, this, nullptr);
    // The rows let go of their records while the views may still lay them out.
    FLists->Clear();
}

void TMindlarkMainForm::ConnectActions() {
    ListCommands* commands = FCommands;
    // The slots passed in take no argument, so the checked flag of triggered is dropped. It must
    // not slip into ActionPasteExecute or ActionDeleteExecute, which have a bool of their own with
    // another meaning.
    auto on = [this](QAction* action, auto&& slot) {
        connect(action, &QAction::triggered, this, slot);
    };
    const MainFormActions& a = FActions;
    // Exit takes the same way as the window's close button, through closeEvent, so the question
    // and the saving apply to it too.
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
    connect(a.Settings, &QAction::triggered, this, &TMindlarkMainForm::SettingsRequested);
    on(a.ExportICal, [this] { FCalendarFiles->Export(); });
    on(a.ImportICal, [this] { FCalendarFiles->Import(); });
    // This action can be null; CreateToolBars makes the same test before giving it a button and
    // separator.
    if (a.NewVersion != nullptr)
        connect(a.NewVersion, &QAction::triggered, this, &TMindlarkMainForm::NewVersionRequested);
    connect(a.About, &QAction::triggered, this, &TMindlarkMainForm::AboutRequested);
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
    // A separate button, not a plain addAction, lets ActivePageChanged swap the command in place
    // while the button keeps its third position.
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
    // The order matters: AppearanceParts expects Task, Clipboard, Others.
    FBands = {task, clipboard, others};
}

void TMindlarkMainForm::CreateCentralWidget() {
    // From here on a tab change runs ActivePageChanged, which uses FTaskThirdButton, so the tool
    // bars must have been created before.
    connect(FLists->Tabs(), &QTabWidget::currentChanged, this,
            &TMindlarkMainForm::ActivePageChanged);
    connect(FLists, &TaskLists::HotListPressed, &FServices.Status, &TrayStatus::StopFlashing);
    CreateListMenus();

    QWidget* legend = CreateStateLegend();
    // A double-click on the logo opens the about window.
    QWidget* logoPanel = CreateLogoPanel(this);

    auto* central = new QWidget;
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->addWidget(FLists->Tabs(), 0, 0);
    grid->addWidget(legend, 1, 0);
    // The logo takes column 1 over both rows, beside the tabs and the legend. Only column 0
    // stretches, so extra width goes to the lists.
    grid->addWidget(logoPanel, 0, 1, 2, 1);
    grid->setColumnStretch(0, 1);
    setCentralWidget(central);

    // The parts are plain pointers copied now, so CreateToolBars must have set FBands and
    // CreateListMenus both popups before this point.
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
                        // A scroll area reports this position in viewport coordinates. Mapping it
                        // through the view itself would shift the popup by the frame and any
                        // header.
                        menu->popup(view->viewport()->mapToGlobal(pos));
                    });
            if (page != FLists->PageAt(TaskLists::TrashPage))
                connect(view, &QAbstractItemView::doubleClicked, FCommands,
                        &ListCommands::ActionChangeExecute);
        }
    }
    // The commands offered follow every change of a selection or of a list's rows.
    for (QTreeView* view : {FLists->Hot(), FLists->All(), FLists->Trash()}) {
        // Setting a model on a view gives it a new selection model, so the views need their models
        // before this runs. A later setModel would leave this connection on the old one.
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &TMindlarkMainForm::UpdateActions);
        // A model reset empties the selection without a selectionChanged signal, so it has to be
        // heard separately.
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
    // With this context the shortcut fires only while a widget holding the action has the focus.
    // Taking the action off the form and adding it to the report and picture views of the two
    // pages leaves four such widgets.
    reverse->setShortcutContext(Qt::WidgetShortcut);
    removeAction(reverse);
    for (TaskListPage* page :
         {FLists->PageAt(TaskLists::HotPage), FLists->PageAt(TaskLists::AllPage)}) {
        page->Report()->addAction(reverse);
        page->Pictures()->addAction(reverse);
    }
}

void TMindlarkMainForm::FormCreate() {
    setWindowTitle(QString::fromUtf8(ApplicationTitle));
    TrayStatus& status = FServices.Status;
    connect(&status, &TrayStatus::ListsRefreshed, this, &TMindlarkMainForm::ShowLists);
    connect(&status, &TrayStatus::NoticesChanged, this, &TMindlarkMainForm::ShowNotices);
    // The timeout is in milliseconds, so a failure stays for 30 seconds unless another message
    // replaces it.
    connect(&status, &TrayStatus::FailureReported, this,
            [this](const QString& message) { statusBar()->showMessage(message, 30000); });
    // A failed load has said where the earlier run's tasks are in its message already.
    if (FServices.Book.LastLoad().ok)
        statusBar()->showMessage(status.EarlierRunNotice());
    // The signal connected above reports later changes only; notices that already stand must be
    // fetched once here.
    ShowNotices();
    FLists->ShowLoadedTrash();
    ShowLists(ListScope::Both);

    FKeptAppearance->Restore();
    // The tab widget signals only a changed index. If the restored tab is the one already current,
    // no signal comes, and this call sets the third button, the focus and the actions.
    ActivePageChanged(FLists->Tabs()->currentIndex());
}

void TMindlarkMainForm::ShowNotices() {
    // The label is passed by reference so that a new one is stored in its member. An empty text
    // creates nothing at first; later it hides the existing label, which is kept for the next
    // text.
    auto show = [this](QLabel*& label, const char* name, const QString& text) {
        if (label == nullptr) {
            if (text.isEmpty())
                return;
            label = new QLabel(this);
            label->setObjectName(name);
            // A permanent widget is not covered by temporary messages, such as a reported failure.
            statusBar()->addPermanentWidget(label);
        }
        label->setText(text);
        label->setVisible(!text.isEmpty());
    };
    show(FSavingAsideNotice, "SavingAsideNotice", FServices.Status.SavingAsideNotice());
    show(FSyncNotice, "SyncNotice", FServices.Status.SyncNotice());
    show(FMissedNotice, "MissedNotice", FServices.Status.MissedNotice());
}

void TMindlarkMainForm::ShowLists(ListScope scope) {
    FLists->Refresh(scope, FServices.Status.Hot());
}

// The first match wins: an open dialog comes before the main window, and a hidden main window
// before open reminders. Only a click from the tray can minimize the window; from elsewhere it is
// restored.
void TMindlarkMainForm::MnuItmShowClick(ShowOrigin origin) {
    const OpenDialogs& dialogs = FServices.Dialogs;
    using Kind = OpenDialogs::Kind;
    for (Kind kind : {Kind::About, Kind::VersionCheck, Kind::Settings})
        if (BringForward(dialogs.Window(kind)))
            return;
    if (BringForward(dialogs.Window(Kind::Editor))) {
        // Raised second so that it ends up above the editor. Its result is ignored, since the
        // editor alone is enough to finish.
        BringForward(dialogs.Window(Kind::CycleSettings));
        return;
    }
    if (BringForward(dialogs.Window(Kind::NewerVersion)))
        return;

    auto restore = [this] {
        // Clears only the minimized bit, so a window that was maximized before it was minimized
        // comes back maximized.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        activateWindow();
    };
    if (!isVisible()) {
        restore();
    } else if (FServices.Tick.OpenReminders() > 0) {
        // Stops at the first visible reminder, so just one takes the focus.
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

void TMindlarkMainForm::EndWithoutQuestion() {
    // Set before close(), which runs closeEvent before it returns. A hidden window gets its close
    // event too, so this also works from the tray.
    FEndWithoutQuestion = true;
    close();
}

bool TMindlarkMainForm::FormCloseQuery() {
    return AskToExit(FServices.Settings, this);
}

void TMindlarkMainForm::FormClose() {
    FKeptAppearance->Save();
    FKeptAppearance->SavePlacement();
}

// A refused question leaves before anything is written. Closed comes after the saving, so its
// listeners find the appearance already stored.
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
    // Queued, so it runs from the event loop after this event is done. The flag keeps several
    // state changes from queuing it twice, and the second isMinimized test covers a window
    // restored in the meantime.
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

// Also called directly by FormCreate, so starting on the Hot tab stops the flashing as well. An
// index of -1, which a tab widget gives when it has no page, skips the page lookup.
void TMindlarkMainForm::ActivePageChanged(int index) {
    FTaskThirdButton->setDefaultAction(index == TaskLists::TrashPage ? FActions.RemoveFromTrash
                                                                     : FActions.Delete);
    if (index == TaskLists::HotPage)
        FServices.Status.StopFlashing();
    if (index >= 0 && index < 3)
        FLists->PageAt(index)->CurrentView()->setFocus();
    UpdateActions();
}

bool TMindlarkMainForm::eventFilter(QObject* watched, QEvent* event) {
    // The logo is recognised by its object name, so renaming that widget would silently end this.
    // Returning true consumes the double-click; other events go on to the base class.
    if (event->type() == QEvent::MouseButtonDblClick && watched->objectName() == "imgLogo") {
        emit AboutRequested();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

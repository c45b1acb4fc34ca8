/*
 * Builds the tabs with the Hot, All and Trash lists and keeps their rows in step with the task
 * book. Refresh rebuilds Hot and All whole, while the book's signals add or remove single rows
 * between rebuilds; the Trash gets its rows from ShowLoadedTrash and from those signals.
 * Selections are handed out as task IDs, and a selected task is looked up in the book when it is
 * asked for. An event filter on the viewports shows task texts as tooltips and reports presses on
 * the Hot list.
 */
#include "TaskLists.h"

#include "GridLineDelegate.h"
#include "HotList.h"
#include "TaskBook.h"
#include "TaskListModel.h"
#include "TaskListPage.h"
#include "task/TaskQueries.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QListView>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace {
constexpr int HintTimeMs = 5000;
}

TaskLists::TaskLists(TaskBook& book, const QLocale& locale, QObject* parent)
    : QObject(parent), FBook(book) {
    FHotModel = new TaskListModel(TaskListModel::Kind::HotOrAll, locale, this);
    FAllModel = new TaskListModel(TaskListModel::Kind::HotOrAll, locale, this);
    FTrashModel = new TaskListModel(TaskListModel::Kind::Trash, locale, this);
    FHot = CreateListView("lvHot", FHotModel);
    FAll = CreateListView("lvAll", FAllModel);
    FTrash = CreateListView("lvTrash", FTrashModel);

    FTabs = new QTabWidget;
    FTabs->setObjectName("pcPagesCtrl");
    FTabs->setTabPosition(QTabWidget::West);
    FTabs->setAccessibleName(tr("Task lists"));
    // The order has to agree with HotPage, AllPage and TrashPage: one index serves as the place in
    // FPages and as the tab number, and ActiveView goes by those constants.
    const std::tuple<QTreeView*, TaskListModel*, const char*, QString, QString> pages[] = {
        {FHot, FHotModel, "tsHot", tr("Hot"), tr("Hot tasks")},
        {FAll, FAllModel, "tsAll", tr("All"), tr("All tasks")},
        {FTrash, FTrashModel, "tsTrash", tr("Trash"), tr("Tasks in the Trash")}};
    for (int i = 0; i < 3; ++i) {
        const auto& [view, model, name, caption, listName] = pages[i];
        auto* page = new QWidget;
        page->setObjectName(name);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        // The page copies the font, selection mode and context menu policy of the view and shares
        // its selection model, so CreateListView must have finished with it.
        FPages[i] = new TaskListPage(view, model);
        // The report and the picture view of a page are never shown together: one name.
        view->setAccessibleName(listName);
        FPages[i]->Pictures()->setAccessibleName(listName);
        layout->addWidget(FPages[i]);
        FTabs->addTab(page, caption);
    }
    FTabs->setCurrentIndex(AllPage);
    // Each list shows a task's text under the pointer; a click on the Hot list is noticed.
    for (TaskListPage* page : FPages) {
        // Mouse and tooltip events of a scroll area arrive at its viewport, not at the view. The
        // filters wait until all three pages exist, because eventFilter goes through the whole of
        // FPages.
        page->Report()->viewport()->installEventFilter(this);
        page->Pictures()->viewport()->installEventFilter(this);
        // Without tracking, moves are reported only while a button is down, and ShowListHint would
        // not notice the pointer changing rows.
        page->Report()->setMouseTracking(true);
        page->Pictures()->setMouseTracking(true);
    }

    connect(&book, &TaskBook::MovedToTrash, this, &TaskLists::ShowInTrash);
    // Restoring only takes the Trash row away; the rows in All and Hot come with a Refresh.
    connect(&book, &TaskBook::Restored, this,
            [this](int32_t id) { FTrashModel->RemoveTaskRows({id}); });
    connect(&book, &TaskBook::Purged, this, [this](int32_t id) {
        for (TaskListModel* model : {FHotModel, FAllModel, FTrashModel})
            model->RemoveTaskRows({id});
    });
}

QTreeView* TaskLists::CreateListView(const char* objectName, TaskListModel* model) {
    auto* view = new QTreeView;
    view->setObjectName(objectName);
    // The font and the look before the model: set on a header without columns yet, they
    // spare going through every column again, as a change of font does.
    view->setFont(ListFont(QApplication::font(view)));
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    // Qt then measures one row and uses its height for the rest, so the rows must not differ in
    // height.
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSortingEnabled(false);
    // The small size of TaskListModel::IconSize, the mode SetStyle puts back for the report.
    view->setIconSize(QSize(32, 16));
    view->header()->setSectionsClickable(false);
    view->header()->setStretchLastSection(false);
    view->setItemDelegate(new GridLineDelegate(view));
    view->setModel(model);
    // Set after the model, since the header has no columns before it. A column added to
    // TaskListModel needs a width here and a higher loop bound.
    const int widths[] = {105, 102, 102, 102, 102};
    for (int column = 0; column < 5; ++column)
        view->setColumnWidth(column, widths[column]);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    return view;
}

// The lists read a size above the rest of the window: a quarter larger than the application's
// font. With the usual 9-point font that is 11.25 points, the 15 pixels at 96 dpi the lists
// have always had; a user who sets a larger font (or a screen of more dots per inch) gets a
// list font as much larger.
QFont TaskLists::ListFont(const QFont& applicationFont) {
    QFont font = applicationFont;
    // A font set in pixels reports a point size of -1, so its pixel size is scaled and rounded
    // instead: 10 pixels give 12.5 and so 13.
    if (applicationFont.pointSizeF() > 0)
        font.setPointSizeF(applicationFont.pointSizeF() * 1.25);
    else
        font.setPixelSize(qRound(applicationFont.pixelSize() * 1.25));
    return font;
}

void TaskLists::ShowInTrash(int32_t id) {
    // Held before the rows go, so that the record outlives their removal and passes to the Trash
    // row. When Hold yields nothing, the lists stay as they are.
    std::shared_ptr<TTask> task = FBook.Hold(id);
    if (!task)
        return;
    FHotModel->RemoveTaskRows({id});
    FAllModel->RemoveTaskRows({id});
    FTrashModel->Append(std::move(task));
}

// Appends without looking for rows already there, so the Trash list must be empty: a second call
// without Clear would show each removed task twice.
void TaskLists::ShowLoadedTrash() {
    for (const auto& task : FBook.Tasks())
        if (task->Removed)
            FTrashModel->Append(task);
}

// Each test rules out only the opposite scope, so a scope that is neither HotOnly nor AllOnly
// rebuilds both lists. A reset drops the selection of its list; IDs needed afterwards have to be
// read beforehand.
void TaskLists::Refresh(ListScope scope, const HotList& hot) {
    if (scope != ListScope::HotOnly) {
        std::vector<std::shared_ptr<TTask>> all;
        const TaskList& tasks = FBook.Tasks();
        all.reserve(tasks.size());
        for (const auto& task : tasks)
            if (IsLiveTask(*task))
                all.push_back(task);
        FAllModel->Reset(std::move(all));
    }
    if (scope != ListScope::AllOnly)
        FHotModel->Reset(hot.Tasks());
}

TaskListModel* TaskLists::ModelOf(QTreeView* view) {
    // Holds only while the views use a TaskListModel directly; a proxy model in between would
    // break the cast.
    return static_cast<TaskListModel*>(view->model());
}

QTreeView* TaskLists::ActiveView() const {
    switch (FTabs->currentIndex()) {
    case HotPage:
        return FHot;
    case AllPage:
        return FAll;
    case TrashPage:
        return FTrash;
    // Reached when no tab is current (index -1), so callers must expect nullptr.
    default:
        return nullptr;
    }
}

QList<int32_t> TaskLists::SelectedIds(QTreeView* view) const {
    QModelIndexList rows = view->selectionModel()->selectedRows();
    // selectedRows promises no order; sorted, rows picked as 4 then 1 come out as 1, 4, the order
    // on the screen.
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QList<int32_t> ids;
    for (const QModelIndex& index : rows)
        ids.append(ModelOf(view)->IdAt(index.row()));
    return ids;
}

// Of several selected rows the topmost counts. The lookup goes through the book because a row
// keeps its record alive by itself, which does not prove that the book still has the task.
TTask* TaskLists::SelectedTask(QTreeView* view) const {
    const QList<int32_t> ids = SelectedIds(view);
    return ids.isEmpty() ? nullptr : FBook.Find(ids.first());
}

std::vector<int32_t> TaskLists::HotIds() const {
    std::vector<int32_t> ids;
    ids.reserve(FHotModel->rowCount());
    for (int row = 0; row < FHotModel->rowCount(); ++row)
        ids.push_back(FHotModel->IdAt(row));
    return ids;
}

// Empties the Trash list too, which Refresh does not fill again.
void TaskLists::Clear() {
    for (TaskListModel* model : {FHotModel, FAllModel, FTrashModel})
        model->Clear();
}

// Expects just the two event types eventFilter passes on: whatever is not a MouseMove is cast to
// QHelpEvent unchecked.
void TaskLists::ShowListHint(QAbstractItemView* view, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        const int row = view->indexAt(move->position().toPoint()).row();
        // Off the rows indexAt gives row -1, so going from row 3 to the blank area hides the
        // tooltip, while a move within row 3 does not hide it here.
        if (row != FHintRow || view != FHintView)
            QToolTip::hideText();
        FHintRow = row;
        FHintView = view;
        return;
    }
    // QEvent::ToolTip: the text of the task under the pointer, with its line breaks.
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = view->indexAt(help->pos());
    // Remembered so that the next small move in this row does not hide the tooltip about to be
    // shown.
    FHintRow = index.row();
    FHintView = view;
    const auto* model = qobject_cast<const TaskListModel*>(view->model());
    const TTask* task = index.isValid() && model != nullptr ? model->TaskAt(index.row()) : nullptr;
    if (task == nullptr || task->Text.empty()) {
        QToolTip::hideText();
        return;
    }
    QString text = QString::fromStdString(task->Text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Qt puts the tooltip away when the pointer leaves this cell's rectangle, or after the 5
    // seconds of HintTimeMs.
    QToolTip::showText(help->globalPos(), text, view->viewport(), view->visualRect(index),
                       HintTimeMs);
}

bool TaskLists::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::ToolTip) {
        for (const TaskListPage* page : FPages) {
            QAbstractItemView* view = nullptr;
            if (watched == page->Report()->viewport())
                view = page->Report();
            else if (watched == page->Pictures()->viewport())
                view = page->Pictures();
            if (view != nullptr) {
                ShowListHint(view, event);
                // A tooltip event ends here, or the view would go on to handle it itself; a move
                // goes on to the view.
                return event->type() == QEvent::ToolTip;
            }
        }
    }
    const TaskListPage* hot = FPages[HotPage];
    // The filter runs before the view sees the press, so a directly connected slot still finds the
    // earlier selection.
    if ((watched == hot->Report()->viewport() || watched == hot->Pictures()->viewport()) &&
        event->type() == QEvent::MouseButtonPress)
        emit HotListPressed();
    return QObject::eventFilter(watched, event);
}

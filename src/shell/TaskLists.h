#pragma once

#include "ListScope.h"
#include "task/DateTime.h"

#include <QFont>
#include <QList>
#include <QLocale>
#include <QObject>

#include <array>
#include <cstdint>
#include <vector>

class QAbstractItemView;
class QEvent;
class QTabWidget;
class QTreeView;
class HotList;
class TaskBook;
class TaskListModel;
class TaskListPage;
struct TTask;

// The Hot, All and Trash lists on their tabs: what each shows, which one the user looks at
// and what is selected there. The Trash follows the task book at once; Hot and All are
// rebuilt on request.
class TaskLists : public QObject {
    Q_OBJECT

public:
    enum Page { HotPage = 0, AllPage = 1, TrashPage = 2 };

    TaskLists(TaskBook& book, const QLocale& locale, QObject* parent = nullptr);

    QTabWidget* Tabs() const { return FTabs; }
    TaskListPage* PageAt(int page) const { return FPages[page]; }
    const std::array<TaskListPage*, 3>& Pages() const { return FPages; }
    QTreeView* Hot() const { return FHot; }
    QTreeView* All() const { return FAll; }
    QTreeView* Trash() const { return FTrash; }
    TaskListModel* HotModel() const { return FHotModel; }
    TaskListModel* AllModel() const { return FAllModel; }
    TaskListModel* TrashModel() const { return FTrashModel; }
    static TaskListModel* ModelOf(QTreeView* view);
    // The font the lists start with, for the given application font.
    static QFont ListFont(const QFont& applicationFont);

    // Shows in the Trash every task the book holds there, as after loading.
    void ShowLoadedTrash();
    // Rebuilds the All list from the book, the Hot list as `hot` has it, or both.
    void Refresh(ListScope scope, const HotList& hot);
    // The report view of the tab on show; nullptr when none is.
    QTreeView* ActiveView() const;
    // The IDs of the selected rows of `view`, from the top.
    QList<int32_t> SelectedIds(QTreeView* view) const;
    // The task of the first selected row, from the top, of `view`; nullptr when none.
    TTask* SelectedTask(QTreeView* view) const;
    std::vector<int32_t> HotIds() const;
    // Drops every row; the lists hold no record afterwards.
    void Clear();

signals:
    // The user pressed a mouse button over the Hot list.
    void HotListPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowListHint(QAbstractItemView* view, QEvent* event);
    QTreeView* CreateListView(const char* objectName, TaskListModel* model);
    void ShowInTrash(int32_t id);

    TaskBook& FBook;
    TaskListModel* FHotModel = nullptr;
    TaskListModel* FAllModel = nullptr;
    TaskListModel* FTrashModel = nullptr;
    QTreeView* FHot = nullptr;
    QTreeView* FAll = nullptr;
    QTreeView* FTrash = nullptr;
    QTabWidget* FTabs = nullptr;
    std::array<TaskListPage*, 3> FPages{};
    int FHintRow = -1;
    const QAbstractItemView* FHintView = nullptr;
};

#pragma once

#include <QColor>
#include <QFont>
#include <QStackedWidget>

class QAbstractItemView;
class QListView;
class QTreeView;
class TaskListModel;

// One task list as the user sees it: the report (a table with columns) or one of the
// picture styles, over the same rows and the same selection, with its grid lines,
// background and font.
class TaskListPage : public QStackedWidget {
    Q_OBJECT

public:
    // The view styles in the order the settings store keeps them.
    enum ViewStyle { vsIcon = 0, vsSmallIcon = 1, vsList = 2, vsReport = 3 };

    // Adopts `report` (which already shows `model`) and adds the picture view beside it.
    TaskListPage(QTreeView* report, TaskListModel* model, QWidget* parent = nullptr);

    QTreeView* Report() const { return FReport; }
    QListView* Pictures() const { return FPictures; }
    // The view the user sees now.
    QAbstractItemView* CurrentView() const;

    ViewStyle Style() const { return FStyle; }
    void SetStyle(ViewStyle style);

    bool GridLines() const;
    void SetGridLines(bool on);

    // An invalid colour is the system window colour, and it follows the desktop's palette.
    QColor Background() const { return FBackground; }
    bool HasDefaultBackground() const { return !FBackground.isValid(); }
    void SetBackground(const QColor& color);

    QFont ListFont() const;
    void SetListFont(const QFont& font);
    // Whether the list uses a default font (the laid-out one or the platform's) rather than
    // one the user chose; only this flag decides what the next start shows.
    bool DefFont = true;

private:
    void ApplyBackground();

    QTreeView* FReport;
    QListView* FPictures;
    TaskListModel* FModel;
    ViewStyle FStyle = vsReport;
    QColor FBackground;
};

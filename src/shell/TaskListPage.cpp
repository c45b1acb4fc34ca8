/*
 * Shows one task list as a table or as pictures by stacking two views over one model and one
 * selection model and raising one of them. SetStyle picks the view and also switches the model's
 * picture size, since the model draws the row pictures for both. Font and background go to both
 * views whichever is raised, so a change of style has nothing to carry over; grid lines concern
 * the table alone.
 */
#include "TaskListPage.h"

#include "GridLineDelegate.h"
#include "TaskListModel.h"

#include <QApplication>
#include <QListView>
#include <QPalette>
#include <QTreeView>

TaskListPage::TaskListPage(QTreeView* report, TaskListModel* model, QWidget* parent)
    : QStackedWidget(parent), FReport(report), FModel(model) {
    setObjectName(report->objectName() + QStringLiteral("Page"));
    FPictures = new QListView;
    FPictures->setObjectName(report->objectName() + QStringLiteral("Pictures"));
    // The model comes first: setModel gives the view a fresh selection model, which would replace
    // the shared one if the two calls were swapped.
    FPictures->setModel(model);
    // One selection for both views: every command works on whichever the user sees.
    FPictures->setSelectionModel(report->selectionModel());
    FPictures->setSelectionMode(report->selectionMode());
    FPictures->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FPictures->setMovement(QListView::Static);
    FPictures->setResizeMode(QListView::Adjust);
    FPictures->setUniformItemSizes(true);
    FPictures->setContextMenuPolicy(report->contextMenuPolicy());
    FPictures->setFont(report->font());
    addWidget(FReport);
    addWidget(FPictures);
    setCurrentWidget(FReport);
}

QAbstractItemView* TaskListPage::CurrentView() const {
    return FStyle == vsReport ? static_cast<QAbstractItemView*>(FReport) : FPictures;
}

void TaskListPage::SetStyle(ViewStyle style) {
    FStyle = style;
    // Asked before the switch, because a view that gets hidden gives up the focus.
    const bool hadFocus = currentWidget()->hasFocus();
    if (style == vsReport) {
        FModel->SetLargeIcons(false);
        setCurrentWidget(FReport);
    } else {
        FModel->SetLargeIcons(style == vsIcon);
        // Read after SetLargeIcons, as the answer depends on that mode: 48x32 for vsIcon, 32x16
        // for the other two.
        FPictures->setIconSize(FModel->IconSize());
        if (style == vsIcon) {
            FPictures->setViewMode(QListView::IconMode);
            FPictures->setFlow(QListView::LeftToRight);
            FPictures->setWordWrap(true);
            FPictures->setGridSize(QSize(96, 72));
        } else {
            FPictures->setViewMode(QListView::ListMode);
            // An invalid size turns the fixed grid off; otherwise the 96x72 cells of the icon
            // style would stay.
            FPictures->setGridSize(QSize());
            FPictures->setWordWrap(false);
            // Small icons run along the rows; the list style fills columns from the top.
            FPictures->setFlow(style == vsSmallIcon ? QListView::LeftToRight
                                                    : QListView::TopToBottom);
        }
        FPictures->setWrapping(true);
        FPictures->setMovement(QListView::Static);
        setCurrentWidget(FPictures);
    }
    if (hadFocus)
        currentWidget()->setFocus();
}

bool TaskListPage::GridLines() const {
    // The cast is unchecked, so the report must keep the GridLineDelegate that
    // TaskLists::CreateListView gives it.
    return static_cast<GridLineDelegate*>(FReport->itemDelegate())->GridLines();
}

void TaskListPage::SetGridLines(bool on) {
    static_cast<GridLineDelegate*>(FReport->itemDelegate())->SetGridLines(on);
    FReport->viewport()->update();
}

void TaskListPage::SetBackground(const QColor& color) {
    FBackground = color;
    ApplyBackground();
}

void TaskListPage::ApplyBackground() {
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(FReport), static_cast<QAbstractItemView*>(FPictures)}) {
        QPalette palette = view->palette();
        // The default comes from the application's palette, as the view's own may still hold a
        // colour set earlier.
        const QColor base =
            FBackground.isValid() ? FBackground : QApplication::palette(view).color(QPalette::Base);
        palette.setColor(QPalette::Base, base);
        // Without alternating rows the base is the whole background.
        palette.setColor(QPalette::AlternateBase, base);
        view->setPalette(palette);
    }
}

QFont TaskListPage::ListFont() const {
    return FReport->font();
}

void TaskListPage::SetListFont(const QFont& font) {
    FReport->setFont(font);
    FPictures->setFont(font);
}

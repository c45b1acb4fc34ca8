#pragma once

#include <QStyledItemDelegate>

// Draws each cell with a thin line on its right and bottom edge, the grid of a report list.
class GridLineDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void SetGridLines(bool on) { FGridLines = on; }
    bool GridLines() const { return FGridLines; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    bool FGridLines = true;
};

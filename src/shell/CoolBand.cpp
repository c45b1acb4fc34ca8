#include "CoolBand.h"

CoolBand::CoolBand(const QString& caption, QWidget* parent) : QToolBar(caption, parent) {}

void CoolBand::SetBandWidth(int width) {
    FBandWidth = qMax(0, width);
    updateGeometry();
}

QSize CoolBand::sizeHint() const {
    QSize hint = QToolBar::sizeHint();
    // A narrower width than the buttons need is the row's business: it shrinks the band and
    // offers the rest through the extension button.
    if (orientation() == Qt::Horizontal)
        hint.setWidth(qMax(hint.width(), FBandWidth));
    return hint;
}

#include "BlinkingNameLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

BlinkingNameLabel::BlinkingNameLabel(QWidget* parent) : QLabel(parent) {}

void BlinkingNameLabel::SetLettersShown(bool shown) {
    if (FShown == shown)
        return;
    FShown = shown;
    update();
}

void BlinkingNameLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    const QEvent::Type type = event->type();
    if (type == QEvent::FontChange || type == QEvent::PaletteChange ||
        type == QEvent::StyleChange || type == QEvent::EnabledChange)
        FPicture = QPixmap();
}

void BlinkingNameLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    FPicture = QPixmap();
}

QPixmap BlinkingNameLabel::Rendered() {
    const qreal ratio = devicePixelRatioF();
    if (!FPicture.isNull() && FPictureText == text() && FPicture.devicePixelRatio() == ratio)
        return FPicture;
    FPictureText = text();
    FPicture = QPixmap((QSizeF(size()) * ratio).toSize());
    FPicture.setDevicePixelRatio(ratio);
    FPicture.fill(Qt::transparent);
    QPainter painter(&FPicture);
    painter.setFont(font());
    const QRect area = contentsRect();
    const int flags = static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment()));
    // The edge first, one pixel down and right, then the letters over it.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawText(area.translated(1, 1), flags, FPictureText);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(area, flags, FPictureText);
    return FPicture;
}

void BlinkingNameLabel::paintEvent(QPaintEvent*) {
    if (!FShown || text().isEmpty())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, Rendered());
}

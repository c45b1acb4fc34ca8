/*
 * Moves a translucent, frameless window between two rectangles by animating its geometry property.
 * Run creates the window and starts the animation, the event loop drives it, and paintEvent fills
 * whatever size it has at that moment.
 */
#include "common/CaptionAnimation.h"

#include <QPainter>
#include <QPropertyAnimation>

#include <algorithm>

namespace {

// A top-level window cannot be empty: keep at least a pixel.
QRect Drawable(const QRect& rect) {
    return QRect(rect.topLeft(), QSize(std::max(1, rect.width()), std::max(1, rect.height())));
}

} // namespace

CaptionAnimation::CaptionAnimation()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("CaptionAnimation"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

CaptionAnimation* CaptionAnimation::Run(const QRect& from, const QRect& to) {
    auto* frame = new CaptionAnimation;
    frame->setGeometry(Drawable(from));
    // The frame is the animation's parent, so deleting the frame releases both.
    auto* animation = new QPropertyAnimation(frame, "geometry", frame);
    animation->setDuration(DurationMs);
    animation->setStartValue(Drawable(from));
    animation->setEndValue(Drawable(to));
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    // The pointer that Run returns is valid only until this deletion has happened.
    connect(animation, &QPropertyAnimation::finished, frame, &QObject::deleteLater);
    frame->show();
    animation->start();
    return frame;
}

void CaptionAnimation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor fill = palette().color(QPalette::Highlight);
    fill.setAlpha(96);
    painter.fillRect(rect(), fill);
    QColor edge = fill;
    edge.setAlpha(200);
    painter.setPen(edge);
    // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle's width and
    // height; without the adjustment the right and bottom edges would be cut off.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

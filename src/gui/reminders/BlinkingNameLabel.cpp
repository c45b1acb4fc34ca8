#include "BlinkingNameLabel.h"

#include "TextContrast.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QStyle>

BlinkingNameLabel::BlinkingNameLabel(QWidget* parent) : QLabel(parent) {}

void BlinkingNameLabel::SetLettersShown(bool shown) {
    if (FShown == shown)
        return;
    FShown = shown;
    update();
}

QColor BlinkingNameLabel::LetterColour() const {
    return TextContrast::ReadableRed(palette().color(backgroundRole()));
}

// Qt 6.4 has no "reduce motion" hint of its own. The desktop's switch for animations reaches Qt
// as its general UI effect (QApplication::isEffectEnabled(Qt::UI_General)) where the desktop
// reports one: Windows passes its "show animations" setting there, and KDE Plasma its animation
// speed. The other desktops (GNOME, the plain X11 theme, macOS) report no general effect at all,
// whatever their users chose, so reading the flag there would stop every reminder from blinking
// although nobody asked for it: there the name blinks as it always has.
bool BlinkingNameLabel::BlinkingWanted() {
    const bool desktopReportsAnimations =
        QGuiApplication::platformName() == QLatin1String("windows") ||
        qEnvironmentVariable("XDG_CURRENT_DESKTOP")
            .contains(QLatin1String("KDE"), Qt::CaseInsensitive);
    return !desktopReportsAnimations || QApplication::isEffectEnabled(Qt::UI_General);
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
    painter.setPen(LetterColour());
    painter.drawText(area, flags, FPictureText);
    return FPicture;
}

void BlinkingNameLabel::paintEvent(QPaintEvent*) {
    if (!FShown || text().isEmpty())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, Rendered());
}

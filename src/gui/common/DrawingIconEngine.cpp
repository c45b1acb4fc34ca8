/*
 * Serves an icon's pixmaps from two caches. A request first looks for the finished look by size
 * and mode, then for the plain drawing by size, and only then asks the shared drawings to render.
 * Painting and size queries both go through pixmap(), so they fill and use the same caches.
 */
#include "DrawingIconEngine.h"

#include "RenderedDrawings.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

// FFile is declared before FExists and is therefore already set when the path is built; `file` has
// been moved from by then.
DrawingIconEngine::DrawingIconEngine(QString file, RenderedDrawings& drawings)
    : FFile(std::move(file)), FDrawings(drawings),
      FExists(QFile::exists(RenderedDrawings::ResourcePath(FFile))) {}

void DrawingIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                              QIcon::State state) {
    // Drawn sharp on a device of more pixels than points.
    QSize pixmapSize = rect.size();
    // A 24 by 24 rectangle on a device of ratio 2 asks for 48 by 48 pixels.
    if (painter->device() != nullptr)
        pixmapSize *= painter->device()->devicePixelRatio();
    painter->drawPixmap(rect, pixmap(pixmapSize, mode, state));
}

QSize DrawingIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    // The size of the pixmap it gives, which is kept for the drawing that follows.
    const QPixmap drawn = pixmap(size, mode, state);
    return drawn.isNull() ? QSize() : drawn.size();
}

QPixmap DrawingIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) {
    if (!FExists || size.isEmpty())
        return QPixmap();
    const quint64 sizeKey = (quint64(quint32(size.width())) << 32) | quint32(size.height());
    // The four icon modes, 0 to 3, fit into the two bits freed by the shift.
    const quint64 key = (sizeKey << 2) | quint64(mode);
    if (const auto found = FPixmaps.constFind(key); found != FPixmaps.constEnd())
        return *found;
    auto drawn = FDrawn.constFind(sizeKey);
    if (drawn == FDrawn.constEnd())
        drawn = FDrawn.insert(sizeKey, QPixmap::fromImage(FDrawings.Take(FFile, size)));
    // A failed rendering stays in FDrawn as a null pixmap, so this engine does not try that size
    // again.
    QPixmap look = *drawn;
    if (look.isNull())
        return look;
    // The style makes each mode's look from the drawing, as it does for Qt's own engines.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        QStyleOption option(0);
        option.palette = QGuiApplication::palette();
        const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, look, &option);
        if (!generated.isNull())
            look = generated;
    }
    FPixmaps.insert(key, look);
    return look;
}

QString DrawingIconEngine::key() const {
    return QStringLiteral("MindlarkDrawing");
}

QIconEngine* DrawingIconEngine::clone() const {
    // The copy refers to the same drawings store, which must outlive both engines.
    return new DrawingIconEngine(*this);
}

bool DrawingIconEngine::isNull() {
    return !FExists;
}

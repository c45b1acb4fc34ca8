#pragma once

#include <QHash>
#include <QIconEngine>
#include <QPixmap>
#include <QString>

class RenderedDrawings;

// The icon of one of the program's SVG drawings, rendered at a size the first time a pixmap
// of that size is wanted. It answers as Qt's SVG icon engine answers for a file: the drawing
// fitted into the asked size, the same pixmaps in every mode (the style makes the disabled,
// active and selected looks), no fixed sizes, never null. But where Qt's engine reads and
// checks the whole file when the icon is made, this one reads it only when a pixmap is
// drawn, so an icon of a command that is never shown costs nothing, and the images come
// through the rendered drawings, which a second thread may have prepared.
class DrawingIconEngine : public QIconEngine {
public:
    // `file` names a drawing of the icon resource.
    DrawingIconEngine(QString file, RenderedDrawings& drawings);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine* clone() const override;
    bool isNull() override;

private:
    QString FFile;
    RenderedDrawings& FDrawings;
    bool FExists;
    QHash<quint64, QPixmap> FDrawn;   // the drawing by size
    QHash<quint64, QPixmap> FPixmaps; // the look by size and mode; the state changes nothing
};

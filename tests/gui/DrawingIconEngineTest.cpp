#include "common/DrawingIconEngine.h"
#include "common/RenderedDrawings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QIcon>
#include <QImage>
#include <QPainter>

namespace {

QImage Argb(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// What an icon paints into a transparent square of `side` points at `ratio` device pixels a
// point, with the given alignment inside a wider area.
QImage Painted(const QIcon& icon, int side, qreal ratio, QIcon::Mode mode) {
    QImage image(QSize(side + 8, side) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(0, 0, side + 8, side), Qt::AlignCenter, mode);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The drawings the program makes icons of.
QStringList IconDrawings() {
    QStringList files;
    QDirIterator it(QStringLiteral(":/icons"), {QStringLiteral("*.svg")}, QDir::Files);
    while (it.hasNext()) {
        const QString file = it.next().section(QLatin1Char('/'), -1);
        if (!file.startsWith(QLatin1String("type-")) && !file.startsWith(QLatin1String("tab-")) &&
            file != QLatin1String("logo.svg"))
            files << file;
    }
    return files;
}

// Each of our icons looks exactly as Qt's SVG engine draws the same file, at every size,
// mode, state and density a widget may ask for, and answers the same about its sizes.
TEST(DrawingIconEngine, DrawsAsQtsSvgEngineDoes) {
    RenderedDrawings drawings;
    const QStringList files = IconDrawings();
    ASSERT_FALSE(files.isEmpty()) << "the icon resource is not linked in";
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QIcon ours(new DrawingIconEngine(file, drawings));
        const QIcon qts(RenderedDrawings::ResourcePath(file));
        ASSERT_FALSE(qts.isNull());
        EXPECT_FALSE(ours.isNull());
        EXPECT_EQ(ours.availableSizes(), qts.availableSizes());
        for (const QSize size : {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32),
                                 QSize(48, 48), QSize(24, 16)}) {
            for (const QIcon::Mode mode :
                 {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                SCOPED_TRACE(testing::Message()
                             << size.width() << "x" << size.height() << " mode " << mode);
                EXPECT_EQ(ours.actualSize(size, mode), qts.actualSize(size, mode));
                for (const qreal ratio : {1.0, 1.5, 2.0}) {
                    const QPixmap a = ours.pixmap(size, ratio, mode, QIcon::On);
                    const QPixmap b = qts.pixmap(size, ratio, mode, QIcon::On);
                    EXPECT_EQ(a.devicePixelRatio(), b.devicePixelRatio()) << ratio;
                    EXPECT_EQ(Argb(a), Argb(b)) << ratio;
                }
                for (const qreal ratio : {1.0, 2.0})
                    EXPECT_EQ(Painted(ours, size.height(), ratio, mode),
                              Painted(qts, size.height(), ratio, mode))
                        << ratio;
            }
        }
    }
}

TEST(DrawingIconEngine, AMissingDrawingIsANullIcon) {
    RenderedDrawings drawings;
    const QIcon ours(new DrawingIconEngine(QStringLiteral("no-such-drawing.svg"), drawings));
    EXPECT_TRUE(ours.isNull());
    EXPECT_TRUE(ours.pixmap(16, 16).isNull());
    EXPECT_TRUE(
        QIcon(RenderedDrawings::ResourcePath(QStringLiteral("no-such-drawing.svg"))).isNull());
}

} // namespace

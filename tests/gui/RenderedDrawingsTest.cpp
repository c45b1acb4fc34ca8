#include "common/RenderedDrawings.h"

#include <gtest/gtest.h>

#include <QImage>

#include <thread>

namespace {

QImage Argb(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The logo draws text, which needs fonts of the thread that renders it; the small pictures
// are plain shapes at sizes other than their own.
const QList<RenderedDrawings::Request> Drawings{
    {QStringLiteral("logo.svg"), QSize()},
    {QStringLiteral("type-phone-16.svg"), QSize(16, 16)},
    {QStringLiteral("tab-hot.svg"), QSize(48, 48)},
    {QStringLiteral("type-meeting-32.svg"), QSize(64, 64)},
};

TEST(RenderedDrawings, PreparedOnASecondThreadTheyAreWhatTheGuiThreadRenders) {
    RenderedDrawings drawings;
    std::thread preparing([&] { drawings.Prepare(Drawings); });
    // Taken while they are being prepared, the last first: each is waited for or rendered
    // here, never handed out half done.
    for (auto request = Drawings.crbegin(); request != Drawings.crend(); ++request) {
        SCOPED_TRACE(request->file.toStdString());
        const QImage taken = drawings.Take(request->file, request->size);
        ASSERT_FALSE(taken.isNull());
        EXPECT_EQ(Argb(taken), Argb(RenderedDrawings::Render(request->file, request->size)));
    }
    preparing.join();
}

TEST(RenderedDrawings, ADrawingIsHandedOutOnceAndRenderedWhenAskedAgain) {
    RenderedDrawings drawings;
    drawings.Prepare(Drawings);
    for (const auto& request : Drawings) {
        SCOPED_TRACE(request.file.toStdString());
        const QImage first = drawings.Take(request.file, request.size);
        const QImage again = drawings.Take(request.file, request.size);
        EXPECT_EQ(Argb(first), Argb(again));
        EXPECT_NE(first.cacheKey(), again.cacheKey());
    }
    // A size asked for is drawn at that size, not taken from another size's image.
    EXPECT_EQ(drawings.Take(QStringLiteral("tab-hot.svg"), QSize(16, 16)).size(), QSize(16, 16));
    EXPECT_TRUE(drawings.Take(QStringLiteral("no-such-drawing.svg")).isNull());
}

} // namespace

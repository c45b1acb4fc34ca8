#include "AnimatedTrayIcon.h"
#include "EventuallyTrue.h"
#include "common/Icons.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QSystemTrayIcon>

namespace {

TEST(AnimatedTrayIcon, FlashingCyclesTheFramesAndStoppingRestoresTheNormalIcon) {
    const QIcon normal = Icons::Program();
    const QList<QIcon> frames = Icons::TrayFlashFrames();
    ASSERT_GE(frames.size(), 3);
    AnimatedTrayIcon icon(normal, [frames] { return frames; });
    EXPECT_EQ(icon.CurrentIcon().cacheKey(), normal.cacheKey());

    icon.StartFlashing();
    EXPECT_TRUE(icon.IsFlashing());
    EXPECT_EQ(icon.CurrentIcon().cacheKey(), frames[0].cacheKey());
    // Every frame comes round, one per tick.
    for (int i : {1, 2, 0})
        EXPECT_EVENTUALLY(icon.CurrentIcon().cacheKey() == frames[i].cacheKey());

    icon.StopFlashing();
    EXPECT_FALSE(icon.IsFlashing());
    EXPECT_EQ(icon.CurrentIcon().cacheKey(), normal.cacheKey());
}

// A StatusNotifier tray sends a single activation for a click; an XEmbed tray sends one for the
// first click of a double-click and then the double-click itself: either way the window is
// asked for once.
TEST(AnimatedTrayIcon, AClickOrADoubleClickAsksForTheWindowOnce) {
    using Reason = QSystemTrayIcon::ActivationReason;
    struct Case {
        const char* what;
        std::vector<Reason> sent;
        int requests;
    } const cases[] = {
        {"click", {Reason::Trigger}, 1},
        {"double-click", {Reason::DoubleClick}, 1},
        {"click, then double-click", {Reason::Trigger, Reason::DoubleClick}, 1},
        {"context menu", {Reason::Context}, 0},
        {"middle button", {Reason::MiddleClick}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimatedTrayIcon icon(Icons::TrayProgram(), &Icons::TrayFlashFrames);
        auto* tray = icon.findChild<QSystemTrayIcon*>();
        ASSERT_NE(tray, nullptr);
        QSignalSpy requests(&icon, &AnimatedTrayIcon::ShowRequested);
        for (Reason reason : c.sent)
            emit tray->activated(reason);
        EXPECT_EQ(requests.count(), c.requests);
    }
}

} // namespace

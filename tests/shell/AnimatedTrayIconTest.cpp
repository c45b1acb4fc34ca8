#include "AnimatedTrayIcon.h"
#include "EventuallyTrue.h"
#include "common/Icons.h"

#include <gtest/gtest.h>

namespace {

TEST(AnimatedTrayIcon, FlashingCyclesTheFramesAndStoppingRestoresTheNormalIcon) {
    const QIcon normal = Icons::Program();
    const QList<QIcon> frames = Icons::TrayFlashFrames();
    ASSERT_GE(frames.size(), 3);
    AnimatedTrayIcon icon(normal, frames);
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

} // namespace

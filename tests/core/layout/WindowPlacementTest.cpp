#include "layout/WindowPlacement.h"

#include <gtest/gtest.h>

TEST(WindowPlacement, TextRoundTripsAndOnlySevenIntegerFieldsStartingWith200Count) {
    const ScreenRect rect{40, 30, 680, 450};
    EXPECT_EQ(FormatWindowPlacement(rect, ShowMaximized), "200,0,3,40,30,680,450");
    EXPECT_EQ(ParseWindowPlacement(FormatWindowPlacement(rect, ShowNormal)), rect);
    EXPECT_EQ(ParseWindowPlacement("200, 0, 1, -10, 5, 300, 200"), (ScreenRect{-10, 5, 300, 200}));
    for (const char* bad :
         {"", "200,0,1,40,30,680", "200,0,1,40,30,680,450,9", "100,0,1,40,30,680,450",
          "200,0,1,40,30,x,450", "200,0,1,40,30,40,450", "200,0,1,40,30,680,,450"})
        EXPECT_FALSE(ParseWindowPlacement(bad)) << bad;
}

TEST(WindowPlacement, AWindowOffTheScreensComesBackOntoTheOneItOverlapsMost) {
    const std::vector<ScreenRect> screens{{0, 0, 1920, 1050}, {1920, 0, 3200, 1024}};
    struct Case {
        ScreenRect window;
        ScreenRect expected;
    } cases[] = {
        // Inside a screen: kept.
        {{100, 100, 700, 500}, {100, 100, 700, 500}},
        // Outside every screen: onto the first, its size kept.
        {{-5000, -4000, -4400, -3600}, {0, 0, 600, 400}},
        // The right edge beyond the second screen: moved left.
        {{3000, 100, 3400, 400}, {2800, 100, 3200, 400}},
        // Bottom beyond, mostly on the first screen.
        {{100, 900, 500, 1200}, {100, 750, 500, 1050}},
        // Larger than the screen: shrunk to it.
        {{-50, -50, 2000, 1200}, {0, 0, 1920, 1050}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoveOntoScreens(c.window, screens), c.expected) << c.window.Left;
    EXPECT_EQ(MoveOntoScreens({1, 2, 3, 4}, {}), (ScreenRect{1, 2, 3, 4}));
}

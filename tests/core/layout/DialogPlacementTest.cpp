/*
 * Checks the geometry of placing a dialog: the area left free by a taskbar or screen panels, the
 * dialog's top left corner within such an area, and the start and end rectangles of its animation.
 * The first three tests run tables of cases, and each row's text is printed if its check fails,
 * while the remaining rows still run. Free areas already include a ten-pixel margin, so the
 * placement test uses their bounds as they are. The stream operators make failed comparisons
 * readable.
 */
#include "layout/DialogPlacement.h"

#include <gtest/gtest.h>

#include <ostream>

// The operators stand outside the unnamed namespace because gtest finds them through the namespace
// of the argument's type; without them it would print the raw bytes of a value.
std::ostream& operator<<(std::ostream& out, const FreeArea& area) {
    return out << "top " << area.Top << ", bottom " << area.Bottom << ", left " << area.Left
               << ", right " << area.Right;
}

std::ostream& operator<<(std::ostream& out, const ScreenPoint& point) {
    return out << "(" << point.X << ", " << point.Y << ")";
}

std::ostream& operator<<(std::ostream& out, const ScreenRect& rect) {
    return out << "{" << rect.Left << ", " << rect.Top << ", " << rect.Right << ", " << rect.Bottom
               << "}";
}

namespace {

const ScreenRect Desktop{0, 0, 1024, 768};

TEST(DialogPlacement, TaskbarFreeAreaByTaskbarRectangle) {
    struct Case {
        const char* what;
        ScreenRect taskbar;
        FreeArea expected; // top, bottom, left, right
    };
    // A bar up to 100 wide is vertical, and one starting at 100 or less lies at the top or left.
    // Its thickness counts, not its far edge: a bar from 100 to 130 gives top 30 + 10 = 40. Its
    // length bounds the area too, so a vertical bar ending at 500 gives bottom 490.
    const Case cases[] = {
        {"top, 30 high", {0, 0, 1024, 30}, {40, 758, 10, 1014}},
        {"bottom, 40 high", {0, 728, 1024, 768}, {10, 718, 10, 1014}},
        {"left, 60 wide", {0, 0, 60, 768}, {10, 758, 70, 1014}},
        {"right, 60 wide", {964, 0, 1024, 768}, {10, 758, 10, 954}},
        {"exactly 100 wide is vertical", {0, 0, 100, 768}, {10, 758, 110, 1014}},
        {"101 wide is horizontal", {0, 0, 101, 30}, {40, 758, 10, 91}},
        {"top exactly at 100 counts as top", {0, 100, 1024, 130}, {40, 758, 10, 1014}},
        {"left exactly at 100 counts as left", {100, 0, 160, 600}, {10, 590, 70, 1014}},
        {"short vertical bar bounds the bottom", {964, 0, 1024, 500}, {10, 490, 10, 954}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetTaskbarFreeArea(c.taskbar, Desktop), c.expected) << c.what;
}

TEST(DialogPlacement, TaskbarFreeAreaOfScreenPanels) {
    struct Case {
        const char* what;
        ScreenRect screen, available;
        FreeArea expected;
    };
    // Each expected area is the available rectangle drawn in by ten on all sides, in desktop
    // coordinates: on the second screen left is 1024 + 10 = 1034. Note that FreeArea lists top and
    // bottom first, unlike ScreenRect.
    const Case cases[] = {
        {"top panel 30 high", Desktop, {0, 30, 1024, 768}, {40, 758, 10, 1014}},
        {"bottom panel 48 high", Desktop, {0, 0, 1024, 720}, {10, 710, 10, 1014}},
        {"left panel 60 wide", Desktop, {60, 0, 1024, 768}, {10, 758, 70, 1014}},
        {"right panel 60 wide", Desktop, {0, 0, 964, 768}, {10, 758, 10, 954}},
        {"no panel: ten pixels all round", {0, 0, 800, 600}, {0, 0, 800, 600}, {10, 590, 10, 790}},
        // Judged by its width alone, a 120-pixel dock would pass for a top bar.
        {"left dock wider than 100", Desktop, {120, 0, 1024, 768}, {10, 758, 130, 1014}},
        {"top bar and left dock", Desktop, {60, 30, 1024, 768}, {40, 758, 70, 1014}},
        {"top bar and bottom dock", Desktop, {0, 30, 1024, 700}, {40, 690, 10, 1014}},
        {"second screen to the right, top panel",
         {1024, 0, 2304, 1024},
         {1024, 30, 2304, 1024},
         {40, 1014, 1034, 2294}},
        {"screen below, bottom panel 40 high",
         {0, 768, 1024, 1536},
         {0, 768, 1024, 1496},
         {778, 1486, 10, 1014}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenFreeArea(c.screen, c.available), c.expected) << c.what;
}

TEST(DialogPlacement, CentredThenKeptInFreeArea) {
    const FreeArea topPanel{40, 758, 10, 1014};
    // Bounds too distant to move the dialog, so the rounding case shows the centring alone.
    const FreeArea anywhere{-5000, 5000, -5000, 5000};
    struct Case {
        const char* what;
        ScreenRect reference;
        int width, height;
        FreeArea area;
        ScreenPoint expected;
    };
    // With 200 of reference width and a 301-wide dialog, half of -101 is taken as -50, giving left
    // 100 - 50 = 50 rather than 49. The right and bottom bounds win over left and top: a height of
    // 800 ends at 758 and so starts at -42, above the top bound of 40.
    const Case cases[] = {
        {"centred on the desktop", Desktop, 400, 300, topPanel, {312, 234}},
        {"odd remainder dropped", {0, 0, 1025, 769}, 400, 300, topPanel, {312, 234}},
        {"halves round toward zero", {100, 100, 300, 300}, 301, 203, anywhere, {50, 99}},
        {"small main window at the top left: moved to left and top bounds",
         {0, 0, 300, 200},
         400,
         300,
         topPanel,
         {10, 40}},
        {"main window at the bottom right: moved back from the bounds",
         {900, 600, 1100, 800},
         200,
         100,
         topPanel,
         {814, 650}},
        {"higher than the area: bottom on the bottom bound, top above the top bound",
         Desktop,
         400,
         800,
         topPanel,
         {312, -42}},
        {"larger both ways: aligned right and bottom", Desktop, 1100, 800, topPanel, {-86, -42}},
        {"exactly as large as the area", Desktop, 1004, 718, topPanel, {10, 40}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceDialog(c.reference, c.width, c.height, c.area), c.expected) << c.what;
}

TEST(DialogPlacement, AnimationRectangles) {
    // Right and bottom of the start are fixed coordinates, not offsets from the cursor.
    EXPECT_EQ(AnimationStartRect({500, 400}), (ScreenRect{490, 395, 100, 20}));
    // Here left exceeds right and top exceeds bottom, so both pairs are swapped; from cursor (50,
    // 10) they are already in order and stay unchanged. The parentheses around ScreenRect keep its
    // commas from splitting the macro's arguments.
    EXPECT_EQ(Normalized(AnimationStartRect({500, 400})), (ScreenRect{100, 20, 490, 395}));
    EXPECT_EQ(Normalized(AnimationStartRect({50, 10})), (ScreenRect{40, 5, 100, 20}));
    // The end is an empty rectangle at the bottom right corner of the one passed in.
    EXPECT_EQ(AnimationEndRect({100, 50, 700, 550}), (ScreenRect{700, 550, 700, 550}));
}

} // namespace

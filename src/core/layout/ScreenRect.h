#pragma once

// A rectangle in screen pixels given by its edges, the way window rectangles are kept on the
// desktop: `Right` and `Bottom` lie just outside it, so a 1024 × 768 screen is {0, 0, 1024,
// 768}. Left may exceed Right (and Top Bottom) in a rectangle that has not been normalized.
struct ScreenRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const ScreenRect&) const = default;
};

struct ScreenPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

/*
 * Computes where a dialog may sit and where it opens, using integer rectangles alone. A taskbar
 * rectangle or a screen's panels are first turned into a free area; a dialog is then centred on a
 * reference rectangle and pushed into that area. Both ways of getting the area share the same
 * per-edge arithmetic, which expects coordinates that start at the desktop's origin. The animation
 * rectangles are separate from this and may have swapped edges until they are normalized.
 */
#include "layout/DialogPlacement.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr int Margin = 10;
// Beyond this many pixels a taskbar is horizontal, or away from the top or left edge.
constexpr int TaskbarLimit = 100;

ScreenRect Shifted(const ScreenRect& rect, int dx, int dy) {
    return {rect.Left + dx, rect.Top + dy, rect.Right + dx, rect.Bottom + dy};
}

} // namespace

TaskbarEdge EdgeOfTaskbar(const ScreenRect& taskbar) {
    // On a 1024 × 768 desktop, a taskbar {0, 738, 1024, 768} is 1024 wide with its top at 738, so
    // it counts as Bottom.
    if (taskbar.Width() > TaskbarLimit)
        return taskbar.Top > TaskbarLimit ? TaskbarEdge::Bottom : TaskbarEdge::Top;
    return taskbar.Left > TaskbarLimit ? TaskbarEdge::Right : TaskbarEdge::Left;
}

FreeArea FreeAreaBesideTaskbar(const ScreenRect& taskbar, const ScreenRect& desktop,
                               TaskbarEdge edge) {
    FreeArea area;
    switch (edge) {
    case TaskbarEdge::Bottom:
    case TaskbarEdge::Top:
        area.Left = Margin;
        // For the taskbar {0, 738, 1024, 768} at the bottom, the area runs from 10 to 1014 across
        // and from 10 to 728 down.
        area.Right = taskbar.Right - Margin;
        if (edge == TaskbarEdge::Bottom) {
            area.Top = Margin;
            area.Bottom = taskbar.Top - Margin;
        } else {
            area.Top = taskbar.Height() + Margin;
            area.Bottom = desktop.Bottom - Margin;
        }
        break;
    case TaskbarEdge::Right:
    case TaskbarEdge::Left:
        area.Top = Margin;
        area.Bottom = taskbar.Bottom - Margin;
        if (edge == TaskbarEdge::Right) {
            area.Left = Margin;
            area.Right = taskbar.Left - Margin;
        } else {
            area.Left = taskbar.Width() + Margin;
            area.Right = desktop.Right - Margin;
        }
        break;
    }
    return area;
}

FreeArea GetTaskbarFreeArea(const ScreenRect& taskbar, const ScreenRect& desktop) {
    return FreeAreaBesideTaskbar(taskbar, desktop, EdgeOfTaskbar(taskbar));
}

FreeArea ScreenFreeArea(const ScreenRect& screen, const ScreenRect& available) {
    // FreeAreaBesideTaskbar measures from zero, so both rectangles are moved to the screen's
    // origin first: a second screen {1920, 0, 3840, 1080} becomes {0, 0, 1920, 1080}. The result
    // is moved back at the end.
    const ScreenRect desktop = Shifted(screen, -screen.Left, -screen.Top);
    const ScreenRect free = Shifted(available, -screen.Left, -screen.Top);

    // The panel strip along each edge, as a taskbar rectangle spanning that edge.
    struct Panel {
        ScreenRect Rect;
        TaskbarEdge Edge;
    };
    const Panel panels[] = {
        {{0, 0, desktop.Right, free.Top}, TaskbarEdge::Top},
        {{0, free.Bottom, desktop.Right, desktop.Bottom}, TaskbarEdge::Bottom},
        {{0, 0, free.Left, desktop.Bottom}, TaskbarEdge::Left},
        {{free.Right, 0, desktop.Right, desktop.Bottom}, TaskbarEdge::Right},
    };

    std::optional<FreeArea> result;
    for (const Panel& panel : panels) {
        // An edge without a panel gives a strip of zero thickness; a negative one, where the
        // available area reaches past the screen, is skipped too.
        if (panel.Rect.Width() <= 0 || panel.Rect.Height() <= 0)
            continue;
        const FreeArea area = FreeAreaBesideTaskbar(panel.Rect, desktop, panel.Edge);
        if (!result) {
            result = area;
        } else {
            // Keeps the intersection of the areas. On a 1920 × 1080 screen, a 30-pixel top panel
            // gives Top 40 and Left 10, a 50-pixel left panel gives Top 10 and Left 60, and
            // together they give Top 40 and Left 60.
            result->Top = std::max(result->Top, area.Top);
            result->Left = std::max(result->Left, area.Left);
            result->Bottom = std::min(result->Bottom, area.Bottom);
            result->Right = std::min(result->Right, area.Right);
        }
    }
    if (!result) {
        const ScreenRect none{0, desktop.Bottom, desktop.Right, desktop.Bottom};
        result = FreeAreaBesideTaskbar(none, desktop, TaskbarEdge::Bottom);
    }
    // The values follow FreeArea's member order, Top, Bottom, Left, Right, which differs from
    // ScreenRect's.
    return {result->Top + screen.Top, result->Bottom + screen.Top, result->Left + screen.Left,
            result->Right + screen.Left};
}

// A dialog larger than the reference gets a negative offset: 600 wide on a reference from 100 to
// 500 starts at 0.
ScreenPoint CentreOn(const ScreenRect& reference, int width, int height) {
    return {reference.Left + (reference.Width() - width) / 2,
            reference.Top + (reference.Height() - height) / 2};
}

ScreenPoint KeepInFreeArea(ScreenPoint topLeft, int width, int height, const FreeArea& area) {
    if (topLeft.X < area.Left)
        topLeft.X = area.Left;
    if (topLeft.Y < area.Top)
        topLeft.Y = area.Top;
    // These tests come last, so the right and bottom bounds win: a width of 1100 in an area from
    // 10 to 1014 ends with X at -86.
    if (topLeft.X + width > area.Right)
        topLeft.X = area.Right - width;
    if (topLeft.Y + height > area.Bottom)
        topLeft.Y = area.Bottom - height;
    return topLeft;
}

ScreenPoint PlaceDialog(const ScreenRect& reference, int width, int height, const FreeArea& area) {
    return KeepInFreeArea(CentreOn(reference, width, height), width, height, area);
}

// A cursor at (600, 400) gives {590, 395, 100, 20}, which Normalized turns into {100, 20, 590,
// 395}.
ScreenRect AnimationStartRect(ScreenPoint cursor) {
    return {cursor.X - 10, cursor.Y - 5, 100, 20};
}

ScreenRect AnimationEndRect(const ScreenRect& target) {
    return {target.Right, target.Bottom, target.Right, target.Bottom};
}

ScreenRect Normalized(const ScreenRect& rect) {
    ScreenRect result = rect;
    // Each axis is swapped on its own, so a rectangle inverted in one direction keeps its other
    // edges.
    if (result.Left > result.Right)
        std::swap(result.Left, result.Right);
    if (result.Top > result.Bottom)
        std::swap(result.Top, result.Bottom);
    return result;
}

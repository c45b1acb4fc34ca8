#pragma once

#include "layout/ScreenRect.h"

// Where a dialog goes on the desktop: centred on a reference rectangle and kept clear of the
// taskbar by ten pixels, and the rectangles its opening and closing animation runs between.
// Plain arithmetic; the windowing side lives with the windows.

// The bounds a dialog must stay within: its left and top no less than `Left` and `Top`, its
// left + width and top + height no more than `Right` and `Bottom`.
struct FreeArea {
    int Top = 0;
    int Bottom = 0;
    int Left = 0;
    int Right = 0;
    bool operator==(const FreeArea&) const = default;
};

enum class TaskbarEdge { Top, Bottom, Left, Right };

// Which edge a taskbar rectangle sits on, judged as the desktop always did: wider than 100
// pixels is horizontal, at the bottom when its top is below 100; otherwise vertical, on the
// right when its left is beyond 100. A taskbar exactly 100 pixels wide counts as vertical.
TaskbarEdge EdgeOfTaskbar(const ScreenRect& taskbar);

// The area free of a taskbar on the given edge of the desktop, with ten pixels to spare.
// The bounds away from the taskbar are measured from the taskbar's own extent (a horizontal
// taskbar gives the right bound, a vertical one the bottom bound); a top or left taskbar is
// assumed to start at the desktop's origin.
FreeArea FreeAreaBesideTaskbar(const ScreenRect& taskbar, const ScreenRect& desktop,
                               TaskbarEdge edge);

// The taskbar-free area: the taskbar's edge judged from its rectangle.
FreeArea GetTaskbarFreeArea(const ScreenRect& taskbar, const ScreenRect& desktop);

// The taskbar-free area of a screen whose panels take what lies between its full rectangle
// and its available rectangle. Each edge that has a panel gives its own area, the edge known
// from where the panel is rather than guessed from its width, and the dialog has to keep
// clear of them all. A screen without panels is treated as one with an empty taskbar along
// its bottom edge, which leaves ten pixels all round. The arithmetic runs relative to the
// screen's origin, so a screen that is not the first one gets the same margins.
FreeArea ScreenFreeArea(const ScreenRect& screen, const ScreenRect& available);

// The top-left corner that centres a dialog of the given size on the reference rectangle;
// halves round toward zero.
ScreenPoint CentreOn(const ScreenRect& reference, int width, int height);

// Moves a dialog's top-left corner into the free area: first up to the left and top bounds,
// then back from the right and bottom bounds, so a dialog larger than the area ends aligned
// to the right and bottom bounds.
ScreenPoint KeepInFreeArea(ScreenPoint topLeft, int width, int height, const FreeArea& area);

// Where a dialog opens: centred on the reference rectangle, then kept in the free area.
ScreenPoint PlaceDialog(const ScreenRect& reference, int width, int height, const FreeArea& area);

// The rectangle the opening animation starts from. Its right and bottom edges are fixed
// screen coordinates (100 and 20), not offsets from the cursor, so it is normally "inverted".
ScreenRect AnimationStartRect(ScreenPoint cursor);

// The rectangle the closing animation ends in: an empty one at the target's bottom-right
// corner.
ScreenRect AnimationEndRect(const ScreenRect& target);

// The same rectangle with Left <= Right and Top <= Bottom.
ScreenRect Normalized(const ScreenRect& rect);

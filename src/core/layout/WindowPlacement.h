#pragma once

#include "layout/ScreenRect.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The main window's position and size between runs, kept as one text of seven
// comma-separated integers: 200, placement flags, show command, then the left, top, right
// and bottom edges of the normal (not maximized) window rectangle.

// Show commands, as recorded; only the rectangle is restored.
inline constexpr int ShowNormal = 1;
inline constexpr int ShowMinimized = 2;
inline constexpr int ShowMaximized = 3;

std::string FormatWindowPlacement(const ScreenRect& normal, int showCommand);

// The normal rectangle of a placement text; nothing when the text does not have seven
// integer fields starting with 200, or the rectangle is empty.
std::optional<ScreenRect> ParseWindowPlacement(std::string_view text);

// Brings a window rectangle back onto the screens: it stays on the screen it overlaps most
// (the first screen when it overlaps none), shrunk to fit that screen and moved inward where an
// edge lies beyond it. Screens as their available areas; with none the rectangle is kept.
ScreenRect MoveOntoScreens(const ScreenRect& window, const std::vector<ScreenRect>& screens);

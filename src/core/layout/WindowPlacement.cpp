/*
 * Stores a window rectangle as text, reads it back strictly, and fits a rectangle onto the current
 * screens. Formatting and parsing must agree on the field order and on the leading 200. Parsing
 * checks only the text and the rectangle's size, so a position that is off the present screens is
 * accepted there and corrected by MoveOntoScreens.
 */
#include "layout/WindowPlacement.h"

#include <algorithm>
#include <charconv>

std::string FormatWindowPlacement(const ScreenRect& normal, int showCommand) {
    // The rectangle {10, 20, 810, 620} with show command 1 gives "200,0,1,10,20,810,620".
    std::string text = "200,0," + std::to_string(showCommand);
    for (int edge : {normal.Left, normal.Top, normal.Right, normal.Bottom})
        text += "," + std::to_string(edge);
    return text;
}

std::optional<ScreenRect> ParseWindowPlacement(std::string_view text) {
    std::vector<int> fields;
    std::size_t start = 0;
    // With `<=`, an empty text or a trailing comma still yields one last empty field, which is
    // then rejected.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos)
            comma = text.size();
        std::string_view field = text.substr(start, comma - start);
        while (!field.empty() && field.front() == ' ')
            field.remove_prefix(1);
        while (!field.empty() && field.back() == ' ')
            field.remove_suffix(1);
        int value = 0;
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        // from_chars stops at the first character it cannot use, so the end check is what rejects
        // "12x"; a number too large for int sets the error.
        if (field.empty() || error != std::errc() || end != field.data() + field.size())
            return std::nullopt;
        fields.push_back(value);
        start = comma + 1;
    }
    if (fields.size() != 7 || fields[0] != 200)
        return std::nullopt;
    // Fields 1 and 2 had to be integers but are otherwise ignored.
    const ScreenRect rect{fields[3], fields[4], fields[5], fields[6]};
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return std::nullopt;
    return rect;
}

namespace {

long long Overlap(const ScreenRect& a, const ScreenRect& b) {
    // Clamping to zero matters for rectangles apart on both axes, where two negative lengths would
    // multiply into a positive area. The wide type keeps large products from overflowing.
    const long long width = std::max(0LL, static_cast<long long>(std::min(a.Right, b.Right)) -
                                              std::max(a.Left, b.Left));
    const long long height = std::max(0LL, static_cast<long long>(std::min(a.Bottom, b.Bottom)) -
                                               std::max(a.Top, b.Top));
    return width * height;
}

// Moves [low, low + size) inside [min, max), the size already no larger than the room.
int Inside(int low, int size, int min, int max) {
    if (low + size > max)
        low = max - size;
    return std::max(low, min);
}

} // namespace

ScreenRect MoveOntoScreens(const ScreenRect& window, const std::vector<ScreenRect>& screens) {
    if (screens.empty())
        return window;
    const ScreenRect* best = &screens.front();
    long long bestOverlap = Overlap(window, *best);
    for (const ScreenRect& screen : screens) {
        const long long overlap = Overlap(window, screen);
        // The strict comparison lets the earlier screen win a tie.
        if (overlap > bestOverlap) {
            best = &screen;
            bestOverlap = overlap;
        }
    }
    // The size is cut before the position is set, because Inside relies on it fitting. A window
    // {1800, 100, 2200, 500} on a single 1920 × 1080 screen keeps its size and moves to {1520,
    // 100, 1920, 500}.
    const int width = std::min(window.Width(), best->Width());
    const int height = std::min(window.Height(), best->Height());
    const int left = Inside(window.Left, width, best->Left, best->Right);
    const int top = Inside(window.Top, height, best->Top, best->Bottom);
    return {left, top, left + width, top + height};
}

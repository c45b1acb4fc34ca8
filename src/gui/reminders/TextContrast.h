#pragma once

#include <QColor>

// Contrast of text against its background as the accessibility guidelines (WCAG 2) measure it:
// the ratio of the two colours' relative luminances, each plus 0.05; 1 for equal colours, 21
// for black on white. Normal text wants at least 4.5.
namespace TextContrast {

inline constexpr double Readable = 4.5;

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double RelativeLuminance(const QColor& colour);
double ContrastRatio(const QColor& a, const QColor& b);

// The red closest to pure red that reaches a readable contrast on `background`: darker on a
// light background, lighter (towards pink, still of red hue) on a dark one.
QColor ReadableRed(const QColor& background);

} // namespace TextContrast

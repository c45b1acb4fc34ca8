#include "TextContrast.h"

#include <algorithm>
#include <cmath>

namespace TextContrast {

namespace {

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double first = RelativeLuminance(a);
    const double second = RelativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor ReadableRed(const QColor& background) {
    const QColor red(255, 0, 0);
    if (ContrastRatio(red, background) >= Readable)
        return red;
    // Dark letters on a background that is closer to white than to black, light ones
    // otherwise: whichever way can reach the contrast at all.
    const double luminance = RelativeLuminance(background);
    const bool lightBackground = (1.0 + 0.05) / (luminance + 0.05) < (luminance + 0.05) / 0.05;
    QColor shade = red;
    for (int step = 1; step <= 255; ++step) {
        shade = lightBackground ? QColor(255 - step, 0, 0) : QColor(255, step, step);
        if (ContrastRatio(shade, background) >= Readable)
            break;
    }
    return shade;
}

} // namespace TextContrast

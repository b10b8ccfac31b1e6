/*
 * Moves a colour away from its background's brightness in steps of one fifth until they differ by
 * 0.45.
 */
#include "views/common/SlotTextColor.h"

#include "base/MemoryImage.h"

#include <cmath>

namespace {

// Relative brightness 0..1 with the usual weights of the three primaries.
double Brightness(const QColor& c) {
    return (0.2126 * c.red() + 0.7152 * c.green() + 0.0722 * c.blue()) / 255.0;
}

constexpr double kLeastDifference = 0.45;

} // namespace

QColor SlotTextColor(const CRgb& slot, const QColor& background) {
    QColor c(slot.r, slot.g, slot.b);
    const double dBack = Brightness(background);
    const bool bDarken = dBack >= 0.5;
    // Pure green on white differs by 0.28; two steps darken 255 to 204 and then 163, where the
    // difference is 0.54 and the loop ends.
    for (int i = 0; i < 16 && std::abs(Brightness(c) - dBack) < kLeastDifference; ++i) {
        if (bDarken)
            c = QColor(c.red() * 4 / 5, c.green() * 4 / 5, c.blue() * 4 / 5);
        else
            c = QColor(c.red() + (255 - c.red()) / 5, c.green() + (255 - c.green()) / 5,
                       c.blue() + (255 - c.blue()) / 5);
    }
    return c;
}

/*
 * Writes a signed difference as text: 8 against 10 gives -2, or -20.0 % in percent.
 */
#include "views/common/DifferenceText.h"

#include <cmath>

QString DifferenceText(double dMine, double dReference, bool bPercent) {
    const double dDelta = dMine - dReference;
    if (bPercent) {
        if (dDelta == 0.0) return "0 %";
        if (dReference == 0.0) return dDelta > 0 ? "+inf %" : "-inf %";
        // Dividing by the magnitude keeps the sign of the change: -8 against -10 gives +20.0 %.
        return QString::asprintf("%+.1f %%", dDelta / std::fabs(dReference) * 100.0);
    }
    if (dDelta == 0.0) return "0";
    return (dDelta > 0 ? "+" : "") + QString::number(dDelta, 'g', 5);
}

/*
 * Turns arrays of points into tab-separated text and reads such text back. Format writes one line
 * per point; Parse takes its column count from the first line, holds later lines to it and stops
 * at the first one it can't use. The caller must test bOk first, because after a refusal the
 * vectors may still hold the values read so far.
 */
#include "views/function/PointText.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>

namespace PointText {

namespace {
// 12 significant digits: every engineering value of a 16-bit raw value comes back to it.
QString Number(double d) {
    return QString::number(d, 'g', 12);
}
} // namespace

QString Format(const double* pX, const double* pY, int nFirst, int nLast) {
    QString strText;
    for (int i = nFirst; i <= nLast; ++i)
        strText += Number(pX[i]) + '\t' + Number(pY[i]) + '\n';
    return strText;
}

Parsed Parse(const QString& strText) {
    Parsed result;
    QStringList lines = strText.split('\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (lines.isEmpty()) {
        result.strError = "The clipboard holds no numbers.";
        return result;
    }
    // A run of separators counts as one, so "1; 2" gives two fields.
    static const QRegularExpression separators("[\\t; ]+");
    for (int nLine = 0; nLine < lines.size(); ++nLine) {
        const QStringList fields = lines[nLine].trimmed().split(separators, Qt::SkipEmptyParts);
        if (nLine == 0) result.nColumns = static_cast<int>(fields.size());
        // A blank line between points has no fields and is refused here; the loop above dropped
        // only those at the end.
        if (result.nColumns < 1 || result.nColumns > 2 || fields.size() != result.nColumns) {
            result.strError =
                QString("Line %1 of the clipboard text is not one or two numbers.").arg(nLine + 1);
            return result;
        }
        for (int c = 0; c < result.nColumns; ++c) {
            bool bNumber = false;
            const double d = fields[c].toDouble(&bNumber);
            if (!bNumber || !std::isfinite(d)) {
                result.strError =
                    QString("\"%1\" on line %2 of the clipboard text is not a number.")
                        .arg(fields[c].left(40))
                        .arg(nLine + 1);
                return result;
            }
            (c == 0 ? result.first : result.second).push_back(d);
        }
    }
    result.bOk = true;
    return result;
}

} // namespace PointText

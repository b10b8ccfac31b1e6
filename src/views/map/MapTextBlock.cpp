/*
 * Turns clipboard text into a row-major block of numbers and joins cell texts back into lines.
 * Parse fills a separate result and hands it over once every field has passed, so a failure leaves
 * the caller's block empty.
 */
#include "views/map/MapTextBlock.h"

#include <QStringList>

#include <cmath>

namespace MapTextBlock {

bool Parse(const QString& strText, CBlock& block) {
    block = CBlock();
    QString strAll = strText;
    strAll.replace("\r\n", "\n");
    strAll.replace('\r', '\n');
    QStringList lines = strAll.split('\n');
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    if (lines.isEmpty()) return false;
    // One tab anywhere decides for the whole text: "1,5", a tab and "2" split at the tab, and
    // "1,5" then fails as a number.
    const QChar cSeparator = strAll.contains('\t') ? QChar('\t') : QChar(',');
    CBlock result;
    for (const QString& strLine : lines) {
        const QStringList fields = strLine.split(cSeparator);
        if (result.nRows == 0)
            result.nCols = static_cast<int>(fields.size());
        else if (fields.size() != result.nCols)
            return false;
        for (const QString& strField : fields) {
            bool bOk = false;
            const double d = strField.trimmed().toDouble(&bOk);
            if (!bOk || !std::isfinite(d)) return false;
            result.values.push_back(d);
        }
        ++result.nRows;
    }
    block = std::move(result);
    return true;
}

QString Join(const std::vector<QString>& cells, int nCols) {
    QString strText;
    if (nCols <= 0) return strText;
    for (size_t i = 0; i < cells.size(); ++i) {
        strText += cells[i];
        // With nCols 2, i = 1 ends the line.
        strText += (i + 1) % static_cast<size_t>(nCols) == 0 ? QChar('\n') : QChar('\t');
    }
    return strText;
}

} // namespace MapTextBlock

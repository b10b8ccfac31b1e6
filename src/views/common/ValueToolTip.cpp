/*
 * Builds the multi-line tip for one stored value and shows or hides it. ValueToolTip writes the
 * item and place, then the address and raw value, then one line for each loaded image. Raw values
 * pass through the tip's scaling and then through Shown, so values and differences have the same
 * format.
 */
#include "views/common/ValueToolTip.h"

#include "document/OrvelDoc.h"
#include "resources/Resource.h"
#include "resources/ValueFormat.h"
#include "resources/ValueWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QToolTip>

#include <climits>

namespace {

// A value through the item's FORMAT when it shows real numbers, else as a plain number.
QString Shown(const std::string& strFormat, double d) {
    if (!strFormat.empty() && strFormat.back() == 'f')
        return QString::fromStdString(FormatValue(strFormat, d)).trimmed();
    return QString::number(d, 'g', 10);
}

QString Hex(long long n, int nDigits) {
    // Upper-casing also changes the prefix, so it is put back: 0xff becomes 0XFF and then 0xFF.
    return QString("0x%1")
        .arg(static_cast<qulonglong>(n), nDigits, 16, QChar('0'))
        .toUpper()
        .replace("0X", "0x");
}

} // namespace

QString ValueToolTip(const COrvelDoc& doc, const CValueTip& tip) {
    // The document reads by int, so an offset that doesn't fit becomes -1 instead of being cut to
    // some other address.
    const int nAddress =
        tip.nOffset >= INT_MIN && tip.nOffset <= INT_MAX ? static_cast<int>(tip.nOffset) : -1;
    QString text = tip.pItem ? "\"" + QString::fromStdString(RefusalName(*tip.pItem)) + "\"" : "";
    if (!tip.strPlace.isEmpty()) text += ", " + tip.strPlace;
    const int nDigits = (tip.scaling.nType & 0x0F) == 2 ? 4 : 2;
    const int nRaw = doc.ReadValue(nAddress, tip.scaling.nType, 0);
    // The mask drops the sign extension of a negative value: -2 at four digits shows as 0xFFFE
    // (-2).
    text += QString("\nAddress %1, raw %2 (%3)")
                .arg(Hex(doc.ShownAddress(tip.nOffset) & 0xFFFFFFFF, 4))
                .arg(Hex(static_cast<unsigned>(nRaw) & (nDigits == 4 ? 0xFFFF : 0xFF), nDigits))
                .arg(nRaw);
    const QString units = tip.strUnits.empty() ? "" : " " + QString::fromStdString(tip.strUnits);
    // Memory 1's scaled value, the base that the differences of the later images are taken from.
    const double first = tip.scaling.ToEng(nRaw);
    for (int k = 0; k < doc.m_nCount; ++k) {
        const double v = tip.scaling.ToEng(doc.ReadValue(nAddress, tip.scaling.nType, k));
        const QString name =
            QFileInfo(QString::fromStdString(doc.m_Image[static_cast<size_t>(k)].m_strPath))
                .fileName();
        // Name, value and units go in with one arg call, so a file name containing "%3" isn't
        // mistaken for a placeholder.
        text += QString("\n%1%2: %3%4")
                    .arg(k + 1)
                    .arg(name.isEmpty() ? "" : " " + name, Shown(tip.strFormat, v), units);
        if (k > 0) {
            const double d = v - first;
            // Only the plus is added by hand, since a negative number brings its own sign: 7.5
            // against 5 gives (+2.5).
            text += QString("  (%1%2)").arg(d > 0 ? "+" : "", Shown(tip.strFormat, d));
        }
    }
    return text;
}

void ShowToolTip(QWidget* pWidget, const QHelpEvent& help, const QString& text) {
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help.globalPos(), text, pWidget);
}

/*
 * Draws and caches the small numbered pictures, and converts definition texts between stored bytes
 * and QString. Picture draws through Drawn only when the pixmap cache has no entry, and Drawn
 * takes its square colours from SwatchColour. DefinitionBytes is the counterpart of DisplayText
 * and calls it to find out whether a text was edited at all.
 */
#include "views/common/StatePictures.h"

#include "base/MemorySet.h"

#include <QFont>
#include <QPainter>
#include <QPixmapCache>
#include <QStringDecoder>

#include <algorithm>

namespace StatePictures {

// The swatch of slot record n is that record's starting colour, so it follows the slots.
QColor SwatchColour(int nNumber) {
    if (nNumber < 1 || nNumber > CMemorySet::kMaxImages) return QColor(Qt::transparent);
    const CRgb c = CMemorySet::DefaultColor(nNumber);
    return QColor(c.r, c.g, c.b);
}

namespace {
QPixmap Drawn(int nNumber) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    if (nNumber >= 1 && nNumber <= 8) {
        p.fillRect(QRect(2, 2, 12, 12), SwatchColour(nNumber));
        p.setPen(QColor(128, 128, 128));
        // A one-pixel outline reaches one pixel beyond the rectangle's size, so 11 here frames the
        // 12 x 12 fill exactly.
        p.drawRect(QRect(2, 2, 11, 11));
    } else if (nNumber >= kFirstLevel && nNumber < kFirstLevel + 4) {
        static const char letters[4] = {'B', 'A', 'E', 'G'};
        static const QColor colours[4] = {{0, 128, 0}, {0, 0, 255}, {255, 0, 255}, {255, 0, 0}};
        // Index into both tables: number 10 gives 1, a blue A.
        const int k = nNumber - kFirstLevel;
        p.fillRect(QRect(1, 1, 14, 14), Qt::white);
        p.setPen(colours[k]);
        p.drawRect(QRect(1, 1, 13, 13));
        QFont font("Sans");
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(1, 1, 14, 14), Qt::AlignCenter, QString(QChar(letters[k])));
    }
    return pm;
}
} // namespace

// Each entry of the overview asks for its picture whenever it is measured or drawn, so a
// picture is drawn once and then taken from Qt's pixmap cache.
QPixmap Picture(int nNumber) {
    // All numbers out of range share key 0, so they cost one blank cache entry between them.
    if (nNumber < 1 || nNumber > kCount) nNumber = 0;
    const QString strKey = QStringLiteral("tarvelo-state-picture-%1").arg(nNumber);
    QPixmap pm;
    if (!QPixmapCache::find(strKey, &pm)) {
        pm = Drawn(nNumber);
        QPixmapCache::insert(strKey, pm);
    }
    return pm;
}

} // namespace StatePictures

QString DisplayText(const std::string& strText) {
    // Stateless makes a sequence cut off at the end of the text count as an error instead of being
    // held back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString strUtf8 = decoder(QByteArray::fromStdString(strText));
    if (!decoder.hasError()) return strUtf8;
    return QString::fromLatin1(strText.data(), static_cast<qsizetype>(strText.size()));
}

std::string DefinitionBytes(const QString& strText, const std::string& strOriginal) {
    if (strText == DisplayText(strOriginal)) return strOriginal;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString strDecoded = decoder(QByteArray::fromStdString(strOriginal)); // decodes now
    // Valid only after the conversion above has run; a plain ASCII original has no error and so
    // counts as UTF-8.
    const bool bLatin1 = decoder.hasError();
    const bool bFits =
        std::all_of(strText.begin(), strText.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    // With an original holding the single byte 0xFC for ü, an edited text with ü stores that byte
    // again, but adding a € (U+20AC) turns the whole text into UTF-8.
    return bLatin1 && bFits ? strText.toLatin1().toStdString() : strText.toStdString();
}

/*
 * Keeps the formatted text of grid cells in one growing array per image and hands out a stored
 * text for as long as the value's bits stay the same. Prepare has to run before TextOf, which
 * formats and measures with the format, font and widths stored there. TextOf fills an entry on
 * demand and decides in the same step which way of drawing suits it.
 */
#include "views/map/MapCellTexts.h"

#include "resources/ValueFormat.h"
#include "views/map/MapLabels.h"

#include <QFontMetrics>
#include <QString>

#include <bit>

void CMapCellTexts::Prepare(const std::string& strFormat, const QFont& font, int nColWidth,
                            int nCharWidth) {
    if (strFormat == m_strFormat && font == m_Font && nColWidth == m_nColWidth &&
        nCharWidth == m_nCharWidth)
        return;
    m_strFormat = strFormat;
    m_Font = font;
    m_nColWidth = nColWidth;
    m_nCharWidth = nCharWidth;
    for (auto& texts : m_Texts)
        texts.clear();
}

const CMapCellTexts::Text& CMapCellTexts::TextOf(int k, size_t i, double v) {
    std::vector<Text>& texts = m_Texts[static_cast<size_t>(k) % m_Texts.size()];
    // Growing the array can move its entries, so a reference returned earlier for the same image
    // may no longer be valid.
    if (i >= texts.size()) texts.resize(i + 1);
    Text& text = texts[i];
    const auto nBits = std::bit_cast<uint64_t>(v);
    if (text.bFormatted && text.nValueBits == nBits) return text;
    text.nValueBits = nBits;
    text.bFormatted = true;
    const QString strShown =
        QString::fromStdString(FormatValue(m_strFormat, v)).left(CLabelReader::kMaxChars);
    bool bLatin1 = true;
    for (QChar ch : strShown)
        bLatin1 = bLatin1 && ch.unicode() < 256;
    // Most values fit their cell; a long one is cut at the cell's edge.
    const bool bFits =
        strShown.size() * m_nCharWidth + 3 < m_nColWidth - 2 &&
        (strShown.size() < 6 || QFontMetrics(m_Font).horizontalAdvance(strShown) < m_nColWidth - 4);
    text.bPlain = bLatin1 && bFits;
    text.strText = text.bPlain ? strShown.toLatin1().toStdString() : strShown.toStdString();
    return text;
}

/*
 * Turns Latin-1 text into glyph numbers and positions by table lookup and paints them grouped by
 * colour. SetFont must come first, because the tables start as zeros. Draw uses the current raw
 * font for glyph numbers looked up earlier, so changing the font between adding and drawing would
 * mismatch them.
 */
#include "views/common/GlyphBatch.h"

#include <QGlyphRun>
#include <QPainter>
#include <QString>

void CGlyphBatch::SetFont(const QFont& font) {
    if (m_bBuilt && font == m_Font) return;
    m_Font = font;
    m_bBuilt = true;
    m_RawFont = QRawFont::fromFont(font);
    QString strAll;
    // Codes below 32 borrow the space glyph, so strAll has one character per table index.
    for (int i = 0; i < 256; ++i)
        strAll += QChar(i < 32 ? ' ' : i);
    const QList<quint32> glyphs = m_RawFont.glyphIndexesForString(strAll);
    const QList<QPointF> advances = m_RawFont.advancesForGlyphIndexes(glyphs);
    for (int i = 0; i < 256 && i < glyphs.size(); ++i) {
        m_Glyph[static_cast<size_t>(i)] = glyphs[i];
        m_dAdvance[static_cast<size_t>(i)] = i < advances.size() ? advances[i].x() : 0.0;
    }
}

// The reference holds only until the next call, since a new colour may move the vector's elements.
CGlyphBatch::Run& CGlyphBatch::RunOf(QRgb colour) {
    // A paint has few colours (one per image, or a handful by value): a short linear search.
    for (Run& run : m_Runs)
        if (run.colour == colour) return run;
    m_Runs.push_back(Run{colour, {}, {}});
    return m_Runs.back();
}

void CGlyphBatch::Add(QRgb colour, int x, int y, const char* pszText) {
    Run& run = RunOf(colour);
    double dx = x;
    for (const char* p = pszText; *p; ++p) {
        const auto ch = static_cast<uint8_t>(*p);
        // A blank adds no glyph but still moves the pen by its advance.
        if (ch != ' ') {
            run.glyphs.push_back(m_Glyph[ch]);
            run.positions.push_back(QPointF(dx, y));
        }
        dx += m_dAdvance[ch];
    }
}

void CGlyphBatch::AddChar(QRgb colour, int x, int y, uint8_t ch) {
    Run& run = RunOf(colour);
    run.glyphs.push_back(m_Glyph[ch]);
    run.positions.push_back(QPointF(x, y));
}

void CGlyphBatch::Draw(QPainter& painter) {
    for (Run& run : m_Runs) {
        if (run.glyphs.isEmpty()) continue;
        QGlyphRun glyphs;
        glyphs.setRawFont(m_RawFont);
        glyphs.setGlyphIndexes(run.glyphs);
        glyphs.setPositions(run.positions);
        painter.setPen(QColor::fromRgb(run.colour));
        painter.drawGlyphRun(QPointF(0, 0), glyphs);
        run.glyphs.clear();
        run.positions.clear();
    }
}

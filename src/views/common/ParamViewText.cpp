/*
 * Measures and draws short texts from per-character glyph and advance tables that SetFont fills.
 * IsTableText decides the path for a whole text: one character outside the tables sends all of it
 * through QFontMetrics or QPainter::drawText. Draw paints at once, while Queue gathers glyphs by
 * colour until Flush paints them. Because the gathered glyph indexes belong to the font set at
 * that moment, Flush has to come before the next SetFont. The const methods reuse mutable buffers,
 * so one object can't serve two threads at once.
 */
#include "views/common/ParamViewText.h"

#include "views/common/StatePictures.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace {
// Text from a definition as every view shows it (UTF-8 when valid, else Latin-1).
QString FromBytes(std::string_view text) {
    return DisplayText(std::string(text));
}
} // namespace

void CParamViewText::SetFont(const QFont& font) {
    m_Font = font;
    m_RawFont = QRawFont::fromFont(font);
    // Cleared before the early returns, so an unusable raw font or a glyph count that doesn't
    // match leaves no character known and every non-empty text takes the painter's route.
    m_bKnown.fill(false);
    if (!m_RawFont.isValid()) return;
    QString chars;
    for (int c = 0x20; c < 0x7F; ++c)
        chars += QChar(c);
    const QList<quint32> glyphs = m_RawFont.glyphIndexesForString(chars);
    if (glyphs.size() != chars.size()) return;
    const QList<QPointF> advances = m_RawFont.advancesForGlyphIndexes(glyphs);
    for (int c = 0x20; c < 0x7F; ++c) {
        const quint32 g = glyphs[c - 0x20];
        m_nGlyph[static_cast<size_t>(c)] = g;
        m_dAdvance[static_cast<size_t>(c)] = advances[c - 0x20].x();
        // Glyph index 0 is the font's missing-glyph box, so such a character stays unknown and
        // gets the painter's font fallback.
        m_bKnown[static_cast<size_t>(c)] = g != 0;
    }
    m_run.setRawFont(m_RawFont);
}

bool CParamViewText::IsTableText(std::string_view text) const {
    for (unsigned char c : text)
        if (!m_bKnown[c]) return false;
    return true;
}

int CParamViewText::Width(std::string_view text) const {
    if (!IsTableText(text)) return QFontMetrics(m_Font).horizontalAdvance(FromBytes(text));
    qreal d = 0;
    for (unsigned char c : text)
        d += m_dAdvance[c];
    // Rounds the sum once, not each advance: three advances of 5.4 give 16, where rounding each
    // first would give 15.
    return static_cast<int>(std::lround(d));
}

void CParamViewText::Draw(QPainter& painter, int x, int y, std::string_view text) const {
    if (text.empty()) return;
    if (!IsTableText(text)) {
        painter.setFont(m_Font);
        painter.drawText(x, y, FromBytes(text));
        return;
    }
    m_glyphs.resize(static_cast<qsizetype>(text.size()));
    m_positions.resize(static_cast<qsizetype>(text.size()));
    qreal dx = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        m_glyphs[static_cast<qsizetype>(i)] = m_nGlyph[c];
        m_positions[static_cast<qsizetype>(i)] = QPointF(dx, 0);
        dx += m_dAdvance[c];
    }
    m_run.setGlyphIndexes(m_glyphs);
    m_run.setPositions(m_positions);
    painter.drawGlyphRun(QPointF(x, y), m_run);
}

void CParamViewText::Queue(QPainter& painter, int x, int y, std::string_view text,
                           const QColor& crText) const {
    if (text.empty()) return;
    if (!IsTableText(text)) {
        painter.setPen(crText);
        Draw(painter, x, y, text);
        return;
    }
    // Batches are matched by the full RGBA value, so the same colour with another alpha gets its
    // own batch.
    const QRgb cr = crText.rgba();
    Batch* pBatch = nullptr;
    for (Batch& b : m_batches)
        if (b.crText == cr) pBatch = &b;
    if (!pBatch) pBatch = &m_batches.emplace_back(Batch{cr, {}, {}});
    // Positions are absolute here, unlike Draw's, which start at 0; that is why Flush draws its
    // runs at the origin.
    qreal dx = x;
    for (unsigned char c : text) {
        pBatch->glyphs.append(m_nGlyph[c]);
        pBatch->positions.append(QPointF(dx, y));
        dx += m_dAdvance[c];
    }
}

void CParamViewText::Flush(QPainter& painter) const {
    for (Batch& b : m_batches) {
        if (b.glyphs.isEmpty()) continue;
        painter.setPen(QColor::fromRgba(b.crText));
        m_run.setGlyphIndexes(b.glyphs);
        m_run.setPositions(b.positions);
        painter.drawGlyphRun(QPointF(0, 0), m_run);
        // The batch keeps its colour and loses its glyphs, so the next paint finds it again and a
        // Flush with nothing queued draws nothing.
        b.glyphs.clear();
        b.positions.clear();
    }
}

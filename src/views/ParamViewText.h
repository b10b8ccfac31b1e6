#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>

#include <array>
#include <string_view>

class QPainter;

// Single-byte texts drawn glyph by glyph from tables made once per font: the parameter list
// draws thousands of short texts per paint, and shaping each of them again costs more than
// everything else it does. A text with a character the font has no glyph for is measured and
// drawn by the painter's own text routine instead, so that font fallback still applies.
class CParamViewText {
public:
    void SetFont(const QFont& font);
    const QFont& Font() const { return m_Font; }
    int Width(std::string_view text) const;
    // Draws text with its left end at x and its baseline at y in the painter's pen colour.
    void Draw(QPainter& painter, int x, int y, std::string_view text) const;

private:
    bool IsTableText(std::string_view text) const;

    QFont m_Font;
    QRawFont m_RawFont;
    std::array<quint32, 256> m_nGlyph{};
    std::array<qreal, 256> m_dAdvance{};
    std::array<bool, 256> m_bKnown{};
    mutable QList<quint32> m_glyphs;   // reused by every Draw
    mutable QList<QPointF> m_positions;
    mutable QGlyphRun m_run;
};

#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QRawFont>

#include <array>
#include <string_view>
#include <vector>

class QPainter;

// Texts drawn glyph by glyph from tables made once per font: the parameter list draws
// thousands of short texts per paint, and shaping each of them again costs more than
// everything else it does. The tables cover printable ASCII; any other text (accents in
// UTF-8 or Latin-1, a character the font lacks) is measured and drawn by the painter's own
// text routine, so that decoding and font fallback still apply.
class CParamViewText {
public:
    void SetFont(const QFont& font);
    const QFont& Font() const { return m_Font; }
    int Width(std::string_view text) const;
    // Draws text with its left end at x and its baseline at y in the painter's pen colour.
    void Draw(QPainter& painter, int x, int y, std::string_view text) const;
    // Draws text in crText later, at Flush, together with every other text of that colour:
    // one glyph run per colour instead of one per text. A text the tables do not cover is
    // drawn at once.
    void Queue(QPainter& painter, int x, int y, std::string_view text, const QColor& crText) const;
    void Flush(QPainter& painter) const;

private:
    bool IsTableText(std::string_view text) const;

    QFont m_Font;
    QRawFont m_RawFont;
    std::array<quint32, 256> m_nGlyph{};
    std::array<qreal, 256> m_dAdvance{};
    std::array<bool, 256> m_bKnown{};
    mutable QList<quint32> m_glyphs; // reused by every Draw
    mutable QList<QPointF> m_positions;
    mutable QGlyphRun m_run;
    struct Batch {
        QRgb crText;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    mutable std::vector<Batch> m_batches;
};

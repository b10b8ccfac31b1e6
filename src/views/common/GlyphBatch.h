#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRgb>

#include <array>
#include <cstdint>
#include <vector>

class QPainter;

// Text of many small boxes drawn as a few glyph runs: one run per colour, each glyph at a
// position of its own. A view that draws thousands of two-character cells per paint (the
// hex view) collects them here and draws them in one call per colour instead of one text
// call per cell. Characters are Latin-1 bytes; their glyphs come from one font.
class CGlyphBatch {
public:
    // Rebuilds the glyph table when the font differs from the one it was built for.
    void SetFont(const QFont& font);

    // The text's characters left to right from x, on the baseline y, in the colour.
    void Add(QRgb colour, int x, int y, const char* pszText);
    void AddChar(QRgb colour, int x, int y, uint8_t ch);
    // Draws what was added and empties the batch.
    void Draw(QPainter& painter);

private:
    struct Run {
        QRgb colour;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    Run& RunOf(QRgb colour);

    QFont m_Font;
    bool m_bBuilt = false;
    QRawFont m_RawFont;
    std::array<quint32, 256> m_Glyph{};
    std::array<double, 256> m_dAdvance{};
    std::vector<Run> m_Runs;
};

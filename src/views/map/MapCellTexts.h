#pragma once

#include <QFont>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The texts of the map grid's cells, formatted once per value instead of once per paint.
// Each entry remembers the value it was formatted from, so a cell whose value changed is
// formatted again when it is next drawn, whoever changed it. Everything is forgotten when
// the format, the font or the cell width changes.
class CMapCellTexts {
public:
    struct Text {
        uint64_t nValueBits = 0; // the value's bits (a NaN equals itself)
        bool bFormatted = false;
        // Drawn through the grid's glyph runs: Latin-1 only and inside its cell. Otherwise
        // the cell draws strText with shaping, cut at the cell's edge.
        bool bPlain = false;
        std::string strText;
    };

    // Forgets every text when one of these differs from the last call.
    void Prepare(const std::string& strFormat, const QFont& font, int nColWidth, int nCharWidth);
    // The text of cell i of image k for value v.
    const Text& TextOf(int k, size_t i, double v);

private:
    std::string m_strFormat;
    QFont m_Font;
    int m_nColWidth = -1;
    int m_nCharWidth = -1;
    std::array<std::vector<Text>, 8> m_Texts;
};

#pragma once

#include <QFont>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The 60-byte font record the settings keep ("TextFont", "GraphicFont"), little-endian:
// height (negative = character height in device pixels), width, escapement, orientation,
// weight (32-bit each), italic, underline, strike-out, character set, output precision,
// clip precision, quality, pitch and family (one byte each), face name (32 bytes,
// zero-terminated).
struct CFontRecord {
    static constexpr int kSize = 60;
    static constexpr int kFaceSize = 32;

    int32_t m_nHeight = 0;
    int32_t m_nWidth = 0;
    int32_t m_nEscapement = 0;
    int32_t m_nOrientation = 0;
    int32_t m_nWeight = 0;
    uint8_t m_nItalic = 0;
    uint8_t m_nUnderline = 0;
    uint8_t m_nStrikeOut = 0;
    uint8_t m_nCharSet = 1; // "default" character set
    uint8_t m_nOutPrecision = 0;
    uint8_t m_nClipPrecision = 0;
    uint8_t m_nQuality = 0;
    uint8_t m_nPitchAndFamily = 0;
    std::string m_strFace;

    // Nothing unless the data is exactly 60 bytes.
    static std::optional<CFontRecord> FromBytes(const std::vector<uint8_t>& data);
    std::vector<uint8_t> ToBytes() const;

    // A "Courier New" record of the given point size for a screen of nDpiY dots per inch.
    static CFontRecord MakeDefault(int nPoints, int nDpiY);
    // The record of a chosen font: its pixel height, weight, italic and face; no effects.
    static CFontRecord FromFont(const QFont& font, int nDpiY);
    QFont ToFont() const;
    // The point size shown beside the Options buttons: -height x 72 / dpi, rounded.
    int PointSize(int nDpiY) const;

    bool operator==(const CFontRecord& o) const { return ToBytes() == o.ToBytes(); }
};

// Vertical dots per inch of the primary screen (96 without one).
int ScreenDpiY();

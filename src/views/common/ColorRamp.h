#pragma once

#include <QImage>
#include <QRgb>

#include <array>

// The 256-colour ramp shared by the map, hex and kaleidoscope views: a hue circle at a
// fixed saturation and intensity (entry 0 violet-blue through green and yellow to red and
// back towards violet at 255), or a grey ramp. Entry i of Colors() and of the palette is
// the same colour, so an 8-bit indexed picture drawn through Palette() shows the ramp.
class ColorRamp {
public:
    static constexpr int kSaturation = 175;
    static constexpr int kIntensity = 175;

    ColorRamp() { BuildRamp(true); }

    // true: the colour ramp; false: entry i is the grey (i, i, i).
    void BuildRamp(bool bColor);
    bool IsColor() const { return m_bColor; }

    // Entry nIndex, the index limited to 0 .. 255.
    QRgb RampColor(int nIndex) const;

    // The 256 entries as a colour table for QImage::Format_Indexed8.
    QList<QRgb> Palette() const;
    void CopyPalette(QImage& image) const { image.setColorTable(Palette()); }

    // A 16 x 256 indexed picture with the ramp as its palette, row i filled with index i.
    QImage MakeRampBitmap() const;

    // The colour of hue byte h at saturation byte s and intensity byte v, on the 255-step
    // hue circle the ramp uses.
    static QRgb HueColor(int nHue, int nSaturation, int nIntensity);

private:
    std::array<QRgb, 256> m_Colors{};
    bool m_bColor = true;
};

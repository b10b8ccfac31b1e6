/*
 * Fills a table of 256 colours, from a hue circle or as greys, and hands it out singly, as a
 * palette or as an indexed picture. BuildRamp rewrites the whole table, but a palette or picture
 * made earlier keeps its old colours and has to be fetched again.
 */
#include "views/common/ColorRamp.h"

#include <algorithm>
#include <cmath>

QRgb ColorRamp::HueColor(int nHue, int nSaturation, int nIntensity) {
    const double dH = nHue * 0.02463992156862745;
    const double dS = nSaturation / 255.0;
    const double dA = (1.0 - dS) / 3.0;
    // The circle has three sectors of 85 steps, and the angle is taken from the start of its own
    // sector.
    double dG = dH;
    if (nHue > 170)
        dG = dH - 4.188786666666666;
    else if (nHue > 85)
        dG = dH - 2.094393333333333;
    const double dDen = std::cos(1.0471966666666666 - dG);
    const double dQuot = dDen != 0.0 ? dS * std::cos(dG) / dDen
                                     : dS * std::cos(dG) / std::cos(1.1471966666666666 - dG);
    const double dT = (1.0 + dQuot) / 3.0;
    double dRed, dGreen, dBlue;
    if (nHue <= 85) {
        dRed = dT;
        dBlue = dA;
        dGreen = 1.0 - (dA + dT);
    } else if (nHue <= 170) {
        dRed = dA;
        dGreen = dT;
        dBlue = 1.0 - (dA + dT);
    } else {
        dGreen = dA;
        dBlue = dT;
        dRed = 1.0 - (dA + dT);
    }
    // A share can come out a hair below zero at the sector edges; a channel never does.
    const auto channel = [nIntensity](double dShare) {
        // The three shares add up to 1, so equal shares of a third give the intensity itself. Hue
        // 0 at full saturation has a red share of 1: 175 * 3 = 525, cut to 255.
        return static_cast<int>(std::clamp(nIntensity * dShare * 3.0, 0.0, 255.0));
    };
    return qRgb(channel(dRed), channel(dGreen), channel(dBlue));
}

void ColorRamp::BuildRamp(bool bColor) {
    m_bColor = bColor;
    // The hue runs backwards from 180 and reaches 0 at entry 180. Adding 256 is needed because %
    // keeps the minus sign: entry 181 gives -1, then 255.
    for (int i = 0; i < 256; ++i)
        m_Colors[i] = bColor ? HueColor(((180 - i) % 256 + 256) % 256, kSaturation, kIntensity)
                             : qRgb(i, i, i);
}

QRgb ColorRamp::RampColor(int nIndex) const {
    return m_Colors[std::clamp(nIndex, 0, 255)];
}

QList<QRgb> ColorRamp::Palette() const {
    return QList<QRgb>(m_Colors.begin(), m_Colors.end());
}

QImage ColorRamp::MakeRampBitmap() const {
    QImage image(16, 256, QImage::Format_Indexed8);
    CopyPalette(image);
    for (int y = 0; y < 256; ++y)
        std::fill_n(image.scanLine(y), 16, static_cast<uchar>(y));
    return image;
}

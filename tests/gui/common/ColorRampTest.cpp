// Catches a ramp that drifts from its hue circle (wrong sector, wrong rounding, an index
// not limited) or a palette whose entries differ from the colours the views draw with.
#include "views/common/ColorRamp.h"

#include <gtest/gtest.h>

namespace {

struct RampCase {
    int nIndex;
    int nRed, nGreen, nBlue;
};

TEST(ColorRamp, EntriesOfTheColourRamp) {
    const RampCase cases[] = {
        {0, 127, 54, 255},  {64, 54, 255, 204},  {128, 210, 255, 54},
        {180, 255, 54, 54}, {250, 155, 54, 255},
    };
    ColorRamp ramp;
    for (const RampCase& c : cases) {
        SCOPED_TRACE(c.nIndex);
        const QRgb rgb = ramp.RampColor(c.nIndex);
        EXPECT_EQ(qRed(rgb), c.nRed);
        EXPECT_EQ(qGreen(rgb), c.nGreen);
        EXPECT_EQ(qBlue(rgb), c.nBlue);
    }
}

TEST(ColorRamp, IndexIsLimitedAndGreyRampIsTheIndex) {
    ColorRamp ramp;
    EXPECT_EQ(ramp.RampColor(-5), ramp.RampColor(0));
    EXPECT_EQ(ramp.RampColor(1000), ramp.RampColor(255));
    ramp.BuildRamp(false);
    EXPECT_FALSE(ramp.IsColor());
    EXPECT_EQ(ramp.RampColor(0), qRgb(0, 0, 0));
    EXPECT_EQ(ramp.RampColor(77), qRgb(77, 77, 77));
    EXPECT_EQ(ramp.RampColor(300), qRgb(255, 255, 255));
}

TEST(ColorRamp, BitmapRowsShowTheirEntries) {
    ColorRamp ramp;
    const QImage bar = ramp.MakeRampBitmap();
    ASSERT_EQ(bar.size(), QSize(16, 256));
    ASSERT_EQ(bar.format(), QImage::Format_Indexed8);
    for (int y : {0, 64, 180, 255}) {
        EXPECT_EQ(bar.pixelIndex(0, y), y);
        EXPECT_EQ(bar.pixel(15, y), ramp.RampColor(y));
    }
    const QList<QRgb> palette = ramp.Palette();
    ASSERT_EQ(palette.size(), 256);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(palette[i], ramp.RampColor(i));
}

} // namespace

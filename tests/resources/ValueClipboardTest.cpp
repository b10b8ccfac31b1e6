// The value clipboard: sizing, bounds and the failure that leaves it empty.
#include "resources/ValueClipboard.h"

#include <gtest/gtest.h>

namespace {

TEST(ValueClipboard, GridIsRowMajorAndBounded) {
    ValueClipboard& clip = ValueClipboard::Instance();
    ASSERT_EQ(clip.Reset(3, 2), 0);
    clip.Set(2, 1, -7);
    // With three columns, (3, 0) has the same row-major index as (0, 1), so a check of the flat
    // index alone would let it through.
    clip.Set(3, 0, 99); // outside: ignored
    EXPECT_EQ(clip.Get(2, 1), -7);
    EXPECT_EQ(clip.Get(0, 0), 0);
    EXPECT_EQ(clip.Get(-1, 0), 0);
    EXPECT_EQ(clip.Columns(), 3);
    EXPECT_EQ(clip.Rows(), 2);
}

TEST(ValueClipboard, ImpossibleSizeLeavesItEmpty) {
    ValueClipboard& clip = ValueClipboard::Instance();
    // A filled grid comes first, so that the failed Reset is seen to drop the old contents too.
    ASSERT_EQ(clip.Reset(2, 2), 0);
    EXPECT_EQ(clip.Reset(2147483647, 2147483647), -1);
    EXPECT_TRUE(clip.IsEmpty());
    EXPECT_EQ(clip.Reset(-1, 4), -1);
    EXPECT_EQ(clip.Get(0, 0), 0);
}

} // namespace

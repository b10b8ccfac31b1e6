// The export's value cache: whatever formats and values it is asked for (many formats,
// long literal texts that make it start again, values that fall on one slot), every answer
// is exactly FormatValue's and no answer is read from a table it has let go.
#include "io/ValueTextCache.h"
#include "resources/ValueFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ValueTextCache, AnswersAreFormatValuesAcrossEveryRestart) {
    std::vector<std::string> formats;
    for (int i = 0; i < 80; ++i) // more formats than it keeps, each with a long text
        formats.push_back(std::string(150, static_cast<char>('a' + i % 26)) + std::to_string(i) +
                          " %3.2f");
    formats.push_back("%s"); // refused: the default format's text
    CValueTextCache cache;
    for (int round = 0; round < 3; ++round)
        for (size_t f = 0; f < formats.size(); ++f)
            for (int v = 0; v < 300; ++v) {
                const double d = v * 0.5 + static_cast<double>(f);
                const std::string& text = cache.Get(formats[f], d);
                ASSERT_EQ(text, FormatValue(formats[f], d)) << f << " " << v;
            }
    // Fewer formats, but so many long texts that the text budget makes it start again.
    for (size_t f = 0; f < 20; ++f)
        for (int v = 0; v < 3000; ++v) {
            const double d = v + 0.25;
            ASSERT_EQ(cache.Get(formats[f], d), FormatValue(formats[f], d)) << f << " " << v;
        }
    // Two formats taking turns, values that share slots.
    for (int v = 0; v < 20000; ++v) {
        const double d = v * 4096.0;
        ASSERT_EQ(cache.Get(formats[v % 2], d), FormatValue(formats[v % 2], d));
    }
}

} // namespace

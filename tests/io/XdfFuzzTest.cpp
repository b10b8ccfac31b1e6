// Random and mutated definitions into the XDF import (through the same entry point the
// libFuzzer build uses), seeded and bounded in time: a crash, a hang or an item outside the
// image would show here first.
#include "XdfTestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize);

namespace {

// The budget is looked at between runs only, so one import that hangs is not cut short by it and
// shows as a test that does not end.
constexpr auto kBudget = std::chrono::seconds(3);

// Works on its own copy and returns it, so the seeds stay as read. Each call makes 1 to 8 edits,
// and each edit sees the result of those before it.
std::vector<uint8_t> Mutate(std::vector<uint8_t> bytes, std::mt19937& rng) {
    std::uniform_int_distribution<int> edits(1, 8);
    const int n = edits(rng);
    const char* tokens[] = {"<",
                            ">",
                            "/>",
                            "\"",
                            "&",
                            "&#0;",
                            "0x",
                            "-",
                            "99999999999999999999",
                            "-2147483648",
                            "1e999",
                            "X",
                            "(",
                            ")",
                            "/0",
                            "<XDFAXIS id=\"z\">",
                            "mmedmajorstridebits=\"-8\"",
                            "\xff\xfe",
                            "\0"};
    // An erase can take the last byte. The loop then stops, because size() - 1 on an empty buffer
    // would wrap to the largest size_t.
    for (int i = 0; i < n && !bytes.empty(); ++i) {
        std::uniform_int_distribution<size_t> at(0, bytes.size() - 1);
        const size_t p = at(rng);
        switch (rng() % 4) {
        case 0:
            bytes[p] = static_cast<uint8_t>(rng());
            break;
        // Removes 0 to 15 bytes from p on. The end is clamped to the buffer: with 10 bytes, p = 8
        // and a length of 5, only bytes 8 and 9 go.
        case 1:
            bytes.erase(bytes.begin() + static_cast<ptrdiff_t>(p),
                        bytes.begin() +
                            static_cast<ptrdiff_t>(std::min(bytes.size(), p + rng() % 16)));
            break;
        case 2: {
            const std::string t = tokens[rng() % std::size(tokens)];
            bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(p), t.begin(), t.end());
            break;
        }
        default:
            // Digits into a number, so attribute values run over their ranges.
            bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(p),
                         static_cast<uint8_t>('0' + rng() % 10));
            break;
        }
    }
    return bytes;
}

TEST(XdfFuzzTest, MutatedAndRandomInputNeverBreaksTheImport) {
    std::vector<std::vector<uint8_t>> seeds;
    for (const char* name : {"axes.xdf", "skips.xdf", "negative_strides.xdf", "defaults.xdf",
                             "utf16le_bom.xdf", "names.xdf", "checksum.xdf"})
        seeds.push_back(ReadTestBytes(XdfTestFile(name)));
    std::vector<uint8_t> a1c = ReadTestBytes(TARVELO_FIXTURES "/xdf/A1C_200702.xdf");
    // Caps the large seed at 20000 bytes, which keeps one run short enough for many runs to fit
    // the budget.
    a1c.resize(std::min<size_t>(a1c.size(), 20000));
    seeds.push_back(a1c);
    // The fixed seed makes the inputs the same in every run of the test. Only how many of them are
    // reached depends on the machine's speed.
    std::mt19937 rng(20261223);
    const auto start = std::chrono::steady_clock::now();
    int runs = 0;
    while (std::chrono::steady_clock::now() - start < kBudget && runs < 20000) {
        std::vector<uint8_t> input;
        // Runs 9, 19, 29 and so on take 0 to 511 random bytes instead of a mutated seed. The
        // others go round the seeds by run number.
        if (runs % 10 == 9) {
            input.resize(rng() % 512);
            for (uint8_t& b : input)
                b = static_cast<uint8_t>(rng());
        } else {
            input = Mutate(seeds[static_cast<size_t>(runs) % seeds.size()], rng);
        }
        LLVMFuzzerTestOneInput(input.data(), input.size());
        // Whatever is imported lies inside the image.
        COrvelDoc doc;
        // A new document for each input, so the checks below see the items of this import and no
        // leftovers.
        LoadRampImage(doc);
        XdfImportReport report;
        if (ImportXdfBytes(doc, input, "m.xdf", report) == XDF_IMPORTED) {
            // The low four bits of the type are the element's size in bytes. In an image of 0x100
            // bytes a word may start at 0xFE (0xFE + 2 = 0x100) but not at 0xFF.
            for (const auto& p : doc.m_Params)
                ASSERT_TRUE(p->m_nAddress >= 0 &&
                            p->m_nAddress + (p->m_nType & 0x0F) <= doc.m_nSize);
            for (const auto& m : doc.m_Maps) {
                // Steps can be negative, so cell (0, 0) may lie above the last cell in memory.
                // Both ends need the check.
                ASSERT_TRUE(doc.IsInside(m->CellAddress(0, 0)));
                ASSERT_TRUE(doc.IsInside(m->CellAddress(m->m_nCols - 1, m->m_nRows - 1)));
            }
            for (const auto& f : doc.m_Funcs)
                for (int axis = 0; axis < 2; ++axis) {
                    ASSERT_TRUE(doc.IsInside(f->PointAddress(0, axis)));
                    ASSERT_TRUE(doc.IsInside(f->PointAddress(f->m_nSize - 1, axis)));
                }
        }
        ++runs;
    }
    // Without this the test would also pass if the time ran out before the loop had tried much of
    // anything.
    EXPECT_GT(runs, 100);
}

} // namespace

// Memory loading, typed reads with scaling, and tokenising definition files.
#include "base/TokenFile.h"
#include "document/OrvelDoc.h"
#include "resources/Scaling.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The fixed name means a later call overwrites the same file, and removing it is left to the
// caller. The stream closes as the function returns, so all bytes are on disk before the caller
// opens the path.
std::string WriteImage(size_t size) {
    std::string path = (std::filesystem::temp_directory_path() / "tarvelo-bench-112k.bin").string();
    std::ofstream out(path, std::ios::binary);
    std::vector<char> bytes(size);
    // Only the low eight bits of i * 131 are kept (i = 2 gives 262, stored as 6). As 131 is odd,
    // all 256 byte values occur before the pattern repeats.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 131);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The document is built and destroyed inside the loop, so both are timed with the eight loads. The
// file is read again in each iteration and can only be removed after the last.
void BM_LoadEightImagesOf112K(benchmark::State& state) {
    const std::string path = WriteImage(112 * 1024);
    for (auto _ : state) {
        COrvelDoc doc;
        for (int i = 0; i < 8; ++i)
            benchmark::DoNotOptimize(doc.LoadMemory(path));
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadEightImagesOf112K)->Unit(benchmark::kMicrosecond);

// Cells lie two bytes apart from 0x4000, row by row. The last, row 63 and column 63, is read at
// 0x4000 + 4095 * 2 = 0x5FFE, inside the 0x1C000 bytes of an image.
void BM_ReadWordMap64x64InEightSlots(benchmark::State& state) {
    const std::string path = WriteImage(112 * 1024);
    COrvelDoc doc;
    for (int i = 0; i < 8; ++i)
        doc.LoadMemory(path);
    std::filesystem::remove(path);
    const CMemorySet& mem = doc;
    // Allocated once, outside the timing. Its 32768 entries are exactly what one iteration fills,
    // so k must start at 0 each time.
    std::vector<double> cache(64 * 64 * 8);
    for (auto _ : state) {
        size_t k = 0;
        for (int slot = 0; slot < 8; ++slot)
            for (int row = 0; row < 64; ++row)
                for (int col = 0; col < 64; ++col)
                    cache[k++] = RawToEng(mem.ReadValue(0x4000 + (row * 64 + col) * 2, 0x12, slot),
                                          0, 0.1, -40.0);
        benchmark::DoNotOptimize(cache.data());
    }
}
BENCHMARK(BM_ReadWordMap64x64InEightSlots)->Unit(benchmark::kMicrosecond);

// Sections differ only in name, ID and address: section 1 is "Map 1", "M1", 0x2004. The doubled
// percent sign leaves %3.2f in the text.
std::string DefinitionText(int sections) {
    std::string text = "VERSION \"bench\"\r\nRDT_SPEC 1\r\n\r\n";
    char buf[512];
    for (int i = 0; i < sections; ++i) {
        std::snprintf(
            buf, sizeof buf,
            "BEGIN MAP \"Map %d\"\r\nID \"M%d\"\r\nADDRESS 0x%X\r\nTYPE 0x2\r\nCOLS 16\r\n"
            "ROWS 16\r\nSCALE 0.100000\r\nOFFSET -40.000000\r\nFORMAT \"%%3.2f\"\r\n"
            "UNITS \"deg\"\r\nEND \r\n\r\n",
            i, i, 0x2000 + i * 4);
        text += buf;
    }
    return text;
}

void BM_Tokenise10000Sections(benchmark::State& state) {
    const std::string text = DefinitionText(10000);
    // The case numbers below are positions in this table, so reordering it means renumbering them:
    // 4 is ADDRESS and reads an integer, 8 is SCALE and reads a real. BEGIN and END take no value
    // and fall to the default.
    constexpr std::string_view kTable[] = {"BEGIN", "END",  "MAP",   "ID",     "ADDRESS", "TYPE",
                                           "COLS",  "ROWS", "SCALE", "OFFSET", "FORMAT",  "UNITS"};
    for (auto _ : state) {
        CTokenFile file;
        file.OpenBuffer(text);
        int keys = 0, value = 0;
        double real = 0;
        std::string str;
        for (int k; (k = file.ReadKeyword(kTable)) != CTokenFile::kEndOfFile;) {
            switch (k) {
            case 2:
            case 3:
            case 10:
            case 11:
                file.ReadText(str);
                break;
            case 4:
            case 5:
            case 6:
            case 7:
                file.ReadInt(value);
                break;
            case 8:
            case 9:
                file.ReadReal(real);
                break;
            default:
                break;
            }
            ++keys;
        }
        benchmark::DoNotOptimize(keys);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Tokenise10000Sections)->Unit(benchmark::kMillisecond);

} // namespace

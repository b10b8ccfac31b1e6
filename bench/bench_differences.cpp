// The comparison of memory 1 with a reference slot at the size of a large project: two
// 256 KiB images under a 10 000-item definition, compared in full, and brought up to date
// after one byte written into a map.
#include "document/Differences.h"
#include "document/OrvelDoc.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

constexpr int kImageSize = 256 * 1024;

// 6 000 parameters, 3 000 maps of 8 x 8 words and 1 000 functions of 16 points over two
// images that differ in one byte of 64.
void FillProject(COrvelDoc& doc) {
    uint8_t* mine = doc.AddImage(kImageSize);
    uint8_t* reference = doc.AddImage(kImageSize);
    std::mt19937 rng(11);
    for (int i = 0; i < kImageSize; ++i)
        mine[i] = reference[i] = static_cast<uint8_t>(rng());
    for (int i = 0; i < kImageSize; i += 64)
        mine[i + static_cast<int>(rng() % 64)] ^= 0x5A;
    for (int i = 0; i < 6000; ++i) {
        CParamRes* p = doc.AddParam();
        p->m_strName = "P" + std::to_string(i);
        p->m_nAddress = static_cast<int>(rng() % (kImageSize - 2));
        p->m_nType = i % 2 ? 0x02 : 0x01;
    }
    for (int i = 0; i < 3000; ++i) {
        CMapRes* m = doc.AddMap();
        m->m_strName = "M" + std::to_string(i);
        m->m_nAddress = static_cast<int>(rng() % (kImageSize - 128));
        m->m_nType = 0x22;
        m->m_nCols = m->m_nRows = 8;
        m->m_nColStep = 2;
        m->m_nRowStep = 16;
    }
    for (int i = 0; i < 1000; ++i) {
        CFuncRes* f = doc.AddFunc();
        f->m_strName = "F" + std::to_string(i);
        f->m_nSize = 16;
        f->m_X.m_nAddress = static_cast<int>(rng() % (kImageSize - 64));
        f->m_X.m_nStep = f->m_Y.m_nStep = 2;
        f->m_X.m_nType = f->m_Y.m_nType = 0x02;
        f->m_Y.m_nAddress = f->m_X.m_nAddress + 32;
    }
}

void BM_DifferencesFullComparison256KiB10000Items(benchmark::State& state) {
    COrvelDoc doc;
    FillProject(doc);
    for (auto _ : state) {
        CDifferences diff(doc, 1);
        benchmark::DoNotOptimize(diff.Items().data());
        benchmark::DoNotOptimize(diff.Unowned().data());
    }
}
BENCHMARK(BM_DifferencesFullComparison256KiB10000Items)->Unit(benchmark::kMillisecond);

// One byte of a map cell written, then the rows read again, as the Differences view does.
void BM_DifferencesUpdateAfterOneByte(benchmark::State& state) {
    COrvelDoc doc;
    FillProject(doc);
    CDifferences diff(doc, 1);
    diff.Items();
    diff.Unowned();
    const int nAddress = doc.m_Maps[1500]->CellAddress(3, 3);
    int nValue = 0;
    for (auto _ : state) {
        doc.WriteValue(nAddress, 0x01, ++nValue & 0xFF);
        benchmark::DoNotOptimize(diff.Items().data());
        benchmark::DoNotOptimize(diff.Unowned().data());
    }
    state.counters["recomputed/iter"] =
        benchmark::Counter(diff.RecomputedItems(), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DifferencesUpdateAfterOneByte)->Unit(benchmark::kMicrosecond);

} // namespace

// The checksum view's recompute after a one-byte edit of memory 1: the write, its hint to the
// view and the recompute of six balancing bank sums over a 256 KiB image.
#include "ChecksumBanks.h"
#include "support/GuiBench.h"
#include "views/checksums/ChecksumView.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ChecksumViewRecomputeAfterOneByte(benchmark::State& state) {
    auto pDoc = MakeBankProject();
    CChecksumView view(*pDoc);
    view.InitialUpdate();
    int nValue = 0;
    for (auto _ : state) {
        pDoc->WriteValue(0x100, 0x01, ++nValue & 0xFF);
        view.RecomputeNow(); // what the pending recompute runs
        benchmark::DoNotOptimize(pDoc->m_Checksums[0]->m_nCalc);
    }
}
BENCHMARK(BM_ChecksumViewRecomputeAfterOneByte)->Unit(benchmark::kMicrosecond);

} // namespace

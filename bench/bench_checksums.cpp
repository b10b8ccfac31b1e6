// "Correct Checksums" of a 256 KiB image with six balancing bank sums, each bank edited
// (one byte) before the correction, so all six are computed, planned and written.
#include "ChecksumBanks.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CorrectSixBankSums(benchmark::State& state) {
    auto pDoc = MakeBankProject();
    int nEdit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++nEdit;
        for (const auto& bank : kBanks)
            pDoc->m_Image[0].m_pData[static_cast<size_t>(bank[0] + 0x100)] =
                static_cast<uint8_t>(nEdit);
        state.ResumeTiming();
        int nWritten = 0;
        pDoc->CorrectChecksums(&nWritten, false);
        benchmark::DoNotOptimize(nWritten);
    }
    if (!pDoc->PlanChecksumCorrection().writes.empty()) state.SkipWithError("did not settle");
}
BENCHMARK(BM_CorrectSixBankSums)->Unit(benchmark::kMillisecond);

} // namespace

// Importing a real XDF definition (1.2 MB of UTF-16, 1 204 items) into a project with its
// image loaded: reading, decoding, parsing, mapping and adding every item with its hint.
#include "document/OrvelDoc.h"
#include "io/XdfImport.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_ImportKid1Xdf(benchmark::State& state) {
    const std::string xdf = TARVELO_FIXTURES "/xdf/KID1_Test_XDF.xdf";
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<COrvelDoc>();
        doc->LoadMemory(TARVELO_FIXTURES "/images/KID2.bin");
        XdfImportReport report;
        state.ResumeTiming();
        if (ImportXdf(*doc, xdf, report) != XDF_IMPORTED) state.SkipWithError("import failed");
        benchmark::DoNotOptimize(doc->m_Params.size());
        state.PauseTiming();
        doc.reset(); // the project goes outside the timing
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportKid1Xdf)->Unit(benchmark::kMillisecond);

} // namespace

// Exporting the definition of a real XDF (KID1: 1 204 items over its image) as XDF text, and
// writing it to a file through the atomic file: the items, their layouts, equations and texts
// written by pugixml. Target: under 20 ms for the file.
#include "document/OrvelDoc.h"
#include "io/XdfExport.h"
#include "io/XdfImport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

size_t ItemsOf(const COrvelDoc& doc) {
    size_t n = 0;
    for (ResourceKind kind : kResourceKinds)
        n += doc.ItemCount(kind);
    return n;
}

// The KID1 definition imported once over its image: what the export benchmarks start from.
const COrvelDoc& Kid1Project() {
    static COrvelDoc* pDoc = [] {
        auto* p = new COrvelDoc;
        p->LoadMemory(TARVELO_FIXTURES "/images/KID2.bin");
        XdfImportReport report;
        ImportXdf(*p, TARVELO_FIXTURES "/xdf/KID1_Test_XDF.xdf", report);
        return p;
    }();
    return *pDoc;
}

void BM_ExportKid1XdfText(benchmark::State& state) {
    const COrvelDoc& doc = Kid1Project();
    if (ItemsOf(doc) < 1000) state.SkipWithError("the KID1 definition did not import");
    for (auto _ : state) {
        XdfExportReport report;
        benchmark::DoNotOptimize(XdfDefinitionText(doc, report).size());
    }
    state.counters["items"] = static_cast<double>(ItemsOf(doc));
}
BENCHMARK(BM_ExportKid1XdfText)->Unit(benchmark::kMillisecond);

void BM_ExportKid1XdfFile(benchmark::State& state) {
    const COrvelDoc& doc = Kid1Project();
    const std::string path =
        (std::filesystem::temp_directory_path() / "tarvelo-bench-export.xdf").string();
    for (auto _ : state) {
        XdfExportReport report;
        if (!ExportXdf(doc, path, report)) state.SkipWithError("the file could not be written");
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ExportKid1XdfFile)->Unit(benchmark::kMillisecond);

} // namespace

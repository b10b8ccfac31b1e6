// The text exports of a 100 000-item project written to a file, as File > Export does: the
// time of each, and the peak memory an export takes above the loaded project (the memory's
// high-water mark reset before one more export, so one export's peak does not hide
// another's). The project is the large definition with maps of up to 16 x 16 cells.
#include "../tests/support/LargeDefinition.h"
#include "io/TextExport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace {

COrvelDoc& Project() {
    static COrvelDoc* s_pDoc = [] {
        auto* pDoc = new COrvelDoc;
        LargeDefinition::Fill(*pDoc, 16, 16);
        return pDoc;
    }();
    return *s_pDoc;
}

std::string OutputPath() {
    return (std::filesystem::temp_directory_path() /
            ("tarvelo-bench-export-" + std::to_string(getpid()) + ".txt"))
        .string();
}

// A /proc/self/status field in KiB, -1 when there is none.
long StatusKiB(const char* pField) {
    long nValue = -1;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const size_t nLength = std::strlen(pField);
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, pField, nLength) == 0) nValue = std::atol(line + nLength);
        std::fclose(f);
    }
    return nValue;
}

// The peak resident size of one export above the loaded project, in MiB: the high-water
// mark is reset to the present size first (clear_refs 5) and freed memory handed back, so
// earlier runs do not count.
double ExportPeakAboveProjectMiB(int nFormat, const AsmExportSettings& settings) {
    COrvelDoc& doc = Project();
    const std::string path = OutputPath();
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    } else {
        return -1;
    }
    malloc_trim(0); // memory freed by earlier runs would otherwise hide a new peak
    const long nBefore = StatusKiB("VmRSS:");
    ExportDocument(doc, path, nFormat, settings);
    const long nPeak = StatusKiB("VmHWM:");
    std::filesystem::remove(path);
    return nBefore < 0 || nPeak < 0 ? -1 : static_cast<double>(nPeak - nBefore) / 1024.0;
}

void RunExport(benchmark::State& state, int nFormat, const AsmExportSettings& settings) {
    COrvelDoc& doc = Project();
    const std::string path = OutputPath();
    for (auto _ : state)
        benchmark::DoNotOptimize(ExportDocument(doc, path, nFormat, settings));
    std::error_code ec;
    state.counters["MB_written"] = static_cast<double>(std::filesystem::file_size(path, ec)) / 1e6;
    std::filesystem::remove(path);
    state.counters["peak_MiB_above_project"] = ExportPeakAboveProjectMiB(nFormat, settings);
}

AsmExportSettings Assembly(bool bLabels, bool bRange) {
    AsmExportSettings s;
    s.bGenerateLabels = bLabels;
    s.bRange = bRange;
    s.strStart = "0";
    s.strEnd = "0x1BFFF";
    return s;
}

void BM_Export100000ItemsAssembly(benchmark::State& state) {
    RunExport(state, EXPORT_ASSEMBLY, Assembly(false, false));
}
void BM_Export100000ItemsAssemblyLabels(benchmark::State& state) {
    RunExport(state, EXPORT_ASSEMBLY, Assembly(true, false));
}
void BM_Export100000ItemsAssemblyRangeLabels(benchmark::State& state) {
    RunExport(state, EXPORT_ASSEMBLY, Assembly(true, true));
}
void BM_Export100000ItemsC(benchmark::State& state) {
    RunExport(state, EXPORT_C, {});
}
void BM_Export100000ItemsCsv(benchmark::State& state) {
    RunExport(state, EXPORT_CSV, {});
}
BENCHMARK(BM_Export100000ItemsAssembly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export100000ItemsAssemblyLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export100000ItemsAssemblyRangeLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export100000ItemsC)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export100000ItemsCsv)->Unit(benchmark::kMillisecond);

} // namespace

// Importing a real XDF definition (1.2 MB of UTF-16, 1 204 items) into a project with its
// image loaded: reading, decoding, parsing, mapping and adding every item with its hint;
// and the peak memory of importing a large generated one.
#include "document/OrvelDoc.h"
#include "io/XdfImport.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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

// The import's peak memory against the file's size: a generated definition of 100 000
// small constants (about 10 MB), the figure that grows fastest with the file. The counter
// peak_per_file_byte is the peak resident memory above the loaded project, per byte of the
// file; it must stay under 6.
long StatusKb(const char* pszKey) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(pszKey, 0) == 0) return std::stol(line.substr(std::strlen(pszKey)));
    return 0;
}

void BM_ImportManySmallConstantsPeakMemory(benchmark::State& state) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "tarvelo-bench-constants.xdf").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << "<XDFFORMAT><XDFHEADER><BASEOFFSET offset=\"0\" subtract=\"0\" /></XDFHEADER>\n";
        for (int i = 0; i < 100000; ++i)
            out << "<XDFCONSTANT uniqueid=\"0x" << std::hex << i + 1 << std::dec
                << "\"><title>Constant " << i << "</title><EMBEDDEDDATA mmedaddress=\"0x"
                << std::hex << (i % 0xE000) << std::dec << "\" /></XDFCONSTANT>\n";
        out << "</XDFFORMAT>\n";
    }
    const double dFileBytes = static_cast<double>(std::filesystem::file_size(path));
    double dPeakPerByte = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<COrvelDoc>();
        doc->AddImage(0x10000);
        XdfImportReport report;
        std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
        const long nBeforeKb = StatusKb("VmRSS:");
        state.ResumeTiming();
        if (ImportXdf(*doc, path, report) != XDF_IMPORTED) state.SkipWithError("import failed");
        state.PauseTiming();
        dPeakPerByte = (StatusKb("VmHWM:") - nBeforeKb) * 1024.0 / dFileBytes;
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["peak_per_file_byte"] = dPeakPerByte;
    std::filesystem::remove(path);
}
BENCHMARK(BM_ImportManySmallConstantsPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

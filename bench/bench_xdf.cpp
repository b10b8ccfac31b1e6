// Importing a real XDF definition (1.2 MB of UTF-16, 1 204 items) into a project with its
// image loaded: reading, decoding, parsing, mapping and adding every item with its hint,
// beside the XML library's own parse of the same bytes (the import's counter vs_xml_parse is
// the ratio of the two, measured in this program; it must stay under 4); and the peak memory
// of importing a large generated one.
#include "document/OrvelDoc.h"
#include "io/XdfImport.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <vector>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

const char* const kKid1 = TARVELO_FIXTURES "/xdf/KID1_Test_XDF.xdf";

std::vector<char> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The library's parse of the file's bytes already in memory (its encoding found by itself,
// its default options), the fastest of nRuns.
double XmlParseSeconds(const std::vector<char>& bytes, int nRuns) {
    double best = 1e9;
    for (int i = 0; i < nRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        pugi::xml_document xml;
        const pugi::xml_parse_result result = xml.load_buffer(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(result.status);
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void BM_XmlParseKid1Xdf(benchmark::State& state) {
    const std::vector<char> bytes = FileBytes(kKid1);
    for (auto _ : state) {
        pugi::xml_document xml;
        if (!xml.load_buffer(bytes.data(), bytes.size())) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(xml.first_child());
    }
}
BENCHMARK(BM_XmlParseKid1Xdf)->Unit(benchmark::kMillisecond);

void BM_ImportKid1Xdf(benchmark::State& state) {
    const std::string xdf = kKid1;
    const std::vector<char> bytes = FileBytes(xdf);
    double dBestImport = 1e9;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<COrvelDoc>();
        doc->LoadMemory(TARVELO_FIXTURES "/images/KID2.bin");
        XdfImportReport report;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (ImportXdf(*doc, xdf, report) != XDF_IMPORTED) state.SkipWithError("import failed");
        benchmark::DoNotOptimize(doc->m_Params.size());
        state.PauseTiming();
        dBestImport = std::min(
            dBestImport,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        doc.reset(); // the project goes outside the timing
        state.ResumeTiming();
    }
    // Both fastest runs, so that a busy moment of the machine weighs on neither.
    state.counters["vs_xml_parse"] = dBestImport / XmlParseSeconds(bytes, 20);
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

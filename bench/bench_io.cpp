// The text exports over a large project, and the patch file of a full change packet.
#include "document/OrvelDoc.h"
#include "emulator/ChangePacket.h"
#include "io/PatchFile.h"
#include "io/TextExport.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// 112 KiB image with 10 000 items: 4 000 parameters, 3 000 8 x 8 maps, 3 000 8-point
// functions, spread over the image (about 232 000 values). bWords makes every map a word
// table over noise, so that hardly any value repeats.
void FillProject(COrvelDoc& doc, bool bWords = false) {
    uint8_t* p = doc.AddImage(112 * 1024);
    uint32_t state = 1;
    for (int i = 0; i < 112 * 1024; ++i) {
        state = state * 1103515245u + 12345u;
        p[i] = bWords ? static_cast<uint8_t>(state >> 16) : static_cast<uint8_t>(i * 131);
    }
    for (int i = 0; i < 4000; ++i) {
        CParamRes* r = doc.AddParam();
        r->m_strName = "Parameter " + std::to_string(i);
        r->m_nAddress = (i * 7) % (112 * 1024 - 2);
        r->m_nType = i % 2 ? 0x22 : 0x01;
    }
    for (int i = 0; i < 3000; ++i) {
        CMapRes* m = doc.AddMap();
        m->m_strName = "Map " + std::to_string(i);
        m->m_nAddress = (i * 37) % (112 * 1024 - 128);
        m->m_nCols = m->m_nRows = 8;
        m->m_nType = bWords ? 0x22 : 0x01;
        m->m_nColStep = bWords ? 2 : 1;
        m->m_nRowStep = 8 * m->m_nColStep;
        m->m_dScale = 0.25;
        m->m_dMax = 65535.0;
    }
    for (int i = 0; i < 3000; ++i) {
        CFuncRes* f = doc.AddFunc();
        f->m_strName = "Function " + std::to_string(i);
        f->m_nSize = 8;
        f->m_X.m_nAddress = (i * 53) % (112 * 1024 - 16);
        f->m_Y.m_nAddress = f->m_X.m_nAddress + 1;
        f->m_X.m_nStep = f->m_Y.m_nStep = 2;
    }
}

// Arg 0: byte maps (values repeat, as in real calibrations); 1: word maps over noise.
void BM_CsvExport10000Items(benchmark::State& state) {
    COrvelDoc doc;
    FillProject(doc, state.range(0) != 0);
    std::string out;
    for (auto _ : state) {
        BuildExportText(doc, EXPORT_CSV, {}, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_CsvExport10000Items)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AssemblyRangeExportWholeImage(benchmark::State& state) {
    COrvelDoc doc;
    FillProject(doc);
    AsmExportSettings settings;
    settings.bRange = true;
    settings.strStart = "0";
    settings.strEnd = "0x1BFFF";
    std::string out;
    for (auto _ : state) {
        BuildExportText(doc, EXPORT_ASSEMBLY, settings, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_AssemblyRangeExportWholeImage)->Unit(benchmark::kMillisecond);

// A 112 KiB pair with the most differences a packet holds.
void FullPacket(COrvelDoc& doc, CChangePacket& packet) {
    doc.AddImage(112 * 1024);
    doc.AddImage(112 * 1024);
    for (int i = 0; i < 2556; ++i)
        doc.m_Image[0].m_pData[static_cast<size_t>(i) * 44] = 1;
    BuildChangePacket(doc, 0, nullptr, packet);
}

void BM_PatchTextOf2556Changes(benchmark::State& state) {
    COrvelDoc doc;
    CChangePacket packet;
    FullPacket(doc, packet);
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildPatchText(doc, 0, packet));
}
BENCHMARK(BM_PatchTextOf2556Changes)->Unit(benchmark::kMicrosecond);

void BM_ParsePatchTextOf2556Changes(benchmark::State& state) {
    COrvelDoc doc;
    CChangePacket packet;
    FullPacket(doc, packet);
    const std::string text = BuildPatchText(doc, 0, packet);
    for (auto _ : state)
        benchmark::DoNotOptimize(ParsePatchText(text, doc.m_nSize));
}
BENCHMARK(BM_ParsePatchTextOf2556Changes)->Unit(benchmark::kMicrosecond);

} // namespace

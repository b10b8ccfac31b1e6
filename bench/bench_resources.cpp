// Definition-file input and output, the list-wide commands and "Update Checksums" at the
// sizes of a large project.
#include "document/OrvelDoc.h"
#include "resources/ChecksumRes.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// Sizes both the generated definition file and the duplicates benchmark. The kind boundaries in
// LargeDefinition (4000, 7000, 9000) are literals, so raising this only adds checksums: 10000 -
// 9000 gives the present 1000.
constexpr int kItems = 10000;

// The process id in the name keeps two benchmark processes running at once from writing each
// other's files.
std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string("tarvelo-bench-") + std::to_string(getpid()) + "-" + name))
        .string();
}

// 4000 parameters, 3000 maps, 2000 functions, 1000 checksums with every key written.
const std::string& LargeDefinition() {
    // The initializer of a function-local static runs on the first call only, so the file is
    // generated and saved once per process and later callers just get its path.
    static const std::string path = [] {
        COrvelDoc doc;
        doc.AddImage(0x1C000);
        // A fixed seed makes the same items on every run, which keeps timings comparable. Each
        // item takes two draws, address then name, so an added or reordered draw changes all items
        // after it.
        std::mt19937 rng(1);
        for (int i = 0; i < kItems; ++i) {
            const int addr = static_cast<int>(rng() % 0x1C000);
            const std::string name = "Item " + std::to_string(rng() % 100000);
            if (i < 4000) {
                CParamRes* p = doc.AddParam();
                p->m_strName = name;
                p->m_nAddress = addr;
                p->m_strUnits = "rpm";
            } else if (i < 7000) {
                CMapRes* m = doc.AddMap();
                m->m_strName = name;
                m->m_nAddress = addr;
                m->m_nCols = 16;
                m->m_nRows = 12;
                m->m_strColLabels = "500|1000|1500|2000|2500|3000|3500|4000";
            } else if (i < 9000) {
                CFuncRes* f = doc.AddFunc();
                f->m_strName = name;
                f->m_X.m_nAddress = addr;
                f->m_Y.m_nAddress = addr + 2;
                f->m_nSize = 12;
            } else {
                CChecksumRes* c = doc.AddChecksum();
                c->m_strName = name;
                c->m_nAddress = addr;
            }
        }
        const std::string out = TempPath("large.rdt");
        doc.SaveResDef(out);
        return out;
    }();
    return path;
}

// The common starting point of the save and sort benchmarks: an image of the size the addresses
// were drawn for, then the generated definition.
std::unique_ptr<COrvelDoc> LoadedDocument() {
    auto doc = std::make_unique<COrvelDoc>();
    doc->AddImage(0x1C000);
    doc->LoadResDef(LargeDefinition());
    return doc;
}

void BM_LoadResDef(benchmark::State& state) {
    // Fetched before the loop so that generating the file is not timed.
    const std::string& path = LargeDefinition();
    for (auto _ : state) {
        // A new document for each pass, so that a load never adds to the items of the one before.
        // Its construction, image and destruction are part of the measured time.
        COrvelDoc doc;
        doc.AddImage(0x1C000);
        benchmark::DoNotOptimize(doc.LoadResDef(path));
    }
}
BENCHMARK(BM_LoadResDef)->Unit(benchmark::kMillisecond);

void BM_SaveResDef(benchmark::State& state) {
    auto doc = LoadedDocument();
    const std::string out = TempPath("saved.rdt");
    for (auto _ : state)
        benchmark::DoNotOptimize(doc->SaveResDef(out));
    std::remove(out.c_str());
}
BENCHMARK(BM_SaveResDef)->Unit(benchmark::kMillisecond);

// Reorders the owning pointers only; the items stay where they are in memory.
template <typename T> void Shuffle(std::vector<std::unique_ptr<T>>& list, std::mt19937& rng) {
    std::shuffle(list.begin(), list.end(), rng);
}

void BM_SortByName(benchmark::State& state) {
    auto doc = LoadedDocument();
    std::mt19937 rng(2);
    for (auto _ : state) {
        // Without a new shuffle, each pass after the first would sort lists already in order. The
        // generator lives outside the loop, so the passes get differing orders.
        state.PauseTiming();
        for (ResourceKind kind : {ResourceKind::Param, ResourceKind::Map, ResourceKind::Func})
            Shuffle(doc->m_Items[static_cast<int>(kind)], rng);
        state.ResumeTiming();
        doc->SortByName();
    }
}
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond);

// 10 000 items of which about half share an address with another.
void BM_DeleteDuplicates(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Built anew for each pass, because the previous one has already removed its duplicates.
        auto doc = std::make_unique<COrvelDoc>();
        doc->AddImage(0x1C000);
        std::mt19937 rng(3);
        for (int i = 0; i < kItems; ++i) {
            // Gives the 2500 addresses 0, 4, ... 9996. About 3333 items of each kind fall on them,
            // so repeats are certain within a kind as well as between kinds.
            const int addr = static_cast<int>(rng() % 2500) * 4;
            if (i % 3 == 0)
                doc->AddParam()->m_nAddress = addr;
            else if (i % 3 == 1)
                doc->AddMap()->m_nAddress = addr;
            else
                doc->AddFunc()->m_X.m_nAddress = addr;
        }
        state.ResumeTiming();
        doc->DeleteDuplicates();
        benchmark::DoNotOptimize(doc->m_Params.size());
        state.PauseTiming();
        doc.reset(); // the survivors go outside the timing
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteDuplicates)->Unit(benchmark::kMillisecond);

void BM_UpdateChecksums(benchmark::State& state) {
    COrvelDoc doc;
    uint8_t* data = doc.AddImage(112 * 1024);
    for (int i = 0; i < 112 * 1024; ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    CChecksumRes* c = doc.AddChecksum();
    c->m_nBegin = 0;
    // The index of the image's last byte, 114687, not its size.
    c->m_nEnd = 112 * 1024 - 1;
    c->m_nElemType = CChecksumRes::kChkMotorolaWord;
    c->m_nChkType = CChecksumRes::kChkMotorolaWord;
    for (auto _ : state) {
        doc.UpdateChecksums();
        benchmark::DoNotOptimize(c->m_nCalc);
    }
}
BENCHMARK(BM_UpdateChecksums)->Unit(benchmark::kMicrosecond);

} // namespace

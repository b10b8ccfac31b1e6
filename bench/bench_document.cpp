// The document's own costs at the sizes of a large project: hint delivery to many views
// for every byte written, and "Delete Duplicates" over a long parameter list.
#include "base/DocView.h"
#include "document/ItemFinder.h"
#include "document/OrvelDoc.h"
#include "resources/ParamRes.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>

namespace {
std::atomic<long> g_nAllocations{0};
} // namespace

// Counts allocations, reported per iteration: delivery must not allocate.
void* operator new(std::size_t nSize) {
    g_nAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(nSize ? nSize : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct IgnoringView : CDocView {
    void OnUpdate(CDocView*, int nHint, void*) override { benchmark::DoNotOptimize(nHint); }
};

// 8 192 single-byte writes into memory 1 (two hints each) with ten views attached.
void BM_Write8192BytesTenViews(benchmark::State& state) {
    COrvelDoc doc;
    doc.AddImage(0x1C000);
    IgnoringView views[10];
    for (auto& v : views)
        doc.AttachView(&v);
    long nAllocations = 0;
    for (auto _ : state) {
        const long nBefore = g_nAllocations.load();
        for (int i = 0; i < 8192; ++i)
            doc.WriteValue(0x4000 + i, 0x01, i);
        nAllocations += g_nAllocations.load() - nBefore;
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(nAllocations), benchmark::Counter::kAvgIterations);
    for (auto& v : views)
        doc.DetachView(&v);
}
BENCHMARK(BM_Write8192BytesTenViews)->Unit(benchmark::kMicrosecond);

// The delivery alone: the 16 384 byte hints of those writes.
void BM_Deliver16384ByteHintsTenViews(benchmark::State& state) {
    COrvelDoc doc;
    doc.AddImage(0x1C000);
    IgnoringView views[10];
    for (auto& v : views)
        doc.AttachView(&v);
    long nAllocations = 0;
    for (auto _ : state) {
        const long nBefore = g_nAllocations.load();
        for (int i = 0; i < 8192; ++i) {
            int nOffset = 0x4000 + i;
            doc.Notify(nullptr, HINT_BYTE_CHANGING, &nOffset);
            doc.Notify(nullptr, HINT_BYTE_CHANGED, &nOffset);
        }
        nAllocations += g_nAllocations.load() - nBefore;
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(nAllocations), benchmark::Counter::kAvgIterations);
    for (auto& v : views)
        doc.DetachView(&v);
}
BENCHMARK(BM_Deliver16384ByteHintsTenViews)->Unit(benchmark::kMicrosecond);

// 80 000 parameters, half of them at the address of another (as a definition written
// twice over would have), in the order they were read.
void FillDuplicatedParams(COrvelDoc& doc) {
    doc.AddImage(0x20000);
    std::mt19937 rng(20261223);
    for (int i = 0; i < 80000; ++i) {
        CParamRes* p = doc.AddParam();
        p->m_strName = "P" + std::to_string(i);
        p->m_nAddress = i % 2 == 0 ? 0x100 + i : 0x100 + 2 * static_cast<int>(rng() % 40000);
    }
}

// "Delete Duplicates" with one view attached, as the overview is.
void BM_DeleteDuplicates80000Params(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto pDoc = std::make_unique<COrvelDoc>();
        FillDuplicatedParams(*pDoc);
        IgnoringView view;
        pDoc->AttachView(&view);
        state.ResumeTiming();
        pDoc->DeleteDuplicates();
        state.PauseTiming();
        benchmark::DoNotOptimize(pDoc->m_Params.size());
        pDoc->DetachView(&view);
        pDoc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteDuplicates80000Params)->Unit(benchmark::kMillisecond);

// A definition of 10 000 items as an imported XDF gives them: names with their table
// numbers, IDs, a description of a line or two, units and a category.
void FillNamedItems(COrvelDoc& doc) {
    static const char* const kWords[] = {"Spark",  "Fuel",   "Idle",    "Airflow",
                                         "Timing", "Lambda", "Coolant", "Throttle",
                                         "Knock",  "Boost",  "Cam",     "Load"};
    static const char* const kUnits[] = {"RPM", "deg", "degF", "lb/min", "%", "ms"};
    for (int i = 0; i < 10000; ++i) {
        const std::string a = kWords[i % 12], b = kWords[(i / 12) % 12];
        CResource* p =
            doc.AddNamedItem(i % 3 == 0 ? ResourceKind::Map : ResourceKind::Param,
                             "X_ [FN" + std::to_string(1000 + i) + "] " + a + " vs " + b);
        p->m_strId = "FN" + std::to_string(1000 + i);
        p->m_strDescription = a + " correction applied at part load when " + b +
                              " is above its threshold.\nSee also the " + b + " tables.";
        p->m_categories = {a, "Group " + std::to_string(i % 40)};
        if (auto* q = dynamic_cast<CParamRes*>(p)) q->m_strUnits = kUnits[i % 6];
    }
}

// Typing "timing adv" into Find one key at a time, each key one search of 10 000 items
// (the first a search of all of them); the figure is the time per key.
void BM_Find10000ItemsPerKey(benchmark::State& state) {
    COrvelDoc doc;
    FillNamedItems(doc);
    CItemFinder finder;
    finder.Rebuild(doc);
    const std::string strTyped = "timing adv";
    size_t nMatches = 0;
    for (auto _ : state) {
        finder.Find(""); // the empty field the dialog opens with
        for (size_t n = 1; n <= strTyped.size(); ++n)
            nMatches += finder.Find(std::string_view(strTyped).substr(0, n)).size();
    }
    benchmark::DoNotOptimize(nMatches);
    state.counters["per_key"] = benchmark::Counter(static_cast<double>(strTyped.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_Find10000ItemsPerKey)->Unit(benchmark::kMillisecond);

// A key that widens the search (Backspace), which searches every item again.
void BM_Find10000ItemsBackspace(benchmark::State& state) {
    COrvelDoc doc;
    FillNamedItems(doc);
    CItemFinder finder;
    finder.Rebuild(doc);
    size_t nMatches = 0;
    for (auto _ : state) {
        finder.Find("load x");
        nMatches += finder.Find("load ").size();
    }
    benchmark::DoNotOptimize(nMatches);
}
BENCHMARK(BM_Find10000ItemsBackspace)->Unit(benchmark::kMillisecond);

} // namespace

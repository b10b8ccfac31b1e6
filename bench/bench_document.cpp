// The document's own costs at the sizes of a large project: hint delivery to many views
// for every byte written, and "Delete Duplicates" over a long parameter list.
#include "base/DocView.h"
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

} // namespace

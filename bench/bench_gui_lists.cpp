// Changes of a whole list while the windows that show it are open: "Delete Duplicates" of
// 80 000 parameters of which half share an address, and "Sort by Name" of 80 000
// parameters, each with the overview, the parameter list and a map's grid open, measured
// until the windows have repainted.
#include "document/OrvelDoc.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "support/GuiBench.h"
#include "views/map/MapView.h"
#include "views/overview/OverviewView.h"
#include "views/params/ParamView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

namespace {

constexpr int kParams = 80000;

// One image, kParams parameters in a shuffled name order, two maps; with bPairs every two
// parameters share an address.
std::unique_ptr<COrvelDoc> MakeProject(bool bPairs) {
    auto pDoc = std::make_unique<COrvelDoc>();
    uint8_t* p = pDoc->AddImage(0x40000);
    for (int b = 0; b < 0x40000; ++b)
        p[b] = static_cast<uint8_t>(b * 7);
    std::vector<int> order(kParams);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(5));
    for (int i = 0; i < kParams; ++i) {
        CParamRes* q = pDoc->AddParam();
        q->m_strName = "Parameter " + std::to_string(order[static_cast<size_t>(i)]);
        q->m_nAddress = 0x100 + (bPairs ? i / 2 : i) * 2;
        q->m_nType = 0x02;
        q->m_strFormat = "%6.1f";
    }
    for (int i = 0; i < 2; ++i) {
        CMapRes* m = pDoc->AddMap();
        m->m_strName = "Map " + std::to_string(i);
        m->m_nAddress = 0x30000 + i * 0x1000;
        m->m_nCols = m->m_nRows = 16;
        m->m_nRowStep = 16;
    }
    pDoc->m_pViewMap = pDoc->m_Maps[0].get();
    return pDoc;
}

// The three windows on a project, opened and painted.
struct COpenViews {
    explicit COpenViews(COrvelDoc& doc) : overview(doc), list(doc), grid(doc) {}
    bool Open(benchmark::State& state) {
        overview.InitialUpdate();
        list.InitialUpdate();
        grid.InitialUpdate();
        return SizeClient(state, overview, QSize(250, 1000)) &&
               SizeClient(state, list, QSize(1040, 1000)) &&
               SizeClient(state, grid, QSize(900, 700));
    }
    COverviewView overview;
    CParamView list;
    CMapView grid;
};

// The change is timed; prepare (when given) runs first, untimed, on the open views.
template <class Change>
void ChangeLists(benchmark::State& state, bool bPairs, Change change,
                 void (*prepare)(COrvelDoc&) = nullptr) {
    CBenchServices services;
    size_t nLeft = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto pDoc = MakeProject(bPairs);
        auto pViews = std::make_unique<COpenViews>(*pDoc);
        if (!pViews->Open(state)) return;
        if (prepare) {
            prepare(*pDoc);
            ProcessBenchEvents();
        }
        state.ResumeTiming();
        change(*pDoc);
        ProcessBenchEvents();
        state.PauseTiming();
        nLeft = pDoc->m_Params.size();
        pViews.reset();
        pDoc.reset();
        state.ResumeTiming();
    }
    state.counters["params_after"] = static_cast<double>(nLeft);
}

void BM_DeleteDuplicates80000ParamsOverviewListMapOpen(benchmark::State& state) {
    ChangeLists(state, true, [](COrvelDoc& doc) { doc.DeleteDuplicates(); });
}
BENCHMARK(BM_DeleteDuplicates80000ParamsOverviewListMapOpen)->Unit(benchmark::kMillisecond);

void BM_SortByName80000ParamsOverviewListMapOpen(benchmark::State& state) {
    ChangeLists(state, false, [](COrvelDoc& doc) { doc.SortByName(); });
}
BENCHMARK(BM_SortByName80000ParamsOverviewListMapOpen)->Unit(benchmark::kMillisecond);

// Undo of the two list-wide changes, each one step of the history, with the views open.
void BM_UndoDeleteDuplicates80000ParamsOverviewListMapOpen(benchmark::State& state) {
    ChangeLists(
        state, true, [](COrvelDoc& doc) { doc.Undo(); },
        [](COrvelDoc& doc) {
            CChangeStep step(doc, "Delete Duplicates");
            doc.DeleteDuplicates();
        });
}
BENCHMARK(BM_UndoDeleteDuplicates80000ParamsOverviewListMapOpen)->Unit(benchmark::kMillisecond);

void BM_UndoSortByName80000ParamsOverviewListMapOpen(benchmark::State& state) {
    ChangeLists(
        state, false, [](COrvelDoc& doc) { doc.Undo(); },
        [](COrvelDoc& doc) {
            CChangeStep step(doc, "Sort by Name");
            doc.SortByName();
        });
}
BENCHMARK(BM_UndoSortByName80000ParamsOverviewListMapOpen)->Unit(benchmark::kMillisecond);

} // namespace

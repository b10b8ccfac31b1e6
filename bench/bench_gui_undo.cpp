// Undo of a Scale of a 64 x 64 word map (8192 bytes written back through WriteValue, each
// with its two hints) until the open windows have repainted: with a parameter list open,
// with a parameter list and the map's grid, and with a parameter list and a hex view on the
// map's bytes.
#include "document/OrvelDoc.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "resources/ResourceDialogs.h"
#include "support/GuiBench.h"
#include "views/hex/HexView.h"
#include "views/map/MapView.h"
#include "views/params/ParamView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kMapAddress = 0x4000;

// Two images, 500 parameters of which the first 100 lie on the map's bytes (so the list has
// rows to repaint), and the 64 x 64 map of Motorola words.
std::unique_ptr<COrvelDoc> MakeProject(CMapRes*& pMap) {
    auto pDoc = std::make_unique<COrvelDoc>();
    for (int i = 0; i < 2; ++i) {
        uint8_t* p = pDoc->AddImage(57344);
        for (int b = 0; b < 57344; ++b)
            p[b] = static_cast<uint8_t>(b * 7 + i * 13);
    }
    for (int i = 0; i < 500; ++i) {
        CParamRes* p = pDoc->AddParam();
        p->m_strName = "Parameter " + std::to_string(i);
        p->m_nAddress = kMapAddress + i * 2;
        p->m_nType = 0x02;
        p->m_strFormat = "%6.1f";
    }
    pMap = pDoc->AddMap();
    pMap->m_nAddress = kMapAddress;
    pMap->m_nType = 0x02;
    pMap->m_nCols = 64;
    pMap->m_nColStep = 2;
    pMap->m_nRows = 64;
    pMap->m_nRowStep = 128;
    return pDoc;
}

// Every new value is a word the map can store, so nothing is refused; false if it was.
bool Scale(COrvelDoc& doc, CMapRes& map) {
    CScriptedValueDialogs dialogs;
    ScaleRequest scale;
    scale.dMultiply = 0.5;
    scale.dAdd = 3;
    dialogs.m_Scales.push_back(scale);
    CChangeStep step(doc, "Scale");
    return !map.ScaleBlock(0, 63, 0, 63, dialogs).Refused();
}

// Everything the windows were asked to repaint is painted.
void Repaint() {
    ProcessBenchEvents();
}

enum class Second { None, MapGrid, Hex };

void UndoScale(benchmark::State& state, Second second) {
    CMapRes* pMap = nullptr;
    auto pDoc = MakeProject(pMap);
    CParamView list(*pDoc);
    list.InitialUpdate();
    if (!SizeClient(state, list, QSize(1040, 1024))) return;
    std::unique_ptr<CViewBase> pSecond;
    if (second == Second::Hex) {
        auto pHex = std::make_unique<CHexView>(*pDoc);
        pHex->InitialUpdate();
        pHex->m_bAutoSize = false;
        if (!SizeClient(state, *pHex, QSize(900, 900))) return;
        pHex->SetTopAddress(kMapAddress);
        pSecond = std::move(pHex);
    } else if (second == Second::MapGrid) {
        pDoc->m_pViewMap = pMap;
        auto pMapView = std::make_unique<CMapView>(*pDoc);
        pMapView->InitialUpdate();
        if (!SizeClient(state, *pMapView, QSize(1200, 900))) return;
        pSecond = std::move(pMapView);
    }
    Repaint();
    for (auto _ : state) {
        state.PauseTiming();
        if (!Scale(*pDoc, *pMap)) {
            state.SkipWithError("the Scale was refused: nothing to undo");
            return;
        }
        Repaint();
        state.ResumeTiming();
        pDoc->Undo();
        Repaint();
    }
    state.counters["bytes"] = 8192;
}

void BM_UndoScale64x64WithParamView(benchmark::State& state) {
    UndoScale(state, Second::None);
}
BENCHMARK(BM_UndoScale64x64WithParamView)->Unit(benchmark::kMillisecond);

void BM_UndoScale64x64WithParamViewAndMapGrid(benchmark::State& state) {
    UndoScale(state, Second::MapGrid);
}
BENCHMARK(BM_UndoScale64x64WithParamViewAndMapGrid)->Unit(benchmark::kMillisecond);

void BM_UndoScale64x64WithParamAndHexViews(benchmark::State& state) {
    UndoScale(state, Second::Hex);
}
BENCHMARK(BM_UndoScale64x64WithParamAndHexViews)->Unit(benchmark::kMillisecond);

} // namespace

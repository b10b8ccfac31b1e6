// The map grid on a 64 x 64 word map beside eight images: setting the map (filling the
// value cache of every image), a full repaint of a 1920 x 1080 client area into an off-screen
// image, a Scale of the whole map from the command to the repainted window, and a Smooth of
// the whole map with the grid and the mesh of it open, to both repainted windows.
#include "document/OrvelDoc.h"
#include "resources/MapRes.h"
#include "support/GuiBench.h"
#include "views/map/MapView.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// Counts the paint events a widget gets.
class CPaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Paint) ++m_nPaints;
        return false;
    }
    int m_nPaints = 0;
};

std::unique_ptr<COrvelDoc> MakeProject() {
    auto pDoc = std::make_unique<COrvelDoc>();
    for (int i = 0; i < 8; ++i) {
        uint8_t* p = pDoc->AddImage(57344);
        for (int b = 0; b < 57344; ++b)
            p[b] = static_cast<uint8_t>(b * 7 + i * 13);
    }
    CMapRes* m = pDoc->AddMap();
    m->m_strName = "Bench map";
    m->m_nAddress = 0x2000;
    m->m_nType = 0x02;
    m->m_nCols = 64;
    m->m_nRows = 64;
    m->m_nColStep = 2;
    m->m_nRowStep = 128;
    m->m_strFormat = "%6.1f";
    m->m_dScale = 0.25;
    m->m_dMin = 0;
    m->m_dMax = 16384;
    pDoc->m_pViewMap = m;
    return pDoc;
}

void BM_MapSetMap64x64Word8Images(benchmark::State& state) {
    auto pDoc = MakeProject();
    CMapView view(*pDoc);
    for (auto _ : state)
        benchmark::DoNotOptimize(view.SetMap(pDoc->m_Maps[0].get()));
}
BENCHMARK(BM_MapSetMap64x64Word8Images)->Unit(benchmark::kMicrosecond);

void BM_MapRepaint1920x1080(benchmark::State& state) {
    auto pDoc = MakeProject();
    CMapView view(*pDoc);
    view.InitialUpdate();
    if (!SizeClient(state, view, QSize(1920, 1080))) return;
    view.ExecuteCommand(MapCmd::kSelectAll);
    QImage image(view.ClientRect().size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        view.PaintView(painter, view.ClientRect());
    }
}
BENCHMARK(BM_MapRepaint1920x1080)->Unit(benchmark::kMillisecond);

void BM_MapScaleWholeMapToRepaint(benchmark::State& state) {
    CBenchServices services;
    auto pDoc = MakeProject();
    CMapView view(*pDoc);
    view.InitialUpdate();
    if (!SizeClient(state, view, QSize(1920, 1080))) return;
    view.ExecuteCommand(MapCmd::kSelectAll);
    ProcessBenchEvents();
    CPaintCounter counter;
    view.installEventFilter(&counter);
    for (auto _ : state) {
        services.m_values.m_Scales.push_back(ScaleRequest{});
        const int nBefore = counter.m_nPaints;
        view.ExecuteCommand(MapCmd::kScale);
        for (int i = 0; i < 100 && counter.m_nPaints == nBefore; ++i)
            QApplication::processEvents();
    }
    state.counters["paints_per_scale"] =
        benchmark::Counter(counter.m_nPaints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MapScaleWholeMapToRepaint)->Unit(benchmark::kMillisecond);

// Smooth of the whole map from the command to the repainted windows, with the grid and the
// mesh of the same map open side by side: the two paints the tuner waits for.
void BM_MapSmoothWholeMapGridAndMeshToRepaint(benchmark::State& state) {
    CBenchServices services;
    auto pDoc = MakeProject();
    // A calibration surface (a hill with some roughness, each image a little higher): the
    // byte pattern of MakeProject is noise, whose mesh is mostly lines the full height of the
    // window, drawn eight times.
    CMapRes& m = *pDoc->m_Maps[0];
    // Every iteration smooths the same rough surface: its cells are written back (the
    // views told, as for any write) while the clock is stopped.
    auto surface = [](int k, int c, int r) {
        return static_cast<int>(20000 + 15000 * std::sin(c * 0.08) * std::cos(r * 0.06) + 300 * k +
                                ((c * 7 + r * 13) % 11) * 40);
    };
    for (int k = 0; k < 8; ++k)
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 64; ++c) {
                const int nRaw = surface(k, c, r);
                uint8_t* p =
                    pDoc->m_Image[static_cast<size_t>(k)].m_pData.data() + m.CellAddress(c, r);
                p[0] = static_cast<uint8_t>(nRaw >> 8);
                p[1] = static_cast<uint8_t>(nRaw & 0xFF);
            }
    CMapView grid(*pDoc), mesh(*pDoc);
    grid.InitialUpdate();
    mesh.InitialUpdate();
    if (!SizeClient(state, grid, QSize(960, 1000)) || !SizeClient(state, mesh, QSize(960, 1000)))
        return;
    mesh.ExecuteCommand(MapCmd::kGraphMesh);
    grid.ExecuteCommand(MapCmd::kSelectAll);
    ProcessBenchEvents();
    CPaintCounter gridPaints, meshPaints;
    grid.installEventFilter(&gridPaints);
    mesh.installEventFilter(&meshPaints);
    int nTimedPaints = 0; // of both windows, after the Smooths

    for (auto _ : state) {
        state.PauseTiming();
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 64; ++c)
                m.WriteRaw(m.CellAddress(c, r), surface(0, c, r));
        ProcessBenchEvents();
        state.ResumeTiming();
        services.m_values.m_Smooths.push_back(SmoothRequest{});
        const int nGrid = gridPaints.m_nPaints, nMesh = meshPaints.m_nPaints;
        grid.ExecuteCommand(MapCmd::kSmooth);
        for (int i = 0; i < 100 && (gridPaints.m_nPaints == nGrid || meshPaints.m_nPaints == nMesh);
             ++i)
            QApplication::processEvents();
        nTimedPaints += gridPaints.m_nPaints - nGrid + meshPaints.m_nPaints - nMesh;
    }
    state.counters["paints_per_smooth"] =
        benchmark::Counter(nTimedPaints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MapSmoothWholeMapGridAndMeshToRepaint)->Unit(benchmark::kMillisecond);

} // namespace

// One frame of the map graphs while the mouse turns them: a 64 x 64 map beside eight
// images, re-projected by one degree of turn and drawn into an off-screen 1920 x 1080
// picture, for the mesh and for the solid graph; and frames of the largest map a definition
// may hold, of random bytes.
#include "support/GuiBench.h"
#include "views/map/MapGraph.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

void DrawFrames(benchmark::State& state, int nType) {
    constexpr int kSide = 64;
    std::array<std::vector<double>, 8> values;
    CMapGraphData data;
    data.nCols = kSide;
    data.nRows = kSide;
    data.nSlots = 8;
    data.dMin = 0.0;
    data.dMax = 255.0;
    for (int k = 0; k < 8; ++k) {
        values[k].resize(kSide * kSide);
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c)
                values[k][r * kSide + c] =
                    128 + 100 * std::sin(c * 0.1 + k * 0.05) * std::cos(r * 0.08) + k;
        data.pValues[k] = values[k].data();
        data.pens[k].crColor = QColor::fromHsv(k * 45, 255, 200);
    }
    for (int i = 0; i < kSide; ++i) {
        data.colLabels << QString::number(500 + i * 100);
        data.rowLabels << QString::number(i * 2.5, 'f', 1);
    }
    CMapGraph graph;
    graph.SetData(data);
    graph.SetGraphType(nType);
    graph.SetClientSize(1920, 1080);
    CMapGraphFrame frame;
    frame.font = QFont("Liberation Mono");
    frame.font.setPixelSize(12);
    frame.nSelCol0 = frame.nSelCol1 = 20;
    frame.nSelRow0 = frame.nSelRow1 = 30;
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        graph.Rotate(0, 1, 0);
        image.fill(Qt::white);
        QPainter painter(&image);
        graph.Draw(painter, frame);
    }
    // The solid graph fills quads; the mesh draws lines and keeps none.
    if (nType == MapGraphType::kSolid)
        state.counters["quads"] = static_cast<double>(graph.Quads().size());
}

void BM_MapGraphMesh64x64Eight1920x1080(benchmark::State& state) {
    DrawFrames(state, MapGraphType::kMesh);
}
BENCHMARK(BM_MapGraphMesh64x64Eight1920x1080)->Unit(benchmark::kMillisecond);

void BM_MapGraphSolid64x64Eight1920x1080(benchmark::State& state) {
    DrawFrames(state, MapGraphType::kSolid);
}
BENCHMARK(BM_MapGraphSolid64x64Eight1920x1080)->Unit(benchmark::kMillisecond);

// One frame of a 1024 x 1024 map of random bytes beside eight images at 1920 x 1080, the
// largest map a definition may hold: the row graph repainted, the mesh and the solid graph
// turned by one degree and repainted.
void DrawLargeNoisyFrames(benchmark::State& state, int nType) {
    constexpr int kSide = 1024;
    std::vector<std::vector<double>> values(8, std::vector<double>(kSide * kSide));
    std::mt19937 rng(11);
    CMapGraphData data;
    data.nCols = kSide;
    data.nRows = kSide;
    data.nSlots = 8;
    data.dMin = 0.0;
    data.dMax = 255.0;
    for (int k = 0; k < 8; ++k) {
        for (double& v : values[k])
            v = static_cast<double>(rng() >> 24);
        data.pValues[k] = values[k].data();
        data.pens[k].crColor = QColor::fromHsv(k * 45, 255, 200);
    }
    CMapGraph graph;
    graph.SetData(data);
    graph.SetGraphType(nType);
    graph.SetClientSize(1920, 1080);
    CMapGraphFrame frame;
    frame.font = QFont("Liberation Sans");
    frame.font.setPixelSize(12);
    frame.nSelCol0 = frame.nSelCol1 = 500;
    frame.nSelRow0 = frame.nSelRow1 = 300;
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        if (nType != MapGraphType::kRows) graph.Rotate(0, 1, 0);
        image.fill(Qt::white);
        QPainter painter(&image);
        graph.Draw(painter, frame);
    }
}

void BM_MapGraphRows1024x1024RandomEight1920x1080(benchmark::State& state) {
    DrawLargeNoisyFrames(state, MapGraphType::kRows);
}
BENCHMARK(BM_MapGraphRows1024x1024RandomEight1920x1080)->Unit(benchmark::kMillisecond);

void BM_MapGraphMesh1024x1024RandomEight1920x1080(benchmark::State& state) {
    DrawLargeNoisyFrames(state, MapGraphType::kMesh);
}
BENCHMARK(BM_MapGraphMesh1024x1024RandomEight1920x1080)->Unit(benchmark::kMillisecond);

void BM_MapGraphSolid1024x1024RandomEight1920x1080(benchmark::State& state) {
    DrawLargeNoisyFrames(state, MapGraphType::kSolid);
}
BENCHMARK(BM_MapGraphSolid1024x1024RandomEight1920x1080)->Unit(benchmark::kMillisecond);

} // namespace

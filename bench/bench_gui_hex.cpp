// The hex and kaleidoscope views on 4 MiB images: a full repaint of a 1920 x 1080 hex view
// beside eight images in each face and colouring, a scroll by one row (the pixels move and
// only the uncovered strip is painted), Hex Search for a 16-byte pattern that is not there,
// and building the kaleidoscope's picture.
#include "document/OrvelDoc.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "support/GuiBench.h"
#include "views/hex/HexView.h"
#include "views/kaleidoscope/KaliView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>

namespace {

// 4 * 2^20 = 4194304 bytes.
constexpr int kImageSize = 4 << 20;

// nImages images of 4 MiB of pseudo-random bytes, with a few hundred items for the usage map.
std::unique_ptr<COrvelDoc> MakeProject(int nImages) {
    // The fixed seed gives the same bytes in every run. One generator serves all images, so they
    // differ from each other; the shift keeps the top byte of each 32-bit number.
    auto pDoc = std::make_unique<COrvelDoc>();
    std::mt19937 rng(7);
    for (int i = 0; i < nImages; ++i) {
        uint8_t* p = pDoc->AddImage(kImageSize);
        for (int b = 0; b < kImageSize; ++b)
            p[b] = static_cast<uint8_t>(rng() >> 24);
    }
    // Parameters start 7 bytes apart and maps 300. The 16 rows of a map start 16 bytes apart, so
    // its last row begins 240 bytes in, before the next map.
    for (int i = 0; i < 300; ++i) {
        CParamRes* p = pDoc->AddParam();
        p->m_nAddress = 0x1000 + i * 7;
        CMapRes* m = pDoc->AddMap();
        m->m_nAddress = 0x4000 + i * 300;
        m->m_nCols = 16;
        m->m_nRows = 16;
        m->m_nRowStep = 16;
    }
    return pDoc;
}

// A command of 0 means none, and nCommand1 runs before nCommand2. Everything up to the painting
// loop is untimed setup shared by the repaint benchmarks.
void Repaint(benchmark::State& state, int nCommand1, int nCommand2, int nColumns) {
    auto pDoc = MakeProject(8);
    CHexView view(*pDoc);
    view.InitialUpdate();
    view.m_bAutoSize = false;
    if (nCommand1) view.ExecuteCommand(nCommand1);
    if (nCommand2) view.ExecuteCommand(nCommand2);
    // Only widens: a view that already has nColumns or more is left as it is. The loop ends only
    // because each command raises m_nColumns.
    while (view.m_nColumns < nColumns)
        view.ExecuteCommand(HexCmd::kIncCols);
    if (!SizeClient(state, view, QSize(1920, 1080))) return;
    // Starts halfway into the image, so there is data on both sides of the window. The selection
    // runs from 0x10 to 0x50 past the top, which at 16 bytes a row is from row 1 to row 5,
    // counting from 0, so selected cells are painted too.
    view.SetTopAddress(0x200000);
    view.SetCaret(0x200010);
    view.ExtendSelection(0x200050);
    QImage image(view.ClientRect().size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        view.PaintView(painter, view.ClientRect());
    }
    // The address range the window covers, to relate the time to the amount of data shown.
    state.counters["bytes"] = view.m_nEndAddress - view.m_nTopAddress;
}

void BM_HexRepaint1920x1080Byte(benchmark::State& state) {
    Repaint(state, 0, 0, 16);
}
BENCHMARK(BM_HexRepaint1920x1080Byte)->Unit(benchmark::kMillisecond);

void BM_HexRepaint1920x1080ByteDelta(benchmark::State& state) {
    Repaint(state, HexCmd::kColorByDelta, 0, 16);
}
BENCHMARK(BM_HexRepaint1920x1080ByteDelta)->Unit(benchmark::kMillisecond);

void BM_HexRepaint1920x1080Usage(benchmark::State& state) {
    Repaint(state, HexCmd::kColorByUsage, 0, 16);
}
BENCHMARK(BM_HexRepaint1920x1080Usage)->Unit(benchmark::kMillisecond);

// Eight columns of two-byte words cover the same 16 bytes a row as the byte repaints.
void BM_HexRepaint1920x1080IntelByValue(benchmark::State& state) {
    Repaint(state, HexCmd::kIntelWord, HexCmd::kColorByValue, 8);
}
BENCHMARK(BM_HexRepaint1920x1080IntelByValue)->Unit(benchmark::kMillisecond);

void BM_HexRepaint1920x1080AsciiGraph32Cols(benchmark::State& state) {
    Repaint(state, HexCmd::kAscii, HexCmd::kGraph, 32);
}
BENCHMARK(BM_HexRepaint1920x1080AsciiGraph32Cols)->Unit(benchmark::kMillisecond);

// One row down, then the paint that follows: the moved pixels stay, the strip is drawn.
void BM_HexScrollOneRow(benchmark::State& state) {
    // The top address wraps to 0 at 2 MiB, after 131072 steps of 16, so at least half the image
    // always follows it and the window never runs past the end.
    auto pDoc = MakeProject(8);
    CHexView view(*pDoc);
    view.InitialUpdate();
    view.m_bAutoSize = false;
    if (!SizeClient(state, view, QSize(1920, 1080))) return;
    int nTop = 0;
    for (auto _ : state) {
        nTop = (nTop + 16) % (kImageSize / 2);
        view.SetTopAddress(nTop);
        // Delivers the paint events the scroll has queued within the timed iteration. Without this
        // they would wait, and the painting would go unmeasured.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_HexScrollOneRow)->Unit(benchmark::kMillisecond);

// The same scroll, painting the whole window instead, for comparison.
void BM_HexScrollOneRowFullRepaint(benchmark::State& state) {
    // Same project, size and steps as BM_HexScrollOneRow, so the two times differ only by how the
    // window is painted. repaint() paints at once, without waiting for the event loop.
    auto pDoc = MakeProject(8);
    CHexView view(*pDoc);
    view.InitialUpdate();
    view.m_bAutoSize = false;
    if (!SizeClient(state, view, QSize(1920, 1080))) return;
    int nTop = 0;
    for (auto _ : state) {
        nTop = (nTop + 16) % (kImageSize / 2);
        view.SetTopAddress(nTop);
        view.repaint();
    }
}
BENCHMARK(BM_HexScrollOneRowFullRepaint)->Unit(benchmark::kMillisecond);

void BM_HexSearchAbsent16Bytes(benchmark::State& state) {
    auto pDoc = MakeProject(1);
    CHexView view(*pDoc);
    view.InitialUpdate();
    // Parsed by the view itself, so the check below looks for the bytes of the same text that
    // SearchFor is given. An empty result would match at the start and end the benchmark with the
    // error.
    const std::vector<uint8_t> pattern =
        view.ParsePattern("DE AD BE EF 01 23 45 67 89 AB CD EF 55 AA 55 AA");
    const std::vector<uint8_t>& data = pDoc->m_Image[0].m_pData;
    if (std::search(data.begin(), data.end(), pattern.begin(), pattern.end()) != data.end()) {
        state.SkipWithError("the pattern is in the image");
        return;
    }
    for (auto _ : state) {
        const bool bFound = view.SearchFor("DE AD BE EF 01 23 45 67 89 AB CD EF 55 AA 55 AA");
        benchmark::DoNotOptimize(bFound);
    }
    // With no match to stop at, each search has the whole image to cover, so a full kImageSize is
    // counted per iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kImageSize);
}
BENCHMARK(BM_HexSearchAbsent16Bytes)->Unit(benchmark::kMillisecond);

// The picture is built anew in each iteration; its width is reported beside the time.
void BM_KaliBuildPicture4MiB(benchmark::State& state) {
    auto pDoc = MakeProject(1);
    CKaliView view(*pDoc);
    view.InitialUpdate();
    for (auto _ : state) {
        view.BuildPicture();
        benchmark::DoNotOptimize(view.Picture().constBits());
    }
    state.counters["width"] = view.m_nPictureWidth;
}
BENCHMARK(BM_KaliBuildPicture4MiB)->Unit(benchmark::kMillisecond);

void BM_KaliRepaint1920x1080(benchmark::State& state) {
    auto pDoc = MakeProject(1);
    CKaliView view(*pDoc);
    view.InitialUpdate();
    // Sized before the image is created, since the image takes its size from the view.
    if (!SizeClient(state, view, QSize(1920, 1080))) return;
    QImage image(view.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        view.PaintView(painter, image.rect());
    }
}
BENCHMARK(BM_KaliRepaint1920x1080)->Unit(benchmark::kMillisecond);

} // namespace

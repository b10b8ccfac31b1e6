// Painting the function view: a 49-point function beside eight images, every point shown,
// once as the table and once as the graph, into an off-screen image.
#include "document/OrvelDoc.h"
#include "resources/FuncRes.h"
#include "support/GuiBench.h"
#include "views/function/FuncView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Eight images with a falling x and a different rising y per image, interleaved words.
std::unique_ptr<COrvelDoc> MakeProject() {
    // The last point starts at 0x4000 + 4 * 48 = 0x40C0, well within the 57344 bytes of an image.
    constexpr int kPoints = 49;
    constexpr int kAddress = 0x4000;
    auto pDoc = std::make_unique<COrvelDoc>();
    for (int k = 0; k < 8; ++k) {
        uint8_t* p = pDoc->AddImage(57344);
        for (int i = 0; i < kPoints; ++i) {
            // Both stay within an unsigned 16-bit word: x goes from 60000 down to 2400, and y
            // stays below 3050 even for k = 7.
            const int x = 60000 - i * 1200, y = 200 + i * 40 + k * 90 + (i * i * k) % 300;
            // Each point takes four bytes, x then y, low byte first: x = 60000 (0xEA60) is stored
            // as 60 EA. The axes must match this, hence their step of 4 and the y address two
            // bytes after x.
            uint8_t* q = p + kAddress + 4 * i;
            q[0] = x & 0xFF;
            q[1] = x >> 8;
            q[2] = y & 0xFF;
            q[3] = y >> 8;
        }
    }
    CFuncRes* f = pDoc->AddFunc();
    f->m_strName = "Bench function";
    f->m_nSize = kPoints;
    auto axis = [](const char* pLabel, int nAddress, const char* pUnits, const char* pFormat,
                   double dScale, double dMax, int nAdjust, int nAltAdjust) {
        FuncAxis a;
        a.m_strLabel = pLabel;
        a.m_nAddress = nAddress;
        a.m_nType = 0x22;
        a.m_nStep = 4;
        a.m_strUnits = pUnits;
        a.m_strFormat = pFormat;
        a.m_nFormula = 1;
        a.m_dScale = dScale;
        a.m_dMin = 0.0;
        a.m_dMax = dMax;
        a.m_nAdjust = nAdjust;
        a.m_nAltAdjust = nAltAdjust;
        return a;
    };
    f->m_X = axis("Engine speed", kAddress, "rpm", "%5.0f", 4.0, 15000.0, 25, 250);
    f->m_Y = axis("Load", kAddress + 2, "%", "%5.2f", 32.0, 110.0, 1, 10);
    // The view is constructed from the document alone, so the function to show is chosen here,
    // before PaintFace creates it.
    pDoc->m_pViewFunc = f;
    return pDoc;
}

// Project, view, face and size are set up before the loop, so only painting is timed. If
// SizeClient fails, nothing is measured.
void PaintFace(benchmark::State& state, const char* pszFace) {
    auto pDoc = MakeProject();
    CFuncView view(*pDoc);
    view.InitialUpdate();
    view.SetRenderFace(pszFace);
    if (!SizeClient(state, view, QSize(1200, 1000))) return; // every one of the 49 rows

    // Made after SizeClient so that it has the final client size. The painter is local to each
    // iteration because it must be finished before another can open on the same image.
    QImage image(view.ClientRect().size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        view.PaintView(painter, view.ClientRect());
    }
}

void BM_FuncViewTable49x8(benchmark::State& state) {
    PaintFace(state, "table");
}
BENCHMARK(BM_FuncViewTable49x8)->Unit(benchmark::kMillisecond);

void BM_FuncViewGraph49x8(benchmark::State& state) {
    PaintFace(state, "graph");
}
BENCHMARK(BM_FuncViewGraph49x8)->Unit(benchmark::kMillisecond);

} // namespace

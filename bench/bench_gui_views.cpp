// Painting the parameter list: 500 parameters beside eight images into an off-screen image,
// once for a window of a usual size and once for a window tall enough to show every row; and
// 1 000 parameters whose equations link to other parameters (through a chain of two), in a
// window of a usual size (target: under 4 ms) and in one showing every row.
#include "document/OrvelDoc.h"
#include "resources/ParamRes.h"
#include "support/GuiBench.h"
#include "views/params/ParamView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<COrvelDoc> MakeProject(int nParams, int nImages) {
    auto pDoc = std::make_unique<COrvelDoc>();
    for (int i = 0; i < nImages; ++i) {
        uint8_t* p = pDoc->AddImage(57344);
        for (int b = 0; b < 57344; ++b)
            p[b] = static_cast<uint8_t>(b * 7 + i * 13);
    }
    static const char* const kFormats[] = {"%3.2f", "%04X", "%i", "%6.1f", "%02X"};
    static const int kTypes[] = {0x01, 0x02, 0x11, 0x12, 0x22};
    for (int i = 0; i < nParams; ++i) {
        CParamRes* p = pDoc->AddParam();
        p->m_strName = "Parameter number " + std::to_string(i) + " of the bench";
        p->m_nAddress = 0x2000 + i * 3;
        p->m_nType = kTypes[i % 5];
        p->m_strFormat = kFormats[i % 5];
        p->m_dScale = 0.25;
        p->m_nFormula = i % 3;
        p->m_strUnits = "deg";
    }
    return pDoc;
}

void PaintList(benchmark::State& state, int nHeight) {
    auto pDoc = MakeProject(500, 8);
    CParamView view(*pDoc);
    view.InitialUpdate();
    if (!SizeClient(state, view, QSize(1040, nHeight))) return;
    QImage image(view.ClientRect().size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        view.PaintView(painter, view.ClientRect());
    }
    state.counters["rows"] = static_cast<double>(view.Model().m_nEndRow - view.Model().m_nTopRow);
}

// Parameters 0-9 plain, 10-19 linking to one of them, every other one to one of each.
std::unique_ptr<COrvelDoc> MakeLinkedProject(int nParams, int nImages) {
    auto pDoc = MakeProject(nParams, nImages);
    for (int i = 0; i < nParams; ++i) {
        CParamRes& p = *pDoc->m_Params[static_cast<size_t>(i)];
        p.m_strId = "P" + std::to_string(i);
        if (i < 10) continue;
        p.m_strEquation = i < 20 ? "X * base / 100" : "(X - base) * k / 2 + sqrt(base)";
        p.m_links.push_back({"base", "P" + std::to_string(i % 10)});
        if (i >= 20) p.m_links.push_back({"k", "P" + std::to_string(10 + i % 10)});
    }
    if (!pDoc->BindEquations().empty()) return nullptr;
    return pDoc;
}

void PaintLinkedList(benchmark::State& state, int nHeight) {
    auto pDoc = MakeLinkedProject(1000, 2);
    if (!pDoc) {
        state.SkipWithError("equations refused");
        return;
    }
    CParamView view(*pDoc);
    view.InitialUpdate();
    if (!SizeClient(state, view, QSize(1040, nHeight))) return;
    QImage image(view.ClientRect().size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        view.PaintView(painter, view.ClientRect());
    }
    state.counters["rows"] = static_cast<double>(view.Model().m_nEndRow - view.Model().m_nTopRow);
}

void BM_ParamViewRepaintLinked1000Items1040x1024(benchmark::State& state) {
    PaintLinkedList(state, 1024);
}
BENCHMARK(BM_ParamViewRepaintLinked1000Items1040x1024)->Unit(benchmark::kMillisecond);

void BM_ParamViewRepaintLinked1000ItemsAllRows(benchmark::State& state) {
    PaintLinkedList(state, 1000 * 16);
}
BENCHMARK(BM_ParamViewRepaintLinked1000ItemsAllRows)->Unit(benchmark::kMillisecond);

void BM_ParamViewRepaint1040x1024(benchmark::State& state) {
    PaintList(state, 1024);
}
BENCHMARK(BM_ParamViewRepaint1040x1024)->Unit(benchmark::kMillisecond);

void BM_ParamViewRepaintAll500Rows(benchmark::State& state) {
    PaintList(state, 500 * 16);
}
BENCHMARK(BM_ParamViewRepaintAll500Rows)->Unit(benchmark::kMillisecond);

} // namespace

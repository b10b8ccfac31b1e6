// The main of every benchmark program of the views: the application lives on main's stack
// and is destroyed when the benchmarks are done, before the exit handlers run.
#include "support/GuiBench.h"

#include "views/common/DisplaySettings.h"

#include <QApplication>

#include <benchmark/benchmark.h>

void ProcessBenchEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CDisplaySettings settings;
    settings.m_TextFont = QFont("Liberation Mono");
    settings.m_TextFont.setPixelSize(13);
    settings.m_GraphicFont = QFont("Liberation Sans");
    settings.m_GraphicFont.setPixelSize(12);
    InstallDisplaySettings(&settings);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    InstallDisplaySettings(nullptr);
    return 0;
}

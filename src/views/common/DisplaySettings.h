#pragma once

#include "views/common/FontRecord.h"

#include <QColor>
#include <QFont>
#include <QString>

// The program's display and start-up settings as one value: the two shared fonts (the
// 60-byte records the settings store keeps, and the fonts made from them), the
// double-buffer and new-project flags, the initial modes of new map, function and hex
// views, the workspace background, the device paths of the emulator ports, and the fixed
// display colours. The application owns the one instance, fills it at start-up, and the
// Options dialog edits a copy that the application takes back; views only read it.
struct CDisplaySettings {
    QFont m_TextFont;    // all numeric and text views (made from m_TextFontRecord)
    QFont m_GraphicFont; // graph labels (made from m_GraphicFontRecord)
    CFontRecord m_TextFontRecord;
    CFontRecord m_GraphicFontRecord;
    bool m_bDoubleBuffer = true;
    bool m_bNewProject = true;
    int m_nMapViewType = 0;  // 0 numeric, 1 graphic mesh, 2 graphic solid
    int m_nFuncViewType = 0; // 0 numeric, 1 graphic
    int m_nHexViewType = 0;  // 0 byte, 1 Intel word, 2 Motorola word
    int m_nBackgroundIndex = 1;
    QString m_strPort[4]; // device paths of "COM1".."COM4"

    QColor m_crHeader{192, 192, 192}; // headers and fixed cells
    QColor m_crBorder{128, 128, 128}; // header borders, shading, dotted graph grids
    QColor m_crCell{255, 255, 255};   // value cells
    QColor m_crText{0, 0, 0};
    QColor m_crSelection{255, 255, 0}; // selected cells, 3-pixel graph cursor

    // A font record and the font made from it, in step.
    void SetTextFont(const CFontRecord& record);
    void SetGraphicFont(const CFontRecord& record);
};

// The settings every view reads: the application's instance once it has installed one,
// else the defaults.
const CDisplaySettings& DisplaySettings();
// The owner of the settings (the application; a test or benchmark that needs other fonts
// or modes) installs its instance for as long as it lives; nullptr restores the defaults.
void InstallDisplaySettings(const CDisplaySettings* pSettings);

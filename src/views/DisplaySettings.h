#pragma once

#include <QColor>
#include <QFont>

// The process-wide display settings every view reads: the two shared fonts, the
// double-buffer flag, the initial modes of new map, function and hex views, and the fixed
// display colours. The application fills them at start-up and the Options dialog changes
// them; views only read them.
struct CDisplaySettings {
    QFont m_TextFont;    // all numeric and text views
    QFont m_GraphicFont; // graph labels
    bool m_bDoubleBuffer = true;
    bool m_bNewProject = true;
    int m_nMapViewType = 0;  // 0 numeric, 1 graphic mesh, 2 graphic solid
    int m_nFuncViewType = 0; // 0 numeric, 1 graphic
    int m_nHexViewType = 0;  // 0 byte, 1 Intel word, 2 Motorola word
    int m_nBackgroundIndex = 1;

    QColor m_crHeader{192, 192, 192}; // headers and fixed cells
    QColor m_crBorder{128, 128, 128}; // header borders, shading, dotted graph grids
    QColor m_crCell{255, 255, 255};   // value cells
    QColor m_crText{0, 0, 0};
    QColor m_crSelection{255, 255, 0}; // selected cells, 3-pixel graph cursor
};

CDisplaySettings& DisplaySettings();

#pragma once

#include "resources/RawConversion.h"

#include <QString>

#include <string>

class COrvelDoc;
class CResource;
class QHelpEvent;
class QWidget;

// One stored value as a tool tip tells it: the item, its place ("column 3, row 2"), the
// address as the unit sees it, memory 1's raw value, then every loaded image's value and
// its difference to memory 1. The map grid, the function table and the parameter list
// share it.
struct CValueTip {
    const CResource* pItem = nullptr;
    QString strPlace;      // empty for a parameter
    long long nOffset = 0; // the value's file offset
    ValueScaling scaling;
    std::string strFormat;
    std::string strUnits;
};
QString ValueToolTip(const COrvelDoc& doc, const CValueTip& tip);

// Answers a view's tool-tip event with the text at the pointer, or hides the tip where the
// text is empty.
void ShowToolTip(QWidget* pWidget, const QHelpEvent& help, const QString& text);

#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

// The program's own pictures, drawn in code: the seven workspace pictures (indexes 2..8;
// index 1 is the plain grey and has no picture), the tool-bar buttons and the icon.
QImage WorkspacePicture(int nIndex);
QPixmap ToolIcon(int nCommand);
// The tool-bar button's icon; its picture is drawn when it is first shown.
QIcon ToolButtonIcon(int nCommand);
QIcon ProgramIcon();

#pragma once

#include <QSize>

class QWidget;

// Resizes the child window around pView so that pView gets the client size (a negative
// width or height keeps that side), and puts the window's left edge at nLeft when nLeft is
// not negative. A view not yet in its window is resized
// itself; a maximised window is left as it is. The frame is fitted once the window system
// has laid it out, so this may be called before the window is shown.
void FitFrameToClient(QWidget* pView, QSize client, int nLeft = -1);

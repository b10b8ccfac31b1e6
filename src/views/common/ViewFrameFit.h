#pragma once

#include <QSize>

class QMdiSubWindow;
class QWidget;

// Resizes the child window around pView so that pView gets the client size (a negative
// width or height keeps that side), and puts the window's left edge at nLeft when nLeft is
// not negative. A view not yet in its window is resized
// itself; a maximised window is left as it is. The frame is fitted once the window system
// has laid it out, so this may be called before the window is shown. A window that would
// then reach past the workspace is moved back into it, and made smaller where it is larger.
void FitFrameToClient(QWidget* pView, QSize client, int nLeft = -1);

// Moves the child window into its workspace's visible area, and shrinks it to that area
// where it is larger; a maximised or minimised window, or one in no workspace, is left alone.
void KeepFrameInWorkspace(QMdiSubWindow* pFrame);

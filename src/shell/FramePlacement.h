#pragma once

class QMdiSubWindow;

// Where a new child window opens: its view gets a client area of at least 200 x 100 (a view
// that sets no size of its own gets a usable default), a window that would lie exactly on
// another window's corner is moved one caption height down and right until it lies on none,
// and the window ends inside the workspace, smaller where it must be.
void PlaceNewFrame(QMdiSubWindow* pFrame);

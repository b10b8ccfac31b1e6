#pragma once

#include <QPoint>

// The pointer step of the right-button drag: 8 pixels per step, truncating toward zero.
struct CDragStep {
    static constexpr int kPixels = 8;
    int nSteps = 0;    // dy / 8, positive upward
    int nRestX = 0;    // dx % 8
    int nRestY = 0;    // dy % 8
    bool bAny = false; // dx or dy reached a whole step
};
CDragStep MeasureDragStep(int nCentreX, int nCentreY, int nX, int nY);

class CViewBase;
class QWidget;

// The pointer of a right-button value drag: hidden and captured while the drag lasts, the
// whole drag one step of the history. It goes to the screen centre only once the drag makes
// its first step (moved at the press, it would turn every right double-click into two single
// clicks), and back to where the press was when the drag ends. Steps are measured from
// Centre(); where the pointer cannot be moved they are measured from where it is.
class CPointerDrag {
public:
    bool IsActive() const { return m_bActive; }
    const QPoint& Centre() const { return m_ptCentre; }

    void Begin(CViewBase& view, const QPoint& ptGlobal);
    void End(CViewBase& view);
    // After a move to ptGlobal that left nRestX (rightwards) and nRestY (upwards) pixels of
    // the movement unspent: the pointer goes back to the centre plus that rest.
    void Recentre(const QWidget& view, const QPoint& ptGlobal, int nRestX, int nRestY);

private:
    bool m_bActive = false;
    bool m_bWarped = false; // the drag has moved the pointer since it began
    QPoint m_ptStart;       // where the right button went down (screen)
    QPoint m_ptCentre;      // where the drag measures from
};

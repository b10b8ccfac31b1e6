#pragma once

#include "views/common/ViewBase.h"
#include "views/common/ViewKind.h"

// The data-acquisition window: an empty window on the project, repainted (with nothing
// drawn) on every hint.
class CDataAquView : public CViewBase {
    Q_OBJECT
public:
    explicit CDataAquView(COrvelDoc& doc, QWidget* pParent = nullptr);
    void OnUpdate(CDocView* pSender, int nHint, void* pObject) override;
    // The standard printing: a page with what the window draws, which is nothing.
    bool CanPrint() const override { return true; }
};

CViewKind DataAquViewKind();

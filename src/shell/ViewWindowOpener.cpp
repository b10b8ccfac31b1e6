#include "shell/ViewWindowOpener.h"

#include "document/Differences.h"
#include "document/OrvelDoc.h"
#include "shell/AppHost.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/Project.h"
#include "views/common/CommandIds.h"
#include "views/common/ViewBase.h"

#include <QMdiArea>

void CViewWindowOpener::OpenView(COrvelDoc& doc, ViewKind kind) {
    OpenKind(doc, KindIdOf(kind));
}

bool CViewWindowOpener::OpenKind(COrvelDoc& doc, int nKindId) {
    CProject* pProject = m_app.ProjectOf(doc);
    return pProject && m_app.OpenViewWindow(*pProject, nKindId);
}

int CViewWindowOpener::KindIdOf(ViewKind kind) {
    switch (kind) {
    case ViewKind::Overview:
        return ViewKindId::kOverview;
    case ViewKind::Param:
        return ViewKindId::kParam;
    case ViewKind::Map:
        return ViewKindId::kMap;
    case ViewKind::Func:
        return ViewKindId::kFunc;
    case ViewKind::Checksum:
        return ViewKindId::kChecksum;
    case ViewKind::Hex:
        return ViewKindId::kHex;
    }
    return ViewKindId::kOverview;
}

// A window of the project that shows the item, else a new one of the item's kind (which the
// document records as its view item); the differing cells are selected in it. An unowned
// range opens a hex view with the range's first line at the top.
void CViewWindowOpener::ShowDifference(COrvelDoc& doc, const DifferenceRow& row) {
    CProject* pProject = m_app.ProjectOf(doc);
    if (!pProject || !m_app.MainFrame()) return;
    if (row.pRange) {
        doc.RequestHexView(0x01, row.pRange->nStart & ~0x0F, 16, 0);
        m_app.OpenViewWindow(*pProject, ViewKindId::kHex);
        return;
    }
    if (!row.pItem) return;
    const ItemDifference diff = *row.pItem; // the row may not outlive a new window's updates
    for (CChildFrame* pFrame : pProject->Frames())
        if (pFrame->View() && pFrame->View()->ShowsItem(diff.pItem)) {
            m_app.MainFrame()->Workspace()->setActiveSubWindow(pFrame);
            pFrame->View()->SelectDifference(diff);
            return;
        }
    if (doc.OpenItemView(const_cast<CResource*>(diff.pItem)) != ITEM_DONE) return;
    if (CChildFrame* pChild = m_app.MainFrame()->ActiveChild(); pChild && pChild->View())
        pChild->View()->SelectDifference(diff);
}

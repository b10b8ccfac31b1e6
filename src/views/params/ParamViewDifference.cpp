// The parameter list's part in the differences: the differing parameter's row selected.
#include "document/Differences.h"
#include "document/OrvelDoc.h"
#include "resources/ParamRes.h"
#include "views/params/ParamView.h"

bool CParamView::ShowsItem(const CResource* pItem) const {
    return pItem && pItem->Kind() == ResourceKind::Param;
}

void CParamView::SelectDifference(const ItemDifference& diff) {
    if (diff.kind != ResourceKind::Param) return;
    const int nIndex = Document()->IndexOf(static_cast<const CParamRes*>(diff.pItem));
    if (nIndex < 0) return;
    m_Model.SelectRow(nIndex, static_cast<int>(Document()->m_Params.size()), ShownRows());
    UpdateLayout();
    update();
}

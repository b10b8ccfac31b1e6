// The parameter list's part in the differences: the differing parameter's row selected, the
// difference face of the reference columns and the marks of differing rows.
#include "document/Differences.h"
#include "document/OrvelDoc.h"
#include "resources/ParamRes.h"
#include "views/common/DifferenceText.h"
#include "views/params/ParamView.h"

#include <utility>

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

int CParamView::ReferenceSlot() const {
    return Document()->Differences().ShownReferenceSlot();
}

bool CParamView::RowDiffers(int nIndex) const {
    const CParamRes* p = ParamAt(nIndex);
    const int nRef = ReferenceSlot();
    return p && nRef > 0 && CellHolds(nIndex, 0) && CellHolds(nIndex, nRef) &&
           p->ReadRaw(0) != p->ReadRaw(nRef);
}

std::string CParamView::ShownText(int nIndex, const CParamRes& p, int k) const {
    if (k == 0 || m_referenceFace == ReferenceFace::Values || ReferenceSlot() < 0 ||
        !CellHolds(nIndex, 0)) // nothing of memory 1 to compare with
        return p.DisplayText(k);
    return DifferenceText(p.GetEng(0), p.GetEng(k), m_referenceFace == ReferenceFace::Percent)
        .toStdString();
}

void CParamView::ChangeReferenceFace(ReferenceFace face) {
    if (face == m_referenceFace) return;
    m_referenceFace = face;
    m_bMeasurePending = true;
    UpdateLayout();
    update();
}

// "values", and "diff" and "percent": the reference columns in memory 1's difference to them.
bool CParamView::SetRenderFace(const QString& strMode) {
    static const std::pair<const char*, ReferenceFace> kFaces[] = {
        {"values", ReferenceFace::Values},
        {"diff", ReferenceFace::Difference},
        {"percent", ReferenceFace::Percent}};
    if (strMode.isEmpty()) return true;
    for (const auto& [pszName, face] : kFaces)
        if (strMode == pszName) {
            ChangeReferenceFace(face);
            return true;
        }
    return false;
}

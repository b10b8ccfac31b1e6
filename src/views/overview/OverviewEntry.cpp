/*
 * Answers the tree's reads and writes for one entry from the live resource item instead of from
 * stored text. SetItem binds the item and derives picture and checkability from it; data() then
 * reads name, state and tooltip afresh on each call, and setData() passes a tick on to the flag.
 * Other kinds of entry, and the remaining roles, fall through to QTreeWidgetItem.
 */
#include "views/overview/OverviewEntry.h"

#include "base/MemorySet.h"
#include "resources/ParamRes.h"
#include "resources/PatchRes.h"
#include "resources/Resource.h"
#include "views/common/ItemDescription.h"
#include "views/common/StatePictures.h"

#include <QIcon>

#include <algorithm>

namespace {
const CParamRes* FlagOf(const CResource* pItem) {
    const auto* p = dynamic_cast<const CParamRes*>(pItem);
    return p && p->IsFlag() ? p : nullptr;
}
} // namespace

void COverviewEntry::SetItem(CResource* pItem) {
    m_pItem = pItem;
    // With a null item the picture and flags stay as they were.
    if (!pItem) return;
    // Levels outside 0 to 3 take the nearest picture: level 7 shows that of level 3.
    m_nPicture = std::clamp(pItem->m_nLevel, 0, 3) + StatePictures::kFirstLevel;
    const Qt::ItemFlags now = flags();
    const Qt::ItemFlags wanted =
        FlagOf(pItem) ? now | Qt::ItemIsUserCheckable : now & ~Qt::ItemIsUserCheckable;
    if (wanted != now) setFlags(wanted);
}

void COverviewEntry::setData(int nColumn, int nRole, const QVariant& value) {
    if (nRole == Qt::CheckStateRole && m_kind == kResource) {
        if (const CParamRes* pFlag = FlagOf(m_pItem); pFlag && pFlag->m_pMem) {
            const bool bOn = value.toInt() == Qt::Checked;
            // Writing the state the flag already has opens no history step.
            if (bOn != pFlag->IsFlagOn(0)) {
                CChangeStep step(*pFlag->m_pMem, "Toggle Flag");
                const_cast<CParamRes*>(pFlag)->SetFlag(bOn);
            }
        }
        // The base class never stores a resource entry's check state, so no copy can disagree with
        // the memory.
        return;
    }
    QTreeWidgetItem::setData(nColumn, nRole, value);
}

QVariant COverviewEntry::data(int nColumn, int nRole) const {
    if (nRole == Qt::CheckStateRole && m_kind == kResource && nColumn == 0)
        if (const CParamRes* pFlag = FlagOf(m_pItem))
            return pFlag->IsFlagOn(0) ? Qt::Checked : Qt::Unchecked;
    if (nRole == Qt::DisplayRole && m_kind == kResource && m_pItem) {
        // A patch names its state on memory 1 after its name.
        if (const auto* pPatch = dynamic_cast<const CPatchRes*>(m_pItem))
            return DisplayText(pPatch->m_strName) + " (" +
                   CPatchRes::StateText(pPatch->StateIn(0)) + ")";
        return DisplayText(m_pItem->m_strName);
    }
    if (nRole == Qt::ToolTipRole && m_kind == kResource && m_pItem) return ItemToolTip(*m_pItem);
    // Other entries offer their own text as the tooltip.
    if (nRole == Qt::ToolTipRole) return QTreeWidgetItem::data(nColumn, Qt::DisplayRole);
    if (nRole == Qt::DecorationRole && m_nPicture > 0)
        return QIcon(StatePictures::Picture(m_nPicture));
    if (nRole == kPictureRole) return m_nPicture;
    return QTreeWidgetItem::data(nColumn, nRole);
}

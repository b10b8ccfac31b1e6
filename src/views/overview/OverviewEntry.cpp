#include "views/overview/OverviewEntry.h"

#include "resources/Resource.h"
#include "views/common/StatePictures.h"

#include <QIcon>

QVariant COverviewEntry::data(int nColumn, int nRole) const {
    if ((nRole == Qt::DisplayRole || nRole == Qt::ToolTipRole) && m_kind == kResource && m_pItem)
        return DisplayText(m_pItem->m_strName);
    if (nRole == Qt::ToolTipRole) return QTreeWidgetItem::data(nColumn, Qt::DisplayRole);
    if (nRole == Qt::DecorationRole && m_nPicture > 0)
        return QIcon(StatePictures::Picture(m_nPicture));
    if (nRole == kPictureRole) return m_nPicture;
    return QTreeWidgetItem::data(nColumn, nRole);
}

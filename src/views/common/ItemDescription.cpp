/*
 * Builds the tool tip and the status line from an item's name and description, falling back to the
 * plain name.
 */
#include "views/common/ItemDescription.h"

#include "resources/Resource.h"
#include "views/common/StatePictures.h"

QString ItemToolTip(const CResource& item) {
    const QString strName = DisplayText(item.m_strName);
    if (item.m_strDescription.empty()) return strName;
    // Rich text so that the tip wraps long lines; the texts themselves are escaped.
    QString strBody = DisplayText(item.m_strDescription).toHtmlEscaped();
    // Done after escaping, or the inserted tags would show as text.
    strBody.replace('\n', "<br>");
    return QString("<p style='white-space:pre-wrap'><b>%1</b><br>%2</p>")
        .arg(strName.toHtmlEscaped(), strBody);
}

QString ItemStatusText(const CResource& item) {
    const QString strName = DisplayText(item.m_strName);
    if (item.m_strDescription.empty()) return strName;
    // simplified() also shrinks runs of blanks to one.
    return strName + ": " + DisplayText(item.m_strDescription).simplified();
}

/*
 * Shows one centred, word-wrapped sentence in place of a real view, and builds the registration
 * that opens such a window. The caption given to PlaceholderViewKind becomes the kind's name and
 * also the word inserted into the sentence, so "Map" reads "The Map view is not available yet."
 */
#include "views/common/PlaceholderView.h"

#include "views/common/DisplaySettings.h"

#include <QPainter>

CPlaceholderView::CPlaceholderView(COrvelDoc& doc, const QString& strKind)
    : CViewBase(&doc), m_strKind(strKind) {
    setMinimumSize(360, 160);
}

QString CPlaceholderView::Message() const {
    return QString("The %1 view is not available yet.").arg(m_strKind);
}

void CPlaceholderView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintView(painter, rect());
}

void CPlaceholderView::PaintView(QPainter& painter, const QRect&) {
    painter.fillRect(rect(), DisplaySettings().m_crCell);
    painter.setPen(DisplaySettings().m_crText);
    painter.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap,
                     Message());
}

CViewKind PlaceholderViewKind(int nId, const QString& strCaption, int nOpenCommand) {
    CViewKind kind;
    kind.nId = nId;
    kind.strCaption = strCaption;
    kind.nOpenCommand = nOpenCommand;
    // The caption is captured by value because the factory runs after this function has returned
    // and the reference parameter may be gone.
    kind.factory = [strCaption](COrvelDoc& doc) { return new CPlaceholderView(doc, strCaption); };
    kind.menu = {MenuParts::ShortFilePopup(), MenuParts::ViewPopup(), MenuParts::WindowPopup(),
                 MenuParts::HelpPopup()};
    return kind;
}

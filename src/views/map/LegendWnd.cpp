/*
 * Shows a graph's legend as small child windows with a check box and label, and hands their state
 * to the graph. CLegendSet makes the windows; a click flips one mark and notifies listeners and
 * the parent, and FillFrame copies marks and colours into the frame to be drawn. The set holds
 * them by QPointer, so a window its parent has already destroyed reads as null.
 */
#include "views/map/LegendWnd.h"

#include "views/map/MapGraph.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kMaxLabelChars = 31;
}

QRect CLegendWnd::LineRect(int nLine) {
    return QRect(QPoint(10, 10 + 20 * nLine), QPoint(129, 25 + 20 * nLine));
}

CLegendWnd::CLegendWnd(QWidget* pParent, int nLine, const QString& strLabel, const QColor& crColor)
    : QWidget(pParent), m_nLine(nLine), m_strLabel(strLabel.left(kMaxLabelChars)),
      m_crColor(crColor) {
    setGeometry(LineRect(nLine));
    setObjectName(QStringLiteral("legend%1").arg(Id()));
    setToolTip(m_strLabel);
    show();
}

void CLegendWnd::SetColor(const QColor& crColor) {
    m_crColor = crColor;
    update();
}

void CLegendWnd::SetChecked(bool bChecked) {
    m_bChecked = bChecked;
    update();
}

void CLegendWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintFace(painter);
}

void CLegendWnd::PaintFace(QPainter& painter) const {
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::white);
    painter.drawRect(QRect(1, 1, 13, 13));
    if (m_bChecked) {
        painter.drawLine(1, 1, 14, 14);
        painter.drawLine(14, 1, 1, 14);
    }
    painter.setPen(m_crColor);
    const QFontMetrics fm(font());
    // drawText takes the baseline, so the ascent puts the top of the text at the top of the face.
    painter.drawText(18, fm.ascent(), m_strLabel);
}

void CLegendWnd::mousePressEvent(QMouseEvent* pEvent) {
    if (pEvent->button() != Qt::LeftButton) return QWidget::mousePressEvent(pEvent);
    m_bChecked = !m_bChecked;
    update();
    emit Toggled(m_nLine, m_bChecked);
    // The posted event is handled later by the event loop, after the mark has changed, and Qt
    // deletes it.
    if (parentWidget()) QCoreApplication::postEvent(parentWidget(), new QEvent(QEvent::User));
}

void CLegendSet::CreateLegend(QWidget* pParent, const QStringList& labels, int nLines,
                              const CMapGraph& graph) {
    if (!m_Windows.empty() || nLines <= 0) return;
    m_Windows.reserve(nLines);
    for (int i = 0; i < nLines; ++i) {
        QString strLabel = i < labels.size() ? labels[i] : QString();
        if (strLabel.isEmpty()) strLabel = QStringLiteral("[%1]").arg(i + 1);
        m_Windows.push_back(
            new CLegendWnd(pParent, i, strLabel, QColor::fromRgb(graph.LegendColor(i, nLines))));
    }
}

void CLegendSet::DestroyLegend() {
    // Deleting a null pointer does nothing, which covers windows already gone with their parent.
    for (const QPointer<CLegendWnd>& pWnd : m_Windows)
        delete pWnd.data();
    m_Windows.clear();
}

void CLegendSet::PaintFaces(QPainter& painter) const {
    for (const QPointer<CLegendWnd>& pWnd : m_Windows) {
        if (!pWnd) continue;
        painter.save();
        painter.translate(pWnd->geometry().topLeft());
        // PaintFace measures with the window's font, so the painter must draw with the same one.
        painter.setFont(pWnd->font());
        pWnd->PaintFace(painter);
        painter.restore();
    }
}

void CLegendSet::FillFrame(CMapGraphFrame& frame) const {
    frame.lineShown.resize(m_Windows.size());
    frame.lineColors.resize(m_Windows.size());
    for (size_t i = 0; i < m_Windows.size(); ++i) {
        const CLegendWnd* pWnd = m_Windows[i].data();
        // A line whose window is gone counts as shown.
        frame.lineShown[i] = !pWnd || pWnd->IsChecked();
        frame.lineColors[i] = pWnd ? pWnd->Color().rgb() : 0;
    }
}

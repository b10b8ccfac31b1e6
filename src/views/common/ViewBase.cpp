/*
 * Ties a widget to its document for its whole life and supplies the defaults a view may override.
 * The first update runs through InitialUpdate and OnInitialUpdate to OnUpdate, and a printed page
 * goes through PaintView, which draws nothing here.
 */
#include "views/common/ViewBase.h"

#include "document/OrvelDoc.h"
#include "views/common/ViewEvents.h"
#include "views/common/ViewServices.h"

#include <QPainter>

CViewBase::CViewBase(COrvelDoc* pDoc, QWidget* pParent) : QWidget(pParent), m_pDoc(pDoc) {
    if (m_pDoc) m_pDoc->AttachView(this);
}

CViewBase::~CViewBase() {
    if (m_pDoc) m_pDoc->DetachView(this);
}

void CViewBase::OnInitialUpdate() {
    OnUpdate(nullptr, 0, nullptr);
}

void CViewBase::InitialUpdate() {
    if (m_bInitialised) return;
    // Set before the call, so an InitialUpdate reached from within OnInitialUpdate returns at
    // once.
    m_bInitialised = true;
    OnInitialUpdate();
}

void CViewBase::OnFontChange(int) {
    update();
}

void CViewBase::SetCaptionSuffix(const QString& strSuffix) {
    m_strCaptionSuffix = strSuffix;
    emit CaptionSuffixChanged();
}

int CViewBase::PrintPageCount(QPainter&, const QRect&) {
    return 1;
}

void CViewBase::PrintPage(QPainter& painter, const QRect& rcPage, int) {
    PaintView(painter, rcPage);
}

void CViewBase::PaintView(QPainter&, const QRect&) {}

bool CViewBase::event(QEvent* pEvent) {
    // The event type is what makes the cast below valid; everything else goes on to QWidget.
    if (pEvent->type() == ViewEvent::kFontChange) {
        OnFontChange(static_cast<CFontChangeEvent*>(pEvent)->Which());
        return true;
    }
    return QWidget::event(pEvent);
}

void CViewBase::ShowStatusPanes() {
    ViewServices().SetCursorInfo(QString());
    ViewServices().SetRotationText(QString());
}

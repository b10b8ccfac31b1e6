/*
 * Keeps a duplicate-free list of attached views and passes update hints to them, after the base
 * class has handled the hint and leaving out the sender.
 */
#include "core/OrvelDoc.h"

#include "core/DocView.h"
#include "core/SettingsStore.h"

#include <algorithm>

COrvelDoc::COrvelDoc(CUserPrompts* pPrompts, CSettingsStore* pSettings)
    : m_pPrompts(pPrompts), m_pSettings(pSettings) {
    if (m_pSettings) {
        // A missing setting gives level 1 and a stored one is held to 0..3, so 7 becomes 3.
        auto level = m_pSettings->GetNumber("Level");
        m_nLevel = level ? std::clamp<int>(*level, 0, 3) : 1;
    }
}

COrvelDoc::~COrvelDoc() = default;

void COrvelDoc::AttachView(CDocView* pView) {
    if (pView && std::find(m_views.begin(), m_views.end(), pView) == m_views.end())
        m_views.push_back(pView);
}

void COrvelDoc::DetachView(CDocView* pView) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), pView), m_views.end());
}

void COrvelDoc::Notify(CDocView* pSender, int nHint, void* pObject) {
    CMemorySet::Notify(pSender, nHint, pObject);
    // Walk a copy: a view may close (and detach) while it handles the hint.
    const std::vector<CDocView*> views = m_views;
    for (CDocView* pView : views) {
        if (pView == pSender) continue;
        // A view detached by an earlier OnUpdate may be gone, so the copied pointer is looked up
        // before use.
        if (std::find(m_views.begin(), m_views.end(), pView) == m_views.end()) continue;
        pView->OnUpdate(pSender, nHint, pObject);
    }
}

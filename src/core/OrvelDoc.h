#pragma once

#include "core/MemorySet.h"

#include <string>
#include <vector>

class CDocView;
class CUserPrompts;
class CSettingsStore;

// The project: memory images, the definition's resource lists and the views attached to
// it. Every change ends with an update hint that Notify delivers to the views.
class COrvelDoc : public CMemorySet {
public:
    COrvelDoc(CUserPrompts* pPrompts = nullptr, CSettingsStore* pSettings = nullptr);
    ~COrvelDoc() override;

    void Notify(CDocView* pSender, int nHint, void* pObject) override;

    // The view list. A view detaches itself when it is destroyed; a view may detach itself
    // or another view while a hint is being delivered.
    void AttachView(CDocView* pView);
    void DetachView(CDocView* pView);
    const std::vector<CDocView*>& Views() const { return m_views; }

    CUserPrompts* Prompts() const { return m_pPrompts; }
    CSettingsStore* Settings() const { return m_pSettings; }

    std::string m_strVersion;
    std::string m_strCopyright;
    std::string m_strResDefPath;
    int m_nLevel = 1;

private:
    CUserPrompts* m_pPrompts;
    CSettingsStore* m_pSettings;
    std::vector<CDocView*> m_views;
};

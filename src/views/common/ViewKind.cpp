#include "views/common/ViewKind.h"

void CViewRegistry::Register(CViewKind kind) {
    for (CViewKind& existing : m_kinds)
        if (existing.nId == kind.nId) {
            existing = std::move(kind);
            return;
        }
    m_kinds.push_back(std::move(kind));
}

const CViewKind* CViewRegistry::Find(int nId) const {
    for (const CViewKind& kind : m_kinds)
        if (kind.nId == nId) return &kind;
    return nullptr;
}

const CViewKind* CViewRegistry::FindByOpenCommand(int nCommand) const {
    for (const CViewKind& kind : m_kinds)
        if (kind.nOpenCommand == nCommand) return &kind;
    return nullptr;
}

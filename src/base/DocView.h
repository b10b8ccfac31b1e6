#pragma once

// A window on a project. The document keeps a list of these and delivers every update
// hint to each of them except the sender (see COrvelDoc::Notify for the hint numbers).
class CDocView {
public:
    virtual ~CDocView() = default;
    virtual void OnUpdate(CDocView* pSender, int nHint, void* pObject) = 0;
    // A view that keeps rows of items asks for hints 140 and 141 around changes of many
    // items (to rebuild its rows once); the others see the per-item hints alone.
    virtual bool FollowsListsChanges() const { return false; }
};

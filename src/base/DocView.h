#pragma once

// A window on a project. The document keeps a list of these and delivers every update
// hint to each of them except the sender (see COrvelDoc::Notify for the hint numbers).
class CDocView {
public:
    virtual ~CDocView() = default;
    virtual void OnUpdate(CDocView* pSender, int nHint, void* pObject) = 0;
};

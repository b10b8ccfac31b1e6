#pragma once

#include <QString>

class CChildFrame;
class CProject;

// What a child window asks of the project it belongs to (CProject implements it), so the
// window needs no project header.
class CFrameOwner {
public:
    virtual CProject& OwningProject() = 0;
    virtual void AddFrame(CChildFrame* pFrame) = 0;
    // May end the project (its last window): nothing of it may be used afterwards.
    virtual void RemoveFrame(CChildFrame* pFrame) = 0;
    // Frames not yet on their way out.
    virtual int OpenFrameCount() const = 0;
    // Whether one of the project's windows shows a view of the kind (ViewKindId).
    virtual bool HasFrameOf(int nKindId) const = 0;
    // Asks about unsaved changes before the last window closes; false keeps it open.
    virtual bool ConfirmClose() = 0;
    // The last window is closing (its close accepted, the window still whole).
    virtual void LastWindowClosing() = 0;
    virtual QString Title() const = 0;
    // Memory 1 or the definition differ from their files.
    virtual bool IsModified() const = 0;

protected:
    ~CFrameOwner() = default;
};

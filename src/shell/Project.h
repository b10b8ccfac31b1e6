#pragma once

#include "base/DocView.h"
#include "shell/FrameOwner.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CProjectHost;
class COrvelDoc;
class CChildFrame;
class CDocCommands;

// One open project as the shell keeps it: the document, its title and project-file path,
// the handler of its document commands and the list of its windows. The project ends
// when its last window goes (the application destroys it then).
//
// It also watches the document's hints and its history, so the command states follow
// changes made from any window and the captions mark a modified project with "*".
class CProject : public CDocView, public CFrameOwner {
public:
    CProject(CProjectHost& app, std::unique_ptr<COrvelDoc> pDoc, const QString& strTitle);
    ~CProject() override;

    COrvelDoc& Doc() const { return *m_pDoc; }
    CDocCommands& Commands() const { return *m_pCommands; }
    QString Title() const override { return m_strTitle; }
    QString Path() const { return m_strPath; }
    // Takes the project-file path; the title becomes its file name.
    void SetPath(const QString& strPath);

    const std::vector<CChildFrame*>& Frames() const { return m_frames; }
    CProject& OwningProject() override { return *this; }
    void AddFrame(CChildFrame* pFrame) override;
    void RemoveFrame(CChildFrame* pFrame) override;
    void RefreshCaptions();
    // Frames not yet on their way out.
    int OpenFrameCount() const override;
    bool HasFrameOf(int nKindId) const override;
    bool IsModified() const override;

    // The project file as last opened or saved (what the document would write then); the
    // project file differs from it when the project has one and the document would now
    // write something else (an image loaded or saved under a new name).
    void NoteProjectFileSaved();
    bool IsProjectFileStale() const;

    // Before the project closes: when memory 1 or the definition differ from their files,
    // asks "Save changes to TUNE.bin (memory 1) and TUNE.rdt (definition) before closing?"
    // once. Save writes what was named (false when a save fails or no name is given),
    // Discard drops the changes, Cancel keeps the project open (false). Once answered,
    // later calls return true until SetCloseConfirmed(false).
    bool ConfirmClose() override;
    // The windows are about to close: they are kept for the project's next opening, once
    // (CloseProject and quitting keep every window before the first one closes).
    void LastWindowClosing() override { KeepWindowLayout(); }
    void KeepWindowLayout();
    void SetCloseConfirmed(bool bConfirmed) { m_bCloseConfirmed = bConfirmed; }

    void OnUpdate(CDocView* pSender, int nHint, void* pObject) override;

private:
    CProjectHost& m_app;
    std::unique_ptr<COrvelDoc> m_pDoc;
    std::unique_ptr<CDocCommands> m_pCommands;
    QString m_strTitle;
    QString m_strPath;
    std::vector<CChildFrame*> m_frames;
    std::vector<uint8_t> m_savedProjectFile;
    bool m_bShownModified = false;
    bool m_bCloseConfirmed = false;
    bool m_bLayoutKept = false;
};

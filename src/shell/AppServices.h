#pragma once

#include "shell/QtPrompts.h"
#include "views/common/ViewServices.h"

#include <memory>

class CFileDialogs;
class CMainFrame;
class CQtDefinitionDialogs;
class CQtValueDialogs;
class CViewCommandHost;
class CViewWindowOpener;
struct CDisplaySettings;

// What the desktop program offers its views (views/common/ViewServices.h): the prompts (message
// boxes, or a replacement a test puts in), the value, definition and file dialogs, new
// windows through the view opener, the port paths of the settings, the status bar's panes
// and the busy cursor. Installed as the views' services for its lifetime.
class CAppServices : public CViewServices {
public:
    CAppServices(const CDisplaySettings& settings, CViewWindowOpener& opener,
                 CViewCommandHost& app);
    ~CAppServices() override;

    // The main window whose status panes show the texts; none before it exists.
    void SetMainFrame(CMainFrame* pFrame) { m_pMainFrame = pFrame; }
    // Replace the message boxes or file dialogs (tests); nullptr restores the real ones.
    void SetPromptTarget(CUserPrompts* pTarget) { m_prompts.SetTarget(pTarget); }
    void SetFileDialogs(CFileDialogs* pDialogs) { m_pFileDialogs = pDialogs; }
    void SetDefinitionDialogs(DefinitionDialogs* pDialogs) { m_pTestDefinitions = pDialogs; }

    CUserPrompts& Prompts() override { return m_prompts; }
    ValueDialogs& ValueDialogsFor() override;
    DefinitionDialogs& DefinitionDialogsFor() override;
    CFileDialogs& FileDialogsFor() override;
    bool OpenView(COrvelDoc& doc, int nKindId) override;
    void ShowDifference(COrvelDoc& doc, const DifferenceRow& row) override;
    bool ExecuteViewCommand(CCommandTarget& view, COrvelDoc* pDoc, int nId) override;
    QString PortPath(int nPort) override;
    void SetCursorInfo(const QString& strText) override;
    void SetRotationText(const QString& strText) override;
    void ShowStatusMessage(const QString& strText) override;
    void BeginBusy() override;
    void EndBusy() override;

private:
    const CDisplaySettings& m_settings;
    CViewWindowOpener& m_opener;
    CViewCommandHost& m_app;
    CMainFrame* m_pMainFrame = nullptr;
    CPromptRouter m_prompts;
    std::unique_ptr<CFileDialogs> m_pQtFileDialogs;
    CFileDialogs* m_pFileDialogs = nullptr;
    std::unique_ptr<CQtValueDialogs> m_pValueDialogs;
    std::unique_ptr<CQtDefinitionDialogs> m_pDefinitionDialogs;
    DefinitionDialogs* m_pTestDefinitions = nullptr;
    int m_nBusy = 0;
};

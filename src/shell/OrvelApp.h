#pragma once

#include "base/ViewOpener.h"
#include "shell/FontRecord.h"
#include "shell/QtPrompts.h"
#include "views/CommandTarget.h"
#include "views/ViewKind.h"
#include "views/ViewServices.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

class CChildFrame;
class CQtDefinitionDialogs;
class CFileDialogs;
class CMainFrame;
class COrvelDoc;
class CProject;
class CQtSettingsStore;
class CQtValueDialogs;
class CSettingsStore;
class QPrinter;
class CViewBase;

// The options the Options dialog edits, as plain values.
struct COptionsValues {
    CFontRecord m_TextFont;
    CFontRecord m_GraphicFont;
    bool m_bDoubleBuffer = true;
    bool m_bNewProject = true;
    int m_nMapViewType = 0;
    int m_nFuncViewType = 0;
    int m_nHexViewType = 0;
    QString m_strPort[4]; // device paths of "COM1".."COM4"
};

// The application object: settings, the shared fonts, the registry of view kinds, the
// main window, the open projects, and the commands that belong to no project. It also
// serves the views (prompts, dialogs, opening windows) and opens windows for documents.
class COrvelApp : public QObject, public CCommandTarget, public CViewServices, public CViewOpener {
    Q_OBJECT
public:
    // The file dialogs' filter of project files.
    static constexpr const char* kProjectFilter =
        "Tarvelo Projects (*.tvp)|*.tvp|All Files (*.*)|*.*||";

    COrvelApp();
    ~COrvelApp() override;
    static COrvelApp* Instance();

    // Start-up: settings, fonts, view kinds, main window, then the command line (a project
    // file to open, else a new project unless "NewProject" is 0). False when the program
    // must end (the named project could not be opened).
    bool InitInstance(const QStringList& arguments);
    // Start-up for a picture (`--render`): settings, fonts and view kinds, no main window,
    // no project; the settings are only read, never written back.
    void InitWithoutWindow();
    // Closes every project and writes the display settings back.
    void ExitInstance();

    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
    CViewRegistry& Registry() { return m_registry; }
    CSettingsStore& Settings();
    const std::vector<std::unique_ptr<CProject>>& Projects() const { return m_projects; }

    // Replace the message boxes or file dialogs (tests); nullptr restores the real ones.
    void SetPromptTarget(CUserPrompts* pTarget) { m_prompts.SetTarget(pTarget); }
    void SetFileDialogs(CFileDialogs* pDialogs);
    CFileDialogs& FileDialogs();

    // --- Projects ------------------------------------------------------------------------
    CProject* NewProject();                        // "&New Project": project1, project2, ...
    CProject* OpenProject(const QString& strPath); // nullptr when it could not be opened
    bool SaveProject(CProject& project, bool bAskName);
    // Asks whether to save the project's changes first; Cancel keeps it open.
    void CloseProject(CProject& project);
    // Before quitting: every modified project is asked about once, in order. False as soon
    // as one answer keeps its project open (Cancel, or a save that failed): the quit stops
    // and nothing closes.
    bool ConfirmQuit();
    CProject* ActiveProject() const;
    CProject* ProjectOf(const COrvelDoc& doc) const;
    // A new child window of the kind on the project, with its first update.
    CChildFrame* OpenViewWindow(CProject& project, int nKindId);
    // Called by a project when its last window has gone: the project ends.
    void ProjectWindowsClosed(CProject* pProject);

    QStringList RecentProjects() const { return m_recent; }
    void AddRecentProject(const QString& strPath);

    // --- Options -------------------------------------------------------------------------
    COptionsValues CurrentOptions() const;
    // The Options dialog's OK: a font whose record differs in any byte replaces the shared
    // font and is broadcast (1025 with 900 / 901); then the flags, modes and ports.
    void ApplyOptions(const COptionsValues& values);
    const CFontRecord& TextFontRecord() const { return m_textFont; }
    const CFontRecord& GraphicFontRecord() const { return m_graphicFont; }
    QString PortPath(int nPort) override; // 0..3 = "COM1".."COM4"

    QPrinter& Printer();
    // Prints every page of the view onto the printer (also a PDF or preview printer);
    // returns the number of pages.
    static int PrintView(CViewBase& view, QPrinter& printer);

    // Asks the command states again once control returns to the event loop.
    void ScheduleCommandUpdate();
    void RefreshTitle();

    // --- Command routing -----------------------------------------------------------------
    // The target for a command: the active view, then its project, then the application.
    CCommandTarget* RouteCommand(int nId) const;
    bool IsEnabled(int nId) const;
    // Carries out the command when it is handled and enabled; false otherwise.
    bool Execute(int nId);

    // CCommandTarget: the application's own commands.
    bool HandlesCommand(int nId) const override;
    bool IsCommandEnabled(int nId) const override;
    bool IsCommandChecked(int nId) const override;
    void ExecuteCommand(int nId) override;

    // CViewServices
    CUserPrompts& Prompts() override { return m_prompts; }
    ValueDialogs& ValueDialogsFor() override;
    DefinitionDialogs& DefinitionDialogsFor() override;
    CFileDialogs& FileDialogsFor() override { return FileDialogs(); }
    bool OpenView(COrvelDoc& doc, int nKindId) override;
    void SetCursorInfo(const QString& strText) override;
    void SetRotationText(const QString& strText) override;
    void BeginBusy() override;
    void EndBusy() override;

    // CViewOpener
    void OpenView(COrvelDoc& doc, ViewKind kind) override;

private:
    void ReadSettings();
    void WriteSettings();
    void ReadRecentList();
    void WriteRecentList();
    std::unique_ptr<COrvelDoc> MakeDocument();
    CProject* AddProject(std::unique_ptr<COrvelDoc> pDoc, const QString& strTitle);
    void OpenWindowCommand(int nId);
    void PrintActiveView(bool bPreview);
    void SaveActivePicture();

    CViewRegistry m_registry;
    std::unique_ptr<CQtSettingsStore> m_pSettings;
    CPromptRouter m_prompts;
    std::unique_ptr<CFileDialogs> m_pQtFileDialogs;
    CFileDialogs* m_pFileDialogs = nullptr;
    std::unique_ptr<CQtValueDialogs> m_pValueDialogs;
    std::unique_ptr<CQtDefinitionDialogs> m_pDefinitionDialogs;
    std::unique_ptr<QPrinter> m_pPrinter;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::vector<std::unique_ptr<CProject>> m_projects;
    QStringList m_recent;
    CFontRecord m_textFont;
    CFontRecord m_graphicFont;
    QString m_strPort[4];
    int m_nNextProjectNumber = 1;
    int m_nBusy = 0;
    bool m_bUpdateScheduled = false;
    bool m_bExited = false;
    bool m_bReadOnlySettings = false;
};

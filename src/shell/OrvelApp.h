#pragma once

#include "base/PreviousCopy.h"
#include "shell/AppHost.h"
#include "shell/AppServices.h"
#include "shell/ViewWindowOpener.h"
#include "views/common/CommandTarget.h"
#include "views/common/DisplaySettings.h"
#include "views/common/ViewKind.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

class CChildFrame;
class CFileDialogs;
class CMainFrame;
class COrvelDoc;
class CPrintService;
class CProject;
class CQtSettingsStore;
class CSettingsStore;
class CViewBase;

// The application object: the settings (the one CDisplaySettings the views read), the
// registry of view kinds, the main window, the open projects, and the commands that belong
// to no project. The views' services and the documents' view opener are objects of their
// own that it owns (CAppServices, CViewWindowOpener).
class COrvelApp : public QObject,
                  public CCommandTarget,
                  public CMainFrameHost,
                  public CProjectHost,
                  public CWindowHost,
                  public CViewCommandHost {
    Q_OBJECT
public:
    // The file dialogs' filter of project files.
    static constexpr const char* kProjectFilter =
        "Tarvelo Projects (*.tvp)|*.tvp|All Files (*.*)|*.*||";

    COrvelApp();
    ~COrvelApp() override;
    static COrvelApp* Instance();

    // Start-up: settings, fonts, view kinds, main window, then the command line (the files
    // to open, see OpenStartupFiles; else a new project unless "NewProject" is 0). False
    // when the program must end (a named project could not be opened).
    bool InitInstance(const QStringList& arguments);
    // Start-up for a picture (`--render`): settings, fonts and view kinds, no main window,
    // no project; the settings are only read, never written back.
    void InitWithoutWindow();
    // Closes every project and writes the display settings back.
    void ExitInstance() override;

    CMainFrame* MainFrame() const override { return m_pMainFrame.get(); }
    CViewRegistry& Registry() override { return m_registry; }
    CSettingsStore& Settings();
    const std::vector<std::unique_ptr<CProject>>& Projects() const { return m_projects; }

    CAppServices& Services() { return m_services; }
    CViewWindowOpener& ViewOpener() { return m_opener; }
    // Replace the message boxes or file dialogs (tests); nullptr restores the real ones.
    void SetPromptTarget(CUserPrompts* pTarget) { m_services.SetPromptTarget(pTarget); }
    void SetFileDialogs(CFileDialogs* pDialogs) { m_services.SetFileDialogs(pDialogs); }
    void SetDefinitionDialogs(DefinitionDialogs* p) { m_services.SetDefinitionDialogs(p); }
    CUserPrompts& Prompts() override { return m_services.Prompts(); }
    CFileDialogs& FileDialogs() override { return m_services.FileDialogsFor(); }
    void ShowStatusMessage(const QString& strText) override;

    // --- Projects ------------------------------------------------------------------------
    CProject* NewProject() override; // "&New Project": project1, project2, ...
    CProject* OpenProject(const QString& strPath) override; // nullptr when it could not be opened
    bool SaveProject(CProject& project, bool bAskName) override;
    // "Save &All": File › Save for every open project, in order; stops at the first that
    // fails or is cancelled (false).
    bool SaveAllProjects();
    // The copies of files as they were before this session first saved over them.
    CPreviousCopies& PreviousCopies() override { return m_previousCopies; }
    bool IsProjectFileStale(const CProject& project) const override;
    void NoteProjectFileSaved(CProject& project) override;
    QString ProjectPath(const CProject& project) const override;
    // Asks whether to save the project's changes first; Cancel keeps it open.
    void CloseProject(CProject& project) override;
    // Before quitting: every modified project is asked about once, in order. False as soon
    // as one answer keeps its project open (Cancel, or a save that failed): the quit stops
    // and nothing closes.
    bool ConfirmQuit() override;
    CProject* ActiveProject() const;
    CProject* ProjectOf(const COrvelDoc& doc) const override;
    // A new child window of the kind on the project, with its first update.
    CChildFrame* OpenViewWindow(CProject& project, int nKindId) override;
    // The project's windows into the settings under its project file (nothing for a
    // project without one), and back: RestoreWindowLayout opens the kept windows in their
    // places, each on its item (a window whose item is gone is left out), and says whether
    // it opened any.
    void StoreWindowLayout(CProject& project) override;
    bool RestoreWindowLayout(CProject& project);
    // Called by a project when its last window has gone: the project ends.
    void ProjectWindowsClosed(CProject* pProject) override;

    QStringList RecentProjects() const override { return m_recent; }
    void AddRecentProject(const QString& strPath);

    // --- Options -------------------------------------------------------------------------
    // The settings as they stand; the Options dialog edits a copy.
    const CDisplaySettings& CurrentOptions() const { return m_settings; }
    // The Options dialog's OK: a font whose record differs in any byte replaces the shared
    // font and is broadcast (the font-change event); then the flags, modes and ports (an
    // empty port path keeps the one before).
    void ApplyOptions(const CDisplaySettings& values);
    const CFontRecord& TextFontRecord() const { return m_settings.m_TextFontRecord; }
    const CFontRecord& GraphicFontRecord() const { return m_settings.m_GraphicFontRecord; }
    QString PortPath(int nPort) { return m_services.PortPath(nPort); } // 0..3 = "COM1".."COM4"

    // Printing, from the print module loaded on first use; nullptr, after telling the user
    // why, when it cannot be loaded (the next print command tries again).
    CPrintService* PrintService();
    // Where the print module is looked for (tests); empty is the program's own place.
    void SetPrintModuleDirs(const QStringList& dirs) { m_printModuleDirs = dirs; }

    // Asks the command states again once control returns to the event loop.
    void ScheduleCommandUpdate() override;
    void RefreshTitle() override;

    // --- Command routing -----------------------------------------------------------------
    // The target for a command: the active view, then its project, then the application.
    CCommandTarget* RouteCommand(int nId) const override;
    bool IsEnabled(int nId) const;
    // Carries out the command when it is handled and enabled, as one step of the history;
    // false otherwise.
    bool Execute(int nId) override;
    // The same for a key a view received itself (a window outside the main window): the
    // command goes to that view, its step to the view's project.
    bool Execute(CCommandTarget& view, COrvelDoc* pDoc, int nId) override;
    bool Execute(CViewBase& view, int nId);

    // CCommandTarget: the application's own commands.
    bool HandlesCommand(int nId) const override;
    bool IsCommandEnabled(int nId) const override;
    bool IsCommandChecked(int nId) const override;
    void ExecuteCommand(int nId) override;

private:
    // At the place given, or placed as a new window is (PlaceNewFrame).
    CChildFrame* OpenViewWindow(CProject& project, int nKindId, const QRect* pPlace);
    void ReadSettings();
    void WriteSettings();
    void ReadRecentList();
    void WriteRecentList();
    std::unique_ptr<COrvelDoc> MakeDocument();
    CProject* AddProject(std::unique_ptr<COrvelDoc> pDoc, const QString& strTitle);
    bool ExecuteOn(CCommandTarget& target, CProject* pProject, int nId);
    bool IsWindowCommand(int nId) const;
    void OpenWindowCommand(int nId);
    void PrintActiveView(bool bPreview);
    void SaveActivePicture();

    CViewRegistry m_registry;
    CDisplaySettings m_settings; // the views read it through DisplaySettings()
    CViewWindowOpener m_opener{*this};
    CAppServices m_services{m_settings, m_opener, *this};
    std::unique_ptr<CQtSettingsStore> m_pSettings;
    std::unique_ptr<CPrintService> m_pPrintService; // keeps the printer for the run
    QStringList m_printModuleDirs;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::vector<std::unique_ptr<CProject>> m_projects;
    CPreviousCopies m_previousCopies;
    QStringList m_recent;
    int m_nNextProjectNumber = 1;
    bool m_bUpdateScheduled = false;
    bool m_bExited = false;
    bool m_bReadOnlySettings = false;
};

#pragma once

#include <QString>
#include <QStringList>

class CChildFrame;
class CCommandTarget;
class CFileDialogs;
class CMainFrame;
class CPreviousCopies;
class COrvelDoc;
class CProject;
class CUserPrompts;
class CViewBase;
class CViewRegistry;

// The narrow faces of the application object (COrvelApp implements them all): each part of
// the shell holds the one it needs, so no part includes the application's header and the
// application includes every part, never the other way round.

// What the main window asks of the application.
class CMainFrameHost {
public:
    // A menu, tool bar or key command, as one step of the history.
    virtual bool Execute(int nId) = 0;
    virtual QStringList RecentProjects() const = 0;
    virtual CViewRegistry& Registry() = 0;
    // The target for a command: the active view, then its project, then the application.
    virtual CCommandTarget* RouteCommand(int nId) const = 0;
    virtual void RefreshTitle() = 0;
    // Before quitting: false keeps the program running.
    virtual bool ConfirmQuit() = 0;
    virtual void ExitInstance() = 0;

protected:
    ~CMainFrameHost() = default;
};

// What a project and its document commands ask of the application.
class CProjectHost {
public:
    virtual CUserPrompts& Prompts() = 0;
    virtual CFileDialogs& FileDialogs() = 0;
    virtual void ShowStatusMessage(const QString& strText) = 0;
    virtual void ScheduleCommandUpdate() = 0;
    virtual void RefreshTitle() = 0;
    virtual bool SaveProject(CProject& project, bool bAskName) = 0;
    // The copies of files as they were before this session first saved over them.
    virtual CPreviousCopies& PreviousCopies() = 0;
    // The project's file ("" when it has none), and whether that file no longer says what
    // the project holds (an image loaded or saved under a new name since it was written).
    virtual QString ProjectPath(const CProject& project) const = 0;
    virtual bool IsProjectFileStale(const CProject& project) const = 0;
    virtual void NoteProjectFileSaved(CProject& project) = 0;
    virtual void CloseProject(CProject& project) = 0;
    // Keeps the project's windows in the settings, for its next opening.
    virtual void StoreWindowLayout(CProject& project) = 0;
    // The project's last window has gone: the project ends.
    virtual void ProjectWindowsClosed(CProject* pProject) = 0;

protected:
    ~CProjectHost() = default;
};

// What opens projects and windows (the documents' view opener, the start-up files) asks
// of the application.
class CWindowHost {
public:
    virtual CMainFrame* MainFrame() const = 0;
    virtual CProject* ProjectOf(const COrvelDoc& doc) const = 0;
    virtual CChildFrame* OpenViewWindow(CProject& project, int nKindId) = 0;
    virtual CProject* NewProject() = 0;
    virtual CProject* OpenProject(const QString& strPath) = 0;
    virtual void ShowStatusMessage(const QString& strText) = 0;

protected:
    ~CWindowHost() = default;
};

// What the views' services ask of the application: a key a view received itself, as
// one step of its project's history.
class CViewCommandHost {
public:
    virtual bool Execute(CViewBase& view, int nId) = 0;

protected:
    ~CViewCommandHost() = default;
};

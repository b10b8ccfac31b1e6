/*
 * Runs the application from start-up to exit: it reads the settings into one shared object, builds
 * the main window, opens projects and their view windows, and writes settings and recent list back
 * at the end. A project passes through MakeDocument and AddProject, gets its windows from
 * OpenViewWindow or RestoreWindowLayout, and is dropped by ProjectWindowsClosed. m_projects owns
 * the projects; the raw pointers handed out stay valid until that drop or ExitInstance. One of the
 * two Init methods must run before anything that uses the settings store, since they create it.
 * Menus, title and command states are refreshed from here whenever the windows or the recent list
 * change.
 */
#include "shell/OrvelApp.h"

#include "document/OrvelDoc.h"
#include "emulator/SerialPort.h"
#include "resources/ChecksumRes.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "shell/AboutDialog.h"
#include "shell/Artwork.h"
#include "shell/ChildFrame.h"
#include "shell/DeferredIconStyle.h"
#include "shell/DocCommands.h"
#include "shell/FramePlacement.h"
#include "shell/MainFrame.h"
#include "shell/OptionsDialog.h"
#include "shell/PrintModule.h"
#include "shell/PrintService.h"
#include "shell/Project.h"
#include "shell/QtSettingsStore.h"
#include "shell/StartupFiles.h"
#include "shell/ViewKinds.h"
#include "shell/WindowLayout.h"
#include "views/common/CommandIds.h"
#include "views/common/DisplaySettings.h"
#include "views/common/FileDialogs.h"
#include "views/common/ViewBase.h"
#include "views/common/ViewEvents.h"
#include "views/dialogs/DefinitionDialogsQt.h"
#include "views/dialogs/ValueDialogsQt.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace {
// Set by the constructor and cleared by the destructor, so Instance() gives nullptr outside the
// object's lifetime.
COrvelApp* s_pApp = nullptr;

const char* const kRecentGroup = "Recent File List";
constexpr int kTextFontPoints = 10;
constexpr int kGraphicFontPoints = 8;

// A stored 0 is kept as a value; nDefault is used only when the store has no number under the
// name.
int NumberOr(const CSettingsStore& s, const char* pszName, int nDefault) {
    const auto n = s.GetNumber(pszName);
    return n ? *n : nDefault;
}
// Modes run from 0 to nCount - 1, and anything else falls back to 0. With nCount 3, a stored 2
// stays 2, while 3 or -1 becomes 0.
int ModeOr(const CSettingsStore& s, const char* pszName, int nCount) {
    const int n = NumberOr(s, pszName, 0);
    return n >= 0 && n < nCount ? n : 0;
}
// Falls back to the default font both when no record is stored and when the stored bytes do not
// parse as one. The default is made for the current screen's DPI.
CFontRecord FontOr(const CSettingsStore& s, const char* pszName, int nPoints) {
    if (const auto bytes = s.GetRecord(pszName))
        if (auto record = CFontRecord::FromBytes(*bytes)) return *record;
    return CFontRecord::MakeDefault(nPoints, ScreenDpiY());
}
// Ports are counted from 0 in the code and from 1 in the settings, so port 0 is written as
// "ComPortDevice1". The reading side builds the name by itself, so the two must change together.
QString PortName(int n) {
    return QString("ComPortDevice%1").arg(n + 1); // the name ComPortDevice reads
}
} // namespace

// The shared display settings are installed by address before they are read. ReadSettings and
// ApplyOptions later change m_settings in place, so users of DisplaySettings() see the new values
// without another install.
COrvelApp::COrvelApp() {
    s_pApp = this;
    CDeferredIconStyle::Install();
    // Every window shows the program icon, read once for all of them.
    QApplication::setWindowIcon(ProgramIcon());
    InstallDisplaySettings(&m_settings);
}

// ExitInstance does nothing here if it has run already or if no start-up took place. The services
// drop their main window pointer before the window is destroyed, because m_services outlives it.
COrvelApp::~COrvelApp() {
    ExitInstance();
    m_services.SetMainFrame(nullptr);
    m_pMainFrame.reset();
    // Uninstalled only while it is still this object's settings, so that settings installed by
    // someone else in the meantime stay in force.
    if (&DisplaySettings() == &m_settings) InstallDisplaySettings(nullptr);
    if (s_pApp == this) s_pApp = nullptr;
}

COrvelApp* COrvelApp::Instance() {
    return s_pApp;
}

CSettingsStore& COrvelApp::Settings() {
    return *m_pSettings;
}

// The recent list is not read on this path, and m_bReadOnlySettings makes ExitInstance return
// before it writes anything. Without that flag, an empty recent list would replace the stored one.
void COrvelApp::InitWithoutWindow() {
    QCoreApplication::setOrganizationName("ZOLK");
    QCoreApplication::setApplicationName("Tarvelo");
    m_pSettings = std::make_unique<CQtSettingsStore>();
    m_bReadOnlySettings = true;
    ReadSettings();
    RegisterViewKinds(m_registry);
}

// The order matters. The organization and application names come before the store, as QSettings
// takes its default location from them; the settings come before the main window, which is given
// the background index and the stored bars.
bool COrvelApp::InitInstance(const QStringList& arguments) {
    QCoreApplication::setOrganizationName("ZOLK");
    QCoreApplication::setApplicationName("Tarvelo");
    m_pSettings = std::make_unique<CQtSettingsStore>();
    ReadRecentList();
    ReadSettings();
    RegisterViewKinds(m_registry);
    m_pMainFrame = std::make_unique<CMainFrame>(*this);
    m_services.SetMainFrame(m_pMainFrame.get());
    m_pMainFrame->SetBackgroundIndex(m_settings.m_nBackgroundIndex);
    m_pMainFrame->RestoreBars(*m_pSettings);

    QStringList files;
    // Arguments that start with '-' are taken as switches and skipped, so a file whose name starts
    // that way has to be given with a path, such as "./-a.tvp".
    for (const QString& arg : arguments)
        if (!arg.startsWith('-')) files << arg;
    // The menus are there before the main window shows, so that the workspace has its final
    // size when the first window is placed: a new project's overview's, or the program's own.
    const bool bNewProject = files.isEmpty() && m_settings.m_bNewProject;
    m_pMainFrame->ShowMenusOf(bNewProject ? ViewKindId::kOverview : 0);
    m_pMainFrame->show();
    if (!files.isEmpty()) {
        // False from either branch ends the start-up and is passed on to the caller. With files on
        // the command line, the NewProject setting is not looked at.
        if (!OpenStartupFiles(*this, files)) return false;
    } else if (m_settings.m_bNewProject) {
        if (!NewProject()) return false;
    }
    m_pMainFrame->RebuildMenus();
    return true;
}

// Can be called more than once: m_bExited lets the first call through and makes later ones, such
// as the destructor's, return at once. Without a settings store there was no start-up and so
// nothing to close.
void COrvelApp::ExitInstance() {
    if (m_bExited || !m_pSettings) return;
    m_bExited = true;
    // Layouts are kept first, while the windows they describe still exist.
    for (const auto& pProject : m_projects)
        pProject->KeepWindowLayout();
    // Every window leaves its document before the documents go; the menus are not built
    // again for each window that goes.
    if (m_pMainFrame) {
        QObject::disconnect(m_pMainFrame->Workspace(), nullptr, m_pMainFrame.get(), nullptr);
        // subWindowList() returns a list of its own, so deleting windows, which takes them out of
        // the workspace, does not disturb the loop.
        for (QMdiSubWindow* pWindow : m_pMainFrame->Workspace()->subWindowList())
            delete pWindow;
    }
    m_projects.clear();
    if (m_bReadOnlySettings) return;
    // The main window must still exist at this point, since WriteSettings takes the background
    // index and the bars from it.
    WriteSettings();
    WriteRecentList();
    m_pSettings->Sync();
}

void COrvelApp::ReadSettings() {
    CDisplaySettings& d = m_settings;
    const CSettingsStore& s = *m_pSettings;
    const int nBackground = NumberOr(s, "BackgroundIndex", 0);
    // The valid indexes are 1 to 8. The default of 0 for a missing value is outside that range on
    // purpose of this test, so a missing value, 0 and 9 all end up as 1.
    d.m_nBackgroundIndex = nBackground >= 1 && nBackground <= 8 ? nBackground : 1;
    d.m_bDoubleBuffer = NumberOr(s, "Doublebuffer", 1) != 0;
    d.m_bNewProject = NumberOr(s, "NewProject", 1) != 0;
    d.m_nMapViewType = ModeOr(s, "MapViewType", 3);
    d.m_nFuncViewType = ModeOr(s, "FuncViewType", 2);
    d.m_nHexViewType = ModeOr(s, "HexViewType", 3);
    d.SetTextFont(FontOr(s, "TextFont", kTextFontPoints));
    d.SetGraphicFont(FontOr(s, "GraphicFont", kGraphicFontPoints));
    for (int i = 0; i < 4; ++i)
        d.m_strPort[i] = QString::fromStdString(ComPortDevice(&s, i));
}

void COrvelApp::WriteSettings() {
    const CDisplaySettings& d = m_settings;
    CSettingsStore& s = *m_pSettings;
    // While there is a main window, its background index is the current one and m_settings holds
    // only the value read at start-up; that value is written when there is no window.
    s.SetNumber("BackgroundIndex",
                m_pMainFrame ? m_pMainFrame->BackgroundIndex() : d.m_nBackgroundIndex);
    if (m_pMainFrame) m_pMainFrame->StoreBars(s);
    s.SetNumber("NewProject", d.m_bNewProject ? 1 : 0);
    s.SetNumber("Doublebuffer", d.m_bDoubleBuffer ? 1 : 0);
    s.SetNumber("MapViewType", d.m_nMapViewType);
    s.SetNumber("FuncViewType", d.m_nFuncViewType);
    s.SetNumber("HexViewType", d.m_nHexViewType);
    s.SetRecord("TextFont", d.m_TextFontRecord.ToBytes());
    s.SetRecord("GraphicFont", d.m_GraphicFontRecord.ToBytes());
    for (int i = 0; i < 4; ++i)
        s.SetText(PortName(i).toStdString(), d.m_strPort[i].toStdString());
}

// The recent list lives in the same settings file as the store's values, read and written
// through the store's QSettings so the file is opened and synced once.
void COrvelApp::ReadRecentList() {
    QSettings& settings = m_pSettings->Settings();
    settings.beginGroup(kRecentGroup);
    m_recent.clear();
    for (int i = 1; i <= Cmd::kFileMruCount; ++i) {
        const QString strPath = settings.value(QString("File%1").arg(i)).toString();
        if (!strPath.isEmpty()) m_recent << strPath;
    }
    settings.endGroup();
}

void COrvelApp::WriteRecentList() {
    QSettings& settings = m_pSettings->Settings();
    settings.beginGroup(kRecentGroup);
    // The list the file holds already is not written again.
    bool bSame = settings.childKeys().size() == m_recent.size();
    // Equal counts alone are not enough, so each entry is compared in order. If the file holds
    // File1 and File3, the counts match at two, but File2 reads as empty and differs from the
    // second path, so the list is rewritten as File1 and File2.
    for (int i = 0; bSame && i < m_recent.size(); ++i)
        bSame = settings.value(QString("File%1").arg(i + 1)).toString() == m_recent[i];
    if (!bSame) {
        // Inside a group, remove("") deletes the keys of that group only. Without it, a list that
        // became shorter would leave its old last entries behind to be read next time.
        settings.remove("");
        for (int i = 0; i < m_recent.size(); ++i)
            settings.setValue(QString("File%1").arg(i + 1), m_recent[i]);
    }
    settings.endGroup();
}

// Paths are made absolute first so that the same file reached by a relative path counts as a
// duplicate. Removing before prepending moves a known project to the top, and the loop then cuts
// the oldest entries beyond the limit.
void COrvelApp::AddRecentProject(const QString& strPath) {
    const QString strAbsolute = QFileInfo(strPath).absoluteFilePath();
    m_recent.removeAll(strAbsolute);
    m_recent.prepend(strAbsolute);
    while (m_recent.size() > Cmd::kFileMruCount)
        m_recent.removeLast();
    if (m_pMainFrame) m_pMainFrame->RebuildMenus();
}

// --- Projects ----------------------------------------------------------------------------

std::unique_ptr<COrvelDoc> COrvelApp::MakeDocument() {
    auto pDoc = std::make_unique<COrvelDoc>(&m_services.Prompts(), m_pSettings.get());
    pDoc->SetViewOpener(&m_opener);
    return pDoc;
}

// The returned pointer survives later additions: the vector may move its unique_ptrs, but the
// projects themselves stay where they are.
CProject* COrvelApp::AddProject(std::unique_ptr<COrvelDoc> pDoc, const QString& strTitle) {
    m_projects.push_back(std::make_unique<CProject>(*this, std::move(pDoc), strTitle));
    return m_projects.back().get();
}

void COrvelApp::ShowStatusMessage(const QString& strText) {
    m_services.ShowStatusMessage(strText);
}

CProject* COrvelApp::NewProject() {
    // The number is used up even when the window cannot be opened, so after a failed project1 the
    // next one is project2.
    CProject* pProject =
        AddProject(MakeDocument(), QString("project%1").arg(m_nNextProjectNumber++));
    if (!OpenViewWindow(*pProject, ViewKindId::kOverview)) {
        // A project normally ends with its last window. This one never got a window, so it has to
        // be removed by hand.
        ProjectWindowsClosed(pProject);
        return nullptr;
    }
    return pProject;
}

CProject* COrvelApp::OpenProject(const QString& strPath) {
    const QString strAbsolute = QFileInfo(strPath).absoluteFilePath();
    // A project that is already open is brought to the front instead of being loaded a second
    // time. Both paths are compared in absolute form, and a project without windows does not
    // count, as there is nothing to activate.
    for (const auto& pProject : m_projects)
        if (!pProject->Path().isEmpty() &&
            QFileInfo(pProject->Path()).absoluteFilePath() == strAbsolute &&
            !pProject->Frames().empty()) {
            m_pMainFrame->Workspace()->setActiveSubWindow(pProject->Frames().front());
            return pProject.get();
        }
    // The document is loaded before a project is made for it, so a failed load leaves m_projects
    // as it was and the document is freed on return.
    auto pDoc = MakeDocument();
    const int rc = pDoc->LoadProject(strAbsolute.toStdString());
    if (rc != PROJECT_DONE) {
        // Only PROJECT_CANNOT_OPEN is reported here; the other results return without a message
        // from this method. After any failure the path leaves the recent list.
        if (rc == PROJECT_CANNOT_OPEN)
            Prompts().ShowMessage(QString("Unable to open the project %1.\n%2")
                                      .arg(QDir::toNativeSeparators(strAbsolute),
                                           QString::fromStdString(pDoc->m_strLastError))
                                      .trimmed()
                                      .toStdString());
        m_recent.removeAll(strAbsolute);
        if (m_pMainFrame) m_pMainFrame->RebuildMenus();
        return nullptr;
    }
    CProject* pProject = AddProject(std::move(pDoc), QFileInfo(strAbsolute).fileName());
    // The path must be set before RestoreWindowLayout, which finds the kept windows by it and
    // gives up when it is empty.
    pProject->SetPath(strAbsolute);
    pProject->NoteProjectFileSaved();
    AddRecentProject(strAbsolute);
    // The overview is opened only when no kept window could be. If that fails too, the project has
    // no window to end it and is removed at once.
    if (!RestoreWindowLayout(*pProject) && !OpenViewWindow(*pProject, ViewKindId::kOverview)) {
        ProjectWindowsClosed(pProject);
        return nullptr;
    }
    return pProject;
}

// Cancelling the dialog or failing to write returns false before SetPath, so the project keeps its
// former path and its saved state.
bool COrvelApp::SaveProject(CProject& project, bool bAskName) {
    QString strPath = project.Path();
    if (bAskName || strPath.isEmpty()) {
        // A project that was never saved is offered its title as the name, for example
        // "project1.tvp"; otherwise the current path is offered.
        const QString strDefault = strPath.isEmpty() ? project.Title() + ".tvp" : strPath;
        const auto chosen = FileDialogs().AskSaveFile(kProjectFilter, strDefault, "tvp");
        if (!chosen) return false;
        strPath = *chosen;
    }
    if (project.Doc().StoreProject(strPath.toStdString()) != PROJECT_DONE) {
        Prompts().ShowMessage(QString("Unable to save the project to %1.\n%2")
                                  .arg(QDir::toNativeSeparators(strPath),
                                       QString::fromStdString(project.Doc().m_strLastError))
                                  .trimmed()
                                  .toStdString());
        return false;
    }
    project.SetPath(strPath);
    project.NoteProjectFileSaved();
    AddRecentProject(strPath);
    Services().ShowStatusMessage(
        QString("Saved %1 (project)").arg(QDir::toNativeSeparators(strPath)));
    return true;
}

QString COrvelApp::ProjectPath(const CProject& project) const {
    return project.Path();
}

bool COrvelApp::IsProjectFileStale(const CProject& project) const {
    return project.IsProjectFileStale();
}

void COrvelApp::NoteProjectFileSaved(CProject& project) {
    project.NoteProjectFileSaved();
}

bool COrvelApp::SaveAllProjects() {
    QStringList written;
    // Projects with nothing to save are passed over. A stop halfway leaves the earlier projects
    // saved but shows no summary in the status bar.
    for (const auto& pProject : m_projects)
        if (pProject->Commands().CanSave() && !pProject->Commands().SaveChanges(&written))
            return false;
    if (!written.isEmpty())
        Services().ShowStatusMessage("Saved " + CDocCommands::JoinNames(written));
    return true;
}

void COrvelApp::CloseProject(CProject& project) {
    if (!project.ConfirmClose()) return;
    project.KeepWindowLayout();
    // The frames go when control returns to the event loop; the project with the last one.
    const std::vector<CChildFrame*> frames = project.Frames();
    for (CChildFrame* pFrame : frames)
        pFrame->close();
}

bool COrvelApp::ConfirmQuit() {
    for (const auto& pProject : m_projects)
        if (!pProject->ConfirmClose()) {
            // Projects that had already agreed are set back as well, so that each is asked again
            // at the next attempt to quit.
            for (const auto& p : m_projects)
                p->SetCloseConfirmed(false);
            return false;
        }
    return true;
}

CProject* COrvelApp::ActiveProject() const {
    const CChildFrame* pChild = m_pMainFrame ? m_pMainFrame->ActiveChild() : nullptr;
    return pChild ? &pChild->Project() : nullptr;
}

// Documents are matched by address, not by content or path; nullptr means that no open project
// owns this one.
CProject* COrvelApp::ProjectOf(const COrvelDoc& doc) const {
    for (const auto& pProject : m_projects)
        if (&pProject->Doc() == &doc) return pProject.get();
    return nullptr;
}

CChildFrame* COrvelApp::OpenViewWindow(CProject& project, int nKindId) {
    return OpenViewWindow(project, nKindId, nullptr);
}

// Returns nullptr for an unknown kind, a kind without a factory, a missing main window or a
// factory that makes no view. These checks come before the frame is made, so a failure leaves no
// window behind.
CChildFrame* COrvelApp::OpenViewWindow(CProject& project, int nKindId, const QRect* pPlace) {
    const CViewKind* pKind = m_registry.Find(nKindId);
    if (!pKind || !pKind->factory || !m_pMainFrame) return nullptr;
    CViewBase* pView = pKind->factory(project.Doc());
    if (!pView) return nullptr;
    // The kind's caption is only a fallback: a suffix the view has set for itself is kept.
    if (pView->CaptionSuffix().isEmpty() && !pKind->strCaption.isEmpty())
        pView->SetCaptionSuffix(pKind->strCaption);
    auto* pFrame = new CChildFrame(project, nKindId, pView);
    // The workspace takes ownership of the frame, which is why it is created with plain new and
    // not deleted here.
    m_pMainFrame->Workspace()->addSubWindow(pFrame);
    pView->InitialUpdate();
    pFrame->show();
    if (pPlace) {
        pFrame->setGeometry(*pPlace);
    } else {
        // Once now and once more after the view's own deferred fit of its window.
        PlaceNewFrame(pFrame);
        // pFrame is the timer's context object, so the call is dropped if the frame is destroyed
        // before the event loop gets to it.
        QTimer::singleShot(0, pFrame, [pFrame] { PlaceNewFrame(pFrame); });
    }
    m_pMainFrame->Workspace()->setActiveSubWindow(pFrame);
    pView->setFocus();
    m_pMainFrame->RebuildMenus();
    RefreshTitle();
    return pFrame;
}

// Nothing is kept for a project without a path, as the layout is filed under it, nor when the
// settings are read-only.
void COrvelApp::StoreWindowLayout(CProject& project) {
    if (project.Path().isEmpty() || !m_pMainFrame || m_bReadOnlySettings) return;
    const COrvelDoc& doc = project.Doc();
    std::vector<WindowLayout::Window> windows;
    // Stacking order runs from the bottom window to the top one. Reopening in the same order
    // activates each window in turn, so the one that was on top ends up active.
    for (QMdiSubWindow* pWindow :
         m_pMainFrame->Workspace()->subWindowList(QMdiArea::StackingOrder)) {
        auto* pFrame = qobject_cast<CChildFrame*>(pWindow);
        if (!pFrame || &pFrame->Project() != &project || !pFrame->View()) continue;
        WindowLayout::Window w;
        w.nKindId = pFrame->KindId();
        if (const CResource* pItem = pFrame->View()->ShownItem()) {
            // A window whose item is no longer in the document is left out, since there would be
            // no place in the list to find it by.
            const int nIndex = doc.IndexOf(pItem);
            if (nIndex < 0) continue;
            w.nItemKind = static_cast<int>(pItem->Kind());
            w.nItemIndex = nIndex;
            w.strItemName = QString::fromStdString(pItem->m_strName);
        }
        w.place = pFrame->geometry();
        w.bMaximized = pFrame->isMaximized();
        w.bMinimized = pFrame->isMinimized();
        w.state = pFrame->View()->WindowState();
        windows.push_back(std::move(w));
    }
    WindowLayout::Store(project.Path(), windows);
}

namespace {

// The item a kept window was on: at its place in the list when the name still matches,
// else the first item of that name; none when it is gone.
CResource* FindKeptItem(const COrvelDoc& doc, const WindowLayout::Window& w) {
    // The kind comes from stored data, so its range is checked before the cast to ResourceKind.
    if (w.nItemKind < 0 || w.nItemKind >= kResourceKindCount) return nullptr;
    const auto kind = static_cast<ResourceKind>(w.nItemKind);
    const std::string strName = w.strItemName.toStdString();
    // The place is tried first because names may repeat. If "B" was kept at 1 and an item was
    // since inserted before it, place 1 holds another name, and the search below finds "B" at 2.
    // For repeated names it gives the first.
    if (w.nItemIndex >= 0)
        if (CResource* p = doc.ItemAt(kind, static_cast<size_t>(w.nItemIndex));
            p && p->m_strName == strName)
            return p;
    for (size_t i = 0; i < doc.ItemCount(kind); ++i)
        if (doc.ItemAt(kind, i)->m_strName == strName) return doc.ItemAt(kind, i);
    return nullptr;
}

// Makes pItem the item the next view of its kind starts with.
void StartNextViewWith(COrvelDoc& doc, CResource* pItem) {
    // The casts are unchecked and rely on Kind() matching the actual class. A new resource kind
    // with a view needs its own case here.
    switch (pItem->Kind()) {
    case ResourceKind::Param:
        doc.m_pViewParam = static_cast<CParamRes*>(pItem);
        break;
    case ResourceKind::Map:
        doc.m_pViewMap = static_cast<CMapRes*>(pItem);
        break;
    case ResourceKind::Func:
        doc.m_pViewFunc = static_cast<CFuncRes*>(pItem);
        break;
    case ResourceKind::Checksum:
        doc.m_pViewChecksum = static_cast<CChecksumRes*>(pItem);
        break;
    case ResourceKind::Patch: // a patch has no view of its own
        break;
    }
}

} // namespace

bool COrvelApp::RestoreWindowLayout(CProject& project) {
    if (project.Path().isEmpty() || !m_pMainFrame) return false;
    bool bAny = false;
    for (const WindowLayout::Window& w : WindowLayout::Read(project.Path())) {
        if (w.nItemKind >= 0) {
            CResource* pItem = FindKeptItem(project.Doc(), w);
            if (!pItem) continue;
            // Must come directly before OpenViewWindow, because the view picks up its item from
            // the document when it is made.
            StartNextViewWith(project.Doc(), pItem);
        }
        CChildFrame* pFrame = OpenViewWindow(project, w.nKindId, &w.place);
        // A window that cannot be opened is skipped and the rest still follow; the result is true
        // as soon as one was opened.
        if (!pFrame) continue;
        bAny = true;
        pFrame->View()->RestoreWindowState(w.state);
        // Again once the view's own deferred fit of its window is done.
        const QRect place = w.place;
        // Set again because restoring the view's state may have changed the window's size.
        pFrame->setGeometry(place);
        QTimer::singleShot(0, pFrame, [pFrame, place] { pFrame->setGeometry(place); });
        if (w.bMaximized)
            pFrame->showMaximized();
        else if (w.bMinimized)
            pFrame->showMinimized();
    }
    return bAny;
}

void COrvelApp::ProjectWindowsClosed(CProject* pProject) {
    auto it = std::find_if(m_projects.begin(), m_projects.end(),
                           [pProject](const auto& p) { return p.get() == pProject; });
    if (it == m_projects.end()) return;
    // The project is taken out of the list before it is destroyed, so anything its destruction
    // calls back into finds a list without it. An unknown pointer, such as one already removed, is
    // ignored above.
    std::unique_ptr<CProject> pGoing = std::move(*it);
    m_projects.erase(it);
    pGoing.reset();
    ScheduleCommandUpdate();
}

// --- Options -----------------------------------------------------------------------------

void COrvelApp::ApplyOptions(const CDisplaySettings& v) {
    CDisplaySettings& d = m_settings;
    if (v.m_TextFontRecord.ToBytes() != d.m_TextFontRecord.ToBytes()) {
        d.SetTextFont(v.m_TextFontRecord);
        if (m_pMainFrame) m_pMainFrame->BroadcastFontChange(ViewEvent::kTextFont);
    }
    if (v.m_GraphicFontRecord.ToBytes() != d.m_GraphicFontRecord.ToBytes()) {
        d.SetGraphicFont(v.m_GraphicFontRecord);
        if (m_pMainFrame) m_pMainFrame->BroadcastFontChange(ViewEvent::kGraphicFont);
    }
    d.m_bDoubleBuffer = v.m_bDoubleBuffer;
    d.m_bNewProject = v.m_bNewProject;
    d.m_nMapViewType = v.m_nMapViewType;
    d.m_nFuncViewType = v.m_nFuncViewType;
    d.m_nHexViewType = v.m_nHexViewType;
    // Paths are trimmed before they are stored, so " /dev/ttyS0 " becomes "/dev/ttyS0", and one of
    // blanks only leaves the port unchanged.
    for (int i = 0; i < 4; ++i)
        if (!v.m_strPort[i].trimmed().isEmpty()) d.m_strPort[i] = v.m_strPort[i].trimmed();
}

CPrintService* COrvelApp::PrintService() {
    if (!m_pPrintService) {
        // The overload without folders is needed for the default place: given an empty list,
        // LoadPrintService only reports that there is no folder to load from.
        PrintServiceLoad load =
            m_printModuleDirs.isEmpty() ? LoadPrintService() : LoadPrintService(m_printModuleDirs);
        if (!load.pService) {
            Prompts().ShowMessage("Printing is not available: " + load.strError.toStdString());
            return nullptr;
        }
        m_pPrintService = std::move(load.pService);
    }
    return m_pPrintService.get();
}

void COrvelApp::ScheduleCommandUpdate() {
    // Requests are gathered: three calls before the event loop runs lead to one UpdateActions.
    if (m_bUpdateScheduled) return;
    m_bUpdateScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the update, so that a request made while it runs schedules another one
        // and is not lost.
        m_bUpdateScheduled = false;
        if (m_pMainFrame) m_pMainFrame->UpdateActions();
    });
}

void COrvelApp::RefreshTitle() {
    if (!m_pMainFrame) return;
    const CProject* pProject = ActiveProject();
    // With a project active the title reads, for example, "Tarvelo - project1"; without one it is
    // the program name alone.
    m_pMainFrame->setWindowTitle(pProject ? "Tarvelo - " + pProject->Title() : "Tarvelo");
}

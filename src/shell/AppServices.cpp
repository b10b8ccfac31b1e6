/*
 * Gives the views one object through which they reach the shell: requests for new windows go to
 * the opener, commands to the application, and texts to the main window's status panes.
 * Construction installs the object with SetViewServices and destruction takes it out again. The
 * settings, the opener and the application are held by reference, so they must outlive it.
 */
#include "shell/AppServices.h"

#include "shell/AppHost.h"
#include "shell/MainFrame.h"
#include "shell/ViewWindowOpener.h"
#include "views/common/DisplaySettings.h"
#include "views/common/FileDialogs.h"
#include "views/dialogs/DefinitionDialogsQt.h"
#include "views/dialogs/ValueDialogsQt.h"

#include <QApplication>
#include <QStatusBar>

CAppServices::CAppServices(const CDisplaySettings& settings, CViewWindowOpener& opener,
                           CViewCommandHost& app)
    : m_settings(settings), m_opener(opener), m_app(app),
      m_pQtFileDialogs(std::make_unique<CQtFileDialogs>()),
      m_pValueDialogs(std::make_unique<CQtValueDialogs>()),
      m_pDefinitionDialogs(std::make_unique<CQtDefinitionDialogs>()) {
    SetViewServices(this);
}

// The views are cut off first; then the busy count is run down to zero, so that a wait cursor
// still set does not outlast the services.
CAppServices::~CAppServices() {
    SetViewServices(nullptr);
    while (m_nBusy > 0)
        EndBusy();
}

ValueDialogs& CAppServices::ValueDialogsFor() {
    return *m_pValueDialogs;
}

DefinitionDialogs& CAppServices::DefinitionDialogsFor() {
    if (m_pTestDefinitions) return *m_pTestDefinitions;
    return *m_pDefinitionDialogs;
}

CFileDialogs& CAppServices::FileDialogsFor() {
    return m_pFileDialogs ? *m_pFileDialogs : *m_pQtFileDialogs;
}

bool CAppServices::OpenView(COrvelDoc& doc, int nKindId) {
    return m_opener.OpenKind(doc, nKindId);
}

void CAppServices::ShowDifference(COrvelDoc& doc, const DifferenceRow& row) {
    m_opener.ShowDifference(doc, row);
}

bool CAppServices::ExecuteViewCommand(CCommandTarget& view, COrvelDoc* pDoc, int nId) {
    return m_app.Execute(view, pDoc, nId);
}

// Ports run from 0 to 3; another number gives an empty string instead of reading outside the
// array.
QString CAppServices::PortPath(int nPort) {
    return nPort >= 0 && nPort < 4 ? m_settings.m_strPort[nPort] : QString();
}

// A text that comes while no main window is set is dropped, not kept for later.
void CAppServices::SetCursorInfo(const QString& strText) {
    if (m_pMainFrame) m_pMainFrame->SetCursorInfo(strText);
}

void CAppServices::SetRotationText(const QString& strText) {
    if (m_pMainFrame) m_pMainFrame->SetRotationText(strText);
}

void CAppServices::ShowStatusMessage(const QString& strText) {
    if (m_pMainFrame) m_pMainFrame->statusBar()->showMessage(strText);
}

// Calls nest: after two of them the first EndBusy takes the count from 2 to 1 and the cursor
// stays; the second restores it.
void CAppServices::BeginBusy() {
    if (m_nBusy++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
}

// A call with no BeginBusy open is ignored, so the count cannot go below zero and upset the next
// pair.
void CAppServices::EndBusy() {
    if (m_nBusy > 0 && --m_nBusy == 0) QApplication::restoreOverrideCursor();
}

#include "shell/MainFrame.h"

#include "base/SettingsStore.h"
#include "shell/AppHost.h"
#include "shell/Artwork.h"
#include "shell/ChildFrame.h"
#include "shell/KeyboardShortcuts.h"
#include "views/common/CommandIds.h"
#include "views/common/CommandTarget.h"
#include "views/common/MenuTable.h"
#include "views/common/ViewBase.h"
#include "views/common/ViewEvents.h"
#include "views/common/ViewKind.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

namespace {
// Key of a sequence for the clash rule: the kind's keys win over the program's own.
using KeyMap = std::map<QKeySequence, int>;
void AddKeys(KeyMap& keys, const CKeyTable& table) {
    for (const CKeyBinding& binding : table)
        keys[binding.key] = binding.nId;
}
} // namespace

CMainFrame::CMainFrame(CMainFrameHost& app) : m_app(app), m_pWorkspace(new QMdiArea(this)) {
    setWindowTitle("Tarvelo");
    setCentralWidget(m_pWorkspace);
    m_pWorkspace->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pWorkspace->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(m_pWorkspace, &QMdiArea::subWindowActivated, this, &CMainFrame::OnActivated);
    BuildStatusBar();
    SetBackgroundIndex(1);
    // A comfortable size that still leaves room for the frame on a small screen.
    QSize size(1100, 760);
    if (const QScreen* pScreen = QGuiApplication::primaryScreen())
        size = size.boundedTo(pScreen->availableGeometry().size() * 9 / 10);
    resize(size);
}

CMainFrame::~CMainFrame() = default;

CChildFrame* CMainFrame::ActiveChild() const {
    return qobject_cast<CChildFrame*>(m_pWorkspace->currentSubWindow());
}

QAction* CMainFrame::Action(int nId) {
    auto it = m_actions.find(nId);
    if (it != m_actions.end()) return it->second;
    QAction* pAction = new QAction(this);
    pAction->setData(nId);
    pAction->setShortcutContext(Qt::WindowShortcut);
    connect(pAction, &QAction::triggered, this, [this, nId] { m_app.Execute(nId); });
    addAction(pAction); // keys work even for commands that are in no menu
    m_actions[nId] = pAction;
    return pAction;
}

// The tool bar starts hidden, so it is made when it is first asked for, and then placed
// where the user left it.
QToolBar* CMainFrame::ToolBar() {
    if (!m_pToolBar) {
        BuildToolBar();
        if (!m_barState.isEmpty()) restoreState(m_barState);
    }
    return m_pToolBar;
}

bool CMainFrame::ToolBarShown() const {
    return m_pToolBar && !m_pToolBar->isHidden();
}

void CMainFrame::BuildToolBar() {
    m_pToolBar = new QToolBar("Toolbar", this);
    m_pToolBar->setObjectName("toolbar128");
    m_pToolBar->setIconSize(QSize(16, 15));
    m_pToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_pToolBar->setMovable(true);
    struct Button {
        int nId;
        const char* pszTip;
    };
    const Button buttons[] = {{Cmd::kFileNew, "New project"}, {Cmd::kFileOpen, "Open project"},
                              {Cmd::kFileSave, "Save"},       {0, nullptr},
                              {Cmd::kEditCut, "Cut"},         {Cmd::kEditCopy, "Copy"},
                              {Cmd::kEditPaste, "Paste"},     {0, nullptr},
                              {Cmd::kFilePrint, "Print"},     {Cmd::kAppAbout, "About"},
                              {Cmd::kContextHelp, "Help"}};
    for (const Button& b : buttons) {
        if (!b.nId) {
            m_pToolBar->addSeparator();
            continue;
        }
        QAction* pAction = Action(b.nId);
        pAction->setIcon(ToolButtonIcon(b.nId));
        pAction->setToolTip(b.pszTip);
        m_pToolBar->addAction(pAction);
    }
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    m_pToolBar->hide();
}

void CMainFrame::BuildStatusBar() {
    QStatusBar* pBar = statusBar();
    m_pCursorPane = new QLabel(pBar);
    m_pRotationPane = new QLabel(pBar);
    const QFontMetrics fm(pBar->font());
    m_pCursorPane->setMinimumWidth(
        fm.horizontalAdvance("Cursor info ------------------------------------------------") + 8);
    m_pRotationPane->setMinimumWidth(fm.horizontalAdvance("ROTATION") + 8);
    m_pCursorPane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_pRotationPane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pBar->addPermanentWidget(m_pCursorPane);
    pBar->addPermanentWidget(m_pRotationPane);
    pBar->showMessage("Ready");
}

void CMainFrame::RestoreBars(const CSettingsStore& settings) {
    if (const auto state = settings.GetRecord("BarState"))
        m_barState = QByteArray(reinterpret_cast<const char*>(state->data()),
                                static_cast<qsizetype>(state->size()));
    // A tool bar left shown is made now (settings without "ToolBar" predate the flag);
    // a hidden one waits until it is shown.
    if (!m_barState.isEmpty() && settings.GetNumber("ToolBar").value_or(1) != 0) ToolBar();
    if (const auto nShown = settings.GetNumber("StatusBar")) statusBar()->setVisible(*nShown != 0);
}

void CMainFrame::StoreBars(CSettingsStore& settings) const {
    // A tool bar never made this session keeps its place from the last.
    const QByteArray state = m_pToolBar ? saveState() : m_barState;
    if (!state.isEmpty())
        settings.SetRecord("BarState", std::vector<uint8_t>(state.begin(), state.end()));
    settings.SetNumber("ToolBar", ToolBarShown() ? 1 : 0);
    settings.SetNumber("StatusBar", statusBar()->isHidden() ? 0 : 1);
}

void CMainFrame::SetCursorInfo(const QString& strText) {
    m_pCursorPane->setText(strText);
}
void CMainFrame::SetRotationText(const QString& strText) {
    m_pRotationPane->setText(strText);
}

void CMainFrame::FillMenu(QMenu* pMenu, const std::vector<CMenuItem>& items) {
    for (const CMenuItem& item : items) {
        if (item.IsSeparator()) {
            pMenu->addSeparator();
        } else if (item.IsPopup()) {
            QMenu* pSub = pMenu->addMenu(item.strText);
            FillMenu(pSub, item.children);
        } else if (item.nId == Cmd::kFileMruFirst) {
            const QStringList recent = m_app.RecentProjects();
            if (recent.isEmpty()) {
                QAction* pAction = Action(Cmd::kFileMruFirst);
                pAction->setText("Recent Project");
                pMenu->addAction(pAction);
            }
            for (int i = 0; i < recent.size() && i < Cmd::kFileMruCount; ++i) {
                QAction* pAction = Action(Cmd::kFileMruFirst + i);
                QString strName = QDir::toNativeSeparators(recent[i]);
                strName.replace('&', "&&");
                pAction->setText(QString("&%1 %2").arg(i + 1).arg(strName));
                pMenu->addAction(pAction);
            }
        } else {
            QAction* pAction = Action(item.nId);
            pAction->setText(item.strText);
            pMenu->addAction(pAction);
        }
    }
}

void CMainFrame::RebuildMenus() {
    const CChildFrame* pChild = ActiveChild();
    // While the workspace has let go of its active window the menus stay those of the last
    // window's kind.
    const bool bLetGo = WorkspaceLetGo() && m_nBuiltMenuId > 0;
    ShowMenusOf(pChild ? pChild->KindId() : bLetGo ? m_nBuiltMenuId : 0);
}

void CMainFrame::ShowMenusOf(int nKindId) {
    const CViewKind* pKind = nKindId ? m_app.Registry().Find(nKindId) : nullptr;
    m_nMenuId = pKind ? pKind->nId : 128;
    // The menus of the same kind with the same recent projects are not built again (a window
    // opened and activated asks several times); the commands' states still follow the
    // active window.
    const QStringList recent = m_app.RecentProjects();
    if (m_nBuiltMenuId == m_nMenuId && m_builtRecent == recent) {
        UpdateActions();
        return;
    }
    m_nBuiltMenuId = m_nMenuId;
    m_builtRecent = recent;
    QMenuBar* pBar = menuBar();
    pBar->clear();
    // The old pop-ups may be the ones whose command is running now: they go later.
    for (QMenu* pOld : pBar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        pOld->deleteLater();
    const CMenuTable table = pKind && !pKind->menu.empty() ? pKind->menu : MenuParts::MainMenu();
    for (const CMenuItem& popup : table) {
        if (!popup.IsPopup()) continue;
        QMenu* pMenu = new QMenu(popup.strText, pBar);
        pBar->addMenu(pMenu);
        FillMenu(pMenu, popup.children);
        connect(pMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateActions);
        if (popup.strText == "&Window")
            connect(pMenu, &QMenu::aboutToShow, this, [this, pMenu] { FillWindowList(pMenu); });
    }
    ApplyKeyTables(pKind);
    UpdateActions();
}

void CMainFrame::FillWindowList(QMenu* pMenu) {
    // The open windows follow the Window commands, the active one checked.
    for (QAction* pAction : pMenu->actions())
        if (pAction->property("windowList").toBool()) {
            pMenu->removeAction(pAction);
            delete pAction;
        }
    const QList<QMdiSubWindow*> windows = m_pWorkspace->subWindowList();
    if (windows.isEmpty()) return;
    QAction* pSeparator = pMenu->addSeparator();
    pSeparator->setProperty("windowList", true);
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* pWindow = windows[i];
        // A "&" in a project's name is shown, not taken as the entry's mnemonic.
        QString strTitle = pWindow->windowTitle();
        strTitle.replace('&', "&&");
        QAction* pAction =
            pMenu->addAction(QString(i < 9 ? "&%1 %2" : "%1 %2").arg(i + 1).arg(strTitle));
        pAction->setProperty("windowList", true);
        pAction->setCheckable(true);
        pAction->setChecked(pWindow == m_pWorkspace->currentSubWindow());
        connect(pAction, &QAction::triggered, this, [this, pWindow] {
            if (m_pWorkspace->subWindowList().contains(pWindow))
                m_pWorkspace->setActiveSubWindow(pWindow);
        });
    }
}

void CMainFrame::ApplyKeyTables(const CViewKind* pKind) {
    KeyMap keys;
    AddKeys(keys, MenuParts::MainKeys());
    if (pKind) AddKeys(keys, pKind->keys);
    std::map<int, QList<QKeySequence>> byCommand;
    for (const auto& [key, nId] : keys)
        byCommand[nId].append(key);
    for (auto& [nId, pAction] : m_actions)
        if (!pAction->shortcuts().isEmpty()) pAction->setShortcuts(QList<QKeySequence>());
    for (const auto& [nId, sequences] : byCommand)
        Action(nId)->setShortcuts(sequences);
}

void CMainFrame::UpdateActions() {
    for (auto& [nId, pAction] : m_actions) {
        const CCommandTarget* pTarget = m_app.RouteCommand(nId);
        const bool bEnabled = pTarget && pTarget->IsCommandEnabled(nId);
        const bool bChecked = pTarget && pTarget->IsCommandChecked(nId);
        if (pTarget && pTarget->IsCommandRadio(nId) && !pAction->actionGroup()) {
            // A group of one shows the radio mark without tying actions together.
            auto* pGroup = new QActionGroup(pAction);
            pGroup->setExclusive(true);
            pGroup->addAction(pAction);
        }
        pAction->setEnabled(bEnabled);
        if (const QString strText = pTarget ? pTarget->CommandText(nId) : QString();
            !strText.isEmpty() && strText != pAction->text())
            pAction->setText(strText);
        pAction->setCheckable(bChecked || pAction->actionGroup());
        pAction->setChecked(bChecked);
    }
}

QString CMainFrame::CommandName(int nId) const {
    const auto it = m_actions.find(nId);
    return it == m_actions.end() ? QString() : CommandNameOf(it->second->text());
}

// The workspace may let go of its active window while the program is in the background and
// take it back on return: the menus, caption and panes stay that window's meanwhile, rather
// than being made for no window and then for it again.
bool CMainFrame::WorkspaceLetGo() const {
    return !m_pWorkspace->currentSubWindow() && !m_pWorkspace->subWindowList().isEmpty();
}

void CMainFrame::OnActivated(QMdiSubWindow*) {
    if (WorkspaceLetGo()) return;
    RebuildMenus();
    m_app.RefreshTitle();
    // The panes show what the active view puts there, or nothing once no window is left.
    if (CChildFrame* pChild = ActiveChild(); pChild && pChild->View()) {
        pChild->View()->ShowStatusPanes();
    } else {
        SetCursorInfo(QString());
        SetRotationText(QString());
    }
}

void CMainFrame::SetBackgroundIndex(int nIndex) {
    if (nIndex < 1 || nIndex > 8) nIndex = 1;
    m_nBackground = nIndex;
    const QImage picture = WorkspacePicture(nIndex);
    // A texture brush repeats the picture edge to edge from the top-left corner.
    m_pWorkspace->setBackground(picture.isNull() ? QBrush(QColor(128, 128, 128)) : QBrush(picture));
    m_pWorkspace->viewport()->repaint();
}

void CMainFrame::NextBackground() {
    SetBackgroundIndex(m_nBackground % 8 + 1);
}

void CMainFrame::ArrangeIcons() {
    int nX = 0;
    const int nBottom = m_pWorkspace->viewport()->height();
    for (QMdiSubWindow* pWindow : m_pWorkspace->subWindowList())
        if (pWindow->isMinimized()) {
            const QSize size = pWindow->size();
            pWindow->move(nX, nBottom - size.height());
            nX += size.width();
        }
}

void CMainFrame::BroadcastFontChange(int nWhich) {
    const QList<QWidget*> widgets = findChildren<QWidget*>();
    for (QWidget* pWidget : widgets) {
        CFontChangeEvent event(nWhich);
        QApplication::sendEvent(pWidget, &event);
    }
}

void CMainFrame::closeEvent(QCloseEvent* pEvent) {
    if (!m_app.ConfirmQuit()) {
        pEvent->ignore();
        return;
    }
    m_app.ExitInstance();
    pEvent->accept();
}

#pragma once

#include <QMainWindow>
#include <QStringList>

#include <map>

class CChildFrame;
class CViewKind;
class CMainFrameHost;
class CSettingsStore;
class QAction;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMenu;
class QMdiSubWindow;
struct CMenuItem;

// The main window "Tarvelo": the workspace that holds every project's child windows, the
// tool bar (hidden at first) and status bar, the menu bar of the active window's
// kind, and one QAction per command id. It paints the workspace picture.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(CMainFrameHost& app);
    ~CMainFrame() override;

    QMdiArea* Workspace() const { return m_pWorkspace; }
    CChildFrame* ActiveChild() const;
    // The one action of a command id (made on first use).
    QAction* Action(int nId);
    // The menu id shown now: the active window's kind, or 128.
    int CurrentMenuId() const { return m_nMenuId; }
    // Rebuilds the menu bar and the shortcuts for the active window's kind.
    void RebuildMenus();
    // The menu bar and the shortcuts of a kind of window (0: the program's own), built unless
    // they are already there; also before such a window exists, so that the menu bar has its
    // height when the first window is placed.
    void ShowMenusOf(int nKindId);
    // Asks every action's enable and check state again, and the texts of the entries whose
    // target names them (Undo, Redo).
    void UpdateActions();
    // The command's menu text without mnemonic, key and dots ("Scale" for "&Scale...\tS");
    // empty for a command in no menu.
    QString CommandName(int nId) const;
    QMenuBar* Menus() const { return menuBar(); }

    int BackgroundIndex() const { return m_nBackground; }
    // 1..8; any other index becomes 1. Repaints the workspace at once.
    void SetBackgroundIndex(int nIndex);
    void NextBackground();
    // Lines the minimised child windows up along the bottom of the workspace.
    void ArrangeIcons();

    // The font-change event (ViewEvent::kFontChange) for the text or the graphic font
    // (ViewEvent::kTextFont / kGraphicFont) to every window under the main window.
    void BroadcastFontChange(int nWhich);

    void SetCursorInfo(const QString& strText);
    void SetRotationText(const QString& strText);
    QLabel* CursorInfoPane() const { return m_pCursorPane; }
    QLabel* RotationPane() const { return m_pRotationPane; }
    // The tool bar, made on first use.
    QToolBar* ToolBar();
    bool ToolBarShown() const;
    // The bars as the user left them: the tool bar's side and whether each bar shows
    // ("BarState", "ToolBar", "StatusBar"). The tool bar starts hidden, the status bar shown.
    void RestoreBars(const CSettingsStore& settings);
    void StoreBars(CSettingsStore& settings) const;

protected:
    void closeEvent(QCloseEvent* pEvent) override;

private:
    void BuildToolBar();
    void BuildStatusBar();
    void FillMenu(QMenu* pMenu, const std::vector<CMenuItem>& items);
    void ApplyKeyTables(const CViewKind* pKind);
    // No window active while windows remain.
    bool WorkspaceLetGo() const;
    void FillWindowList(QMenu* pMenu);
    void OnActivated(QMdiSubWindow* pWindow);

    CMainFrameHost& m_app;
    QMdiArea* m_pWorkspace;
    QToolBar* m_pToolBar = nullptr;
    QByteArray m_barState; // the bars' state read at start, for a tool bar made later
    QLabel* m_pCursorPane = nullptr;
    QLabel* m_pRotationPane = nullptr;
    std::map<int, QAction*> m_actions;
    int m_nMenuId = 128;
    int m_nBuiltMenuId = -1; // the menus in the bar: their kind and recent projects
    QStringList m_builtRecent;
    int m_nBackground = 1;
};

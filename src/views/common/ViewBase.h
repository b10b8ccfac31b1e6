#pragma once

#include "base/DocView.h"
#include "views/common/CommandTarget.h"

#include <QString>
#include <QVariantMap>
#include <QWidget>

class COrvelDoc;
class CResource;
struct ItemDifference;
class QPainter;
class QPrinter;

// The base of every view window: a widget that is a view of one project (attached in the
// constructor, detached in the destructor), a command target asked first for every
// command while its window is active, and a receiver of the font-change event
// (ViewEvent::kFontChange).
//
// Drawing goes through PaintView(painter, rect), the one routine the screen, printing and
// print preview share; a view that prints returns true from CanPrint().
class CViewBase : public QWidget, public CDocView, public CCommandTarget {
    Q_OBJECT
public:
    explicit CViewBase(COrvelDoc* pDoc, QWidget* pParent = nullptr);
    ~CViewBase() override;

    COrvelDoc* Document() const { return m_pDoc; }

    // Called once, when the window is first shown; the default delivers hint 0.
    virtual void OnInitialUpdate();
    bool IsInitialised() const { return m_bInitialised; }
    // The shell calls this before showing the window; it calls OnInitialUpdate once.
    void InitialUpdate();

    // The font-change event: ViewEvent::kTextFont or kGraphicFont. Views re-measure and
    // repaint; the default repaints.
    virtual void OnFontChange(int nWhich);

    // The caption suffix of the child window ("Overview"); the frame shows
    // "<project> - <suffix>". Setting it refreshes the caption.
    void SetCaptionSuffix(const QString& strSuffix);
    QString CaptionSuffix() const { return m_strCaptionSuffix; }

    // Printing. PrintPageCount is asked with the printable page rectangle in device
    // pixels; PrintPage draws one page (0-based) into it. The defaults print one page
    // through PaintView.
    virtual bool CanPrint() const { return false; }
    virtual int PrintPageCount(QPainter& painter, const QRect& rcPage);
    virtual void PrintPage(QPainter& painter, const QRect& rcPage, int nPage);
    virtual void PaintView(QPainter& painter, const QRect& rcArea);

    // The face a picture of the view shows (`--render ... --mode MODE`): "grid", "mesh",
    // "table", "byte", ... A view with several faces switches to the named one and returns
    // true; an empty name keeps the current face. Unknown names return false. `--render`
    // calls it on the new view before it is sized and given its first update, then paints
    // it through PaintView; File > "Save Picture..." paints the view as it stands.
    virtual bool SetRenderFace(const QString& strMode) { return strMode.isEmpty(); }

    // Whether the view shows the item (a map view its map, the parameter list every
    // parameter), so that the differences can show it there instead of a new window.
    virtual bool ShowsItem(const CResource*) const { return false; }

    // What the window shows besides its place, kept when its project closes and given back
    // when the project is opened again: the item it is on (none for a view of no single
    // item), and its face, rotation, colouring or mode as values of its own choosing. A
    // restored state comes after the first update; values it does not know are ignored.
    virtual CResource* ShownItem() const { return nullptr; }
    virtual QVariantMap WindowState() const { return {}; }
    virtual void RestoreWindowState(const QVariantMap&) {}
    // Selects what differs of an item the view shows: the differing cells or points, or
    // the parameter's row.
    virtual void SelectDifference(const ItemDifference&) {}

    // Sets every status-bar pane the view uses (cursor information, rotation) and clears the
    // ones it has nothing for; the shell calls it when the view's window becomes active, so
    // no pane keeps what another view put there. The default clears both.
    virtual void ShowStatusPanes();

    // CCommandTarget: a view handles no command unless it says so.
    bool HandlesCommand(int) const override { return false; }
    void ExecuteCommand(int) override {}

signals:
    void CaptionSuffixChanged();

protected:
    bool event(QEvent* pEvent) override;

private:
    COrvelDoc* m_pDoc;
    QString m_strCaptionSuffix;
    bool m_bInitialised = false;
};

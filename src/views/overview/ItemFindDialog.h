#pragma once

#include "base/DocView.h"
#include "document/ItemFinder.h"

#include <QDialog>

class COrvelDoc;
class QLabel;
class QLineEdit;
class QTreeView;
class CItemMatchModel;

// Edit › "Find...": a field whose text is looked for in every item's name, ID,
// description, units and categories as it is typed (ignoring case), and the list of the
// items that hold it. Enter or a double-click opens the chosen item's window; Up and Down
// in the field choose in the list. The window stays open beside the project's windows, so
// that "Next Match" (F3) and "Previous Match" (Shift+F3) go on through its matches.
class CItemFindDialog : public QDialog, private CDocView {
    Q_OBJECT
public:
    explicit CItemFindDialog(COrvelDoc& doc, QWidget* pParent = nullptr);
    ~CItemFindDialog() override;

    QLineEdit* Field() const { return m_pField; }
    QTreeView* List() const { return m_pList; }
    int MatchCount() const;
    // The item of the chosen row; none when no row is chosen.
    CResource* CurrentItem() const;
    // Chooses the match nDelta rows on from the chosen one (going round at the ends; the
    // first or last when none is chosen) and opens its window. False when there is no match.
    bool StepMatch(int nDelta);
    // Opens the chosen item's window; false when no row is chosen.
    bool OpenCurrent();

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    void OnUpdate(CDocView* pSender, int nHint, void* pObject) override;
    bool FollowsListsChanges() const override { return true; }
    // Searches again for the field's text, from the items as they are now.
    void Search();
    void ShowCount();
    void ChooseRow(int nRow);

    COrvelDoc& m_doc;
    CItemFinder m_finder;
    bool m_bStale = true; // the finder's copy of the items is out of date
    bool m_bSearchPending = false;
    const CResource* m_pChosen = nullptr; // the item of the chosen row
    QLineEdit* m_pField;
    QTreeView* m_pList;
    QLabel* m_pCount;
    CItemMatchModel* m_pModel;
};

// The name of a FoundIn, as the list's last column shows it ("name", "ID", ...).
const char* FoundInText(FoundIn where);

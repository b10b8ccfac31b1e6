/*
 * Keeps a list of the document's items that hold the typed text and opens the chosen one. Typing
 * runs Search(), which asks the finder for its matches, shows them through a model that reads the
 * finder's own list, and restores the chosen row. A change in the document reaches OnUpdate(),
 * which empties the model at once and leaves the new search to the event loop. Until that has run,
 * the finder's matches may name items that are gone, so opening and stepping first run a pending
 * search. Row numbers in the list are indexes into m_finder.Matches().
 */
#include "views/overview/ItemFindDialog.h"

#include "document/OrvelDoc.h"
#include "resources/ItemKinds.h"
#include "resources/Resource.h"
#include "resources/ResourceKind.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

// The switch has no default, so a compiler can point out a FoundIn value without a case; the empty
// text is for a value outside the enum.
const char* FoundInText(FoundIn where) {
    switch (where) {
    case FoundIn::kName:
        return "name";
    case FoundIn::kId:
        return "ID";
    case FoundIn::kDescription:
        return "description";
    case FoundIn::kUnits:
        return "units";
    case FoundIn::kCategory:
        return "category";
    }
    return "";
}

// The matches as rows (kind, ID, name, where found), read from the finder's list: a new
// search is one reset of the model, however many rows it has.
class CItemMatchModel : public QAbstractTableModel {
public:
    // The list is borrowed, not copied: it must stay alive, and each change to it needs another
    // call here. Null empties the model.
    void SetMatches(const std::vector<CItemMatch>* pMatches) {
        beginResetModel();
        m_pMatches = pMatches;
        endResetModel();
    }
    // A valid parent is a row of the table, and rows have no children.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || !m_pMatches ? 0 : static_cast<int>(m_pMatches->size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 4;
    }
    QVariant data(const QModelIndex& index, int nRole) const override {
        // The row is checked against the current list because a view may still ask with an index
        // from before it shrank.
        if (nRole != Qt::DisplayRole || !m_pMatches || index.row() >= rowCount()) return {};
        const CItemMatch& m = (*m_pMatches)[static_cast<size_t>(index.row())];
        switch (index.column()) {
        case 0:
            // The length is passed along, so the text needs no terminating zero.
            return QString::fromUtf8(
                KindTraits(m.pItem->Kind()).strSingular.data(),
                static_cast<qsizetype>(KindTraits(m.pItem->Kind()).strSingular.size()));
        case 1:
            return QString::fromStdString(m.pItem->m_strId);
        case 2:
            return QString::fromStdString(m.pItem->m_strName);
        default:
            return QString(FoundInText(m.where));
        }
    }
    QVariant headerData(int nSection, Qt::Orientation o, int nRole) const override {
        if (o != Qt::Horizontal || nRole != Qt::DisplayRole) return {};
        static const char* const kTitles[4] = {"Kind", "ID", "Name", "Found in"};
        return nSection >= 0 && nSection < 4 ? QString(kTitles[nSection]) : QVariant();
    }

private:
    const std::vector<CItemMatch>* m_pMatches = nullptr;
};

CItemFindDialog::CItemFindDialog(COrvelDoc& doc, QWidget* pParent)
    : QDialog(pParent), m_doc(doc), m_pModel(new CItemMatchModel) {
    setWindowTitle("Find");
    setObjectName("findItems");
    setModal(false);
    auto* pLabel = new QLabel("Fi&nd in names, IDs, descriptions, units and categories:", this);
    m_pField = new QLineEdit(this);
    m_pField->setObjectName("findText");
    m_pField->setClearButtonEnabled(true);
    pLabel->setBuddy(m_pField);
    m_pList = new QTreeView(this);
    m_pList->setObjectName("findMatches");
    // From here on the dialog owns the model, which was created without a parent.
    m_pModel->setParent(this);
    m_pList->setModel(m_pModel);
    m_pList->setRootIsDecorated(false);
    m_pList->setUniformRowHeights(true);
    m_pList->setAllColumnsShowFocus(true);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->header()->setStretchLastSection(false);
    m_pList->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_pCount = new QLabel(this);
    m_pCount->setObjectName("findCount");
    auto* pButtons = new QDialogButtonBox(this);
    QPushButton* pOpen = pButtons->addButton("&Open", QDialogButtonBox::AcceptRole);
    pOpen->setAutoDefault(false);
    pButtons->addButton(QDialogButtonBox::Close);
    connect(pOpen, &QPushButton::clicked, this, [this] { OpenCurrent(); });
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pLabel);
    pLayout->addWidget(m_pField);
    pLayout->addWidget(m_pList, 1);
    auto* pFoot = new QHBoxLayout;
    pFoot->addWidget(m_pCount, 1);
    pFoot->addWidget(pButtons);
    pLayout->addLayout(pFoot);
    resize(560, 360);

    // textEdited comes only with edits by the user; a text set with setText() starts no search.
    connect(m_pField, &QLineEdit::textEdited, this, [this] { Search(); });
    connect(m_pField, &QLineEdit::returnPressed, this, [this] { OpenCurrent(); });
    connect(m_pList, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        ChooseRow(index.row());
        OpenCurrent();
    });
    // Connected after setModel(), which is what gives the list this selection model. An invalid
    // current row leaves m_pChosen as it is, so the choice outlives a reset of the model and
    // Search() can look for it again.
    connect(m_pList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && current.row() < MatchCount())
                    m_pChosen = m_finder.Matches()[static_cast<size_t>(current.row())].pItem;
            });
    m_pField->installEventFilter(this);
    m_doc.AttachView(this);
    // m_bStale starts out true, so this first search also fills the finder.
    Search();
}

CItemFindDialog::~CItemFindDialog() {
    // The document must send no updates to a dialog that is going away.
    m_doc.DetachView(this);
}

int CItemFindDialog::MatchCount() const {
    return static_cast<int>(m_finder.Matches().size());
}

// While a search is pending the model is empty, so there is no current row and the result is null.
CResource* CItemFindDialog::CurrentItem() const {
    const QModelIndex index = m_pList->currentIndex();
    if (!index.isValid() || index.row() >= MatchCount()) return nullptr;
    return m_finder.Matches()[static_cast<size_t>(index.row())].pItem;
}

void CItemFindDialog::Search() {
    // Tells a search still waiting in the event loop that it has nothing left to do.
    m_bSearchPending = false;
    // The items are read again only after a change; while typing, the finder's copy is reused.
    if (m_bStale) {
        m_finder.Rebuild(m_doc);
        m_bStale = false;
    }
    // An item whose row was chosen stays chosen when it still matches (only compared: it
    // may have gone meanwhile).
    const CResource* pChosen = m_pChosen;
    const std::vector<CItemMatch>& matches = m_finder.Find(m_pField->text().toStdString());
    m_pModel->SetMatches(&matches);
    // Without the earlier choice among the matches the first row is taken, and with no matches
    // none (-1).
    int nRow = matches.empty() ? -1 : 0;
    for (size_t i = 0; pChosen && i < matches.size(); ++i)
        if (matches[i].pItem == pChosen) nRow = static_cast<int>(i);
    ChooseRow(nRow);
    ShowCount();
}

void CItemFindDialog::ShowCount() {
    const int n = MatchCount();
    // An empty field is no search, so the count is then worded as items: "12 items" and not "12
    // matches".
    m_pCount->setText(m_pField->text().isEmpty() ? QString("%1 items").arg(n)
                      : n == 0 ? QString("No item holds \"%1\"").arg(m_pField->text())
                      : n == 1 ? QString("1 match")
                               : QString("%1 matches").arg(n));
}

// Keeps the list's current row and m_pChosen in step. A row out of range, such as -1, clears both.
void CItemFindDialog::ChooseRow(int nRow) {
    if (nRow < 0 || nRow >= MatchCount()) {
        m_pList->setCurrentIndex({});
        m_pChosen = nullptr;
        return;
    }
    // Set here as well, because currentRowChanged comes only when the current row really changes.
    m_pChosen = m_finder.Matches()[static_cast<size_t>(nRow)].pItem;
    const QModelIndex index = m_pModel->index(nRow, 0);
    m_pList->setCurrentIndex(index);
    m_pList->scrollTo(index);
}

bool CItemFindDialog::OpenCurrent() {
    // Without this the list would still be empty after a change in the document, and nothing would
    // open.
    if (m_bSearchPending) Search();
    CResource* pItem = CurrentItem();
    if (!pItem) return false;
    m_doc.OpenItemView(pItem);
    return true;
}

bool CItemFindDialog::StepMatch(int nDelta) {
    if (m_bSearchPending) Search();
    const int n = MatchCount();
    if (n == 0) return false;
    const QModelIndex index = m_pList->currentIndex();
    // The remainder of a negative number is negative in C++, hence the second step. With 5
    // matches, going back from row 0 gives -1, then -1 + 5 = 4; going on from row 4 gives 5 % 5 =
    // 0.
    int nRow = index.isValid() ? ((index.row() + nDelta) % n + n) % n : (nDelta >= 0 ? 0 : n - 1);
    ChooseRow(nRow);
    return OpenCurrent();
}

// Up, Down, Page Up and Page Down in the field choose in the list, so that the hands stay
// on the keys while typing; Enter opens the chosen item (before any window-wide key of the
// same name takes it), F3 and Shift+F3 step on here as they do in the project's windows.
bool CItemFindDialog::eventFilter(QObject* pObject, QEvent* pEvent) {
    if (pObject != m_pField) return QDialog::eventFilter(pObject, pEvent);
    const QEvent::Type type = pEvent->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return QDialog::eventFilter(pObject, pEvent);
    auto* pKey = static_cast<QKeyEvent*>(pEvent);
    const int nKey = pKey->key();
    const bool bOpen = nKey == Qt::Key_Return || nKey == Qt::Key_Enter;
    const bool bStep = nKey == Qt::Key_F3;
    const bool bMove = nKey == Qt::Key_Up || nKey == Qt::Key_Down || nKey == Qt::Key_PageUp ||
                       nKey == Qt::Key_PageDown;
    // Other keys go on to the field as ordinary typing.
    if (!bOpen && !bStep && !bMove) return QDialog::eventFilter(pObject, pEvent);
    if (type == QEvent::ShortcutOverride) {
        pEvent->accept(); // the key comes to the field as a key press
        return true;
    }
    if (bOpen) {
        OpenCurrent();
    } else if (bStep) {
        StepMatch(pKey->modifiers() & Qt::ShiftModifier ? -1 : 1);
    } else {
        if (m_bSearchPending) Search();
        // The list gets the key itself and moves its current row by its own rules, while the focus
        // stays in the field.
        QCoreApplication::sendEvent(m_pList, pEvent);
    }
    // The field never sees these keys, so an Enter handled here doesn't also set off returnPressed
    // and open the item twice.
    return true;
}

// Any change of the items or the level: the rows are let go at once (an item that goes
// must never be drawn again), and the search runs again once the change is done.
void CItemFindDialog::OnUpdate(CDocView*, int nHint, void*) {
    // The item hints form a range that ends just before HINT_EMULATOR_SETTINGS; computed checksums
    // lie in it but are passed over.
    const bool bItems = nHint >= kFirstItemHint && nHint < HINT_EMULATOR_SETTINGS &&
                        nHint != HINT_CHECKSUMS_COMPUTED;
    if (!bItems && nHint != HINT_RESDEF_LOADED && nHint != HINT_LEVEL) return;
    m_bStale = true;
    // Several changes in a row share one waiting search.
    if (!m_bSearchPending) {
        m_pModel->SetMatches(nullptr);
        m_bSearchPending = true;
        // A delay of 0 runs the search when control is back in the event loop, after the change is
        // finished. With this as context the call is dropped if the dialog is deleted first.
        QTimer::singleShot(0, this, [this] {
            // Opening or stepping may have run the search in the meantime.
            if (m_bSearchPending) Search();
        });
    }
}

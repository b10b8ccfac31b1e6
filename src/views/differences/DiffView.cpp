/*
 * Shows how memory 1 differs from a chosen reference slot, one tree row for each differing item or
 * byte range, and can open a row or copy the selected ones from the reference. The comparison, its
 * reference slot, order and current row belong to the document's CDifferences; the tree entries
 * hold only texts and a key, by which the live row is looked up again. Document updates pass
 * through OnUpdate and ScheduleRefresh to RefreshNow, which rebuilds the tree. Painting refreshes
 * first if the tree is behind the comparison's generation, and printing takes its lines from the
 * tree.
 */
#include "views/differences/DiffView.h"

#include "document/Differences.h"
#include "document/OrvelDoc.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "views/common/CommandIds.h"
#include "views/common/DisplaySettings.h"
#include "views/common/ViewCommands.h"
#include "views/common/ViewServices.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The order is shared with the header labels and with the texts RowTexts builds, so a new column
// has to be added in all three. kColumnCount must stay last.
enum Column { kName, kKind, kAddress, kValues, kChange, kPercent, kColumnCount };
constexpr int kRowKeyRole = Qt::UserRole; // the item pointer, or the range start
constexpr int kRowIsRangeRole = Qt::UserRole + 1;

QString KindText(ResourceKind kind) {
    switch (kind) {
    case ResourceKind::Param:
        return "Parameter";
    case ResourceKind::Map:
        return "Map";
    case ResourceKind::Func:
        return "Function";
    case ResourceKind::Checksum:
        return "Checksum";
    case ResourceKind::Patch:
        return "Patch";
    }
    return {};
}

// The kind decides the cast, so it has to agree with the real class of pItem. A function reports
// the units of its Y values; checksums and patches have none and give an empty text.
QString UnitsOf(const ItemDifference& d) {
    switch (d.kind) {
    case ResourceKind::Param:
        return QString::fromStdString(static_cast<const CParamRes*>(d.pItem)->m_strUnits);
    case ResourceKind::Map:
        return QString::fromStdString(static_cast<const CMapRes*>(d.pItem)->m_strUnits);
    case ResourceKind::Func:
        return QString::fromStdString(static_cast<const CFuncRes*>(d.pItem)->m_Y.m_strUnits);
    case ResourceKind::Checksum:
    case ResourceKind::Patch:
        break;
    }
    return {};
}

// An offset as the unit sees it (the definition's base offset, unless View > "File Offsets").
QString Hex(const COrvelDoc& doc, int nOffset) {
    // The mask keeps a negative value to eight digits, and short ones are padded to four: 0x2A
    // shows as "0x002A". toUpper() also raises the "x", which the last step puts back.
    return QString("0x%1")
        .arg(static_cast<qulonglong>(doc.ShownAddress(nOffset) & 0xFFFFFFFF), 4, 16, QChar('0'))
        .toUpper()
        .replace("0X", "0x");
}

// number() writes the minus itself, so only the plus is added, and 0 gets no sign. Six significant
// digits turn 1234567 into "+1.23457e+06".
QString SignedNumber(double d) {
    return (d > 0 ? "+" : "") + QString::number(d, 'g', 6);
}

QString PercentText(double d) {
    if (!std::isfinite(d)) return "from 0";
    return (d > 0 ? "+" : "") + QString::number(d, 'f', 2) + " %";
}

// What a row is about, kept in its list entry: a range by its start, an item by its address
// in memory (compared, never dereferenced).
using RowKey = std::pair<bool, qulonglong>;
// The flag keeps the two sorts of key apart, even when a range start happens to equal an item's
// address as a number.
RowKey KeyOf(const DifferenceRow& row) {
    if (row.pRange) return {true, qulonglong(row.pRange->nStart)};
    return {false, qulonglong(reinterpret_cast<quintptr>(row.pItem ? row.pItem->pItem : nullptr))};
}
// Reads back what RefreshNow stored in column 0, so an entry and its row compare equal.
RowKey KeyOf(const QTreeWidgetItem* p) {
    return {p->data(0, kRowIsRangeRole).toBool(), p->data(0, kRowKeyRole).toULongLong()};
}

// A row is either an item or a range: without pItem, pRange is dereferenced unchecked. Both
// branches must deliver one text per column, in the order of Column.
QStringList RowTexts(const COrvelDoc& doc, const DifferenceRow& row) {
    QStringList texts;
    if (row.pItem) {
        const ItemDifference& d = *row.pItem;
        const QString units = UnitsOf(d);
        texts << QString::fromStdString(d.pItem->m_strName) << KindText(d.kind)
              << Hex(doc, row.Address()) << QString("%1 of %2").arg(d.nDiffering).arg(d.nValues)
              << (SignedNumber(d.dMaxChange) + (units.isEmpty() ? "" : " " + units))
              << PercentText(d.dMaxPercent);
    } else {
        // The last address is inclusive, hence the - 1: four bytes from 0x0100 read
        // "0x0100..0x0103".
        const UnownedRange& r = *row.pRange;
        QString name =
            QString("Bytes %1..%2").arg(Hex(doc, r.nStart), Hex(doc, r.nStart + r.nLength - 1));
        if (r.pBefore)
            name += QString(" (after %1)").arg(QString::fromStdString(r.pBefore->m_strName));
        const QString length =
            r.nLength == 1 ? QString("1 byte") : QString("%1 bytes").arg(r.nLength);
        // Raw bytes have no value to measure, so the change and percent columns stay empty.
        texts << name << "Bytes" << Hex(doc, r.nStart) << length << ""
              << "";
    }
    return texts;
}

} // namespace

CDiffView::CDiffView(COrvelDoc& doc, QWidget* pParent)
    : CCommandTableView(&doc, pParent), m_pReference(new QComboBox(this)),
      m_pOrder(new QComboBox(this)), m_pTree(new QTreeWidget(this)), m_pEmpty(new QLabel(this)) {
    auto* pBar = new QHBoxLayout;
    pBar->addWidget(new QLabel("&Reference:", this));
    qobject_cast<QLabel*>(pBar->itemAt(0)->widget())->setBuddy(m_pReference);
    pBar->addWidget(m_pReference, 1);
    auto* pOrderLabel = new QLabel("&Order:", this);
    pOrderLabel->setBuddy(m_pOrder);
    pBar->addWidget(pOrderLabel);
    pBar->addWidget(m_pOrder, 1);
    m_pOrder->addItems({"Largest change first", "By address"});
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(4, 4, 4, 4);
    pLayout->addLayout(pBar);
    pLayout->addWidget(m_pTree, 1);
    // Shares the place of the tree; RefreshNow shows one of the two and hides the other.
    pLayout->addWidget(m_pEmpty, 1);
    m_pEmpty->setAlignment(Qt::AlignCenter);
    m_pEmpty->hide();

    m_pTree->setColumnCount(kColumnCount);
    m_pTree->setHeaderLabels({"Name", "Kind", "Address", "Values", "Largest change", "Percent"});
    m_pTree->setRootIsDecorated(false);
    // Lets Qt measure one row instead of all, which matters in a long list.
    m_pTree->setUniformRowHeights(true);
    m_pTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pTree->setAllColumnsShowFocus(true);
    m_pTree->header()->setStretchLastSection(false);
    m_pTree->header()->setSectionResizeMode(kName, QHeaderView::Stretch);
    // Focus given to the view goes on to the tree, so the arrow keys work in the rows at once.
    setFocusProxy(m_pTree);

    connect(m_pTree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* pRow) { ShowRow(pRow); });
    // activated comes only from the user's choice. RefreshNow refills this box and sets its index,
    // and with currentIndexChanged that would call back into RefreshNow.
    connect(m_pReference, &QComboBox::activated, this, [this](int nIndex) {
        Diff().SetReferenceSlot(m_pReference->itemData(nIndex).toInt());
        RefreshNow();
    });
    connect(m_pOrder, &QComboBox::activated, this, [this](int nIndex) {
        Diff().SetOrder(nIndex == 1 ? DifferenceOrder::ByAddress : DifferenceOrder::ByChange);
        RefreshNow();
    });
    SetCaptionSuffix("Differences");
}

CDifferences& CDiffView::Diff() const {
    return Document()->Differences();
}

void CDiffView::OnInitialUpdate() {
    // Start with the first loaded reference when the shared comparison names none.
    if (!Diff().IsComparable() && Document()->m_nCount > 1) Diff().SetReferenceSlot(1);
    RefreshNow();
}

void CDiffView::OnUpdate(CDocView*, int nHint, void*) {
    // This hint alone is ignored; the others each ask for a refresh.
    if (nHint == HINT_BYTE_CHANGING) return;
    ScheduleRefresh();
}

// A burst of byte hints (a block scaled, an undo) rebuilds the rows once.
void CDiffView::ScheduleRefresh() {
    if (m_bRefreshPending) return;
    m_bRefreshPending = true;
    // Runs once control is back in the event loop. The flag is tested again because a direct
    // RefreshNow may have done the work meanwhile, and with the view as context the call is
    // dropped if the view is gone.
    QTimer::singleShot(0, this, [this] {
        if (m_bRefreshPending) RefreshNow();
    });
}

void CDiffView::FillReferenceChoice() {
    const COrvelDoc& doc = *Document();
    m_pReference->clear();
    // Slot 0 is memory 1, the side being compared, so the choice starts at 1. The entry carries
    // the index from 0 while its text counts from 1: index 1 reads "Slot 2".
    for (int slot = 1; slot < doc.m_nCount; ++slot) {
        const QString file =
            QFileInfo(QString::fromStdString(doc.m_Image[static_cast<size_t>(slot)].m_strPath))
                .fileName();
        m_pReference->addItem(QString("Slot %1: %2").arg(slot + 1).arg(file), slot);
    }
    m_pReference->setEnabled(m_pReference->count() > 0);
    // findData() gives -1 when the reference slot is not loaded, and that index leaves the box
    // without a choice.
    const int nAt = m_pReference->findData(Diff().ReferenceSlot());
    m_pReference->setCurrentIndex(nAt);
}

void CDiffView::RefreshNow() {
    // Cleared first, so a timer still waiting finds nothing to do.
    m_bRefreshPending = false;
    FillReferenceChoice();
    m_pOrder->setCurrentIndex(Diff().Order() == DifferenceOrder::ByAddress ? 1 : 0);

    // Keep the selection and the current row across the rebuild, by what they are about.
    std::vector<RowKey> selected;
    // The keys must be taken before clear(), which deletes the entries they are read from.
    for (const QTreeWidgetItem* p : m_pTree->selectedItems())
        selected.push_back(KeyOf(p));
    const RowKey current =
        m_pTree->currentItem() ? KeyOf(m_pTree->currentItem()) : RowKey(false, 0);

    m_pTree->setUpdatesEnabled(false);
    m_pTree->clear();
    QList<QTreeWidgetItem*> rows;
    for (const DifferenceRow& row : Diff().Rows()) {
        auto* pRow = new QTreeWidgetItem(RowTexts(*Document(), row));
        const RowKey key = KeyOf(row);
        pRow->setData(0, kRowIsRangeRole, key.first);
        pRow->setData(0, kRowKeyRole, key.second);
        for (int c : {kAddress, kValues, kChange, kPercent})
            pRow->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        rows.push_back(pRow);
    }
    // The entries go into the tree before the selection is restored, as setSelected() has no
    // effect on an entry without a tree.
    m_pTree->addTopLevelItems(rows);
    for (QTreeWidgetItem* p : rows) {
        const RowKey key = KeyOf(p);
        if (std::find(selected.begin(), selected.end(), key) != selected.end())
            p->setSelected(true);
        // NoUpdate moves only the current row; the default would replace the selection being
        // restored in this loop.
        if (key == current) m_pTree->setCurrentItem(p, 0, QItemSelectionModel::NoUpdate);
    }
    // Column 0 is left out because it stretches over the remaining width.
    for (int c = 1; c < kColumnCount; ++c)
        m_pTree->resizeColumnToContents(c);
    m_pTree->setUpdatesEnabled(true);

    // Asked after the tree is filled, because EmptyText counts its rows.
    const QString empty = EmptyText();
    m_pEmpty->setText(empty);
    m_pEmpty->setVisible(!empty.isEmpty());
    m_pTree->setVisible(empty.isEmpty());
    // PaintView compares this with the live generation to see whether the tree is out of date.
    m_nShownGeneration = Diff().Generation();
}

QString CDiffView::EmptyText() const {
    const COrvelDoc& doc = *Document();
    // Tested before the row count: without a second image the reason is the missing reference, not
    // equal contents.
    if (doc.m_nCount < 2)
        return "No reference image: load one into slot 2 to compare memory 1 with it";
    if (m_pTree->topLevelItemCount() > 0) return {};
    return QString("No differences between memory 1 and slot %1").arg(Diff().ReferenceSlot() + 1);
}

// The entry holds only a key, so the row is searched for in the current comparison. If it has
// vanished since the last rebuild, nothing happens.
void CDiffView::ShowRow(QTreeWidgetItem* pRow) {
    if (!pRow) return;
    const RowKey key = KeyOf(pRow);
    for (const DifferenceRow& row : Diff().Rows()) {
        if (KeyOf(row) != key) continue;
        // The shared comparison learns the current row before the services are asked to show it.
        Diff().SetCurrent(row);
        ViewServices().ShowDifference(*Document(), row);
        return;
    }
}

// Works on copies of the rows, so the chosen ones stay intact while the copying changes the
// comparison. Selected entries that no longer match a row are passed over.
void CDiffView::CopyFromReference() {
    std::vector<DifferenceRow> chosen;
    const std::vector<DifferenceRow> rows = Diff().Rows();
    for (const QTreeWidgetItem* p : m_pTree->selectedItems()) {
        const RowKey key = KeyOf(p);
        for (const DifferenceRow& row : rows)
            if (KeyOf(row) == key) chosen.push_back(row);
    }
    Diff().CopyFromReference(chosen);
    // Rebuilds at once instead of waiting for the timer, and clears any refresh the copying has
    // scheduled.
    RefreshNow();
}

const CViewCommandTable<CDiffView>& CDiffView::Commands() {
    using namespace CommandKeys;
    using V = const CDiffView&;
    // Built once for all views of this class; the functions get their view as an argument and hold
    // no state. Enter leads to ShowRow, as a double click does.
    static const CViewCommandTable<CDiffView> s_commands = {
        {{Cmd::kData, "&Show Difference\tEnter", {K(Qt::Key_Return), K(Qt::Key_Enter)}},
         {[](V v, int) { return v.m_pTree->currentItem() != nullptr; }, nullptr,
          [](CDiffView& v, int) { v.ShowRow(v.m_pTree->currentItem()); }}},
        {{Cmd::kCopyFromReference, "Copy From &Reference", {}},
         {[](V v, int) { return !v.m_pTree->selectedItems().isEmpty(); }, nullptr,
          [](CDiffView& v, int) { v.CopyFromReference(); }}},
    };
    return s_commands;
}

// An empty mode means the same as "change". An unknown one returns false and leaves the order
// alone.
bool CDiffView::SetRenderFace(const QString& strMode) {
    if (strMode.isEmpty() || strMode == "change")
        Diff().SetOrder(DifferenceOrder::ByChange);
    else if (strMode == "address")
        Diff().SetOrder(DifferenceOrder::ByAddress);
    else
        return false;
    return true;
}

void CDiffView::PaintView(QPainter& painter, const QRect& rcArea) {
    // A picture may be wanted before the refresh timer has run, so a stale tree is rebuilt here
    // first.
    if (m_bRefreshPending || m_nShownGeneration != Diff().Generation()) RefreshNow();
    painter.fillRect(rcArea, palette().window());
    // Only the children are drawn, since the background was filled just above.
    render(&painter, rcArea.topLeft(), QRegion(rcArea), QWidget::DrawChildren);
}

// The rows as text lines for printing: a header, then one line per row.
QStringList CDiffView::TextLines() const {
    QStringList lines;
    lines << QString("Memory 1 against slot %1").arg(Diff().ReferenceSlot() + 1);
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* p = m_pTree->topLevelItem(i);
        QStringList cells;
        for (int c = 0; c < kColumnCount; ++c)
            cells << p->text(c);
        lines << cells.join("    ");
    }
    if (m_pTree->topLevelItemCount() == 0) lines << EmptyText();
    return lines;
}

// Rounds up: 100 lines at 40 a page give (100 + 39) / 40 = 3 pages. The inner max avoids dividing
// by a line height of 0, the outer one a page that holds no line.
int CDiffView::PrintPageCount(QPainter& painter, const QRect& rcPage) {
    painter.setFont(QFont(DisplaySettings().m_TextFont, painter.device()));
    const int nPer =
        std::max(1, rcPage.height() / std::max(1, painter.fontMetrics().lineSpacing()));
    return std::max<int>(1, (TextLines().size() + nPer - 1) / nPer);
}

void CDiffView::PrintPage(QPainter& painter, const QRect& rcPage, int nPage) {
    painter.setFont(QFont(DisplaySettings().m_TextFont, painter.device()));
    painter.setPen(DisplaySettings().m_crText);
    const QStringList lines = TextLines();
    const int nLine = std::max(1, painter.fontMetrics().lineSpacing());
    const int nPer = std::max(1, rcPage.height() / nLine);
    for (int i = 0; i < nPer && nPage * nPer + i < lines.size(); ++i)
        painter.drawText(QRect(rcPage.left(), rcPage.top() + i * nLine, rcPage.width(), nLine),
                         Qt::AlignLeft | Qt::AlignVCenter, lines[nPage * nPer + i]);
}

CViewKind DiffViewKind() {
    CViewKind kind;
    kind.nId = ViewKindId::kDifferences;
    kind.strCaption = "Differences";
    kind.nOpenCommand = Cmd::kNewDifferences;
    kind.factory = [](COrvelDoc& doc) -> CViewBase* { return new CDiffView(doc); };
    // A copy of the view's own menu items, extended here with the two steps between differences.
    // Those are not in the view's command table, so kind.keys below does not get them.
    std::vector<CMenuItem> edit = CDiffView::Commands().MenuItems();
    edit.push_back(CMenuItem::Separator());
    edit.push_back({"Ne&xt Difference\tF3", Cmd::kNextDifference, {}});
    edit.push_back({"Pre&vious Difference\tShift+F3", Cmd::kPrevDifference, {}});
    kind.menu = {MenuParts::ShortFilePopup(), MenuParts::EditPopup(edit), MenuParts::ViewPopup(),
                 MenuParts::WindowPopup(), MenuParts::HelpPopup()};
    kind.keys = CDiffView::Commands().Keys();
    return kind;
}

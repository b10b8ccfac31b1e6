// CMapView: the commands of its menus and keys, their enable and check rules.
#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ResourceDialogs.h"
#include "resources/Scaling.h"
#include "resources/ValueClipboard.h"
#include "resources/ValueFormat.h"
#include "views/common/CommandIds.h"
#include "views/common/ViewCommands.h"
#include "views/common/ViewServices.h"
#include "views/map/MapBrowse.h"
#include "views/map/MapTextBlock.h"
#include "views/map/MapView.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <iterator>

namespace {

const char* const kNotABlock =
    "The clipboard does not hold a block of numbers (one line per row, separated by tabs or "
    "commas)";

} // namespace

bool CMapView::HandlesCommand(int nId) const {
    return MapViewCommands().Handles(nId);
}

bool CMapView::IsCommandRadio(int nId) const {
    return MapViewCommands().IsRadio(nId);
}

bool CMapView::IsCommandEnabled(int nId) const {
    const CMapRes* m = m_pMap;
    const bool bBrowse = m && m->m_bBrowse;
    const int nImages = Document()->m_nCount;
    if (IsDifferenceCommand(nId)) return DifferenceCommandEnabled(nId);
    switch (nId) {
    case MapCmd::kHex:
    case MapCmd::kIncData:
    case MapCmd::kDecData:
    case MapCmd::kAltIncData:
    case MapCmd::kAltDecData:
    case Cmd::kDefinition:
    case MapCmd::kAutoScale:
        return true;
    case MapCmd::kNumbers:
    case MapCmd::kGraphRows:
    case MapCmd::kGraphCols:
    case MapCmd::kGraphMesh:
    case MapCmd::kGraphSolid:
    case MapCmd::kPerspective:
    case MapCmd::kBrowseEnable:
        return m != nullptr;
    case MapCmd::kColLink:
        return m && !m->m_strColLink.empty();
    case MapCmd::kRowLink:
        return m && !m->m_strRowLink.empty();
    case MapCmd::kColorByMemory:
    case MapCmd::kColorByValue:
        return m && m_bNumeric;
    case MapCmd::kFlipCols:
    case MapCmd::kIncCols:
    case MapCmd::kIncStart:
    case MapCmd::kDecStart:
    case MapCmd::kPrevMap:
    case MapCmd::kNextMap:
        return bBrowse;
    case MapCmd::kFlipRows:
    case MapCmd::kExchange:
    case MapCmd::kIncRows:
    case MapCmd::kPrevRow:
    case MapCmd::kNextRow:
        return bBrowse && !m_bSingleRow;
    case MapCmd::kDecCols:
        return bBrowse && m->m_nCols > 2;
    case MapCmd::kDecRows:
        return bBrowse && !m_bSingleRow && m->m_nRows > 2;
    case Cmd::kData:
        return HasCells() && m_nSelCol0 == m_nSelCol1 && m_nSelRow0 == m_nSelRow1;
    case MapCmd::kScale:
    case MapCmd::kInterpolateRows:
    case MapCmd::kInterpolateCols:
    case MapCmd::kInterpolateCorners:
    case MapCmd::kSmooth:
    case Cmd::kEditCopy:
    case MapCmd::kSelectAll:
        return HasCells();
    case MapCmd::kBlend:
    case MapCmd::kCopyFrom:
        return HasCells() && nImages > 1;
    case Cmd::kEditPaste: {
        const ValueClipboard& clip = ValueClipboard::Instance();
        return HasCells() && !clip.IsEmpty() && clip.Columns() == m_nSelCol1 - m_nSelCol0 + 1 &&
               clip.Rows() == m_nSelRow1 - m_nSelRow0 + 1;
    }
    case MapCmd::kPasteText:
        return HasCells() && nImages > 0;
    default:
        return false;
    }
}

bool CMapView::IsCommandChecked(int nId) const {
    const CMapRes* m = m_pMap;
    if (IsDifferenceCommand(nId)) return DifferenceCommandChecked(nId);
    switch (nId) {
    case MapCmd::kNumbers:
        return m_bNumeric;
    case MapCmd::kGraphRows:
        return m_nGraphType == MapGraphType::kRows;
    case MapCmd::kGraphCols:
        return m_nGraphType == MapGraphType::kCols;
    case MapCmd::kGraphMesh:
        return m_nGraphType == MapGraphType::kMesh;
    case MapCmd::kGraphSolid:
        return m_nGraphType == MapGraphType::kSolid;
    case MapCmd::kColorByMemory:
        return !(m_bNumeric && m_nColorMode != 0);
    case MapCmd::kColorByValue:
        return m_bNumeric && m_nColorMode == 1;
    case MapCmd::kPerspective:
        return m_Graph.IsPerspective();
    case MapCmd::kBrowseEnable:
        return m && m->m_bBrowse;
    case MapCmd::kFlipCols:
        return m && m->m_nColStep < 0;
    case MapCmd::kFlipRows:
        return m && m->m_nRowStep < 0;
    case MapCmd::kExchange:
        return m && MapBrowse::IsColumnByColumn(*m);
    default:
        return false;
    }
}

void CMapView::ExecuteCommand(int nId) {
    // Commands arrive from keys as well as menus, whose entries may be stale: each checks
    // its own rule again.
    if (!HandlesCommand(nId) || !IsCommandEnabled(nId)) return;
    if (IsDifferenceCommand(nId)) {
        ExecuteDifferenceCommand(nId);
        return;
    }
    CMapRes* m = m_pMap;
    switch (nId) {
    case MapCmd::kNumbers:
        SetGraphType(MapGraphType::kNumbers);
        return;
    case MapCmd::kGraphRows:
        SetGraphType(MapGraphType::kRows);
        return;
    case MapCmd::kGraphCols:
        SetGraphType(MapGraphType::kCols);
        return;
    case MapCmd::kGraphMesh:
        SetGraphType(MapGraphType::kMesh);
        return;
    case MapCmd::kGraphSolid:
        SetGraphType(MapGraphType::kSolid);
        return;
    case MapCmd::kColLink:
        OpenLinkedFunction(true);
        return;
    case MapCmd::kRowLink:
        OpenLinkedFunction(false);
        return;
    case MapCmd::kHex:
        OpenHex();
        return;
    case MapCmd::kColorByMemory:
    case MapCmd::kColorByValue:
        m_nColorMode = nId == MapCmd::kColorByValue ? 1 : 0;
        update();
        return;
    case MapCmd::kPerspective:
        m_Graph.SetPerspective(!m_Graph.IsPerspective());
        if (!m_bNumeric) update();
        return;
    case MapCmd::kBrowseEnable:
        m->BeginChange(); // Browse is part of the map's definition
        m->m_bBrowse = !m->m_bBrowse;
        UpdateScrollBars();
        update();
        return;
    case MapCmd::kIncData:
    case MapCmd::kDecData:
        if (m) AdjustSelection(nId == MapCmd::kIncData ? m->m_nAdjust : -m->m_nAdjust);
        return;
    case MapCmd::kAltIncData:
    case MapCmd::kAltDecData:
        if (m) AdjustSelection(nId == MapCmd::kAltIncData ? m->m_nAltAdjust : -m->m_nAltAdjust);
        return;
    case Cmd::kData:
        ReportRefusal(m->EnterValue(m_nAnchorCol, m_nAnchorRow, ViewServices().ValueDialogsFor()));
        return;
    case MapCmd::kScale:
        ReportRefusal(m->ScaleBlock(m_nSelCol0, m_nSelCol1, m_nSelRow0, m_nSelRow1,
                                    ViewServices().ValueDialogsFor()));
        return;
    case MapCmd::kBlend:
        ReportRefusal(m->BlendBlock(m_nSelCol0, m_nSelCol1, m_nSelRow0, m_nSelRow1,
                                    ViewServices().ValueDialogsFor()));
        return;
    case MapCmd::kInterpolateRows:
    case MapCmd::kInterpolateCols:
    case MapCmd::kInterpolateCorners: {
        using How = CMapRes::Interpolation;
        const How how = nId == MapCmd::kInterpolateRows   ? How::kRows
                        : nId == MapCmd::kInterpolateCols ? How::kColumns
                                                          : How::kCorners;
        ReportRefusal(m->InterpolateBlock(m_nSelCol0, m_nSelCol1, m_nSelRow0, m_nSelRow1, how));
        return;
    }
    case MapCmd::kSmooth:
        ReportRefusal(m->SmoothBlock(m_nSelCol0, m_nSelCol1, m_nSelRow0, m_nSelRow1));
        return;
    case Cmd::kEditCopy:
        CopySelection();
        return;
    case MapCmd::kCopyFrom:
        CopyFrom();
        return;
    case Cmd::kEditPaste:
        ReportRefusal(m->PasteBlock(m_nSelCol0, m_nSelCol1, m_nSelRow0, m_nSelRow1));
        return;
    case MapCmd::kPasteText:
        PasteClipboardText();
        return;
    case MapCmd::kSelectAll:
        SelectCell(0, 0);
        ExtendSelection(m_nLastCol, LastRealRow());
        return;
    case Cmd::kDefinition:
        if (m) m->EditDefinition(ViewServices().DefinitionDialogsFor());
        return;
    case MapCmd::kAutoScale:
        if (m) m->AutoScale();
        return;
    default:
        RunBrowse(nId);
        return;
    }
}

// The browse commands change the map's own layout (a change of the definition, which Undo
// takes back), then show it afresh; other views of the map are not told.
void CMapView::RunBrowse(int nId) {
    CMapRes& m = *m_pMap;
    constexpr int kMoves[] = {MapCmd::kFlipCols, MapCmd::kFlipRows, MapCmd::kExchange,
                              MapCmd::kIncCols,  MapCmd::kDecCols,  MapCmd::kIncRows,
                              MapCmd::kDecRows,  MapCmd::kIncStart, MapCmd::kDecStart,
                              MapCmd::kNextRow,  MapCmd::kPrevRow,  MapCmd::kNextMap,
                              MapCmd::kPrevMap};
    if (std::find(std::begin(kMoves), std::end(kMoves), nId) == std::end(kMoves)) return;
    m.BeginChange();
    switch (nId) {
    case MapCmd::kFlipCols:
        m.FlipCols();
        break;
    case MapCmd::kFlipRows:
        m.FlipRows();
        break;
    case MapCmd::kExchange:
        m.ExchangeRowsCols();
        break;
    case MapCmd::kIncCols:
    case MapCmd::kDecCols:
        MapBrowse::ChangeCols(m, nId == MapCmd::kIncCols ? 1 : -1);
        break;
    case MapCmd::kIncRows:
    case MapCmd::kDecRows:
        MapBrowse::ChangeRows(m, nId == MapCmd::kIncRows ? 1 : -1);
        break;
    case MapCmd::kIncStart:
    case MapCmd::kDecStart:
        MapBrowse::MoveStart(m, nId == MapCmd::kIncStart ? 1 : -1);
        break;
    case MapCmd::kNextRow:
    case MapCmd::kPrevRow: {
        const long long n = MapBrowse::RowDistance(m);
        MapBrowse::MoveStart(m, nId == MapCmd::kNextRow ? n : -n);
        break;
    }
    case MapCmd::kNextMap:
    case MapCmd::kPrevMap: {
        const long long n = MapBrowse::MapDistance(m);
        MapBrowse::MoveStart(m, nId == MapCmd::kNextMap ? n : -n);
        break;
    }
    default:
        return;
    }
    SetMap(&m);
    UpdateScrollBars();
    update();
    ShowStatus();
}

void CMapView::OpenLinkedFunction(bool bCols) {
    COrvelDoc& doc = *Document();
    CFuncRes* pFunc = doc.FindFuncById(bCols ? m_pMap->m_strColLink : m_pMap->m_strRowLink);
    if (pFunc) {
        doc.OpenFuncView(pFunc);
        return;
    }
    ViewServices().Prompts().ShowMessage(bCols ? "Column link function not found"
                                               : "Row link function not found");
}

// The hex view opens with one line per map row (per map column when the map is stored
// column by column).
void CMapView::OpenHex() {
    if (!m_pMap) return;
    const CMapRes& m = *m_pMap;
    long long nCols = 0, nRows = 0;
    if (MapBrowse::IsRowByRow(m)) {
        nCols =
            static_cast<long long>(m.m_nCols) * std::llabs(static_cast<long long>(m.m_nColStep));
        nRows = m.m_nRows;
    } else {
        nCols =
            static_cast<long long>(m.m_nRows) * std::llabs(static_cast<long long>(m.m_nRowStep));
        nRows = m.m_nCols;
    }
    auto toInt = [](long long n) { return static_cast<int>(std::clamp<long long>(n, 0, INT_MAX)); };
    COrvelDoc& doc = *Document();
    doc.RequestHexView(m.m_nType, m.m_nAddress, toInt(nCols), toInt(nRows));
    ViewServices().OpenView(doc, ViewKindId::kHex);
}

QString CMapView::SelectionText() const {
    if (!HasCells()) return QString();
    std::vector<QString> cells;
    for (int r = m_nSelRow0; r <= m_nSelRow1; ++r)
        for (int c = m_nSelCol0; c <= m_nSelCol1; ++c)
            cells.push_back(CellText(0, c, r).trimmed());
    return MapTextBlock::Join(cells, m_nSelCol1 - m_nSelCol0 + 1);
}

// Copy keeps the raw values for Paste and gives other programs the values as text.
void CMapView::CopySelection() {
    m_pMap->CopyBlock(m_nSelCol0, m_nSelCol1, m_nSelRow0, m_nSelRow1, 0);
    if (QClipboard* pClipboard = QGuiApplication::clipboard()) pClipboard->setText(SelectionText());
}

void CMapView::CopyFrom() {
    CopyFromRequest request;
    request.nImages = Document()->m_nCount;
    if (!ViewServices().ValueDialogsFor().CopyFrom(request)) return;
    const int nSlot = std::clamp(request.nSource, 0, 2) + 1;
    if (nSlot >= Document()->m_nCount) return;
    m_pMap->CopyBlock(m_nSelCol0, m_nSelCol1, m_nSelRow0, m_nSelRow1, nSlot);
    if (request.bPaste)
        ReportRefusal(m_pMap->PasteBlock(m_nSelCol0, m_nSelCol1, m_nSelRow0, m_nSelRow1));
}

int CMapView::PasteText(const QString& strText) {
    if (!HasCells() || Document()->m_nCount == 0) return -2;
    MapTextBlock::CBlock block;
    if (!MapTextBlock::Parse(strText, block)) return -1;
    // A block reaching past the map's last row or column is refused, never cut.
    const ValueWrite written =
        m_pMap->WriteValues(m_nSelCol0, m_nSelRow0, block.values, block.nCols);
    ReportRefusal(written);
    return written.Refused() ? -3 : 0;
}

void CMapView::PasteClipboardText() {
    const QClipboard* pClipboard = QGuiApplication::clipboard();
    const QString strText = pClipboard ? pClipboard->text() : QString();
    if (PasteText(strText) == -1) ViewServices().Prompts().ShowMessage(kNotABlock);
}

// CMapView: its command table (menu entries, keys, enable and check rules, handlers) and
// the commands' work.
#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ResourceDialogs.h"
#include "resources/Scaling.h"
#include "resources/ValueClipboard.h"
#include "resources/ValueFormat.h"
#include "views/common/CommandIds.h"
#include "views/common/ValueChangeCommand.h"
#include "views/common/ViewCommands.h"
#include "views/common/ViewServices.h"
#include "views/map/MapBrowse.h"
#include "views/map/MapTextBlock.h"
#include "views/map/MapView.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

namespace {

// PasteClipboardText shows this for result -1 of PasteText, when the text could not be read as
// numbers at all. A block that was read but refused by the map is reported inside PasteText
// instead.
const char* const kNotABlock =
    "The clipboard does not hold a block of numbers (one line per row, separated by tabs or "
    "commas)";

} // namespace

namespace {

// Both the radio check and the handler of the graph commands go through this mapping, so they
// agree on the type. Numbers has no case of its own and lands in the default. A new graph command
// without a case here would therefore switch to the grid.
int GraphTypeOf(int nId) {
    switch (nId) {
    case MapCmd::kGraphRows:
        return MapGraphType::kRows;
    case MapCmd::kGraphCols:
        return MapGraphType::kCols;
    case MapCmd::kGraphMesh:
        return MapGraphType::kMesh;
    case MapCmd::kGraphSolid:
        return MapGraphType::kSolid;
    default:
        return MapGraphType::kNumbers;
    }
}

CMapRes::Interpolation InterpolationOf(int nId) {
    using How = CMapRes::Interpolation;
    // Corners is the fallback for every id that is neither rows nor columns, so a further
    // interpolation command needs its own branch here.
    return nId == MapCmd::kInterpolateRows   ? How::kRows
           : nId == MapCmd::kInterpolateCols ? How::kColumns
                                             : How::kCorners;
}

} // namespace

// An entry holds the command id, the menu text with its key after the tab, the keys and an
// optional kRadio, then the enable rule, the check rule and the handler. Many handlers use m_pMap
// without testing it because their enable rule already requires a map or cells. Where the enable
// rule is left empty, the handler has to cope with a missing map itself. Loosening or dropping an
// enable rule means adding that test to the handler.
const CViewCommandTable<CMapView>& CMapView::Commands() {
    using namespace CommandKeys;
    using V = const CMapView&;
    // Enable rules shared by several commands.
    static constexpr auto hasMap = [](V v, int) { return v.m_pMap != nullptr; };
    // Stricter than hasMap: a map whose counts or steps leave no cell to show passes hasMap but
    // has no block of cells to work on.
    static constexpr auto hasCells = [](V v, int) { return v.HasCells(); };
    // Slot 0 is memory 1, so at least two images must be loaded before there is a reference to
    // blend with or copy from.
    static constexpr auto hasReferences = [](V v, int) {
        return v.HasCells() && v.Document()->m_nCount > 1;
    };
    // Colour by memory and colour by value belong to the grid, so both are disabled while a graph
    // is shown.
    static constexpr auto numeric = [](V v, int) { return v.m_pMap && v.m_bNumeric; };
    static constexpr auto browsing = [](V v, int) { return v.m_pMap && v.m_pMap->m_bBrowse; };
    // The test reads m_bSingleRow and not m_nLastRow, which is 1 for a single-row map as well as
    // for a map of two rows.
    static constexpr auto browsingRows = [](V v, int) {
        return v.m_pMap && v.m_pMap->m_bBrowse && !v.m_bSingleRow;
    };
    // Numbers is judged by m_bNumeric and the four graphs by their type.
    static constexpr auto isGraphType = [](V v, int nId) {
        return nId == MapCmd::kNumbers ? v.m_bNumeric : v.m_nGraphType == GraphTypeOf(nId);
    };
    static constexpr auto setGraphType = [](CMapView& v, int nId) {
        v.SetGraphType(GraphTypeOf(nId));
    };
    // Set Value, Add, Multiply by %: one number for every selected cell.
    static constexpr auto changeValues = [](CMapView& v, int nId) {
        // The block calls of the map take both columns first and then both rows. All four are
        // plain ints, so a swapped pair would compile and change the wrong cells. The three
        // commands sharing this handler differ only in what ValueChangeOf makes of the id.
        ReportRefusal(v.m_pMap->ChangeBlock(v.m_nSelCol0, v.m_nSelCol1, v.m_nSelRow0, v.m_nSelRow1,
                                            ValueChangeOf(nId), ViewServices().ValueDialogsFor()));
    };
    // The four Inc and Dec entries have no enable rule, so the missing map is caught here.
    static constexpr auto adjust = [](CMapView& v, int nId) {
        const CMapRes* m = v.m_pMap;
        if (!m) return;
        const bool bAlt = nId == MapCmd::kAltIncData || nId == MapCmd::kAltDecData;
        // The map carries two step sizes in raw units, and the Ctrl keys take the alternate one.
        // With m_nAltAdjust at 10, kAltDecData sets bAlt but not bUp, and the selection is
        // adjusted by -10.
        const int nStep = bAlt ? m->m_nAltAdjust : m->m_nAdjust;
        const bool bUp = nId == MapCmd::kIncData || nId == MapCmd::kAltIncData;
        v.AdjustSelection(bUp ? nStep : -nStep);
    };
    static constexpr auto interpolate = [](CMapView& v, int nId) {
        ReportRefusal(v.m_pMap->InterpolateBlock(v.m_nSelCol0, v.m_nSelCol1, v.m_nSelRow0,
                                                 v.m_nSelRow1, InterpolationOf(nId)));
    };
    static constexpr auto setColorMode = [](CMapView& v, int nId) {
        // Only modes 0 and 1 are set here. Colour by difference, mode 2, has its own entry that
        // goes to ExecuteDifferenceCommand. The new mode changes no values and no layout, so a
        // repaint is enough.
        v.m_nColorMode = nId == MapCmd::kColorByValue ? 1 : 0;
        v.update();
    };
    // Taken as member pointers so that several entries can share one function. That function then
    // tells the commands apart by the id it is passed.
    const auto difference = &CMapView::DifferenceCommandEnabled;
    const auto differenceChecked = &CMapView::DifferenceCommandChecked;
    const auto showDifference = &CMapView::ExecuteDifferenceCommand;
    const auto browse = &CMapView::RunBrowse;
    // Built on the first call and shared by all map windows. Nothing in it may hold on to a view
    // or a map, which is why the rules and handlers get the view as a parameter and capture
    // nothing.
    static const CViewCommandTable<CMapView> s_commands = {
        // Edit
        {{Cmd::kData, "&Data...\tEnter", {K(Qt::Key_Return), K(Qt::Key_Enter)}},
         {[](V v, int) {
              // Data edits a single cell, so a larger selection disables it. Several cells are
              // changed through Set Value, Add or Multiply.
              return v.HasCells() && v.m_nSelCol0 == v.m_nSelCol1 && v.m_nSelRow0 == v.m_nSelRow1;
          },
          nullptr,
          [](CMapView& v, int) {
              ReportRefusal(v.m_pMap->EnterValue(v.m_nAnchorCol, v.m_nAnchorRow,
                                                 ViewServices().ValueDialogsFor()));
          }}},
        {{MapCmd::kIncData,
          "Inc Data\t+",
          {K(Qt::Key_Plus), K(Qt::Key_Equal), K(kPad | Qt::Key_Plus)}},
         {{}, {}, adjust}},
        {{MapCmd::kDecData,
          "Dec Data\t-",
          {K(Qt::Key_Minus), K(Qt::Key_Underscore), K(kPad | Qt::Key_Minus)}},
         {{}, {}, adjust}},
        // The same on the main keys, for keyboards without a numeric pad.
        {{MapCmd::kAltIncData,
          "Alt Inc Data\tCtrl +",
          {K(kCtrl | kPad | Qt::Key_Plus), K(kCtrl | Qt::Key_Plus), K(kCtrl | Qt::Key_Equal)}},
         {{}, {}, adjust}},
        {{MapCmd::kAltDecData,
          "Alt Dec Data\tCtrl -",
          {K(kCtrl | kPad | Qt::Key_Minus), K(kCtrl | Qt::Key_Minus)}},
         {{}, {}, adjust}},
        {{MapCmd::kScale,
          "&Scale...\tCtrl+Enter",
          {K(kCtrl | Qt::Key_Return), K(kCtrl | Qt::Key_Enter)}},
         {hasCells, nullptr,
          [](CMapView& v, int) {
              ReportRefusal(v.m_pMap->ScaleBlock(v.m_nSelCol0, v.m_nSelCol1, v.m_nSelRow0,
                                                 v.m_nSelRow1, ViewServices().ValueDialogsFor()));
          }}},
        {{MapCmd::kBlend, "&Blend...", {}},
         {hasReferences, nullptr,
          [](CMapView& v, int) {
              ReportRefusal(v.m_pMap->BlendBlock(v.m_nSelCol0, v.m_nSelCol1, v.m_nSelRow0,
                                                 v.m_nSelRow1, ViewServices().ValueDialogsFor()));
          }}},
        {{MapCmd::kInterpolateRows, "Interpolate &Rows\tCtrl+R", {K(kCtrl | Qt::Key_R)}},
         {hasCells, nullptr, interpolate}},
        {{MapCmd::kInterpolateCols, "Interpolate C&olumns\tCtrl+L", {K(kCtrl | Qt::Key_L)}},
         {hasCells, nullptr, interpolate}},
        {{MapCmd::kInterpolateCorners, "&Interpolate Corners\tCtrl+I", {K(kCtrl | Qt::Key_I)}},
         {hasCells, nullptr, interpolate}},
        {{MapCmd::kSmooth, "S&mooth...\tCtrl+M", {K(kCtrl | Qt::Key_M)}},
         {hasCells, nullptr,
          [](CMapView& v, int) {
              ReportRefusal(v.m_pMap->SmoothBlock(v.m_nSelCol0, v.m_nSelCol1, v.m_nSelRow0,
                                                  v.m_nSelRow1, ViewServices().ValueDialogsFor()));
          }}},
        {{Cmd::kSetValue, "Set &Value...\tCtrl+E", {K(kCtrl | Qt::Key_E)}},
         {hasCells, nullptr, changeValues}},
        {{Cmd::kAddValue, "A&dd...\tCtrl+K", {K(kCtrl | Qt::Key_K)}},
         {hasCells, nullptr, changeValues}},
        {{Cmd::kMultiplyValue, "Multiply by &%...\tCtrl+U", {K(kCtrl | Qt::Key_U)}},
         {hasCells, nullptr, changeValues}},
        {{Cmd::kEditCopy, "&Copy\tCtrl+C", {K(kCtrl | Qt::Key_C), K(kCtrl | Qt::Key_Insert)}},
         {hasCells, nullptr, [](CMapView& v, int) { v.CopySelection(); }}},
        {{MapCmd::kCopyFrom, "Copy From...\tAlt+C", {K(kAlt | Qt::Key_C)}},
         {hasReferences, nullptr, [](CMapView& v, int) { v.CopyFrom(); }}},
        {{Cmd::kEditPaste, "&Paste\tCtrl+V", {K(kCtrl | Qt::Key_V), K(kShift | Qt::Key_Insert)}},
         {[](V v, int) {
              // The copied block must have exactly the size of the selection. Both ends of the
              // selection are included, hence the + 1: columns 2 to 4 need a clipboard block 3
              // columns wide.
              const ValueClipboard& clip = ValueClipboard::Instance();
              return v.HasCells() && !clip.IsEmpty() &&
                     clip.Columns() == v.m_nSelCol1 - v.m_nSelCol0 + 1 &&
                     clip.Rows() == v.m_nSelRow1 - v.m_nSelRow0 + 1;
          },
          nullptr,
          [](CMapView& v, int) {
              // The first attempt runs without leave to cut. If the refusal says that a cut block
              // would fit, the user is asked, and the same call is repeated with true as its last
              // argument. Its result replaces the first one, so only the final outcome is
              // reported, and declining ends the command without a further message.
              ValueWrite written =
                  v.m_pMap->PasteBlock(v.m_nSelCol0, v.m_nSelCol1, v.m_nSelRow0, v.m_nSelRow1);
              if (written.refusal.m_bCutFits) {
                  if (!AskToPasteCut(written)) return;
                  written = v.m_pMap->PasteBlock(v.m_nSelCol0, v.m_nSelCol1, v.m_nSelRow0,
                                                 v.m_nSelRow1, true);
              }
              ReportRefusal(written);
          }}},
        {{MapCmd::kPasteText, "Paste &Text\tCtrl+Shift+V", {K(kCtrl | kShift | Qt::Key_V)}},
         {[](V v, int) { return v.HasCells() && v.Document()->m_nCount > 0; }, nullptr,
          [](CMapView& v, int) { v.PasteClipboardText(); }}},
        {{MapCmd::kSelectAll, "Select A&ll\tCtrl+A", {K(kCtrl | Qt::Key_A)}},
         {hasCells, nullptr,
          [](CMapView& v, int) {
              // The first cell has to be selected before the selection is extended from it.
              // LastRealRow gives 0 for a single-row map, where m_nLastRow would name a row that
              // does not exist.
              v.SelectCell(0, 0);
              v.ExtendSelection(v.m_nLastCol, v.LastRealRow());
          }}},
        {{Cmd::kDefinition,
          "De&finition...\tAlt+Enter",
          {K(kAlt | Qt::Key_Return), K(kAlt | Qt::Key_Enter)}},
         {{},
          {},
          [](CMapView& v, int) {
              // A map is enough here, cells are not required, so a definition that leaves no cell
              // to show can still be opened and changed.
              if (v.m_pMap) v.m_pMap->EditDefinition(ViewServices().DefinitionDialogsFor());
          }}},
        {{MapCmd::kAutoScale, "&AutoScale", {}},
         {{},
          {},
          [](CMapView& v, int) {
              if (v.m_pMap) v.m_pMap->AutoScale();
          }}},
        // View
        {{MapCmd::kNumbers, "&Numbers\tF6", {K(Qt::Key_F6)}, kRadio},
         {hasMap, isGraphType, setGraphType}},
        {{MapCmd::kGraphRows, "Graph Ro&ws\tF7", {K(Qt::Key_F7)}, kRadio},
         {hasMap, isGraphType, setGraphType}},
        {{MapCmd::kGraphCols, "Graph Co&lumns\tF8", {K(Qt::Key_F8)}, kRadio},
         {hasMap, isGraphType, setGraphType}},
        {{MapCmd::kGraphMesh, "Graph &Mesh\tF9", {K(Qt::Key_F9)}, kRadio},
         {hasMap, isGraphType, setGraphType}},
        {{MapCmd::kGraphSolid, "Graph Soli&d\tF10", {K(Qt::Key_F10)}, kRadio},
         {hasMap, isGraphType, setGraphType}},
        {{MapCmd::kColLink, "Column Lin&k...\tF11", {K(Qt::Key_F11)}},
         {[](V v, int) { return v.m_pMap && !v.m_pMap->m_strColLink.empty(); }, nullptr,
          [](CMapView& v, int) { v.OpenLinkedFunction(true); }}},
        {{MapCmd::kRowLink, "Row L&ink...\tF12", {K(Qt::Key_F12)}},
         {[](V v, int) { return v.m_pMap && !v.m_pMap->m_strRowLink.empty(); }, nullptr,
          [](CMapView& v, int) { v.OpenLinkedFunction(false); }}},
        {{MapCmd::kHex, "&Hex...", {}}, {{}, {}, [](CMapView& v, int) { v.OpenHex(); }}},
        {{Cmd::kFitToData, "Fit to Da&ta\tF", {K(Qt::Key_F)}},
         {[](V v, int) { return v.HasCells() && v.ImageCount() > 0 && !v.m_bNumeric; }, nullptr,
          [](CMapView& v, int) { v.FitToData(); }}},
        {{MapCmd::kColorByMemory, "&Color by Memory", {}},
         {numeric, [](V v, int) { return !(v.m_bNumeric && v.m_nColorMode != 0); }, setColorMode}},
        {{MapCmd::kColorByValue, "Color by &Value", {}},
         {numeric, [](V v, int) { return v.m_bNumeric && v.m_nColorMode == 1; }, setColorMode}},
        {{MapCmd::kColorByDifference, "Color by Di&fference", {}},
         {difference, differenceChecked, showDifference}},
        {{MapCmd::kShowReferenceValues, "&Reference Values", {}, kRadio},
         {difference, differenceChecked, showDifference}},
        {{MapCmd::kShowDifference, "Difference to R&eference", {}, kRadio},
         {difference, differenceChecked, showDifference}},
        {{MapCmd::kShowDifferencePercent, "Difference in Perc&ent", {}, kRadio},
         {difference, differenceChecked, showDifference}},
        {{MapCmd::kPerspective, "&Perspective\tP", {K(Qt::Key_P)}},
         {hasMap, [](V v, int) { return v.m_Graph.IsPerspective(); },
          [](CMapView& v, int) {
              // The setting is kept in the graph object and can be switched from the grid too. A
              // repaint is requested only while a graph is on screen.
              v.m_Graph.SetPerspective(!v.m_Graph.IsPerspective());
              if (!v.m_bNumeric) v.update();
          }}},
        // Browse
        {{MapCmd::kBrowseEnable, "&Enable", {}},
         {hasMap, browsing,
          [](CMapView& v, int) {
              v.m_pMap->BeginChange(); // Browse is part of the map's definition
              // The flag is flipped after BeginChange, so that Undo returns to the state before
              // the command.
              v.m_pMap->m_bBrowse = !v.m_pMap->m_bBrowse;
              v.UpdateScrollBars();
              v.update();
          }}},
        {{MapCmd::kFlipCols, "Flip Cols\tC", {K(Qt::Key_C)}},
         {browsing, [](V v, int) { return v.m_pMap && v.m_pMap->m_nColStep < 0; }, browse}},
        {{MapCmd::kFlipRows, "Flip Rows\tR", {K(Qt::Key_R)}},
         {browsingRows, [](V v, int) { return v.m_pMap && v.m_pMap->m_nRowStep < 0; }, browse}},
        {{MapCmd::kExchange, "Exch Col/Row\tE", {K(Qt::Key_E)}},
         {browsingRows, [](V v, int) { return v.m_pMap && MapBrowse::IsColumnByColumn(*v.m_pMap); },
          browse}},
        {{MapCmd::kDecCols, "Dec Cols\t[", {K(Qt::Key_BracketLeft)}},
         {[](V v, int nId) { return browsing(v, nId) && v.m_pMap->m_nCols > 2; }, nullptr, browse}},
        {{MapCmd::kIncCols, "Inc Cols\t]", {K(Qt::Key_BracketRight)}}, {browsing, nullptr, browse}},
        {{MapCmd::kDecRows, "Dec Rows\t{", {K(Qt::Key_BraceLeft)}},
         {[](V v, int nId) { return browsingRows(v, nId) && v.m_pMap->m_nRows > 2; }, nullptr,
          browse}},
        {{MapCmd::kIncRows, "Inc Rows\t}", {K(Qt::Key_BraceRight)}},
         {browsingRows, nullptr, browse}},
        {{MapCmd::kDecStart, "Dec Start\tInsert", {K(Qt::Key_Insert)}},
         {browsing, nullptr, browse}},
        {{MapCmd::kIncStart, "Inc Start\tDelete", {K(Qt::Key_Delete)}},
         {browsing, nullptr, browse}},
        {{MapCmd::kPrevRow, "Prev Row\tHome", {K(Qt::Key_Home)}}, {browsingRows, nullptr, browse}},
        {{MapCmd::kNextRow, "Next Row\tEnd", {K(Qt::Key_End)}}, {browsingRows, nullptr, browse}},
        {{MapCmd::kPrevMap, "Prev Map\tPgUp", {K(Qt::Key_PageUp)}}, {browsing, nullptr, browse}},
        {{MapCmd::kNextMap, "Next Map\tPgDn", {K(Qt::Key_PageDown)}}, {browsing, nullptr, browse}},
    };
    return s_commands;
}

// The browse commands change the map's own layout (a change of the definition, which Undo
// takes back), then show it afresh; other views of the map are not told.
void CMapView::RunBrowse(int nId) {
    // No test for a missing map is needed, since each entry that leads here is enabled by browsing
    // or browsingRows, and both require one.
    CMapRes& m = *m_pMap;
    // Has to come before the first edit below, because Undo must bring back the layout as it was
    // before the command.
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
        // The distance is read from the layout as it stands and then handed to MoveStart, with a
        // minus sign for the previous row. If RowDistance gives 32, Prev Row moves the start by
        // -32, where Dec Start moves it by -1.
        const long long n = MapBrowse::RowDistance(m);
        MapBrowse::MoveStart(m, nId == MapCmd::kNextRow ? n : -n);
        break;
    }
    case MapCmd::kNextMap:
    case MapCmd::kPrevMap: {
        // Works like the row commands, but with the distance that MapBrowse gives for the map as a
        // whole.
        const long long n = MapBrowse::MapDistance(m);
        MapBrowse::MoveStart(m, nId == MapCmd::kNextMap ? n : -n);
        break;
    }
    default:
        return;
    }
    // Setting the same map again refills the value cache and the layout derived from the map. Byte
    // hints would not do this: the bytes are unchanged, but the cells now read other ones.
    SetMap(&m);
    UpdateScrollBars();
    update();
    ShowStatus();
}

// A link is stored as an id and looked up when the command runs. The entries are enabled as soon
// as the id is not empty, so an id that matches no function is noticed only here and answered with
// a message.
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
    // The Hex entry has no enable rule, so the command can arrive without a map.
    if (!m_pMap) return;
    const CMapRes& m = *m_pMap;
    long long nCols = 0, nRows = 0;
    // The step may be negative after a flip, so its absolute value gives the width. A row-by-row
    // map of 16 columns with a column step of -2 and 8 rows asks for 8 lines of 32. Both factors
    // are widened to 64 bits before they are multiplied, so the product cannot overflow an int.
    if (MapBrowse::IsRowByRow(m)) {
        nCols =
            static_cast<long long>(m.m_nCols) * std::llabs(static_cast<long long>(m.m_nColStep));
        nRows = m.m_nRows;
    } else {
        // Rows and columns trade places: a line now covers one map column, and there are as many
        // lines as the map has columns.
        nCols =
            static_cast<long long>(m.m_nRows) * std::llabs(static_cast<long long>(m.m_nRowStep));
        nRows = m.m_nCols;
    }
    // An oversized product becomes INT_MAX here instead of wrapping to a wrong or negative count.
    auto toInt = [](long long n) { return static_cast<int>(std::clamp<long long>(n, 0, INT_MAX)); };
    COrvelDoc& doc = *Document();
    // The place and shape are left with the document before the hex view is opened, so that they
    // are already set when the view starts.
    doc.RequestHexView(m.m_nType, m.m_nAddress, toInt(nCols), toInt(nRows));
    ViewServices().OpenView(doc, ViewKindId::kHex);
}

// Collects the texts of memory 1, image 0, row by row into one flat list, which Join splits again
// by the column count. Columns 1 to 3 of rows 0 and 1 give six texts and a width of 3, so two
// lines. The order of the loops must therefore stay rows outside, columns inside.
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
    // The last argument is the image slot to copy from, here memory 1. This copy is made even when
    // there is no system clipboard to take the text.
    m_pMap->CopyBlock(m_nSelCol0, m_nSelCol1, m_nSelRow0, m_nSelRow1, 0);
    if (QClipboard* pClipboard = QGuiApplication::clipboard()) pClipboard->setText(SelectionText());
}

// Fills the clipboard that Paste reads with the selected cells of a reference image and, if the
// dialog asks for it, writes them to the selection at once. The system clipboard's text is left as
// it was.
void CMapView::CopyFrom() {
    CopyFromRequest request;
    request.nImages = Document()->m_nCount;
    if (!ViewServices().ValueDialogsFor().CopyFrom(request)) return;
    // The dialog counts the references from 0 and the slots start with memory 1, so source 0 is
    // slot 1. The clamp keeps the result between 1 and kMaxImages - 1.
    const int nSlot = std::clamp(request.nSource, 0, CMemorySet::kMaxImages - 2) + 1;
    // The clamp only ensures a possible slot. Whether an image is loaded there is decided here,
    // and if not, nothing is copied.
    if (nSlot >= Document()->m_nCount) return;
    m_pMap->CopyBlock(m_nSelCol0, m_nSelCol1, m_nSelRow0, m_nSelRow1, nSlot);
    // The block was just copied from the same selection, so its size matches without the test that
    // the Paste entry makes.
    if (request.bPaste)
        ReportRefusal(m_pMap->PasteBlock(m_nSelCol0, m_nSelCol1, m_nSelRow0, m_nSelRow1));
}

// Only the top-left cell of the selection counts. The size comes from the text: the values are one
// flat list with a column count, so 6 values in 2 columns fill 3 rows downwards from that cell.
int CMapView::PasteText(const QString& strText) {
    if (!HasCells() || Document()->m_nCount == 0) return -2;
    MapTextBlock::CBlock block;
    if (!MapTextBlock::Parse(strText, block)) return -1;
    // A block reaching past the map's last row or column is never cut silently: the tuner
    // is asked whether the part that fits goes in.
    ValueWrite written = m_pMap->WriteValues(m_nSelCol0, m_nSelRow0, block.values, block.nCols);
    if (written.refusal.m_bCutFits) {
        // Declining gives the same result as a refusal, since nothing has been written in either
        // case.
        if (!AskToPasteCut(written)) return -3;
        written = m_pMap->WriteValues(m_nSelCol0, m_nSelRow0, block.values, block.nCols, true);
    }
    ReportRefusal(written);
    // After a second attempt this judges the cut block, not the first refusal.
    return written.Refused() ? -3 : 0;
}

// Only -1 needs a message here. PasteText has already dealt with -3 in front of the user, and the
// entry's enable rule excludes -2 by requiring cells and a loaded image.
void CMapView::PasteClipboardText() {
    const QClipboard* pClipboard = QGuiApplication::clipboard();
    const QString strText = pClipboard ? pClipboard->text() : QString();
    if (PasteText(strText) == -1) ViewServices().Prompts().ShowMessage(kNotABlock);
}

// The map grid on a real widget with real events: catches a wrong browse line or label, a
// selection whose anchor or moving edge goes astray, a value drag or Inc/Dec that writes
// the wrong raw values, a ramp colour off at MIN or MAX, hints that repaint too much, too
// often or the wrong map, block edits that miss cells through the real dialogs, a text
// paste that writes a malformed block, browse steps that break the layout rules, and
// painting that reads memory or follows a map outside the image.
#include "../ViewsTestKit.h"

#include "resources/MapRes.h"
#include "resources/ValueClipboard.h"
#include "resources/ValueFormat.h"
#include "views/common/CommandIds.h"
#include "views/common/ViewEvents.h"
#include "views/dialogs/ValueDialogsQt.h"
#include "views/map/MapBrowse.h"
#include "views/map/MapLabels.h"
#include "views/map/MapView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QDialog>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QToolTip>
#include <QtTest>

#include <functional>

namespace {

// Adds a map to the document, which owns it; the returned pointer is good until DeleteMap. Mind
// the argument order: both counts come first, then both steps. Steps are byte distances between
// neighbouring cells, so a word map of 8 columns stored row by row takes steps 2 and 16. The range
// 0 to 255 suits a byte map; tests that need a wider one raise m_dMax afterwards.
CMapRes* AddMap(COrvelDoc& doc, int nAddress, int nType, int nCols, int nRows, int nColStep,
                int nRowStep, const char* pszName = "Spark") {
    CMapRes* m = doc.AddMap();
    m->m_strName = pszName;
    m->m_nAddress = nAddress;
    m->m_nType = nType;
    m->m_nCols = nCols;
    m->m_nRows = nRows;
    m->m_nColStep = nColStep;
    m->m_nRowStep = nRowStep;
    m->m_strFormat = "%3.0f";
    m->m_dMin = 0;
    m->m_dMax = 255;
    return m;
}

// Delivers a mouse event synchronously, so its effect can be checked on the next line. Local and
// global positions are separate arguments, which lets a drag test keep the local point fixed and
// move just the global one. The real pointer does not move, so QCursor::pos() afterwards shows
// where the view itself has put it.
void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
               const QPoint& local, const QPoint& global,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(local), QPointF(global), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

// A document that counts its memory reads.
class CCountingDoc : public COrvelDoc {
public:
    using COrvelDoc::COrvelDoc;
    // Counts the read and hands it on unchanged, so a view on this document shows the same values
    // as on a plain one.
    int64_t ReadValue(int nOffset, int nType, int nSlot) const override {
        ++m_nReads;
        return COrvelDoc::ReadValue(nOffset, nType, nSlot);
    }
    // Mutable because ReadValue is const. A test sets it back to 0 to count the reads of one phase
    // alone.
    mutable int m_nReads = 0;
};

// Answers the next modal dialog with fn (on a timer, since the dialog runs its own loop).
class CDialogAnswer {
public:
    // Must be constructed before the command that opens the dialog, because that command does not
    // return until the dialog closes. The timer ticks inside the dialog's own event loop. The
    // lambda captures this, so the object has to live until the dialog is answered; when it goes,
    // the timer goes with it and no late tick can follow.
    explicit CDialogAnswer(std::function<void(QDialog*)> fn) : m_fn(std::move(fn)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Nothing modal is up yet, or it is not a QDialog: leave the timer running and look
            // again 10 ms later.
            if (!pDialog) return;
            // Stopped before m_fn runs, since key clicks and accept() in there may process events,
            // and another tick would answer the same dialog twice.
            m_timer.stop();
            // Taken before m_fn closes the dialog.
            m_strName = pDialog->objectName();
            m_fn(pDialog);
        });
        m_timer.start(10);
    }
    // Stays empty when no dialog came up, so comparing it with the expected name also proves that
    // the dialog was opened.
    QString m_strName;

private:
    std::function<void(QDialog*)> m_fn;
    QTimer m_timer;
};

// Replaces the text of the line edit with that object name by key events, so the field's own
// validation and edit signals take part as they do for a user. Selecting the old text first makes
// the first key overwrite it.
void SetEdit(QDialog* pDialog, const char* pszName, const QString& strText) {
    auto* pEdit = pDialog->findChild<QLineEdit*>(pszName);
    QVERIFY(pEdit);
    pEdit->selectAll();
    QTest::keyClicks(pEdit, strText);
}

// Swaps the scripted value dialogs for the real Qt ones and keeps the other services scripted.
// Tests that use it need a CDialogAnswer in place, or the modal dialog would wait for a user.
struct CQtServices : CTestServices {
    ValueDialogs& ValueDialogsFor() override { return m_qt; }
    CQtValueDialogs m_qt;
};

} // namespace

// Each test builds its own project and view. The usual order is: services, project, map,
// m_pViewMap, view, InitialUpdate. Declaring the view last destroys it first, while the document
// and services it refers to still exist. Tests that count real paint events or need focus also
// show the window and wait for it; the others call the view directly or paint into an image.
class MapViewTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and every data row, and puts back the settings and the
    // clipboard that the tests share within the process.
    void init() {
        UseTestFont();
        // Whole-pixel text, so that colour checks find the text colour itself.
        TestDisplaySettings().m_TextFont.setStyleStrategy(QFont::NoAntialias);
        // Makes new views open on the numbers. GraphModesSwitchByCommandSettingAndFace changes
        // this value, and a failed check there would otherwise leave later tests in a graph mode.
        TestDisplaySettings().m_nMapViewType = 0;
        // A clipboard of 0 x 0 matches no selection, so Paste starts out disabled in each test.
        ValueClipboard::Instance().Reset(0, 0);
    }

    void BrowseLineNamesLayoutAndFlags_data();
    void BrowseLineNamesLayoutAndFlags();
    void LabelReaderNumbersMissingLabels();
    void SetMapCachesEveryImageAndTitlesTheWindow();
    void WithoutMapsOrImagesTheWindowSaysSo();
    void ShiftLeftMovesTheEdgeAwayFromTheAnchor();
    void ArrowsTabAndClicksSelect();
    void SingleRowMapKeepsToRowZero();
    void RightDragUpwardAddsWholeSteps();
    void IncDecAndSelectAllUseTheMapSteps();
    void RampIndexAtMinMaxAndAbove();
    void ColourByValueDrawsTheRampColour();
    void ByteHintRepaintsOneCellAndRereadsIt();
    void ByteHintOutsideTheMapChangesNothing();
    void NegativeStrideWordHintRefreshesTheRightCell();
    void MapHintsRebuildOnlyTheShownMapAndCloseItsWindow();
    void ScaleOfAWholeWordMapRepaintsOnce();
    void ScaleThroughTheRealDialog();
    void BlendThroughTheRealDialog();
    void CopyScalePasteRestoresTheOldValues();
    void CopyFromTakesTheReferenceAndPastes();
    void CopyPutsTabSeparatedValuesOnTheClipboard();
    void PasteTextWritesABlockFromTheSelection();
    void BlockToolsWorkOnTheSelection();
    void PasteTextRefusesWhatIsNotABlockOfNumbers();
    void BrowseStepRules();
    void BrowseCommandsResetSelectionAndRereadImages();
    void BrowsingPastTheImageReadsNothingOutside();
    void AbsurdGeometryNeitherCrashesNorStalls();
    void PaintingReadsNoMemoryAndKeepsToTheClip();
    void CellTextsFollowValuesAndFormats();
    void GraphModesSwitchByCommandSettingAndFace();
    void HexLeavesTheRequestAndLinksReportMissingFunctions();
    void EnableRulesFollowTheMap();
    void FontBroadcastRemeasures();
    void KindCarriesMenuAndKeys();
    void PrintsTheGridAcrossThePage();
    void ScrollBarsStopAtTheirEnds();
    void DoubleClicksEnterValueAndDefinition();
    void WithoutAViewItemTheFirstMapIsShown();
    void CopyFromThroughTheRealDialogThenPaste();
    void TypedValuePastTheLimitIsRefused();
    void ToolTipsNameTheCellItsAddressRawValueAndEveryImage();
};

void MapViewTest::BrowseLineNamesLayoutAndFlags_data() {
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("colStep");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("rowStep");
    QTest::addColumn<QString>("text");
    // The expected line is the address in hex, then the columns with their step and the rows with
    // theirs. FR follows a negative row step, FC a negative column step, and ERC a column step
    // larger than the row step (16 against 1); the plain layout gets no flag.
    QTest::newRow("flipped rows") << 16 << 1 << 8 << -16 << "1234 16[1] 8[-16] FR";
    QTest::newRow("column by column") << 8 << 16 << 16 << 1 << "1234 8[16] 16[1] ERC";
    QTest::newRow("flipped columns") << 8 << -1 << 4 << 8 << "1234 8[-1] 4[8] FC";
    QTest::newRow("plain") << 8 << 1 << 4 << 8 << "1234 8[1] 4[8]";
}

void MapViewTest::BrowseLineNamesLayoutAndFlags() {
    QFETCH(int, cols);
    QFETCH(int, colStep);
    QFETCH(int, rows);
    QFETCH(int, rowStep);
    QFETCH(QString, text);
    // The image has to be larger than usual here because the map starts at 0x1234.
    CTestProject project(1, 0x4000);
    CMapRes* m = AddMap(project.doc, 0x1234, 0x01, cols, rows, colStep, rowStep);
    QCOMPARE(CMapView::BrowseText(*m), text);
    // On screen the line sits above the headers, which move down by one line.
    CTestServices services;
    // InitialUpdate shows the map named here, so it has to be set before that call.
    project.doc.m_pViewMap = m;
    CMapView view(project.doc);
    view.resize(600, 400);
    view.InitialUpdate();
    // Measured with browsing off, to compare with the position after the command has toggled it
    // on.
    const int nTop = view.DataTop();
    view.ExecuteCommand(MapCmd::kBrowseEnable);
    QVERIFY(m->m_bBrowse);
    QCOMPARE(view.DataTop(), nTop + view.LineHeight() + 2);
    // Repeated repaints leave the grid where it is.
    QImage a(view.size(), QImage::Format_RGB32), b(view.size(), QImage::Format_RGB32);
    view.render(&a);
    view.render(&b);
    QCOMPARE(a, b);
}

// Labels are split at the bars, and an empty field or one past the end reads as its number from 1
// in brackets. In "500|1000|" the text after the last bar is an empty third label, hence [3], and
// [4] is already past the end.
void MapViewTest::LabelReaderNumbersMissingLabels() {
    const struct {
        const char* pszLabels;
        QStringList expected;
    } cases[] = {{"A||C", {"A", "[2]", "C", "[4]", "[5]"}},
                 {"", {"[1]", "[2]", "[3]"}},
                 {"500|1000|", {"500", "1000", "[3]", "[4]"}}};
    for (const auto& c : cases) {
        CLabelReader reader(c.pszLabels);
        QStringList got;
        // The number of calls comes from the expected list, which is longer than the text in some
        // cases and so reads beyond its end.
        for (int i = 0; i < c.expected.size(); ++i)
            got << reader.NextLabel();
        QCOMPARE(got, c.expected);
    }
    // Skipping keeps the numbering, also past the end of the text.
    CLabelReader reader("A|B");
    // Passes A, B and a third label that does not exist; the next one is still number 4.
    reader.Skip(3);
    QCOMPARE(reader.NextLabel(), QString("[4]"));
    // A long label is cut to 31 characters.
    CLabelReader longReader(std::string(80, 'x'));
    QCOMPARE(longReader.NextLabel().size(), 31);
}

void MapViewTest::SetMapCachesEveryImageAndTitlesTheWindow() {
    CTestServices services;
    CTestProject project(2);
    COrvelDoc& doc = project.doc;
    CMapRes* m = AddMap(doc, 0x10, 0x01, 3, 2, 1, 3);
    m->m_strUnits = "deg";
    m->m_dScale = 0.5;
    // Different values in each image and cell, so a swapped slot or a row taken for a column shows
    // up. Cell (2, 1) lies at 0x10 + 5: raw 50 in the first image and 10 in the second, which the
    // scale of 0.5 turns into 25 and 5.
    for (int i = 0; i < 6; ++i) {
        doc.m_Image[0].m_pData[0x10 + i] = static_cast<uint8_t>(10 * i);
        doc.m_Image[1].m_pData[0x10 + i] = static_cast<uint8_t>(2 * i);
    }
    doc.m_pViewMap = m;
    CMapView view(doc);
    view.InitialUpdate();
    QCOMPARE(view.CaptionSuffix(), QString("Spark [deg]"));
    for (int k = 0; k < 2; ++k)
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                QCOMPARE(view.Value(k, c, r), m->GetEng(m->CellAddress(c, r), k));
    // Slot 2 has no image in this project, so its list is empty.
    QCOMPARE(view.Values(2).size(), size_t(0));
    QCOMPARE(view.Stride(), 3);
    // A row is as high as one text line per image, here two, with 3 pixels added to each.
    QCOMPARE(view.RowHeight(), 2 * (view.LineHeight() + 3));
    QCOMPARE(view.ColWidth(), 8 * view.CharWidth() + 3);
    QCOMPARE(view.CellText(0, 2, 1),
             QString::fromStdString(FormatValue("%3.0f", view.Value(0, 2, 1))));
    // Positions are shown from 1. The axis names are empty in this map, so nothing stands before
    // the equals signs.
    QCOMPARE(view.CursorInfoText(),
             QString("=1   =1   Value=%1 deg").arg(view.Value(0, 0, 0), 0, 'f', 2));
    QCOMPARE(view.RotationText(), QString("25 45 0"));
}

void MapViewTest::WithoutMapsOrImagesTheWindowSaysSo() {
    CTestServices services;
    {
        CTestProject project(1);
        CMapView view(project.doc);
        view.InitialUpdate();
        // The first part has an image but no map: the caption says so, and calls that need a map
        // return an error code or kNoMap.
        QCOMPARE(view.CaptionSuffix(), QString("Problem: No Maps Defined"));
        QCOMPARE(view.SetMap(nullptr), -1);
        int c = 0, r = 0;
        QCOMPARE(view.HitTest(100, 100, c, r), MapHit::kNoMap);
        QCOMPARE(view.SelectCell(0, 0), -3);
        for (int nId :
             {Cmd::kData, MapCmd::kScale, Cmd::kEditCopy, MapCmd::kBrowseEnable, MapCmd::kIncCols,
              MapCmd::kSelectAll, MapCmd::kInterpolateCorners, MapCmd::kSmooth})
            QVERIFY(!view.IsCommandEnabled(nId));
        // These two commands are not in the disabled list above, so they have to cope with a
        // missing map themselves. The hex request keeps its 0 columns.
        view.ExecuteCommand(MapCmd::kIncData); // enabled, does nothing
        view.ExecuteCommand(MapCmd::kHex);
        QCOMPARE(project.doc.m_HexRequest.nCols, 0);
    }
    // The second part is the other way round, a map but no image. A point over the cells then
    // reports kNoImage, and there is nothing to adjust or to describe.
    CTestProject project(0);
    CMapRes* m = AddMap(project.doc, 0x10, 0x01, 4, 4, 1, 4);
    project.doc.m_pViewMap = m;
    CMapView view(project.doc);
    view.resize(500, 300);
    view.InitialUpdate();
    int c = 0, r = 0;
    QCOMPARE(view.HitTest(view.LabelWidth() + 5, view.DataTop() + 2, c, r), MapHit::kNoImage);
    QCOMPARE(view.AdjustSelection(1), -1);
    QCOMPARE(view.CursorInfoText(), QString());
    QImage image(view.size(), QImage::Format_RGB32);
    // Red occurs neither in the grid nor in the message, so a black pixel found later must have
    // been painted by the view.
    image.fill(Qt::red);
    QPainter painter(&image);
    view.PaintView(painter, view.ClientRect());
    // The painter has to finish before the image's pixels are read.
    painter.end();
    // The message is drawn in black under the headers.
    bool bBlack = false;
    // Searches the first text line below the headers, 100 pixels wide, and stops at the first
    // black pixel. An exact match is possible because init turns off antialiasing.
    for (int y = view.DataTop(); y < view.DataTop() + view.LineHeight() && !bBlack; ++y)
        for (int x = view.LabelWidth(); x < view.LabelWidth() + 100 && !bBlack; ++x)
            bBlack = image.pixelColor(x, y) == Qt::black;
    QVERIFY(bBlack);
}

void MapViewTest::ShiftLeftMovesTheEdgeAwayFromTheAnchor() {
    CTestServices services;
    CTestProject project(1);
    project.doc.m_pViewMap = AddMap(project.doc, 0x10, 0x01, 8, 4, 1, 8);
    CMapView view(project.doc);
    view.resize(900, 400);
    view.InitialUpdate();
    // The first and last selected column. The selection is kept normalised, so these do not tell
    // which end is the moving edge; Anchor() does.
    auto cols = [&] { return QPair<int, int>(view.Selection().left(), view.Selection().right()); };
    // Anchor in column 2, selection 2..5: the right edge moves, passes the anchor.
    view.SelectCell(2, 1);
    view.ExtendSelection(5, 1);
    // The moving edge goes 5, 4, 3, 2, 1 while the anchor stays at 2. The block shrinks to the
    // single column 2 and then grows to the left as 1 to 2.
    const QList<QPair<int, int>> fromLeft = {{2, 4}, {2, 3}, {2, 2}, {1, 2}};
    for (const auto& expected : fromLeft) {
        QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(cols(), expected);
        QCOMPARE(view.Anchor(), QPoint(2, 1));
    }
    // Anchor in column 5: the left edge moves.
    view.SelectCell(5, 1);
    view.ExtendSelection(2, 1);
    QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(cols(), (QPair<int, int>(1, 5)));
    // A move that would leave the map is ignored.
    view.SelectCell(0, 0);
    QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(view.Selection(), QRect(0, 0, 1, 1));
    // The map has 8 columns and 4 rows. A column outside gives -1, a row outside -2, and selecting
    // the cell that is already selected gives 1.
    QCOMPARE(view.ExtendSelection(9, 0), -1);
    QCOMPARE(view.ExtendSelection(0, 4), -2);
    QCOMPARE(view.SelectCell(0, 0), 1);
}

void MapViewTest::ArrowsTabAndClicksSelect() {
    CTestServices services;
    CTestProject project(2);
    COrvelDoc& doc = project.doc;
    CMapRes* a = AddMap(doc, 0x10, 0x01, 6, 5, 1, 6, "A");
    CMapRes* b = AddMap(doc, 0x40, 0x01, 3, 3, 1, 3, "B");
    doc.m_pViewMap = a;
    CMapView view(doc);
    view.resize(800, 600);
    view.InitialUpdate();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_Down);
    QCOMPARE(view.Selection(), QRect(1, 2, 1, 1));
    // Shift+Up keeps the anchor at (1, 2) and moves the edge to row 1. QRect built from two points
    // includes both corners, unlike the form with width and height used above.
    QTest::keyClick(&view, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(view.Selection(), QRect(QPoint(1, 1), QPoint(1, 2)));
    // A click on a cell selects it; Shift+click extends from the anchor; a drag extends.
    const QPoint ptCell = view.CellRect(4, 3).center();
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, ptCell);
    QCOMPARE(view.Selection(), QRect(4, 3, 1, 1));
    // The anchor is still (4, 3) from the plain click, so a click up and to the left gives the
    // block from (2, 1) to (4, 3).
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ShiftModifier, view.CellRect(2, 1).center());
    QCOMPARE(view.Selection(), QRect(QPoint(2, 1), QPoint(4, 3)));
    // The move reaches only (1, 1) and the release lies on (2, 1). The expected block includes
    // column 2, so the release position has to extend the selection as well.
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, view.CellRect(0, 0).center());
    SendMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, view.CellRect(1, 1).center(),
              view.mapToGlobal(view.CellRect(1, 1).center()));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, view.CellRect(2, 1).center());
    QCOMPARE(view.Selection(), QRect(QPoint(0, 0), QPoint(2, 1)));
    // A click outside the cells leaves the selection.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(2, view.DataTop() + 4));
    QCOMPARE(view.Selection(), QRect(QPoint(0, 0), QPoint(2, 1)));
    // The next four points lie a single pixel outside each edge of the 6 x 5 cells, where an
    // off-by-one in the hit test would show.
    int c = 0, r = 0;
    QCOMPARE(view.HitTest(view.LabelWidth() - 1, view.DataTop() + 1, c, r), MapHit::kLeftOfCells);
    QCOMPARE(view.HitTest(view.LabelWidth() + 6 * view.ColWidth() + 1, view.DataTop() + 1, c, r),
             MapHit::kRightOfCells);
    QCOMPARE(view.HitTest(view.LabelWidth() + 1, view.DataTop() - 1, c, r), MapHit::kAboveCells);
    QCOMPARE(view.HitTest(view.LabelWidth() + 1, view.DataTop() + 5 * view.RowHeight() + 1, c, r),
             MapHit::kBelowCells);
    // Tab shows the next map, and after the last the first.
    QTest::keyClick(&view, Qt::Key_Tab);
    QCOMPARE(view.Map(), b);
    QCOMPARE(view.Selection(), QRect(0, 0, 1, 1));
    QCOMPARE(view.CaptionSuffix(), QString("B"));
    QTest::keyClick(&view, Qt::Key_Tab);
    QCOMPARE(view.Map(), a);
    // Tab must be taken by the view as a command; Qt's usual focus change would have moved the
    // focus elsewhere.
    QVERIFY(view.hasFocus());
}

void MapViewTest::SingleRowMapKeepsToRowZero() {
    CTestServices services;
    CTestProject project(1);
    CMapRes* m = AddMap(project.doc, 0x10, 0x01, 5, 1, 1, 5);
    m->m_strColName = "RPM";
    project.doc.m_pViewMap = m;
    CMapView view(project.doc);
    view.resize(700, 300);
    view.InitialUpdate();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.IsSingleRow());
    // One row in the map, yet LastRow is 1: the values carry an extra row for the graphs. The
    // checks below make sure that this row can be neither selected nor hit.
    QCOMPARE(view.LastRow(), 1);               // the graphs' floor row
    QCOMPARE(view.Value(0, 2, 1), view.Min()); // the floor at the graphs' lowest value
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(view.Selection(), QRect(0, 0, 1, 1));
    int c = 0, r = 0;
    QCOMPARE(view.HitTest(view.LabelWidth() + 2, view.DataTop() + view.RowHeight() + 2, c, r),
             MapHit::kBelowCells);
    view.ExecuteCommand(MapCmd::kSelectAll);
    QCOMPARE(view.Selection(), QRect(QPoint(0, 0), QPoint(4, 0)));
    // A single row has no row part in the text, and the empty unit leaves the blank at the end.
    QCOMPARE(view.CursorInfoText(), QString("RPM=1   Value=0.00 "));
    QCOMPARE(view.RotationText(), QString());
    // Browsing is turned on so that the row commands are refused because of the single row, not
    // because browsing is off.
    m->m_bBrowse = true;
    for (int nId : {MapCmd::kFlipRows, MapCmd::kExchange, MapCmd::kIncRows, MapCmd::kDecRows,
                    MapCmd::kPrevRow, MapCmd::kNextRow}) {
        QVERIFY(!view.IsCommandEnabled(nId));
        // A disabled command can still be executed by a caller, so it has to leave the layout
        // alone by itself.
        view.ExecuteCommand(nId);
    }
    QCOMPARE(m->m_nRows, 1);
    QCOMPARE(m->m_nRowStep, 5);
    QCOMPARE(m->m_nAddress, 0x10);
}

void MapViewTest::RightDragUpwardAddsWholeSteps() {
    CTestServices services;
    CTestProject project(1);
    COrvelDoc& doc = project.doc;
    CMapRes* m = AddMap(doc, 0x10, 0x01, 4, 4, 1, 4);
    m->m_nAdjust = 1;
    m->m_nAltAdjust = 5;
    doc.m_pViewMap = m;
    CMapView view(doc);
    view.resize(600, 500);
    view.InitialUpdate();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.SelectCell(1, 1);
    view.ExtendSelection(2, 1);
    // The view moves the hidden pointer to the middle of the screen during the drag, so the
    // expected positions are worked out from the screen's size.
    const QRect rcScreen = view.screen()->geometry();
    const QPoint centre(rcScreen.width() / 2, rcScreen.height() / 2);
    const QPoint local = view.CellRect(1, 1).center();
    const QPoint ptPress = view.mapToGlobal(local);
    SendMouse(&view, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, local, ptPress);
    QCOMPARE(view.cursor().shape(), Qt::BlankCursor);
    // 20 pixels up: two steps of Adjust 1 on both selected cells; the pointer waits 4 pixels
    // below the centre of the screen.
    SendMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, local,
              ptPress - QPoint(0, 20));
    QCOMPARE(m->ReadRaw(m->CellAddress(1, 1), 0), 2);
    QCOMPARE(m->ReadRaw(m->CellAddress(2, 1), 0), 2);
    QCOMPARE(m->ReadRaw(m->CellAddress(0, 1), 0), 0);
    // The events are synthetic, so the real pointer can only be here because the view put it
    // there.
    QCOMPARE(QCursor::pos(), centre - QPoint(0, 4));
    // With Ctrl, 20 pixels up from there adds 2 x AltAdjust.
    SendMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, local,
              centre - QPoint(0, 4) - QPoint(0, 16), Qt::ControlModifier);
    QCOMPARE(m->ReadRaw(m->CellAddress(1, 1), 0), 12);
    // Down subtracts.
    SendMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, local,
              centre + QPoint(0, 8));
    QCOMPARE(m->ReadRaw(m->CellAddress(1, 1), 0), 11);
    SendMouse(&view, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, local, ptPress);
    QVERIFY(view.cursor().shape() != Qt::BlankCursor);
    QCOMPARE(QCursor::pos(), ptPress);
    // The event still claims that the right button is down. It must have no effect all the same,
    // because the release has ended the drag.
    SendMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, local,
              centre - QPoint(0, 40));
    QCOMPARE(m->ReadRaw(m->CellAddress(1, 1), 0), 11);
    // The whole drag is one step of the history, taken back at once.
    QCOMPARE(doc.Journal().UndoCount(), size_t(1));
    QCOMPARE(QString::fromStdString(doc.Journal().UndoName()), QString("Drag"));
    QVERIFY(doc.Undo());
    QCOMPARE(m->ReadRaw(m->CellAddress(1, 1), 0), 0);
    QCOMPARE(m->ReadRaw(m->CellAddress(2, 1), 0), 0);
}

void MapViewTest::IncDecAndSelectAllUseTheMapSteps() {
    CTestServices services;
    CTestProject project(1);
    COrvelDoc& doc = project.doc;
    CMapRes* m = AddMap(doc, 0x20, 0x02, 3, 2, 2, 6);
    m->m_nAdjust = 0x100;
    m->m_nAltAdjust = 3;
    doc.m_pViewMap = m;
    CMapView view(doc);
    view.InitialUpdate();
    view.ExecuteCommand(MapCmd::kSelectAll);
    QCOMPARE(view.Selection(), QRect(QPoint(0, 0), QPoint(2, 1)));
    // On every cell: 0 + 0x100 + 3 - 3 - 3 = 0xFD. The four commands use Adjust and AltAdjust as
    // raw steps.
    view.ExecuteCommand(MapCmd::kIncData);
    view.ExecuteCommand(MapCmd::kAltIncData);
    view.ExecuteCommand(MapCmd::kAltDecData);
    view.ExecuteCommand(MapCmd::kAltDecData);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            QCOMPARE(m->ReadRaw(m->CellAddress(c, r), 0), 0x100 - 3);
    // Steps stop at the word's limits: 0xFD - 0x100 leaves 0, never 0xFEFD.
    view.SelectCell(0, 0);
    view.ExecuteCommand(MapCmd::kDecData);
    view.ExecuteCommand(MapCmd::kDecData);
    QCOMPARE(m->ReadRaw(m->CellAddress(0, 0), 0), 0);
    // The neighbour keeps 0xFD, since the selection was a single cell when the two decrements ran.
    QCOMPARE(m->ReadRaw(m->CellAddress(1, 0), 0), 0x100 - 3);
    // The cache follows the hints of those writes.
    QCOMPARE(view.Value(0, 0, 0), m->GetEng(m->CellAddress(0, 0), 0));
}

void MapViewTest::RampIndexAtMinMaxAndAbove() {
    // The range maps linearly onto 0 to 250, so 127.5 of 255 gives 125. Anything above the maximum
    // gets 255 and anything below the minimum gets 0. An empty range (5 to 5) must not divide by
    // zero: the value itself gives 0 and a larger one 255. The case with 1.7 guards the maximum
    // against rounding of fractions.
    const struct {
        double v, min, max;
        int index;
    } cases[] = {{0, 0, 255, 0},  {255, 0, 255, 250},  {382.5, 0, 255, 255}, {-10, 0, 255, 0},
                 {10, 10, 20, 0}, {20, 10, 20, 250},   {1.7, 0.3, 1.7, 250}, {5, 5, 5, 0},
                 {6, 5, 5, 255},  {127.5, 0, 255, 125}};
    for (const auto& c : cases)
        QCOMPARE(CMapView::RampIndex(c.v, c.min, c.max), c.index);
}

void MapViewTest::ColourByValueDrawsTheRampColour() {
    CTestServices services;
    CTestProject project(1);
    COrvelDoc& doc = project.doc;
    CMapRes* m = AddMap(doc, 0x10, 0x01, 2, 2, 1, 2);
    m->m_strFormat = "%3.0f";
    doc.m_Image[0].m_pData[0x10] = 255; // MAX: colour 250
    // Pure blue for memory 1, a colour the test can tell apart from the ramp colour.
    doc.m_Image[0].m_crColor = {0, 0, 255};
    doc.m_pViewMap = m;
    CMapView view(doc);
    view.resize(400, 300);
    view.InitialUpdate();
    // Moves the selection away from cell (0, 0), whose colours are checked, so that no selection
    // colour is drawn behind it.
    view.SelectCell(1, 1);
    // Paints the whole view into an image and collects the colours found within rc. The mask drops
    // the alpha byte, which is why the expected colours are masked too.
    auto coloursIn = [&](const QRect& rc) {
        QImage image(view.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        view.PaintView(painter, view.ClientRect());
        painter.end();
        QSet<QRgb> set;
        for (int y = rc.top(); y <= rc.bottom(); ++y)
            for (int x = rc.left(); x <= rc.right(); ++x)
                set.insert(image.pixel(x, y) & 0xFFFFFF);
        return set;
    };
    // Two pixels in from each side keep the grid lines and the neighbouring cells out of the set.
    const QRect rcCell = view.CellRect(0, 0).adjusted(2, 2, -2, -2);
    QVERIFY(coloursIn(rcCell).contains(qRgb(0, 0, 255) & 0xFFFFFF));
    QVERIFY(view.IsCommandChecked(MapCmd::kColorByMemory));
    view.ExecuteCommand(MapCmd::kColorByValue);
    QVERIFY(view.IsCommandChecked(MapCmd::kColorByValue));
    QVERIFY(!view.IsCommandChecked(MapCmd::kColorByMemory));
    const QSet<QRgb> set = coloursIn(rcCell);
    QVERIFY(set.contains(view.Ramp().RampColor(250) & 0xFFFFFF));
    QVERIFY(!set.contains(qRgb(0, 0, 255) & 0xFFFFFF));
    // The selected cell is yellow behind the memory-1 line.
    QVERIFY(coloursIn(view.CellRect(1, 1).adjusted(2, 2, -2, -view.RowHeight() + 4))
                .contains(qRgb(255, 255, 0) & 0xFFFFFF));
}

void MapViewTest::ByteHintRepaintsOneCellAndRereadsIt() {
    CTestServices services;
    CTestProject project(2);
    COrvelDoc& doc = project.doc;
    CMapRes* m = AddMap(doc, 0x10, 0x02, 4, 3, 2, 8);
    doc.m_pViewMap = m;
    CMapView view(doc);
    view.resize(600, 500);
    view.InitialUpdate();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Lets the paints of the first showing finish before the recorder starts, or they would be
    // counted.
    QCoreApplication::processEvents();
    CPaintRecorder paints(&view);
    // A word written from elsewhere (the hex view writes through WriteValue too).
    doc.WriteValue(m->CellAddress(2, 1), 0x02, 0x0102);
    QTRY_VERIFY(paints.m_nPaints > 0);
    // A second, unwanted repaint would arrive in this round of events; without it the count of 1
    // would be checked too early.
    QCoreApplication::processEvents();
    QCOMPARE(paints.m_nPaints, 1);
    // The region must be exactly one cell: a larger one would mean that the hint repaints more
    // than what changed.
    QCOMPARE(paints.m_region, QRegion(view.CellRect(2, 1)));
    // 0x0102 is 258. The write goes to memory 1 only, so the second image still reads 0.
    QCOMPARE(view.Value(0, 2, 1), 258.0);
    QCOMPARE(view.Value(1, 2, 1), 0.0);
}

void MapViewTest::ByteHintOutsideTheMapChangesNothing() {
    CTestServices services;
    CTestProject project(1);
    COrvelDoc& doc = project.doc;
    CMapRes* m = AddMap(doc, 0x10, 0x01, 4, 4, 1, 4);
    doc.m_pViewMap = m;
    CMapView view(doc);
    view.resize(600, 500);
    view.InitialUpdate();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    CPaintRecorder paints(&view);
    // The map covers 0x10 to 0x1F. The offsets are the byte just before it, the byte just after it
    // and one far away.
    for (int nOffset : {0x0F, 0x20, 0x80})
        doc.WriteValue(nOffset, 0x01, 7);
    // That no paint comes can only be seen by giving a queued one time to arrive.
    QTest::qWait(30);
    QCOMPARE(paints.m_nPaints, 0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            QCOMPARE(view.Value(0, c, r), 0.0);
}

void MapViewTest::NegativeStrideWordHintRefreshesTheRightCell() {
    CTestServices services;
    CTestProject project(1);
    COrvelDoc& doc = project.doc;
    // Flipped columns of words: cell 1 starts at 0x1C, and its second byte 0x1D.
    CMapRes* m = AddMap(doc, 0x10, 0x02, 8, 1, -2, 16);
    m->m_dMax = 70000;
    doc.m_pViewMap = m;
    CMapView view(doc);
    view.InitialUpdate();
    QCOMPARE(m->CellAddress(1, 0), 0x1C);
    // An odd offset, in the middle of a word: the view has to find the cell that contains the
    // byte, here cell 1, and read the whole word again.
    doc.WriteValue(0x1D, 0x01, 0x34); // the low byte of a Motorola word
    QCOMPARE(view.Value(0, 1, 0), double(0x34));
    QCOMPARE(view.Value(0, 0, 0), 0.0);
    doc.WriteValue(0x1C, 0x02, 0x1234);
    QCOMPARE(view.Value(0, 1, 0), double(0x1234));
}

void MapViewTest::MapHintsRebuildOnlyTheShownMapAndCloseItsWindow() {
    CTestServices services;
    CTestProject project(1);
    COrvelDoc& doc = project.doc;
    CMapRes* a = AddMap(doc, 0x10, 0x01, 4, 4, 1, 4, "A");
    CMapRes* b = AddMap(doc, 0x40, 0x01, 4, 4, 1, 4, "B");
    doc.m_pViewMap = a;
    // Declared after the project, so the area and the view in it are destroyed before the document
    // they refer to.
    QMdiArea area;
    area.resize(900, 700);
    // Created with new because the sub-window takes it over. With WA_DeleteOnClose, closing the
    // frame deletes the view as well.
    auto* pView = new CMapView(doc);
    QMdiSubWindow* pFrame = area.addSubWindow(pView);
    pFrame->setAttribute(Qt::WA_DeleteOnClose);
    pView->InitialUpdate();
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    pView->SelectCell(2, 2);
    // Hint 111 for another map changes nothing.
    b->m_nCols = 2;
    doc.Notify(nullptr, HINT_MAP_CHANGED, b);
    QCOMPARE(pView->Selection(), QRect(2, 2, 1, 1));
    // For the shown map it is shown afresh.
    a->m_nCols = 3;
    doc.Notify(nullptr, HINT_MAP_CHANGED, a);
    // Three columns make 2 the last one, and the selection goes back to the first cell because the
    // map is shown afresh.
    QCOMPARE(pView->LastCol(), 2);
    QCOMPARE(pView->Selection(), QRect(0, 0, 1, 1));
    // Hint 112 for another map leaves the window; for the shown map it closes it.
    QPointer<QMdiSubWindow> pGuard(pFrame);
    doc.DeleteMap(b);
    // Closing and deleting go through the event queue, so a window closed by mistake would not be
    // noticed before the queue is emptied.
    DrainEvents();
    QVERIFY(pGuard);
    doc.DeleteMap(a);
    QCOMPARE(pView->Map(), nullptr); // let go at once: the map is gone
    DrainEvents();
    QVERIFY(!pGuard);
}

void MapViewTest::ScaleOfAWholeWordMapRepaintsOnce() {
    CTestServices services;
    // The map needs 64 x 64 x 2 = 0x2000 bytes from 0x100 on, hence the larger image.
    CTestProject project(2, 0x4000);
    COrvelDoc& doc = project.doc;
    CMapRes* m = AddMap(doc, 0x100, 0x02, 64, 64, 2, 128);
    m->m_dMax = 65535;
    for (int i = 0; i < 64 * 64 * 2; ++i)
        doc.m_Image[0].m_pData[0x100 + i] = static_cast<uint8_t>(i);
    doc.m_pViewMap = m;
    CMapView view(doc);
    view.resize(1200, 900);
    view.InitialUpdate();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    view.ExecuteCommand(MapCmd::kSelectAll);
    // Selecting all cells asks for a repaint of its own, which must be over before the recorder
    // counts.
    QCoreApplication::processEvents();
    CPaintRecorder paints(&view);
    ScaleRequest request;
    request.dMultiply = 0.5;
    // The scripted dialog takes its answer from this queue, so the request must be there before
    // the command runs.
    services.m_values.m_Scales.push_back(request);
    view.ExecuteCommand(MapCmd::kScale);
    // The writes to 4096 cells may mark areas for repainting but must not paint at once; the one
    // paint comes later from the event loop.
    QCOMPARE(paints.m_nPaints, 0); // nothing painted while the writes run
    QTRY_VERIFY(paints.m_nPaints > 0);
    QTest::qWait(20);
    QCOMPARE(paints.m_nPaints, 1);
    QCOMPARE(view.Value(0, 63, 63), m->GetEng(m->CellAddress(63, 63), 0));
    QCOMPARE(view.Value(0, 5, 7), m->GetEng(m->CellAddress(5, 7), 0));
}

void MapViewTest::ScaleThroughTheRealDialog() {
    CQtServices services;
    CTestProject project(1);
    COrvelDoc& doc = project.doc;
    CMapRes* m = AddMap(doc, 0x10, 0x01, 3, 3, 1, 3);
    for (int i = 0; i < 9; ++i)
        doc.m_Image[0].m_pData[0x10 + i] = 110;
    doc.m_pViewMap = m;
    CMapView view(doc);
    view.InitialUpdate();
    view.SelectCell(1, 0);
    view.ExtendSelection(2, 1);
    // The selection covers columns 1 to 2 and rows 0 to 1. With 2 and 100 typed into the two
    // fields, 110 becomes 120 there and the other cells keep 110.
    CDialogAnswer answer([](QDialog* pDialog) {
        SetEdit(pDialog, "ctl1097", "2");
        SetEdit(pDialog, "ctl1015", "100");
        pDialog->accept();
    });
    view.ExecuteCommand(MapCmd::kScale);
    QCOMPARE(answer.m_strName, QString("dialog175"));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const bool bIn = c >= 1 && r <= 1;
            QCOMPARE(m->ReadRaw(m->CellAddress(c, r), 0), bIn ? 120 : 110);
            QCOMPARE(view.Value(0, c, r), bIn ? 120.0 : 110.0);
        }
    // Copy before scale was checked: Paste restores the block.
    QVERIFY(view.IsCommandEnabled(Cmd::kEditPaste));
    view.ExecuteCommand(Cmd::kEditPaste);
    QCOMPARE(m->ReadRaw(m->CellAddress(2, 1), 0), 110);
}

void MapViewTest::BlendThroughTheRealDialog() {
    CQtServices services;
    CTestProject project(2);
    COrvelDoc& doc = project.doc;
    CMapRes* m = AddMap(doc, 0x10, 0x01, 2, 2, 1, 2);
    for (int i = 0; i < 4; ++i) {
        doc.m_Image[0].m_pData[0x10 + i] = 10;
        doc.m_Image[1].m_pData[0x10 + i] = 21;
    }
    doc.m_pViewMap = m;
    CMapView view(doc);
    view.InitialUpdate();
    view.ExecuteCommand(MapCmd::kSelectAll);
    CDialogAnswer answer([](QDialog* pDialog) {
        auto* p1 = pDialog->findChild<QSlider*>("ctl1100");
        auto* p2 = pDialog->findChild<QSlider*>("ctl1101");
        QVERIFY(p1 && p2);
        // Half of each image: 0.5 x 10 + 0.5 x 21 = 15.5. The values are picked to fall between
        // two raw steps, so the rounding is tested too.
        p1->setValue(50);
        p2->setValue(50);
        pDialog->accept();
    });
    view.ExecuteCommand(MapCmd::kBlend);
    QCOMPARE(answer.m_strName, QString("dialog176"));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(int(doc.m_Image[0].m_pData[0x10 + i]), 16); // 15.5: a tie, away from zero
    QCOMPARE(view.Value(0, 1, 1), 16.0);
}

void MapViewTest::CopyScalePasteRestoresTheOldValues() {
    CTestServices services;
    CTestProject project(1);
    COrvelDoc& doc = project.doc;
    CMapRes* m = AddMap(doc, 0x10, 0x01, 4, 4, 1, 4);
    for (int i = 0; i < 16; ++i)
        doc.m_Image[0].m_pData[0x10 + i] = static_cast<uint8_t>(i * 3);
    doc.m_pViewMap = m;
    CMapView view(doc);
    view.InitialUpdate();
    view.SelectCell(0, 0);
    view.ExtendSelection(2, 1);
    view.ExecuteCommand(Cmd::kEditCopy);
    QCOMPARE(ValueClipboard::Instance().Columns(), 3);
    QCOMPARE(ValueClipboard::Instance().Rows(), 2);
    // Paste needs a selection of exactly the clipboard's size.
    view.SelectCell(1, 2);
    QVERIFY(!view.IsCommandEnabled(Cmd::kEditPaste));
    view.ExtendSelection(3, 3);
    QVERIFY(view.IsCommandEnabled(Cmd::kEditPaste));
    view.ExecuteCommand(Cmd::kEditPaste);
    QCOMPARE(m->ReadRaw(m->CellAddress(1, 2), 0), 0);
    // The block was copied from (0, 0) to (2, 1) and pasted on (1, 2) to (3, 3). Its last cell was
    // (2, 1), the seventh in memory with index 1 x 4 + 2 = 6, so 18 must arrive here.
    QCOMPARE(m->ReadRaw(m->CellAddress(3, 3), 0), (1 * 4 + 2) * 3);
    QCOMPARE(view.Value(0, 3, 3), double((1 * 4 + 2) * 3));
}

void MapViewTest::CopyFromTakesTheReferenceAndPastes() {
    CTestServices services;
    CTestProject project(8);
    COrvelDoc& doc = project.doc;
    CMapRes* m = AddMap(doc, 0x10, 0x01, 2, 2, 1, 2);
    // Only three of the other slots are filled, each with its own value, so the number that
    // arrives tells which slot was read.
    for (int i = 0; i < 4; ++i) {
        doc.m_Image[1].m_pData[0x10 + i] = 20;
        doc.m_Image[2].m_pData[0x10 + i] = 30;
        doc.m_Image[7].m_pData[0x10 + i] = 80;
    }
    doc.m_pViewMap = m;
    CMapView view(doc);
    view.InitialUpdate();
    view.ExecuteCommand(MapCmd::kSelectAll);
    CopyFromRequest request;
    // Sources are counted from memory 2, as memory 1 is the one written to: 0 means memory 2, 1
    // memory 3 and 6 memory 8.
    request.nSource = 1; // memory 3
    request.bPaste = true;
    services.m_values.m_CopyFroms.push_back(request);
    view.ExecuteCommand(MapCmd::kCopyFrom);
    QCOMPARE(services.m_values.m_LastCopyFrom.nImages, 8);
    QCOMPARE(int(doc.m_Image[0].m_pData[0x13]), 30);
    QCOMPARE(view.Value(0, 1, 1), 30.0);
    // The last of eight slots is a source like the others.
    request.nSource = 6; // memory 8
    services.m_values.m_CopyFroms.push_back(request);
    view.ExecuteCommand(MapCmd::kCopyFrom);
    QCOMPARE(int(doc.m_Image[0].m_pData[0x13]), 80);
}

void MapViewTest::CopyPutsTabSeparatedValuesOnTheClipboard() {
    CTestServices services;
    CTestProject project(1);
    COrvelDoc& doc = project.doc;
    CMapRes* m = AddMap(doc, 0x10, 0x01, 4, 3, 1, 4);
    m->m_strFormat = "%5.1f";
    m->m_dScale = 0.5;
    for (int i = 0; i < 12; ++i)
        doc.m_Image[0].m_pData[0x10 + i] = static_cast<uint8_t>(i);
    doc.m_pViewMap = m;
    CMapView view(doc);
    view.InitialUpdate();
    view.SelectCell(1, 1);
    view.ExtendSelection(3, 2);
    view.ExecuteCommand(Cmd::kEditCopy);
    // The raw values 5 to 7 and 9 to 11 at a scale of 0.5. The format pads to 5 characters, but
    // the clipboard text carries no blanks; columns end in a tab and every row, also the last, in
    // a newline.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("2.5\t3.0\t3.5\n4.5\t5.0\t5.5\n"));
    // An unsafe FORMAT falls back to the default format, never reaches printf.
    m->m_strFormat = "%s%n";
    view.SelectCell(0, 0);
    view.ExecuteCommand(Cmd::kEditCopy);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("0.00\n"));
}

void MapViewTest::PasteTextWritesABlockFromTheSelection() {
    CTestServices services;
    CTestProject project(1);
    COrvelDoc& doc = project.doc;
    CMapRes* m = AddMap(doc, 0x10, 0x01, 5, 4, 1, 5);
    m->m_dScale = 0.5;
    doc.m_pViewMap = m;
    CMapView view(doc);
    view.InitialUpdate();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.SelectCell(1, 1);
    view.ExtendSelection(4, 3); // only the top-left corner counts
    // Line ends of CR and LF have to be accepted as well as a plain LF.
    QGuiApplication::clipboard()->setText("1\t2.5\t3\r\n4\t5\t6.5\r\n");
    view.ExecuteCommand(MapCmd::kPasteText); // what Ctrl+Shift+V gives through the window's keys
    // Raw values are the typed ones divided by the scale of 0.5, so 2.5 is stored as 5 and 6.5 as
    // 13.
    const int expected[2][3] = {{2, 5, 6}, {8, 10, 13}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) {
            const bool bIn = c >= 1 && c <= 3 && r >= 1 && r <= 2;
            QCOMPARE(m->ReadRaw(m->CellAddress(c, r), 0), bIn ? expected[r - 1][c - 1] : 0);
        }
    QCOMPARE(services.m_prompts.m_nMessages, 0);
    // A block reaching past the map's edge is never cut silently: the message with both sizes
    // asks whether the part that fits goes in. No writes nothing, Yes the cells on the map.
    view.SelectCell(3, 3);
    // The scripted answer No: the paste returns -3 and leaves the cells at 0.
    services.m_prompts.m_bAnswer = false;
    QCOMPARE(view.PasteText("7,8,9\n"), -3);
    const QString question = QString::fromStdString(services.m_prompts.m_strLastQuestion);
    QVERIFY(question.contains("block of 3 columns x 1 row does not fit"));
    QVERIFY(question.contains("room for 2 columns x 1 row"));
    QVERIFY(question.endsWith("Nothing was written.\n\nPaste the part that fits?"));
    // Asking is not a message: the question has its own record, and the count of messages stays at
    // 0.
    QCOMPARE(services.m_prompts.m_nMessages, 0);
    QCOMPARE(m->ReadRaw(m->CellAddress(3, 3), 0), 0);
    services.m_prompts.m_bAnswer = true;
    // From (3, 3) of a 5 x 4 map, two columns and one row are left. Of the two rows of three, only
    // 7 and 8 go in, stored as 14 and 16; the 9 and the whole second row are dropped.
    QCOMPARE(view.PasteText("7,8,9\n5,5,5\n"), 0);
    QCOMPARE(m->ReadRaw(m->CellAddress(3, 3), 0), 14);
    QCOMPARE(m->ReadRaw(m->CellAddress(4, 3), 0), 16);
    QCOMPARE(m->ReadRaw(m->CellAddress(2, 3), 0), 0); // left of the corner: untouched
    // Cleared, so that the same numbers found after the next paste must come from that paste.
    m->WriteRaw(m->CellAddress(3, 3), 0);
    m->WriteRaw(m->CellAddress(4, 3), 0);
    // Comma-separated numbers.
    QCOMPARE(view.PasteText("7,8\n"), 0);
    QCOMPARE(m->ReadRaw(m->CellAddress(3, 3), 0), 14);
    QCOMPARE(m->ReadRaw(m->CellAddress(4, 3), 0), 16);
    QCOMPARE(view.Value(0, 4, 3), 8.0);
}

void MapViewTest::BlockToolsWorkOnTheSelection() {
    CTestServices services;
    CTestProject project(1);
    COrvelDoc& doc = project.doc;
    CMapRes* m = AddMap(doc, 0x10, 0x01, 3, 3, 1, 3);
    // Row by row, with the corners 10, 30, 50 and 70. The 90 in the middle must not influence the
    // result: interpolation uses the corners alone and replaces it with their average of 40.
    const uint8_t corners[9] = {10, 0, 30, 0, 90, 0, 50, 0, 70};
    std::copy(corners, corners + 9, doc.m_Image[0].m_pData.begin() + 0x10);
    doc.m_pViewMap = m;
    CMapView view(doc);
    view.InitialUpdate();
    view.SelectCell(0, 0);
    view.ExtendSelection(2, 2);
    QVERIFY(view.IsCommandEnabled(MapCmd::kInterpolateCorners));
    view.ExecuteCommand(MapCmd::kInterpolateCorners);
    const int expected[9] = {10, 20, 30, 30, 40, 50, 50, 60, 70};
    for (int i = 0; i < 9; ++i)
        QCOMPARE(m->ReadRaw(0x10 + i, 0), expected[i]);
    QCOMPARE(view.Value(0, 1, 1), 40.0);
    view.SelectCell(1, 1);
    // Written straight into the image, which sends no hint, so the view's cached value is still
    // 40. The expected 36 is 320 / 9 = 35.6 rounded; with the cached 40 it would be 360 / 9 = 40,
    // so smoothing has to read memory.
    doc.m_Image[0].m_pData[0x14] = 0;
    services.m_values.m_Smooths = {SmoothRequest()}; // the dialog's equal weights
    view.ExecuteCommand(MapCmd::kSmooth);            // (10+20+30+30+0+50+50+60+70) / 9
    QCOMPARE(m->ReadRaw(0x14, 0), 36);
    QCOMPARE(services.m_prompts.m_nMessages, 0);
}

void MapViewTest::PasteTextRefusesWhatIsNotABlockOfNumbers() {
    CTestServices services;
    CTestProject project(1);
    COrvelDoc& doc = project.doc;
    CMapRes* m = AddMap(doc, 0x10, 0x01, 4, 4, 1, 4);
    doc.m_pViewMap = m;
    CMapView view(doc);
    view.InitialUpdate();
    // In turn: no text, a word among numbers, rows of unequal length, not-a-number, a number too
    // large for a double, blank lines and a plain word. Each must give exactly one message and
    // write nothing, not even the valid numbers before the bad one.
    const char* const bad[] = {"", "1\tabc\n", "1\t2\n3\n", "1\tnan", "1e999\t2", "\n\n", "Spark"};
    for (const char* psz : bad) {
        QGuiApplication::clipboard()->setText(psz);
        const int nBefore = services.m_prompts.m_nMessages;
        view.ExecuteCommand(MapCmd::kPasteText);
        QCOMPARE(services.m_prompts.m_nMessages, nBefore + 1);
        for (int i = 0; i < 16; ++i)
            QCOMPARE(int(doc.m_Image[0].m_pData[0x10 + i]), 0);
    }
    QVERIFY(
        QString::fromStdString(services.m_prompts.m_strLastMessage).contains("block of numbers"));
}

void MapViewTest::BrowseStepRules() {
    // These functions work on the bare map, so no view or services are needed.
    CTestProject project(1);
    CMapRes* m = AddMap(project.doc, 0x100, 0x01, 8, 4, 1, 8);
    // Another column lengthens the row, so the row step has to follow to keep the rows adjacent: 8
    // becomes 9. With flipped rows the sign stays, so -8 becomes -9.
    MapBrowse::ChangeCols(*m, 1);
    QCOMPARE(m->m_nCols, 9);
    QCOMPARE(m->m_nRowStep, 9);
    MapBrowse::ChangeCols(*m, -1);
    QCOMPARE(m->m_nCols, 8);
    QCOMPARE(m->m_nRowStep, 8);
    m->m_nRowStep = -8;
    MapBrowse::ChangeCols(*m, 1);
    QCOMPARE(m->m_nRowStep, -9);
    MapBrowse::ChangeCols(*m, -1);
    QCOMPARE(m->m_nRowStep, -8);
    // Column by column: Inc Rows moves the column step, not the row step.
    CMapRes* c = AddMap(project.doc, 0x100, 0x01, 16, 16, 16, 1);
    MapBrowse::ChangeRows(*c, 1);
    QCOMPARE(c->m_nRows, 17);
    QCOMPARE(c->m_nColStep, 17);
    QCOMPARE(c->m_nRowStep, 1);
    // Next Map of a 16 x 16 word map moves by 256 cells-worth, half its 512 bytes.
    CMapRes* w = AddMap(project.doc, 0x100, 0x02, 16, 16, 2, 32);
    QCOMPARE(MapBrowse::MapDistance(*w), 256);
    MapBrowse::MoveStart(*w, MapBrowse::MapDistance(*w));
    QCOMPARE(w->m_nAddress, 0x200);
    // The fields stay inside the int range.
    w->m_nAddress = INT_MAX - 1;
    // Adding 1000 would overflow a signed int; the address must stop at INT_MAX instead.
    MapBrowse::MoveStart(*w, 1000);
    QCOMPARE(w->m_nAddress, INT_MAX);
}

void MapViewTest::BrowseCommandsResetSelectionAndRereadImages() {
    CTestServices services;
    CTestProject project(2);
    COrvelDoc& doc = project.doc;
    CMapRes* m = AddMap(doc, 0x10, 0x01, 4, 4, 1, 4);
    // One image counts up and the other down, so neighbouring offsets differ in both and a value
    // left over from the previous layout is noticed.
    for (int i = 0; i < 0x100; ++i) {
        doc.m_Image[0].m_pData[i] = static_cast<uint8_t>(i);
        doc.m_Image[1].m_pData[i] = static_cast<uint8_t>(255 - i);
    }
    doc.m_pViewMap = m;
    CMapView view(doc);
    view.InitialUpdate();
    QVERIFY(!view.IsCommandEnabled(MapCmd::kIncStart)); // browse is off
    view.ExecuteCommand(MapCmd::kBrowseEnable);
    // Each entry is a command and the layout expected after it. The entries build on one another,
    // so their order matters: a step is followed by the one that takes it back. Next Row moves by
    // one row of 4 bytes, Next Map by all 16 cells. After Exchange the map is stored column by
    // column, so Inc Rows changes the column step from 4 to 5.
    const struct {
        int nId;
        int nAddress, nCols, nRows, nColStep, nRowStep;
    } steps[] = {{MapCmd::kIncStart, 0x11, 4, 4, 1, 4},  {MapCmd::kDecStart, 0x10, 4, 4, 1, 4},
                 {MapCmd::kNextRow, 0x14, 4, 4, 1, 4},   {MapCmd::kPrevRow, 0x10, 4, 4, 1, 4},
                 {MapCmd::kNextMap, 0x20, 4, 4, 1, 4},   {MapCmd::kPrevMap, 0x10, 4, 4, 1, 4},
                 {MapCmd::kIncCols, 0x10, 5, 4, 1, 5},   {MapCmd::kDecCols, 0x10, 4, 4, 1, 4},
                 {MapCmd::kFlipCols, 0x10, 4, 4, -1, 4}, {MapCmd::kFlipCols, 0x10, 4, 4, 1, 4},
                 {MapCmd::kFlipRows, 0x10, 4, 4, 1, -4}, {MapCmd::kFlipRows, 0x10, 4, 4, 1, 4},
                 {MapCmd::kExchange, 0x10, 4, 4, 4, 1},  {MapCmd::kIncRows, 0x10, 4, 5, 5, 1},
                 {MapCmd::kDecRows, 0x10, 4, 4, 4, 1},   {MapCmd::kExchange, 0x10, 4, 4, 1, 4}};
    for (const auto& s : steps) {
        // Moves off the first cell before each command; otherwise the reset of the selection could
        // not be seen.
        view.SelectCell(2, 2);
        QVERIFY(view.IsCommandEnabled(s.nId));
        view.ExecuteCommand(s.nId);
        QCOMPARE(m->m_nAddress, s.nAddress);
        QCOMPARE(m->m_nCols, s.nCols);
        QCOMPARE(m->m_nRows, s.nRows);
        QCOMPARE(m->m_nColStep, s.nColStep);
        QCOMPARE(m->m_nRowStep, s.nRowStep);
        QCOMPARE(view.Selection(), QRect(0, 0, 1, 1));
        for (int k = 0; k < 2; ++k)
            QCOMPARE(view.Value(k, 1, 1), m->GetEng(m->CellAddress(1, 1), k));
    }
    QVERIFY(view.IsCommandChecked(MapCmd::kBrowseEnable));
    // Dec Cols is disabled at 2 columns, Dec Rows at 2 rows.
    m->m_nCols = 2;
    m->m_nRows = 2;
    // The counts were set directly in the map, so the view has to be given the map again to take
    // them over.
    view.SetMap(m);
    QVERIFY(!view.IsCommandEnabled(MapCmd::kDecCols));
    QVERIFY(!view.IsCommandEnabled(MapCmd::kDecRows));
    view.ExecuteCommand(MapCmd::kDecCols);
    QCOMPARE(m->m_nCols, 2);
}

void MapViewTest::BrowsingPastTheImageReadsNothingOutside() {
    CTestServices services;
    CTestProject project(2, 0x100);
    COrvelDoc& doc = project.doc;
    for (int i = 0; i < 0x100; ++i)
        doc.m_Image[0].m_pData[i] = 0x11;
    // The image ends at 0xFF. The first row of 16 bytes fits exactly, and the second starts at
    // 0x100, just past the end.
    CMapRes* m = AddMap(doc, 0xF0, 0x02, 8, 4, 2, 16);
    m->m_dMax = 70000;
    m->m_bBrowse = true;
    doc.m_pViewMap = m;
    CMapView view(doc);
    view.resize(700, 500);
    view.InitialUpdate();
    QImage image(view.size(), QImage::Format_RGB32);
    // The painter lives inside the lambda, so painting has ended when it returns and the next call
    // can open the image again.
    auto paint = [&] {
        QPainter painter(&image);
        view.PaintView(painter, view.ClientRect());
    };
    // The map reaches past the end; Next Map moves it wholly outside, Prev Map below
    // offset 0. Cells outside read 0 (the sanitizer catches any read beyond the buffers).
    paint();
    QCOMPARE(view.Value(0, 0, 0), double(0x1111));
    QCOMPARE(view.Value(0, 0, 1), 0.0);
    view.ExecuteCommand(MapCmd::kNextMap);
    // Next Map moves by the number of cells: 0xF0 + 8 x 4 = 0x110.
    QCOMPARE(m->m_nAddress, 0x110);
    paint();
    QCOMPARE(view.Value(0, 0, 0), 0.0);
    for (int i = 0; i < 20; ++i)
        view.ExecuteCommand(MapCmd::kPrevMap);
    // Twenty steps back of 32 each are 640, which leads to an address below 0. It is kept as it
    // is, not stopped at the start of the image.
    QCOMPARE(m->m_nAddress, 0x110 - 640);
    paint();
    for (int k = 0; k < 2; ++k)
        QCOMPARE(view.Value(k, 7, 3), 0.0);
    // Writes there are ignored: Inc Data leaves the image as it was.
    view.ExecuteCommand(MapCmd::kSelectAll);
    view.ExecuteCommand(MapCmd::kIncData);
    for (int i = 0; i < 0x100; ++i)
        QCOMPARE(int(doc.m_Image[0].m_pData[i]), 0x11);
}

// There are no comparisons here: the test passes by getting to the end without a crash, an endless
// loop or a sanitizer report.
void MapViewTest::AbsurdGeometryNeitherCrashesNorStalls() {
    CTestServices services;
    CTestProject project(8, 0x1000);
    COrvelDoc& doc = project.doc;
    // Empty and negative counts, steps of 0, counts and steps whose products do not fit an int,
    // INT_MIN, which has no positive counterpart, and a very wide single row.
    const struct {
        int nCols, nRows, nColStep, nRowStep;
    } cases[] = {{0, 0, 1, 1},
                 {-5, 3, 1, 1},
                 {3, 3, 0, 0},
                 {INT_MAX, INT_MAX, 1, INT_MAX},
                 {1, 1, INT_MIN, INT_MIN},
                 {100000, 1, 2, 2}};
    for (const auto& c : cases) {
        CMapRes* m = AddMap(doc, 0x10, 0x02, c.nCols, c.nRows, c.nColStep, c.nRowStep);
        // A width and precision far beyond any cell, and thousands of empty labels, to strain the
        // text code along with the geometry.
        m->m_strFormat = "%999999.999999f";
        m->m_strColLabels = std::string(5000, '|');
        m->m_bBrowse = true;
        doc.m_pViewMap = m;
        CMapView view(doc);
        view.resize(800, 600);
        view.InitialUpdate();
        QImage image(view.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        view.PaintView(painter, view.ClientRect());
        // An image can have one active painter at a time, so this one ends before the second is
        // opened below.
        painter.end();
        // Block edits of the largest maps would write a million cells: the browse commands
        // and the selection are what must hold there.
        const bool bHuge =
            static_cast<long long>(view.LastCol() + 1) * (view.LastRow() + 1) > 10000;
        for (int nId : {MapCmd::kSelectAll, MapCmd::kIncData, MapCmd::kIncCols, MapCmd::kIncRows,
                        MapCmd::kNextMap, MapCmd::kNextRow, MapCmd::kHex, Cmd::kEditCopy,
                        MapCmd::kPasteText}) {
            if (bHuge && (nId == MapCmd::kIncData || nId == Cmd::kEditCopy)) continue;
            view.ExecuteCommand(nId);
        }
        // Far past the last cell: the view has to limit the position itself before it paints
        // again.
        view.ScrollTo(INT_MAX, INT_MAX);
        QPainter again(&image);
        view.PaintView(again, view.ClientRect());
        // A write sends its hint to the view too, which must look up the cell with these same
        // steps and counts.
        doc.WriteValue(0x10, 0x02, 1);
        QCoreApplication::processEvents();
    }
}

void MapViewTest::PaintingReadsNoMemoryAndKeepsToTheClip() {
    CTestServices services;
    CScriptedPrompts prompts;
    CMemorySettings settings;
    // Built by hand, as CTestProject would not give a document that counts.
    CCountingDoc doc(&prompts, &settings);
    for (int i = 0; i < 4; ++i)
        doc.AddImage(0x1000);
    CMapRes* m = AddMap(doc, 0x100, 0x02, 32, 32, 2, 64);
    doc.m_pViewMap = m;
    CMapView view(doc);
    view.resize(1000, 800);
    view.InitialUpdate();
    // Loading the map reads each cell once per image, 4 x 32 x 32 = 4096 reads. This also proves
    // that the counter works, so the zeros below mean something.
    QCOMPARE(doc.m_nReads, 4 * 32 * 32);
    doc.m_nReads = 0;
    QImage image(view.size(), QImage::Format_RGB32);
    image.fill(Qt::red);
    {
        QPainter painter(&image);
        // The view is asked to paint its full area; the painter's clip alone limits the work to
        // one cell.
        painter.setClipRect(view.CellRect(2, 1));
        view.PaintView(painter, view.ClientRect());
    }
    QCOMPARE(doc.m_nReads, 0);
    // Only the clip was touched.
    const QRect rcCell = view.CellRect(2, 1);
    QCOMPARE(image.pixelColor(rcCell.right() - 2, rcCell.top() + 3), QColor(Qt::white));
    QCOMPARE(image.pixelColor(rcCell.right() + 3, rcCell.center().y()), QColor(Qt::red));
    QCOMPARE(image.pixelColor(rcCell.center().x(), rcCell.top() - 3), QColor(Qt::red));
    // A full paint, with the vertical bar scrolled, still reads nothing.
    view.ScrollTo(3, 4);
    QCOMPARE(view.FirstCol(), 3);
    QPainter painter(&image);
    view.PaintView(painter, view.ClientRect());
    QCOMPARE(doc.m_nReads, 0);
}

// The grid keeps each cell's text from paint to paint: a changed value, a new format, a
// text too long for its cell and one outside Latin-1 must each look exactly as a window
// opened afresh draws them, and a long text stays inside its cell.
void MapViewTest::CellTextsFollowValuesAndFormats() {
    CTestServices services;
    CTestProject project(2);
    CMapRes* m = AddMap(project.doc, 0x10, 0x02, 8, 4, 2, 16);
    project.doc.m_pViewMap = m;
    CMapView view(project.doc);
    view.resize(900, 400);
    view.InitialUpdate();
    // The cells' area (a scroll bar may come and go with the format's width).
    auto picture = [](CMapView& v) {
        QImage image(v.size(), QImage::Format_RGB32);
        image.fill(Qt::red);
        QPainter painter(&image);
        v.PaintView(painter, v.ClientRect());
        return image.copy(0, 0, v.width(), v.DataTop() + 4 * v.RowHeight());
    };
    // A second view on the same document, opened anew, has no texts kept from earlier paints and
    // so serves as the reference.
    auto fresh = [&] {
        CMapView other(project.doc);
        other.resize(900, 400);
        other.InitialUpdate();
        return picture(other);
    };
    const QImage before = picture(view);
    project.doc.WriteValue(0x10 + 2 * 3 + 16, 0x02, 0x1234); // cell (3, 1) of slot 1
    QCoreApplication::processEvents();
    const QImage after = picture(view);
    // Without this check the comparison below could pass on a write that changed nothing on
    // screen.
    QVERIFY(after != before);
    QCOMPARE(after, fresh());
    // A text too wide for its cell, one with a character outside Latin-1 (the euro sign as UTF-8
    // bytes), and a plain one after them, to show that nothing of the earlier formats is left.
    for (const char* pszFormat : {"%14.6f", "%4.0f\xE2\x82\xAC", "%6.1f"}) {
        m->m_strFormat = pszFormat;
        // Setting the format sends no hint by itself; this one makes the view drop the texts it
        // has kept.
        project.doc.Notify(nullptr, HINT_MAP_CHANGED, m);
        QCOMPARE(picture(view), fresh());
    }
    m->m_strFormat = "%14.6f";
    project.doc.Notify(nullptr, HINT_MAP_CHANGED, m);
    const QImage cut = picture(view);
    const QRect rc = view.CellRect(2, 0);
    // Follows the pixel column just right of the cell over the height of the first text line. Text
    // running out of its cell would paint over the grid line there.
    for (int y = rc.top() + 1; y < rc.top() + view.LineHeight(); ++y)
        QCOMPARE(cut.pixelColor(rc.right() + 1, y), QColor(192, 192, 192)); // next cell's line
}

void MapViewTest::GraphModesSwitchByCommandSettingAndFace() {
    CTestServices services;
    CTestProject project(1);
    CMapRes* m = AddMap(project.doc, 0x10, 0x01, 4, 4, 1, 4);
    m->m_nRotateY = 30;
    project.doc.m_pViewMap = m;
    const struct {
        int nSetting, nType;
    } settings[] = {
        {0, MapGraphType::kNumbers}, {1, MapGraphType::kMesh}, {2, MapGraphType::kSolid}};
    for (const auto& s : settings) {
        // Read when a view opens, so it has to be set before the view is created; the commands
        // tested below change an open view.
        TestDisplaySettings().m_nMapViewType = s.nSetting;
        CMapView view(project.doc);
        view.InitialUpdate();
        QCOMPARE(view.GraphType(), s.nType);
        QCOMPARE(view.IsNumeric(), s.nType == MapGraphType::kNumbers);
    }
    TestDisplaySettings().m_nMapViewType = 0;
    CMapView view(project.doc);
    view.resize(600, 400);
    view.InitialUpdate();
    // The map's angle is taken over with the opposite sign.
    QCOMPARE(view.AngleY(), -30);
    const struct {
        int nId, nType;
    } commands[] = {{MapCmd::kGraphRows, MapGraphType::kRows},
                    {MapCmd::kGraphCols, MapGraphType::kCols},
                    {MapCmd::kGraphMesh, MapGraphType::kMesh},
                    {MapCmd::kGraphSolid, MapGraphType::kSolid},
                    {MapCmd::kNumbers, MapGraphType::kNumbers}};
    view.SelectCell(1, 2);
    for (const auto& c : commands) {
        view.ExecuteCommand(c.nId);
        QCOMPARE(view.GraphType(), c.nType);
        QVERIFY(view.IsCommandChecked(c.nId));
        QVERIFY(view.IsCommandRadio(c.nId));
        QCOMPARE(view.Selection(), QRect(1, 2, 1, 1));
        // Colouring by value belongs to the number grid, so the command is enabled for kNumbers
        // and disabled in the four graph modes.
        QCOMPARE(view.IsCommandEnabled(MapCmd::kColorByValue), c.nType == 0);
    }
    // In a graph mode Up increases the row index.
    view.ExecuteCommand(MapCmd::kGraphMesh);
    QTest::keyClick(&view, Qt::Key_Up);
    QCOMPARE(view.Anchor(), QPoint(1, 3));
    // isVisibleTo asks whether the bar would be visible if the view were shown, which it is not in
    // this test.
    QVERIFY(!view.HorizontalBar()->isVisibleTo(&view));
    // The known face names, including the empty one, are accepted; an unknown name is refused with
    // false.
    for (const char* psz : {"grid", "row", "col", "mesh", "solid", ""})
        QVERIFY(view.SetRenderFace(psz));
    QVERIFY(!view.SetRenderFace("table"));
    QVERIFY(view.SetRenderFace("grid"));
    QVERIFY(view.IsNumeric());
    QVERIFY(view.IsCommandChecked(MapCmd::kPerspective));
    view.ExecuteCommand(MapCmd::kPerspective);
    QVERIFY(!view.IsPerspective());
}

void MapViewTest::HexLeavesTheRequestAndLinksReportMissingFunctions() {
    CTestServices services;
    CTestProject project(1);
    COrvelDoc& doc = project.doc;
    CMapRes* m = AddMap(doc, 0x20, 0x02, 8, 4, 2, 16);
    m->m_strColLink = "F_NONE";
    doc.m_pViewMap = m;
    CMapView view(doc);
    view.InitialUpdate();
    view.ExecuteCommand(MapCmd::kHex);
    QCOMPARE(doc.m_HexRequest.nType, 0x02);
    QCOMPARE(doc.m_HexRequest.nTop, 0x20);
    // The hex request counts bytes: 8 words make 16 bytes a line, with one line for each of the 4
    // rows.
    QCOMPARE(doc.m_HexRequest.nCols, 16);
    QCOMPARE(doc.m_HexRequest.nRows, 4);
    // Column by column: one hex line per map column.
    m->m_nColStep = 8;
    m->m_nRowStep = 2;
    view.ExecuteCommand(MapCmd::kHex);
    // Now the 4 cells of a column lie next to each other, 4 x 2 = 8 bytes a line, and there are 8
    // columns and so 8 lines.
    QCOMPARE(doc.m_HexRequest.nCols, 8);
    QCOMPARE(doc.m_HexRequest.nRows, 8);
    // A link command is enabled by its name being filled in, even if no such function exists; that
    // is found out when the command runs.
    QVERIFY(view.IsCommandEnabled(MapCmd::kColLink));
    QVERIFY(!view.IsCommandEnabled(MapCmd::kRowLink));
    view.ExecuteCommand(MapCmd::kColLink);
    QCOMPARE(services.m_prompts.m_strLastMessage, std::string("Column link function not found"));
}

void MapViewTest::EnableRulesFollowTheMap() {
    CTestServices services;
    CTestProject project(1);
    CMapRes* m = AddMap(project.doc, 0x10, 0x01, 4, 4, 1, 4);
    project.doc.m_pViewMap = m;
    CMapView view(project.doc);
    view.InitialUpdate();
    QVERIFY(view.IsCommandEnabled(Cmd::kData));
    // Two cells selected: Data takes a single value and is therefore disabled, while Scale works
    // on any block.
    view.ExtendSelection(1, 0);
    QVERIFY(!view.IsCommandEnabled(Cmd::kData));
    QVERIFY(!view.IsCommandEnabled(MapCmd::kBlend)); // one image
    QVERIFY(!view.IsCommandEnabled(MapCmd::kCopyFrom));
    QVERIFY(view.IsCommandEnabled(MapCmd::kScale));
    QVERIFY(!view.IsCommandEnabled(Cmd::kEditPaste)); // empty clipboard
    // Changed in the map without a hint, because the checked state is read from the map when
    // asked. Exchange stays unchecked, since a step of 1 backwards is still smaller than the row
    // step of 4.
    m->m_nColStep = -1;
    QVERIFY(view.IsCommandChecked(MapCmd::kFlipCols));
    QVERIFY(!view.IsCommandChecked(MapCmd::kExchange));
    QVERIFY(!view.IsCommandEnabled(MapCmd::kFlipCols)); // browse off
    // Data through the value dialog writes the anchor cell.
    view.SelectCell(2, 3);
    services.m_values.m_Values.push_back(42);
    view.ExecuteCommand(Cmd::kData);
    QCOMPARE(services.m_values.m_nLastDialogId, 169);
    QCOMPARE(m->ReadRaw(m->CellAddress(2, 3), 0), 42);
    // Definition and AutoScale go to the map.
    bool bAsked = false;
    // The comma expression notes that the editor was called and then returns false.
    services.m_definitions.m_EditMap = [&](CMapRes&) { return bAsked = true, false; };
    view.ExecuteCommand(Cmd::kDefinition);
    QVERIFY(bAsked);
    view.ExecuteCommand(MapCmd::kAutoScale);
    // The 42 entered above is the largest value in the map, the others being 0, so the new maximum
    // is 42 x 1.5 = 63.
    QCOMPARE(m->m_dMax, 42 * 1.5);
    QCOMPARE(view.Max(), 42 * 1.5); // hint 111 showed the map afresh
}

void MapViewTest::FontBroadcastRemeasures() {
    CTestServices services;
    CTestProject project(1);
    project.doc.m_pViewMap = AddMap(project.doc, 0x10, 0x01, 4, 4, 1, 4);
    CMapView view(project.doc);
    view.InitialUpdate();
    const int nWidth = view.ColWidth();
    QFont font("Liberation Mono");
    font.setPixelSize(26);
    // The setting alone changes nothing in an open view; it is read again when the text font event
    // arrives. That is why the graphic font event, sent first, must leave the width as it was.
    TestDisplaySettings().m_TextFont = font;
    CFontChangeEvent graphic(ViewEvent::kGraphicFont);
    QApplication::sendEvent(&view, &graphic);
    QCOMPARE(view.ColWidth(), nWidth); // the grid ignores the graphic font
    CFontChangeEvent text(ViewEvent::kTextFont);
    QApplication::sendEvent(&view, &text);
    QVERIFY(view.ColWidth() > nWidth);
    QCOMPARE(view.ColWidth(), 8 * view.CharWidth() + 3);
}

void MapViewTest::KindCarriesMenuAndKeys() {
    const CViewKind kind = MapViewKind();
    QCOMPARE(kind.nId, 131);
    QCOMPARE(kind.nOpenCommand, Cmd::kNewMap);
    QStringList texts;
    // A std::function, because the lambda has to call itself for submenus. Entries with id 0 are
    // not collected, but their children still are.
    std::function<void(const std::vector<CMenuItem>&)> collect = [&](const auto& items) {
        for (const CMenuItem& item : items) {
            if (item.nId) texts << item.strText;
            collect(item.children);
        }
    };
    collect(kind.menu);
    for (const char* psz :
         {"&Numbers\tF6", "Graph Soli&d\tF10", "&Hex...", "Color by &Value", "Flip Cols\tC",
          "Dec Start\tInsert", "Next Map\tPgDn", "&Scale...\tCtrl+Enter",
          "Paste &Text\tCtrl+Shift+V", "Select A&ll\tCtrl+A", "&AutoScale"})
        QVERIFY2(texts.contains(psz), psz);
    // Looks in the key table, not in the menu texts: the part after the tab in a menu text is just
    // a label, so both have to be checked. A key without a binding gives 0, which matches no
    // command.
    auto keyFor = [&](const QKeySequence& key) {
        for (const CKeyBinding& b : kind.keys)
            if (b.key == key) return b.nId;
        return 0;
    };
    QCOMPARE(keyFor(QKeySequence(Qt::Key_F9)), MapCmd::kGraphMesh);
    QCOMPARE(keyFor(QKeySequence(Qt::Key_BracketRight)), MapCmd::kIncCols);
    QCOMPARE(keyFor(QKeySequence(Qt::Key_PageDown)), MapCmd::kNextMap);
    QCOMPARE(keyFor(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)), MapCmd::kPasteText);
    QCOMPARE(keyFor(QKeySequence(Qt::SHIFT | Qt::Key_Insert)), Cmd::kEditPaste);
    QCOMPARE(keyFor(QKeySequence(Qt::ALT | Qt::Key_C)), MapCmd::kCopyFrom);
}

void MapViewTest::PrintsTheGridAcrossThePage() {
    CTestServices services;
    CTestProject project(1);
    project.doc.m_pViewMap = AddMap(project.doc, 0x10, 0x01, 4, 2, 1, 4);
    CMapView view(project.doc);
    view.resize(300, 200);
    view.InitialUpdate();
    QVERIFY(view.CanPrint());
    // 640 units across a page 1280 pixels wide: everything twice its size on screen.
    QImage page(1280, 1000, QImage::Format_RGB32);
    // Red marks what printing has left unpainted.
    page.fill(Qt::red);
    QPainter painter(&page);
    view.PrintPage(painter, page.rect(), 0);
    painter.end();
    const QRect rcCell = view.CellRect(3, 1);
    // A point near the cell's upper right corner on screen; multiplied by 2 it must fall in the
    // same cell on the page.
    const QPoint ptScreen(rcCell.right() - 2, rcCell.top() + 3);
    QCOMPARE(page.pixelColor(ptScreen * 2), QColor(Qt::white));
    // The header band, and grey beyond the last column.
    QCOMPARE(page.pixelColor(QPoint(view.LabelWidth() + 2, 2) * 2), QColor(192, 192, 192));
    QCOMPARE(page.pixelColor(QPoint(rcCell.right() + 10, rcCell.top() + 3) * 2),
             QColor(128, 128, 128));
}

void MapViewTest::ScrollBarsStopAtTheirEnds() {
    CTestServices services;
    CTestProject project(1, 0x4000);
    project.doc.m_pViewMap = AddMap(project.doc, 0x10, 0x01, 40, 30, 1, 40);
    CMapView view(project.doc);
    view.resize(600, 400);
    view.InitialUpdate();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QScrollBar* pBar = view.HorizontalBar();
    QVERIFY(pBar->isVisible());
    const int nPage = pBar->pageStep();
    // The largest first column is the one that puts the last column at the right edge. If 12 of
    // the 40 columns fitted, it would be 28, showing 28 to 39.
    QCOMPARE(pBar->maximum(), 39 - nPage + 1);
    pBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // A click in the bar's page area moves by 16 columns, whatever the page step is, but not past
    // the end.
    QCOMPARE(view.FirstCol(), std::min(16, pBar->maximum()));
    // Four more pages would lead to column 80 of 40, so the position has to stop at the maximum.
    for (int i = 0; i < 4; ++i)
        pBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(view.FirstCol(), pBar->maximum());
    pBar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(view.FirstCol(), pBar->maximum() - 1);
    // Hit testing and the cell rectangles follow the first visible column and row.
    view.VerticalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(view.FirstRow(), 1);
    int c = 0, r = 0;
    QCOMPARE(view.HitTest(view.LabelWidth() + 1, view.DataTop() + 1, c, r), MapHit::kCell);
    QCOMPARE(QPoint(c, r), QPoint(view.FirstCol(), 1));
    // Cells scrolled out of sight are not repainted.
    QCoreApplication::processEvents();
    CPaintRecorder paints(&view);
    view.InvalidateCells(0, 0, 0, 0);
    QTest::qWait(20);
    QCOMPARE(paints.m_nPaints, 0);
}

void MapViewTest::DoubleClicksEnterValueAndDefinition() {
    CTestServices services;
    CTestProject project(1);
    CMapRes* m = AddMap(project.doc, 0x10, 0x01, 4, 4, 1, 4);
    project.doc.m_pViewMap = m;
    CMapView view(project.doc);
    view.resize(600, 400);
    view.InitialUpdate();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    services.m_values.m_Values.push_back(77);
    // The double click's first press selects the cell, and the dialog then writes its value, so
    // both the selection and the memory are checked.
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, view.CellRect(3, 2).center());
    QCOMPARE(view.Selection(), QRect(3, 2, 1, 1));
    QCOMPARE(m->ReadRaw(m->CellAddress(3, 2), 0), 77);
    int nAsked = 0;
    services.m_definitions.m_EditMap = [&](CMapRes&) { return ++nAsked, false; };
    QTest::mouseDClick(&view, Qt::RightButton, Qt::NoModifier, view.CellRect(0, 0).center());
    QCOMPARE(nAsked, 1);
    QVERIFY(view.cursor().shape() != Qt::BlankCursor); // the drag the press began is over
}

void MapViewTest::WithoutAViewItemTheFirstMapIsShown() {
    CTestServices services;
    CTestProject project(1);
    CMapRes* a = AddMap(project.doc, 0x10, 0x01, 4, 4, 1, 4, "A");
    AddMap(project.doc, 0x40, 0x01, 4, 4, 1, 4, "B");
    // With no map named by the document, the view falls back to the first one in the document's
    // list.
    project.doc.m_pViewMap = nullptr;
    CMapView view(project.doc);
    view.InitialUpdate();
    QCOMPARE(view.Map(), a);
    QCOMPARE(view.CaptionSuffix(), QString("A"));
}

void MapViewTest::CopyFromThroughTheRealDialogThenPaste() {
    CQtServices services;
    CTestProject project(3);
    COrvelDoc& doc = project.doc;
    CMapRes* m = AddMap(doc, 0x10, 0x01, 3, 2, 1, 3);
    for (int i = 0; i < 6; ++i) {
        doc.m_Image[0].m_pData[0x10 + i] = static_cast<uint8_t>(i);
        doc.m_Image[1].m_pData[0x10 + i] = static_cast<uint8_t>(20 + i);
        doc.m_Image[2].m_pData[0x10 + i] = static_cast<uint8_t>(30 + i);
    }
    doc.m_pViewMap = m;
    CMapView view(doc);
    view.InitialUpdate();
    view.SelectCell(1, 0);
    view.ExtendSelection(2, 1);
    // Memory 3, "Paste after copy" cleared: only the clipboard is filled.
    CDialogAnswer answer([](QDialog* pDialog) {
        auto* pRadio = pDialog->findChild<QAbstractButton*>("ctl1111");
        auto* pPaste = pDialog->findChild<QCheckBox*>("ctl1128");
        QVERIFY(pRadio && pPaste);
        pRadio->setChecked(true);
        pPaste->setChecked(false);
        pDialog->accept();
    });
    view.ExecuteCommand(MapCmd::kCopyFrom);
    QCOMPARE(answer.m_strName, QString("dialog178"));
    // Memory 1 still holds its own value, because pasting was switched off in the dialog.
    QCOMPARE(int(doc.m_Image[0].m_pData[0x11]), 1);
    // The clipboard is indexed from the corner of the copied block: its (1, 1) is map cell (2, 1),
    // the sixth byte of memory 3.
    QCOMPARE(ValueClipboard::Instance().Get(1, 1), 30 + 5);
    // Paste of that block onto another block of the same size.
    view.SelectCell(0, 0);
    view.ExtendSelection(1, 1);
    view.ExecuteCommand(Cmd::kEditPaste);
    // The block came from (1, 0) and now goes to (0, 0), so each value lands one column further
    // left: 31 from offset 0x11 arrives at 0x10, and 35 from 0x15 at 0x14.
    QCOMPARE(int(doc.m_Image[0].m_pData[0x10]), 31);
    QCOMPARE(int(doc.m_Image[0].m_pData[0x14]), 35);
    QCOMPARE(int(doc.m_Image[0].m_pData[0x12]), 2); // outside the pasted block
    QCOMPARE(view.Value(0, 1, 1), 35.0);
}

// Typed into the real value dialog: a value past the byte's largest engineering value writes
// nothing and one message names the cell and the range; a value between two steps is stored
// as the nearer one, not the one below.
void MapViewTest::TypedValuePastTheLimitIsRefused() {
    CQtServices services;
    CTestProject project(1);
    CMapRes* m = AddMap(project.doc, 0x10, 0x01, 4, 4, 1, 4);
    m->m_strName = "Base fuel";
    // A byte then holds 0 to 255 / 128 = 1.992 in steps of 1/128.
    m->m_dScale = 1.0 / 128;
    m->m_strFormat = "%5.3f";
    const int nAddr = m->CellAddress(3, 2);
    project.doc.m_Image[0].m_pData[static_cast<size_t>(nAddr)] = 50;
    project.doc.m_pViewMap = m;
    CMapView view(project.doc);
    view.resize(600, 400);
    view.InitialUpdate();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Opens the value dialog by a double click, as a user would, types the text and confirms with
    // Return. The answer is set up first because the double click returns only after the dialog
    // has closed.
    auto enter = [&](const QString& strTyped) {
        CDialogAnswer answer([&](QDialog* pDialog) {
            SetEdit(pDialog, "ctl1091", strTyped);
            QTest::keyClick(pDialog->findChild<QLineEdit*>("ctl1091"), Qt::Key_Return);
        });
        QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, view.CellRect(3, 2).center());
        QCOMPARE(answer.m_strName, QString("dialog169"));
    };
    // 2.5 x 128 = 320 does not fit a byte, so the old 50 has to stay.
    enter("2.5");
    QCOMPARE(m->ReadRaw(nAddr, 0), 50);
    QCOMPARE(services.m_prompts.m_nMessages, 1);
    QCOMPARE(QString::fromStdString(services.m_prompts.m_strLastMessage),
             QString("Cannot store 2.5 in \"Base fuel\" at column 4, row 3: it holds 0.000 to "
                     "1.992. Nothing was written."));
    // 0.999 x 128 = 127.9, which must be rounded to 128 and not cut to 127. The message count
    // stays at 1, since this value is accepted.
    enter("0.999");
    QCOMPARE(m->ReadRaw(nAddr, 0), 128); // 1.000, not 0.992
    QCOMPARE(services.m_prompts.m_nMessages, 1);
}

// Creates the QApplication that the widgets need and runs the private slots in the order of their
// declaration.
QTEST_MAIN(MapViewTest)
// The tip over a cell: the map, the cell, the address as the unit sees it (the definition's
// base offset, or the file offset under View > File Offsets), memory 1's raw value, each
// image's value and its difference to memory 1.
void MapViewTest::ToolTipsNameTheCellItsAddressRawValueAndEveryImage() {
    CTestServices services;
    CTestProject project(3);
    COrvelDoc& doc = project.doc;
    // Added to the offset for display: 0x2000 + 0x19 = 0x2019. With file offsets switched on
    // below, the tip shows 0x0019.
    doc.m_nAddressBase = 0x2000;
    // The tip shows the file name without its folder; images without a path are listed by number
    // alone.
    doc.m_Image[1].m_strPath = "/cal/stock.bin";
    CMapRes* m = AddMap(doc, 0x10, 0x01, 4, 4, 1, 4);
    m->m_dScale = 0.5;
    m->m_strFormat = "%.1f";
    m->m_strUnits = "deg";
    // Cell (1, 2) counted from 0 lies at 0x10 + 2 x 4 + 1. At a scale of 0.5 the three images read
    // 20.0, 23.0 and 16.5, and the differences are taken against the first: +3.0 and -3.5.
    doc.m_Image[0].m_pData[0x19] = 40; // column 2, row 3
    doc.m_Image[1].m_pData[0x19] = 46;
    doc.m_Image[2].m_pData[0x19] = 33;
    doc.m_pViewMap = m;
    CMapView view(doc);
    view.resize(500, 400);
    view.InitialUpdate();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QPoint pt = view.CellRect(1, 2).topLeft() + QPoint(3, 3);
    QCOMPARE(view.ToolTipAt(pt), QString("\"Spark\", column 2, row 3\n"
                                         "Address 0x2019, raw 0x28 (40)\n"
                                         "1: 20.0 deg\n"
                                         "2 stock.bin: 23.0 deg  (+3.0)\n"
                                         "3: 16.5 deg  (-3.5)"));
    doc.m_bFileOffsets = true;
    QVERIFY(view.ToolTipAt(pt).contains("Address 0x0019, raw"));
    QVERIFY(view.ToolTipAt(QPoint(1, 1)).isEmpty()); // the labels' corner
    // The window shows it on the tool-tip event.
    QHelpEvent help(QEvent::ToolTip, pt, view.mapToGlobal(pt));
    // Sent directly, so the test need not wait for the delay of a resting pointer; the view has to
    // show the same text that ToolTipAt returns.
    QApplication::sendEvent(&view, &help);
    QCOMPARE(QToolTip::text(), view.ToolTipAt(pt));
}

#include "MapViewTest.moc"

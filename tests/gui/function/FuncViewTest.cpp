// The function view on a real widget with real events: catches a graph that divides by a
// zero display range or stalls on a large function, a layout that clamps the columns in the
// wrong order, selection keys and clicks that select the wrong points, value changes that
// write the wrong raw values or repaint more than the changed row, a paste of clipboard
// text that writes part of a text it should refuse, and hints that leave a stale cache.
#include "../ViewsTestKit.h"

#include "../../support/TempDir.h"

#include "io/XdfImport.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ResourceDialogs.h"
#include "resources/ValueClipboard.h"
#include "resources/ValueSpan.h"
#include "views/common/CommandIds.h"
#include "views/common/ViewEvents.h"
#include "views/dialogs/ValueDialogsQt.h"
#include "views/function/FuncView.h"
#include "views/function/PointText.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Services that also record which views were asked for.
struct CFuncServices : CTestServices {
    bool OpenView(COrvelDoc&, int nKindId) override {
        m_opened.push_back(nKindId);
        return true;
    }
    std::vector<int> m_opened;
};

// n points of unsigned Intel words, x and y interleaved from nAddress (x0 y0 x1 y1 ...):
// x descending from 100 * n in memory 1 by 100, y = 10 * i; memory 2 and up hold y + 5 * k.
CFuncRes* AddWordFunc(COrvelDoc& doc, int n, int nAddress = 0x20, const char* pszName = "Load") {
    CFuncRes* f = doc.AddFunc();
    f->m_strName = pszName;
    f->m_nSize = n;
    for (FuncAxis* a : {&f->m_X, &f->m_Y}) {
        a->m_nType = 0x22;
        a->m_nStep = 4;
        a->m_strFormat = "%4.0f";
        a->m_dMin = 0;
        a->m_dMax = 100.0 * n;
    }
    f->m_X.m_nAddress = nAddress;
    f->m_Y.m_nAddress = nAddress + 2;
    f->m_X.m_strLabel = "Speed";
    f->m_X.m_strUnits = "rpm";
    f->m_Y.m_strLabel = "Load";
    f->m_X.m_nAdjust = 3;
    f->m_X.m_nAltAdjust = 30;
    f->m_Y.m_nAdjust = 2;
    f->m_Y.m_nAltAdjust = 20;
    for (int k = 0; k < doc.m_nCount; ++k)
        for (int i = 0; i < n; ++i) {
            uint8_t* p = doc.m_Image[k].m_pData.data() + nAddress + 4 * i;
            const int x = 100 * (n - i), y = 10 * i + 5 * k;
            p[0] = x & 0xFF;
            p[1] = (x >> 8) & 0xFF;
            p[2] = y & 0xFF;
            p[3] = (y >> 8) & 0xFF;
        }
    return f;
}

void UseTestFonts() {
    UseTestFont();
    QFont font("Liberation Sans");
    font.setPixelSize(12);
    TestDisplaySettings().m_GraphicFont = font;
}

QImage Picture(CFuncView& view) {
    QImage image(view.ClientRect().size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    view.PaintView(painter, image.rect());
    return image;
}

int CountColour(const QImage& image, const QColor& cr, const QRect& rc) {
    int n = 0;
    for (int y = std::max(0, rc.top()); y <= std::min(image.height() - 1, rc.bottom()); ++y)
        for (int x = std::max(0, rc.left()); x <= std::min(image.width() - 1, rc.right()); ++x)
            n += QColor(image.pixel(x, y)) == cr;
    return n;
}

void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
               const QPoint& local, const QPoint& global,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(local), QPointF(global), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

} // namespace

class FuncViewTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        UseTestFonts();
        TestDisplaySettings().m_nFuncViewType = 0;
        ValueClipboard::Instance().Reset(0, 0);
    }

    void ColumnWidthClampsLowerBoundFirst_data();
    void ColumnWidthClampsLowerBoundFirst();
    void ShownRangeIsNeverEmpty_data();
    void ShownRangeIsNeverEmpty();
    void OpensOnTheFunctionWithItsValuesPerImage();
    void WithoutFunctionOrImageSaysSo();
    void DegenerateFunctionsDrawWithoutFault();
    void ValuesOutsideTheRangeDrawOnTheBorder();
    void KeysAndClicksSelectPoints();
    void ScrollBarMovesTheTableOnly();
    void GraphClickHitsTheNearestPointAndShowsTheRange();
    void RightDragAdjustsXAndY();
    void DataIncDecAndScaleWriteThroughTheResource();
    void TypedValuePastTheLimitIsRefused();
    void CopyPasteAndCopyFrom();
    void PasteTextWritesOnlyAWholeValidText();
    void ByteHintRefreshesOneRow();
    void FunctionHintsReloadAndClose();
    void TabMovesToTheNextFunctionWithWrap();
    void HexLeavesTheRequestForTheLowerTable();
    void FontBroadcastFollowsTheFace();
    void KindCarriesMenuAndKeys();
    void PrintsAndRendersBothFaces();
    void BlockToolsWorkOnTheSelectedPoints();
    void RealFunctionsOpenFittedToTheirValues();
    void ToolTipsNameThePointsValueInEveryImage();
};

void FuncViewTest::ColumnWidthClampsLowerBoundFirst_data() {
    // Text font: cw 7; graphic font: gcw 6, so the layout is at least 48 x 6 pixels wide.
    QTest::addColumn<int>("images");
    QTest::addColumn<int>("cx");
    QTest::addColumn<int>("expected");
    QTest::newRow("one image, 550 pixels") << 1 << 550 << (550 - 35) / 2;
    QTest::newRow("one image, narrow: the layout's minimum width") << 1 << 100 << (288 - 35) / 2;
    QTest::newRow("one image, wide") << 1 << 4000 << 40 * 7 + 3;
    QTest::newRow("four images, narrow") << 4 << 300 << 12 * 7 + 3;
    // The upper bound 40 x cw / 4 + 3 lies below the lower one: wide windows get it.
    QTest::newRow("four images, wide") << 4 << 4000 << 10 * 7 + 3;
}

void FuncViewTest::ColumnWidthClampsLowerBoundFirst() {
    QFETCH(int, images);
    QFETCH(int, cx);
    QFETCH(int, expected);
    const int cw = 7;
    const CFuncLayout l = CFuncLayout::Compute(cx, 400, images, cw, 15, 6, 14);
    const int nExpected = expected;
    QCOMPARE(l.m_nColWidth, nExpected);
    QCOMPARE(l.m_nIndexWidth, 5 * cw);
    QCOMPARE(l.m_nYColLeft, 5 * cw + images * nExpected);
    QCOMPARE(l.m_nRowHeight, 18);
    // Plot area: 8 graphic characters in from both sides, (n + 2) lines + 6 above the bottom.
    const int w = std::max(cx, 48 * 6);
    QCOMPARE(l.m_rcGraph.left(), 48);
    QCOMPARE(l.m_rcGraph.right(), w - 48);
    QCOMPARE(l.m_rcGraph.top(), 14);
    QCOMPARE(l.m_rcGraph.bottom(), std::max(400, (images + 14) * 14) - (images + 2) * 14 - 6);
}

void FuncViewTest::ShownRangeIsNeverEmpty_data() {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("shownMin");
    QTest::addColumn<double>("shownMax");
    QTest::newRow("given") << 10.0 << 20.0 << 10.0 << 20.0;
    QTest::newRow("reversed kept") << 20.0 << 10.0 << 20.0 << 10.0;
    QTest::newRow("equal") << 50.0 << 50.0 << 45.0 << 55.0;
    QTest::newRow("equal at zero") << 0.0 << 0.0 << -1.0 << 1.0;
    QTest::newRow("equal, tiny") << 1e-300 << 1e-300 << 1e-300 - 1.0 << 1e-300 + 1.0;
    QTest::newRow("equal, huge") << 1.7e308 << 1.7e308 << 0.0 << 100.0;
    QTest::newRow("infinite") << -inf << 5.0 << 0.0 << 100.0;
    QTest::newRow("not a number") << nan << 5.0 << 0.0 << 100.0;
    QTest::newRow("span overflows") << -1.7e308 << 1.7e308 << 0.0 << 100.0;
}

void FuncViewTest::ShownRangeIsNeverEmpty() {
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, shownMin);
    QFETCH(double, shownMax);
    const CGraphAxis a = CGraphAxis::Shown(min, max);
    QCOMPARE(a.dMin, shownMin);
    QCOMPARE(a.dMax, shownMax);
    const CGraphMapping m(QRect(QPoint(40, 10), QPoint(440, 210)), a, a);
    QVERIFY(std::isfinite(m.ScaleX()) && m.ScaleX() != 0.0);
    // Every value maps inside the plot area, also one that is not a number.
    for (double v : {min, max, 0.0, -1e308, 1e308, std::numeric_limits<double>::quiet_NaN()}) {
        const QPoint pt = m.ToScreen(v, v);
        QVERIFY(pt.x() >= 40 && pt.x() <= 440);
        QVERIFY(pt.y() >= 10 && pt.y() <= 210);
    }
}

void FuncViewTest::OpensOnTheFunctionWithItsValuesPerImage() {
    CTestProject project(2);
    COrvelDoc& doc = project.doc;
    AddWordFunc(doc, 5, 0x20, "First");
    CFuncRes* f = AddWordFunc(doc, 6, 0x60, "Second");
    doc.m_pViewFunc = f;
    CFuncView view(doc);
    view.InitialUpdate();
    QCOMPARE(view.Function(), f);
    QCOMPARE(view.CaptionSuffix(), QString("Second"));
    QVERIFY(view.IsNumeric());
    QCOMPARE(view.CachedX(0, 0), 600.0);
    QCOMPARE(view.CachedY(0, 5), 50.0);
    QCOMPARE(view.CachedY(1, 5), 55.0);
    QCOMPARE(view.CellText(1, 1, 2), QString("  25"));
    QCOMPARE(view.CellText(0, 2, 0), QString()); // no third image
    auto* pBar = view.findChild<QScrollBar*>();
    QVERIFY(pBar && !pBar->isEnabled()); // six rows fit
    // In a window: a client of 550 x 400 pixels beside the scroll bar.
    QMdiArea area;
    area.resize(1000, 800);
    auto* pFramed = new CFuncView(doc);
    area.addSubWindow(pFramed);
    pFramed->InitialUpdate();
    area.show();
    QTRY_COMPARE(pFramed->ClientRect().size(), QSize(550, 400));
    QCOMPARE(pFramed->parentWidget()->x(), 250);

    // The "FuncViewType" setting 1 opens on the graph.
    TestDisplaySettings().m_nFuncViewType = 1;
    CFuncView graph(doc);
    graph.InitialUpdate();
    QVERIFY(!graph.IsNumeric());
}

void FuncViewTest::WithoutFunctionOrImageSaysSo() {
    {
        CTestProject project(1);
        CFuncView view(project.doc);
        view.InitialUpdate();
        QCOMPARE(view.CaptionSuffix(), QString("Problem: No Functions Defined"));
        QCOMPARE(view.Function(), nullptr);
        QVERIFY(!view.IsCommandEnabled(Cmd::kData));
        QCOMPARE(view.SelectPoint(0), -2);
        QCOMPARE(view.AdjustSelection(1, 1), -1);
        QCOMPARE(view.HitTest(10, 40), -4);
        QTest::keyClick(&view, Qt::Key_Up);
        view.ExecuteCommand(FuncCmd::kSelectAll);
        const QImage image = Picture(view);
        QCOMPARE(CountColour(image, Qt::white, image.rect()), image.width() * image.height());
    }
    for (bool bNumeric : {true, false}) {
        CTestProject project(0);
        AddWordFunc(project.doc, 4);
        CFuncView view(project.doc);
        view.InitialUpdate();
        view.ExecuteCommand(bNumeric ? FuncCmd::kNumbers : FuncCmd::kGraph);
        QCOMPARE(view.AdjustSelection(1, 1), -2);
        QCOMPARE(view.HitTest(10, 40), -5);
        QVERIFY(!view.IsCommandEnabled(Cmd::kEditCopy));
        // "Problem: No Memory Loaded" in black on white.
        const QImage image = Picture(view);
        QVERIFY(CountColour(image, Qt::black, image.rect()) > 20);
    }
}

// MIN equal to MAX on both axes, a function of one point, of 4096 points, and definitions
// that no image could hold: every face draws, every key and hint runs, nothing divides by
// zero (the sanitizers watch) or runs away.
void FuncViewTest::DegenerateFunctionsDrawWithoutFault() {
    CTestProject project(8, 0x10000);
    COrvelDoc& doc = project.doc;
    CFuncRes* pFlat = AddWordFunc(doc, 8, 0x20, "Flat");
    pFlat->m_X.m_dMin = pFlat->m_X.m_dMax = 400;
    pFlat->m_Y.m_dMin = pFlat->m_Y.m_dMax = 30;
    // Every image holds the same point throughout: a range fitted to them is flat too.
    for (int k = 0; k < doc.m_nCount; ++k)
        for (int i = 0; i < 8; ++i) {
            uint8_t* pPoint = doc.m_Image[k].m_pData.data() + 0x20 + 4 * i;
            pPoint[0] = 400 & 0xFF;
            pPoint[1] = 400 >> 8;
            pPoint[2] = 30;
            pPoint[3] = 0;
        }
    AddWordFunc(doc, 1, 0x100, "One point");
    AddWordFunc(doc, 4096, 0x1000, "Large");
    CFuncRes* p = doc.AddFunc(); // defaults: Size 2, bytes
    p->m_nSize = -7;
    p = AddWordFunc(doc, 3, 0x200, "Absurd");
    p->m_nSize = 1 << 30;
    p->m_X.m_nStep = 0;
    p->m_Y.m_nStep = INT_MIN;
    p->m_Y.m_nAddress = INT_MAX;
    p->m_X.m_strFormat = "%s%n%s";
    p->m_Y.m_dScale = std::numeric_limits<double>::quiet_NaN();
    p->m_Y.m_nFormula = 3;
    p->m_X.m_dMin = std::numeric_limits<double>::infinity();
    p->m_nSize = 5000;

    doc.m_pViewFunc = pFlat;
    CFuncView view(doc);
    view.resize(700, 500);
    view.InitialUpdate();
    for (size_t n = 0; n < doc.m_Funcs.size(); ++n) {
        for (bool bNumeric : {true, false}) {
            view.ExecuteCommand(bNumeric ? FuncCmd::kNumbers : FuncCmd::kGraph);
            const QImage image = Picture(view);
            QVERIFY(!image.isNull());
            view.ExecuteCommand(FuncCmd::kSelectAll);
            QTest::keyClick(&view, Qt::Key_Up, Qt::ShiftModifier);
            QTest::keyClick(&view, Qt::Key_Down);
            view.HitTest(100, 100);
            view.ExecuteCommand(FuncCmd::kIncY);
            Picture(view);
        }
        QTest::keyClick(&view, Qt::Key_Tab);
    }
    QCOMPARE(view.Function(), pFlat); // once round the list

    // The flat function (flat again after the steps above) draws its points in the middle
    // of the plot area once the graph is fitted to its values.
    for (int i = 0; i < 8; ++i)
        pFlat->WriteRaw(i, CFuncRes::kAxisY, 30);
    view.ExecuteCommand(FuncCmd::kGraph);
    view.ExecuteCommand(Cmd::kFitToData);
    const QRect& rc = view.Layout().m_rcGraph;
    const QPoint pt = view.ToScreen(400, 30);
    QVERIFY(std::abs(pt.x() - (rc.left() + rc.right()) / 2) <= 1);
    QVERIFY(std::abs(pt.y() - (rc.top() + rc.bottom()) / 2) <= 1);
    // A capped size shows kMaxPoints points.
    QTest::keyClick(&view, Qt::Key_Tab);
    QTest::keyClick(&view, Qt::Key_Tab);
    QCOMPARE(view.Function()->m_strName, std::string("Large"));
    view.ExecuteCommand(FuncCmd::kSelectAll);
    QCOMPARE(view.SelEnd(), 4095);
}

void FuncViewTest::ValuesOutsideTheRangeDrawOnTheBorder() {
    CTestProject project(1);
    CFuncRes* f = AddWordFunc(project.doc, 3);
    f->m_X.m_dMin = 150; // x 300, 200, 100: the last lies left of the range
    f->m_X.m_dMax = 250;
    f->m_Y.m_dMin = 5; // y 0, 10, 20
    f->m_Y.m_dMax = 15;
    CFuncView view(project.doc);
    view.resize(600, 400);
    view.InitialUpdate();
    view.ExecuteCommand(FuncCmd::kGraph);
    const QRect& rc = view.Layout().m_rcGraph;
    QCOMPARE(view.ToScreen(300, 0), QPoint(rc.right(), rc.bottom()));
    QCOMPARE(view.ToScreen(100, 20), QPoint(rc.left(), rc.top()));
    // Point 0 is selected: its yellow-filled mark is centred on the corner.
    const QImage image = Picture(view);
    QCOMPARE(QColor(image.pixel(rc.right() + 3, rc.bottom())), QColor(255, 255, 0));
}

void FuncViewTest::KeysAndClicksSelectPoints() {
    CTestProject project(1);
    AddWordFunc(project.doc, 10);
    CFuncView view(project.doc);
    view.resize(600, 400);
    view.InitialUpdate();
    // Up and Right go to the next point, Down and Left to the previous one.
    QTest::keyClick(&view, Qt::Key_Up);
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Up);
    QCOMPARE(view.Cursor(), 3);
    QTest::keyClick(&view, Qt::Key_Down);
    QCOMPARE(view.SelStart(), 2);
    QTest::keyClick(&view, Qt::Key_Left);
    QTest::keyClick(&view, Qt::Key_Left);
    QTest::keyClick(&view, Qt::Key_Left);
    QTest::keyClick(&view, Qt::Key_Left); // below point 0: ignored
    QCOMPARE(view.Cursor(), 0);
    QCOMPARE(view.SelectPoint(0), 1);
    QCOMPARE(view.SelectPoint(10), -1);
    // Shift extends from the cursor, the moving end first.
    QTest::keyClick(&view, Qt::Key_Up);
    QTest::keyClick(&view, Qt::Key_Up);
    QTest::keyClick(&view, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(view.SelStart(), 2);
    QCOMPARE(view.SelEnd(), 4);
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(view.SelStart(), 1);
    QCOMPARE(view.SelEnd(), 2);
    QVERIFY(!view.IsCommandEnabled(Cmd::kData)); // two points

    // Shift+click on a point below the cursor selects from it up to the cursor.
    const CFuncLayout& l = view.Layout();
    auto rowY = [&](int i) { return l.m_nHeaderHeight + i * l.m_nRowHeight + 4; };
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(200, rowY(6)));
    QCOMPARE(view.Cursor(), 6);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, rowY(3)));
    QCOMPARE(view.SelStart(), 3);
    QCOMPARE(view.SelEnd(), 6);
    QCOMPARE(view.Cursor(), 6);
    // The title band and below the last row change nothing.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(200, 2));
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(200, rowY(12)));
    QCOMPARE(view.SelStart(), 3);
    QCOMPARE(view.HitTest(0, rowY(12)), -2);
    QCOMPARE(view.HitTest(0, 1), -1);
    // A left drag from point 1 to point 4.
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(200, rowY(1)));
    SendMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(200, rowY(4)),
              view.mapToGlobal(QPoint(200, rowY(4))));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(200, rowY(4)));
    QCOMPARE(view.SelStart(), 1);
    QCOMPARE(view.SelEnd(), 4);
    // Select All.
    view.ExecuteCommand(FuncCmd::kSelectAll);
    QCOMPARE(view.SelStart(), 0);
    QCOMPARE(view.SelEnd(), 9);
    QCOMPARE(view.Cursor(), 0);
}

void FuncViewTest::ScrollBarMovesTheTableOnly() {
    CTestProject project(1);
    AddWordFunc(project.doc, 40);
    CFuncView view(project.doc);
    view.resize(600, 300);
    view.InitialUpdate();
    auto* pBar = view.findChild<QScrollBar*>();
    QVERIFY(pBar);
    const CFuncLayout& l = view.Layout();
    const int nPage = (300 - view.LineHeight() - 3) / l.m_nRowHeight;
    QVERIFY(pBar->isEnabled());
    QCOMPARE(pBar->pageStep(), nPage);
    QCOMPARE(pBar->maximum(), 39 - nPage + 1);
    pBar->triggerAction(QAbstractSlider::SliderPageStepAdd); // 16 points
    QCOMPARE(view.FirstRow(), 16);
    pBar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(view.FirstRow(), 15);
    for (int i = 0; i < 3; ++i)
        pBar->triggerAction(QAbstractSlider::SliderPageStepSub);
    QCOMPARE(view.FirstRow(), 0); // never above the first point
    view.ScrollTo(20);
    QCOMPARE(pBar->value(), 20);
    // Clicks and the drawn rows follow the scroll position.
    QCOMPARE(view.HitTest(100, l.m_nHeaderHeight + 2 * l.m_nRowHeight + 1), 22);
    QCOMPARE(view.RowRect(22).top(), l.m_nHeaderHeight + 2 * l.m_nRowHeight);
    QCOMPARE(view.CellText(0, 0, 20), QString("2000"));
    // The graph shows every point: its scroll bar does nothing.
    view.ExecuteCommand(FuncCmd::kGraph);
    QVERIFY(!pBar->isEnabled());
    pBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(view.FirstRow(), 20);
}

void FuncViewTest::GraphClickHitsTheNearestPointAndShowsTheRange() {
    CTestProject project(2);
    AddWordFunc(project.doc, 10);
    CFuncView view(project.doc);
    view.resize(700, 500);
    view.InitialUpdate();
    view.ExecuteCommand(FuncCmd::kGraph);
    const QPoint pt3 = view.ToScreen(700, 30);
    const QPoint pt6 = view.ToScreen(400, 60);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, pt3 + QPoint(2, 1));
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ShiftModifier, pt6 - QPoint(1, 3));
    QCOMPARE(view.SelStart(), 3);
    QCOMPARE(view.SelEnd(), 6);
    // Points 3 to 6 (0-based) read "4-7"; each image's y and x ranges follow in its colour.
    const QStringList lines = view.GraphTextLines();
    QCOMPARE(lines.value(0), QString("4-7"));
    QCOMPARE(lines.value(1), QString("  30-  60\t 700- 400"));
    QCOMPARE(lines.value(2), QString("  35-  65\t 700- 400"));
    // Far from every point a click selects nothing.
    QCOMPARE(view.HitTest(pt3.x() + 3 * view.GraphCharWidth(), pt3.y()), -3);
    // The selection line is drawn in yellow between the selected points.
    const QImage image = Picture(view);
    QVERIFY(CountColour(image, QColor(255, 255, 0), QRect(pt3, pt6).normalized()) > 20);
}

void FuncViewTest::RightDragAdjustsXAndY() {
    CTestProject project(1);
    COrvelDoc& doc = project.doc;
    CFuncRes* f = AddWordFunc(doc, 4);
    CFuncView view(doc);
    view.resize(600, 400);
    view.InitialUpdate();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTest::keyClick(&view, Qt::Key_Up, Qt::ShiftModifier); // points 0 and 1
    const QPoint local(100, 60);
    const QPoint ptPress = view.mapToGlobal(local);
    SendMouse(&view, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, local, ptPress);
    QCOMPARE(view.cursor().shape(), Qt::BlankCursor);
    // 16 pixels up and 10 to the right: 2 x y Adjust and 1 x x Adjust.
    SendMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, local,
              ptPress + QPoint(10, -16));
    QCOMPARE(f->ReadRaw(0, 0, 0), 400 + 3);
    QCOMPARE(f->ReadRaw(0, 1, 0), 0 + 4);
    QCOMPARE(f->ReadRaw(1, 0, 0), 300 + 3);
    QCOMPARE(f->ReadRaw(1, 1, 0), 10 + 4);
    QCOMPARE(f->ReadRaw(2, 1, 0), 20); // not selected
    // With Ctrl the Alt steps: 8 down from where the pointer now waits.
    const QPoint ptWait = QCursor::pos();
    SendMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, local, ptWait + QPoint(0, 8),
              Qt::ControlModifier);
    QCOMPARE(f->ReadRaw(0, 1, 0), 0); // 4 - 20 stops at the word's smallest value
    QCOMPARE(f->ReadRaw(1, 1, 0), 0);
    QCOMPARE(f->ReadRaw(0, 0, 0), 403);
    SendMouse(&view, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, local, ptPress);
    QVERIFY(view.cursor().shape() != Qt::BlankCursor);
    QCOMPARE(QCursor::pos(), ptPress);
    // The cache followed every write; the whole drag is one step of the history, and its
    // undo reaches the cache through the same hints.
    QCOMPARE(view.CachedX(0, 1), 303.0);
    QCOMPARE(doc.Journal().UndoCount(), size_t(1));
    QCOMPARE(QString::fromStdString(doc.Journal().UndoName()), QString("Drag"));
    QVERIFY(doc.Undo());
    QCOMPARE(f->ReadRaw(0, 0, 0), 400);
    QCOMPARE(f->ReadRaw(0, 1, 0), 0);
    QCOMPARE(f->ReadRaw(1, 0, 0), 300);
    QCOMPARE(f->ReadRaw(1, 1, 0), 10);
    QCOMPARE(view.CachedX(0, 1), 300.0);
}

void FuncViewTest::DataIncDecAndScaleWriteThroughTheResource() {
    CTestServices services;
    CTestProject project(1);
    CFuncRes* f = AddWordFunc(project.doc, 5);
    f->m_Y.m_nFormula = 1; // y / 4
    f->m_Y.m_dScale = 4;
    f->m_Y.m_strFormat = "%4.2f";
    CFuncView view(project.doc);
    view.InitialUpdate();
    QTest::keyClick(&view, Qt::Key_Up);
    services.m_values.m_Points.push_back({1234.0, 7.9});
    view.ExecuteCommand(Cmd::kData);
    QCOMPARE(services.m_values.m_LastPoint.dX, 400.0);
    QCOMPARE(services.m_values.m_LastPoint.dY, 2.5);
    QCOMPARE(f->ReadRaw(1, 0, 0), 1234);
    QCOMPARE(f->ReadRaw(1, 1, 0), 32); // 7.9 x 4 = 31.6: the nearest raw value
    QCOMPARE(view.CellText(1, 0, 1), QString("8.00"));
    // Inc / Dec by the axis steps; Ctrl variants by the Alt steps.
    view.ExecuteCommand(FuncCmd::kIncY);
    view.ExecuteCommand(FuncCmd::kAltDecY);
    QCOMPARE(f->ReadRaw(1, 1, 0), 32 + 2 - 20);
    view.ExecuteCommand(FuncCmd::kDecX);
    view.ExecuteCommand(FuncCmd::kAltIncX);
    QCOMPARE(f->ReadRaw(1, 0, 0), 1234 - 3 + 30);
    // Scale multiplies the selected y values only.
    view.ExecuteCommand(FuncCmd::kSelectAll);
    ScaleRequest scale;
    scale.dMultiply = 2.0;
    scale.dAdd = 1.0;
    services.m_values.m_Scales.push_back(scale);
    view.ExecuteCommand(FuncCmd::kScale);
    QCOMPARE(f->ReadRaw(2, 1, 0), (20 / 4 * 2 + 1) * 4);
    QCOMPARE(f->ReadRaw(2, 0, 0), 300);
    QCOMPARE(view.CachedY(0, 2), 11.0);
    // A double-click on a point enters its value.
    view.ExecuteCommand(FuncCmd::kNumbers);
    const CFuncLayout& l = view.Layout();
    services.m_values.m_Points.push_back({55.0, 1.0});
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier,
                       QPoint(200, l.m_nHeaderHeight + 4 * l.m_nRowHeight + 3));
    QCOMPARE(view.SelStart(), 4);
    QCOMPARE(f->ReadRaw(4, 0, 0), 55);
}

// Typed into the real point dialog: a y past the word's largest value writes neither x nor y,
// and one message names the point and the range.
void FuncViewTest::TypedValuePastTheLimitIsRefused() {
    struct CQtServices : CTestServices {
        ValueDialogs& ValueDialogsFor() override { return m_qt; }
        CQtValueDialogs m_qt;
    } services;
    CTestProject project(1);
    CFuncRes* f = AddWordFunc(project.doc, 5);
    CFuncView view(project.doc);
    view.resize(600, 400);
    view.InitialUpdate();
    view.ExecuteCommand(FuncCmd::kNumbers);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QString strName;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] {
        auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!pDialog) return;
        timer.stop();
        strName = pDialog->objectName();
        auto* pY = pDialog->findChild<QLineEdit*>("ctl1089");
        auto* pX = pDialog->findChild<QLineEdit*>("ctl1088");
        if (!pY || !pX) return pDialog->reject();
        pY->selectAll();
        QTest::keyClicks(pY, "70000");
        pX->selectAll();
        QTest::keyClicks(pX, "123");
        QTest::keyClick(pX, Qt::Key_Return);
    });
    timer.start(10);
    const CFuncLayout& l = view.Layout();
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier,
                       QPoint(200, l.m_nHeaderHeight + 2 * l.m_nRowHeight + 3));
    QCOMPARE(strName, QString("dialog168"));
    QCOMPARE(f->ReadRaw(2, 0, 0), 300);
    QCOMPARE(f->ReadRaw(2, 1, 0), 20);
    QCOMPARE(services.m_prompts.m_nMessages, 1);
    QCOMPARE(QString::fromStdString(services.m_prompts.m_strLastMessage),
             QString("Cannot store 70000 in \"Load\" at y of point 3: it holds 0 to 65535. "
                     "Nothing was written."));
}

void FuncViewTest::CopyPasteAndCopyFrom() {
    CTestServices services;
    CTestProject project(3);
    COrvelDoc& doc = project.doc;
    CFuncRes* f = AddWordFunc(doc, 6);
    CFuncView view(doc);
    view.InitialUpdate();
    QVERIFY(!view.IsCommandEnabled(Cmd::kEditPaste)); // empty clipboard
    // Copy points 1..2 of memory 1, then paste them onto 3..4.
    QTest::keyClick(&view, Qt::Key_Up);
    QTest::keyClick(&view, Qt::Key_Up, Qt::ShiftModifier);
    view.ExecuteCommand(Cmd::kEditCopy);
    QCOMPARE(QApplication::clipboard()->text(), QString("500\t10\n400\t20\n"));
    QTest::keyClick(&view, Qt::Key_Up);
    QTest::keyClick(&view, Qt::Key_Up);
    QVERIFY(!view.IsCommandEnabled(Cmd::kEditPaste)); // two rows, one point selected
    QTest::keyClick(&view, Qt::Key_Up, Qt::ShiftModifier);
    QVERIFY(view.IsCommandEnabled(Cmd::kEditPaste));
    view.ExecuteCommand(Cmd::kEditPaste);
    QCOMPARE(f->ReadRaw(3, 0, 0), 500);
    QCOMPARE(f->ReadRaw(4, 1, 0), 20);
    // A map copy of three columns does not paste.
    ValueClipboard::Instance().Reset(3, 2);
    QVERIFY(!view.IsCommandEnabled(Cmd::kEditPaste));
    // Copy From memory 3 with paste: points 3..4 take memory 3's raw values.
    CopyFromRequest from;
    from.nSource = 1;
    from.bPaste = true;
    services.m_values.m_CopyFroms.push_back(from);
    QVERIFY(view.IsCommandEnabled(FuncCmd::kCopyFrom));
    view.ExecuteCommand(FuncCmd::kCopyFrom);
    QCOMPARE(services.m_values.m_LastCopyFrom.nImages, 3);
    QCOMPARE(f->ReadRaw(3, 1, 0), 30 + 10);
    QCOMPARE(f->ReadRaw(4, 0, 0), 200);
    // A source that holds no image copies nothing.
    from.nSource = 2;
    services.m_values.m_CopyFroms.push_back(from);
    view.ExecuteCommand(FuncCmd::kCopyFrom);
    QCOMPARE(f->ReadRaw(3, 1, 0), 40);
}

void FuncViewTest::PasteTextWritesOnlyAWholeValidText() {
    CTestServices services;
    CTestProject project(1);
    CFuncRes* f = AddWordFunc(project.doc, 6);
    f->m_Y.m_dScale = 0.004; // raw 3 shows 0.012, whose inverse truncates to 2
    f->m_Y.m_strFormat = "%5.3f";
    CFuncView view(project.doc);
    view.InitialUpdate();
    QClipboard* pClip = QApplication::clipboard();
    auto rawY = [&] {
        QList<int> v;
        for (int i = 0; i < 6; ++i)
            v << f->ReadRaw(i, 1, 0);
        return v;
    };
    const QList<int> before = rawY();
    // Texts that are refused write nothing and say why.
    struct Refused {
        const char* pszText;
        int nSelectFrom, nSelectTo;
    } refused[] = {{"1\n2\nabc\n", 0, 0}, {"1\t2\n3\n", 0, 0}, {"1\t2\t3\n", 0, 0}, {"\n\n", 0, 0},
                   {"nan\n", 0, 0},       {"1e999\n", 0, 0},   {"1\n2\n", 0, 2}};
    for (const Refused& r : refused) {
        pClip->setText(r.pszText);
        view.SelectPoint(r.nSelectFrom);
        view.ExtendSelection(r.nSelectTo);
        const int nMessages = services.m_prompts.m_nMessages;
        view.ExecuteCommand(Cmd::kEditPasteText);
        QVERIFY2(services.m_prompts.m_nMessages == nMessages + 1, r.pszText);
        QCOMPARE(rawY(), before);
    }
    QCOMPARE(services.m_prompts.m_strLastMessage,
             std::string("The clipboard text has 2 rows; the selection holds 3 points."));
    // More rows than there is room for, from one point to the last or in a range: the same
    // message asks whether the part that fits goes in; No writes nothing, Yes the room.
    struct Cut {
        int nSelectFrom, nSelectTo;
        const char* pszQuestion;
    } cuts[] = {{4, 4, "The clipboard text has 3 rows; the selection holds 2 points."},
                {0, 1, "The clipboard text has 3 rows; the selection holds 2 points."}};
    for (const Cut& c : cuts) {
        pClip->setText("1\n2\n3\n");
        for (const bool bYes : {false, true}) {
            view.SelectPoint(c.nSelectFrom);
            view.ExtendSelection(c.nSelectTo);
            services.m_prompts.m_bAnswer = bYes;
            view.ExecuteCommand(Cmd::kEditPasteText);
            QCOMPARE(services.m_prompts.m_strLastQuestion,
                     std::string(c.pszQuestion) + "\n\nPaste the part that fits?");
            QList<int> expected = before;
            if (bYes) expected[c.nSelectFrom] = 250, expected[c.nSelectFrom + 1] = 500; // y x 250
            QCOMPARE(rawY(), expected);
        }
        services.m_prompts.m_bAnswer = true;
        for (int i = 0; i < 6; ++i)
            f->WriteRaw(i, 1, before[i]);
    }
    // One column: y values from the selected point on, x untouched.
    view.SelectPoint(1);
    pClip->setText("0.012\r\n0.1\r\n\r\n");
    view.ExecuteCommand(Cmd::kEditPasteText);
    QCOMPARE(f->ReadRaw(1, 1, 0), 3);
    QCOMPARE(f->ReadRaw(2, 1, 0), 25);
    QCOMPARE(f->ReadRaw(1, 0, 0), 500);
    // Two columns, copied from the view and pasted elsewhere: the same raw values.
    view.SelectPoint(1);
    view.ExtendSelection(2);
    view.ExecuteCommand(Cmd::kEditCopy);
    view.SelectPoint(4);
    view.ExtendSelection(5);
    view.ExecuteCommand(Cmd::kEditPasteText);
    QCOMPARE(f->ReadRaw(4, 0, 0), 500);
    QCOMPARE(f->ReadRaw(4, 1, 0), 3);
    QCOMPARE(f->ReadRaw(5, 0, 0), 400);
    QCOMPARE(f->ReadRaw(5, 1, 0), 25);
    QCOMPARE(PointText::Parse("1;2\n3 4\n").second, std::vector<double>({2, 4}));
}

void FuncViewTest::ByteHintRefreshesOneRow() {
    CTestProject project(2);
    COrvelDoc& doc = project.doc;
    CFuncRes* f = AddWordFunc(doc, 8);
    CFuncView view(doc);
    view.resize(600, 400);
    view.InitialUpdate();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    CPaintRecorder paints(&view);
    // The y word of point 5 changes (its high byte, from another view).
    doc.WriteValue(f->PointAddress(5, 1) + 1, 0x01, 0x01);
    QTRY_VERIFY(paints.m_nPaints > 0);
    QCOMPARE(view.CachedY(0, 5), 50.0 + 256);
    QCOMPARE(view.CachedY(1, 5), 55.0); // memory 2 untouched
    const CFuncLayout& l = view.Layout();
    const QRect rcRow(l.m_nIndexWidth, l.m_nHeaderHeight + 5 * l.m_nRowHeight, 3 * l.m_nColWidth,
                      l.m_nRowHeight);
    QCOMPARE(paints.m_region, QRegion(rcRow));
    // A byte outside the function repaints nothing.
    paints.Clear();
    doc.WriteValue(0x10, 0x01, 7);
    doc.WriteValue(f->PointAddress(0, 0), 0x01, 9);
    QTRY_VERIFY(paints.m_nPaints > 0);
    QCOMPARE(paints.m_region, QRegion(rcRow.translated(0, -5 * l.m_nRowHeight)));
    QCOMPARE(view.CachedX(0, 0), double(0x300 + 9));
    // Tables that share their bytes: every point on the byte is refreshed.
    f->m_Y.m_nAddress = f->m_X.m_nAddress;
    doc.Notify(nullptr, HINT_FUNC_CHANGED, f);
    doc.WriteValue(f->PointAddress(2, 0), 0x22, 0x1234);
    QCOMPARE(view.CachedX(0, 2), double(0x1234));
    QCOMPARE(view.CachedY(0, 2), double(0x1234));
}

void FuncViewTest::FunctionHintsReloadAndClose() {
    CTestProject project(1);
    COrvelDoc& doc = project.doc;
    CFuncRes* f = AddWordFunc(doc, 8);
    AddWordFunc(doc, 3, 0x80, "Other");
    QMdiArea area;
    CFuncView* pView = new CFuncView(doc);
    QPointer<QMdiSubWindow> pFrame = area.addSubWindow(pView);
    pFrame->setAttribute(Qt::WA_DeleteOnClose);
    pView->InitialUpdate();
    area.show();
    pView->ExecuteCommand(FuncCmd::kSelectAll);
    // A changed definition (as the dialog leaves it) reloads, selection back at point 0.
    f->m_nSize = 3;
    doc.Notify(nullptr, HINT_FUNC_CHANGED, f);
    QCOMPARE(pView->SelEnd(), 0);
    pView->ExecuteCommand(FuncCmd::kSelectAll);
    QCOMPARE(pView->SelEnd(), 2);
    pView->ExecuteCommand(FuncCmd::kAutoScale);
    QCOMPARE(f->m_Y.m_dMax, 20.0 + 2 * 2.0);
    // Another function's hints change nothing.
    doc.Notify(nullptr, HINT_FUNC_CHANGED, doc.m_Funcs[1].get());
    pView->ExecuteCommand(FuncCmd::kSelectAll);
    QCOMPARE(pView->SelEnd(), 2);
    doc.DeleteFunc(doc.m_Funcs[1].get());
    QVERIFY(pFrame);
    // Deleting the function shown closes the window once the deletion has returned.
    doc.DeleteFunc(f);
    QVERIFY(pFrame);
    QCOMPARE(pView->Function(), nullptr);
    Picture(*pView); // paints nothing of the gone function
    QTRY_VERIFY(!pFrame);
}

void FuncViewTest::TabMovesToTheNextFunctionWithWrap() {
    CTestProject project(1);
    COrvelDoc& doc = project.doc;
    AddWordFunc(doc, 4, 0x20, "A");
    AddWordFunc(doc, 5, 0x40, "B");
    AddWordFunc(doc, 6, 0x60, "C");
    doc.m_pViewFunc = doc.m_Funcs[1].get();
    CFuncView view(doc);
    view.InitialUpdate();
    QTest::keyClick(&view, Qt::Key_Up);
    QTest::keyClick(&view, Qt::Key_Tab);
    QCOMPARE(view.CaptionSuffix(), QString("C"));
    QCOMPARE(view.Cursor(), 0);
    QTest::keyClick(&view, Qt::Key_Tab); // the last wraps to the first
    QCOMPARE(view.CaptionSuffix(), QString("A"));
    QTest::keyClick(&view, Qt::Key_Up);
    QTest::keyClick(&view, Qt::Key_Tab, Qt::ShiftModifier); // reloads only
    QCOMPARE(view.CaptionSuffix(), QString("A"));
    QCOMPARE(view.Cursor(), 0);
}

void FuncViewTest::HexLeavesTheRequestForTheLowerTable() {
    CFuncServices services;
    CTestProject project(1);
    COrvelDoc& doc = project.doc;
    CFuncRes* f = AddWordFunc(doc, 7, 0x40);
    CFuncView view(doc);
    view.InitialUpdate();
    struct Case {
        int nX, nY, nXStep, nYStep;
        int nTop, nCols, nType;
    } cases[] = {{0x40, 0x42, 4, 4, 0x40, 4, 0x22},
                 {0x42, 0x40, -4, -6, 0x40, 6, 0x12},
                 {0x40, 0x40, 4, 2, 0x40, 2, 0x12}}; // equal: the y table
    for (const Case& c : cases) {
        f->m_X.m_nAddress = c.nX;
        f->m_Y.m_nAddress = c.nY;
        f->m_X.m_nStep = c.nXStep;
        f->m_Y.m_nStep = c.nYStep;
        f->m_Y.m_nType = 0x12;
        services.m_opened.clear();
        view.ExecuteCommand(FuncCmd::kHex);
        HexViewRequest request;
        QVERIFY(doc.TakeHexViewRequest(request));
        QCOMPARE(request.nTop, c.nTop);
        QCOMPARE(request.nCols, c.nCols);
        QCOMPARE(request.nType, c.nType);
        QCOMPARE(request.nRows, 7);
        QCOMPARE(services.m_opened, std::vector<int>{ViewKindId::kHex});
    }
}

void FuncViewTest::FontBroadcastFollowsTheFace() {
    CTestProject project(1);
    AddWordFunc(project.doc, 4);
    CFuncView view(project.doc);
    view.InitialUpdate();
    const int cw = view.CharWidth();
    const int gcw = view.GraphCharWidth();
    QFont text = TestDisplaySettings().m_TextFont;
    text.setPixelSize(26);
    TestDisplaySettings().m_TextFont = text;
    QFont graphic = TestDisplaySettings().m_GraphicFont;
    graphic.setPixelSize(24);
    TestDisplaySettings().m_GraphicFont = graphic;
    CFontChangeEvent graphicChange(ViewEvent::kGraphicFont);
    QApplication::sendEvent(&view, &graphicChange); // the table ignores the graphic font
    QCOMPARE(view.CharWidth(), cw);
    CFontChangeEvent textChange(ViewEvent::kTextFont);
    QApplication::sendEvent(&view, &textChange);
    QVERIFY(view.CharWidth() > cw);
    QCOMPARE(view.Layout().m_nIndexWidth, 5 * view.CharWidth());
    QVERIFY(view.GraphCharWidth() > gcw);
}

void FuncViewTest::KindCarriesMenuAndKeys() {
    const CViewKind kind = FuncViewKind();
    QCOMPARE(kind.nId, 133);
    QCOMPARE(kind.nOpenCommand, Cmd::kNewFunc);
    auto idOf = [&](const QKeySequence& key) {
        for (const CKeyBinding& b : kind.keys)
            if (b.key == key) return b.nId;
        return 0;
    };
    QCOMPARE(idOf(QKeySequence(Qt::Key_F6)), 32779);
    QCOMPARE(idOf(QKeySequence(Qt::Key_F7)), 32778);
    QCOMPARE(idOf(QKeySequence(Qt::Key_Equal)), 32825);
    QCOMPARE(idOf(QKeySequence(Qt::Key_Underscore)), 32826);
    QCOMPARE(idOf(QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)), 32827);
    QCOMPARE(idOf(QKeySequence(Qt::Key_Asterisk)), 32891);
    QCOMPARE(idOf(QKeySequence(Qt::Key_Slash)), 32894);
    QCOMPARE(idOf(QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Asterisk)),
             32893);
    QCOMPARE(idOf(QKeySequence(Qt::ControlModifier | Qt::Key_Return)), 32901);
    QCOMPARE(idOf(QKeySequence(Qt::AltModifier | Qt::Key_C)), 32909);
    QCOMPARE(idOf(QKeySequence(Qt::ShiftModifier | Qt::Key_Insert)), 57637);
    QCOMPARE(idOf(QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_V)),
             Cmd::kEditPasteText);
    QCOMPARE(idOf(QKeySequence(Qt::ControlModifier | Qt::Key_A)), 32902);
    QCOMPARE(idOf(QKeySequence(Qt::AltModifier | Qt::Key_Return)), 32781);
    QStringList items;
    for (const CMenuItem& popup : kind.menu)
        for (const CMenuItem& item : popup.children)
            if (item.nId >= 32778 && item.nId <= 32940) items << item.strText;
    for (const char* psz : {"&Numbers\tF6", "&Graph\tF7", "&Data...\tEnter", "Inc Y Data\t+",
                            "Alt Dec X Data\tCtrl /", "&Scale...\tCtrl+Enter",
                            "Copy From...\tAlt+C", "Paste &Text\tCtrl+Shift+V",
                            "Select A&ll\tCtrl+A", "&AutoScale", "&Normalize", "&Hex..."})
        QVERIFY2(items.contains(psz), psz);
    // Undo is shown, disabled; the faces are radio items.
    CTestProject project(1);
    AddWordFunc(project.doc, 3);
    CFuncView view(project.doc);
    view.InitialUpdate();
    QVERIFY(!view.HandlesCommand(Cmd::kEditUndo) && !view.HandlesCommand(Cmd::kEditRedo));
    QVERIFY(view.IsCommandRadio(FuncCmd::kGraph));
    QVERIFY(view.IsCommandChecked(FuncCmd::kNumbers) && !view.IsCommandChecked(FuncCmd::kGraph));
}

void FuncViewTest::PrintsAndRendersBothFaces() {
    CTestProject project(2);
    AddWordFunc(project.doc, 12);
    CFuncView view(project.doc);
    view.resize(600, 400);
    view.InitialUpdate();
    QVERIFY(view.SetRenderFace("graph"));
    QVERIFY(!view.IsNumeric());
    QVERIFY(view.SetRenderFace(""));
    QVERIFY(!view.SetRenderFace("mesh"));
    QVERIFY(view.SetRenderFace("table"));
    QVERIFY(view.IsNumeric());
    QVERIFY(view.CanPrint());
    for (bool bNumeric : {true, false}) {
        view.SetRenderFace(bNumeric ? "table" : "graph");
        QImage page(850, 1100, QImage::Format_RGB32);
        page.fill(Qt::black);
        QPainter painter(&page);
        view.PrintPage(painter, page.rect(), 0);
        painter.end();
        QVERIFY(CountColour(page, Qt::white, page.rect()) > 1000);
        // The graph prints without the selection marks.
        if (!bNumeric) QCOMPARE(CountColour(page, QColor(255, 255, 0), page.rect()), 0);
    }
    TempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.Path("func.pdf")));
    QPainter pdf(&printer);
    view.PrintPage(pdf, printer.pageLayout().paintRectPixels(printer.resolution()), 0);
    pdf.end();
    QVERIFY(TempDir::Read(dir.Path("func.pdf")).size() > 1000);
}

QTEST_MAIN(FuncViewTest)
#include "FuncViewTest.moc"

// Interpolate, Smooth, Set Value, Add and Multiply by % from the Edit menu's commands, on the
// selected points' y, through the value dialogs; the cache follows.
void FuncViewTest::BlockToolsWorkOnTheSelectedPoints() {
    CTestServices services;
    CTestProject project(1);
    CFuncRes* f = AddWordFunc(project.doc, 5); // x 500..100, y 0, 10, 20, 30, 40
    for (int i = 0; i < 5; ++i)
        f->WriteRaw(i, CFuncRes::kAxisY, i == 0 ? 100 : i == 3 ? 400 : 7);
    CFuncView view(project.doc);
    view.InitialUpdate();
    QStringList edit;
    for (const CMenuItem& popup : FuncViewKind().menu)
        for (const CMenuItem& item : popup.children)
            edit << item.strText;
    for (const char* psz : {"&Interpolate\tCtrl+I", "S&mooth...\tCtrl+M", "Set &Value...\tCtrl+E",
                            "A&dd...\tCtrl+K", "Multiply by &%...\tCtrl+U"})
        QVERIFY2(edit.contains(psz), psz);
    view.SelectPoint(0);
    QVERIFY(!view.IsCommandEnabled(FuncCmd::kInterpolate)); // one point has nothing between
    view.ExtendSelection(3);
    view.ExecuteCommand(FuncCmd::kInterpolate); // x 500, 400, 300, 200: 100 -> 400 by x
    QCOMPARE(view.CachedY(0, 1), 200.0);
    QCOMPARE(view.CachedY(0, 2), 300.0);
    services.m_values.m_Smooths = {SmoothRequest()};
    view.ExecuteCommand(FuncCmd::kSmooth); // (100 + 200) / 2, ..., (300 + 400 + 7) / 3
    QCOMPARE(f->ReadRaw(0, CFuncRes::kAxisY, 0), 150);
    QCOMPARE(f->ReadRaw(3, CFuncRes::kAxisY, 0), 236);
    QCOMPARE(f->ReadRaw(4, CFuncRes::kAxisY, 0), 7); // not selected
    services.m_values.m_Changes = {20, 50, 12};
    view.ExecuteCommand(Cmd::kAddValue);
    QCOMPARE(f->ReadRaw(0, CFuncRes::kAxisY, 0), 170);
    view.ExecuteCommand(Cmd::kMultiplyValue);
    QCOMPARE(f->ReadRaw(0, CFuncRes::kAxisY, 0), 85);
    QCOMPARE(services.m_values.m_LastChange.dValue, 100.0);
    view.ExecuteCommand(Cmd::kSetValue);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(view.CachedY(0, i), 12.0);
    QCOMPARE(QString::fromStdString(services.m_values.m_strLastLabel),
             QString("\"Load\", y of points 1 to 4\nStores 0 to 65535"));
    // A value the word cannot hold: nothing written, the tuner told which point.
    services.m_values.m_Changes = {-13};
    view.ExecuteCommand(Cmd::kAddValue);
    QCOMPARE(f->ReadRaw(0, CFuncRes::kAxisY, 0), 12);
    QVERIFY(services.m_prompts.m_strLastMessage.find("at y of point 1") != std::string::npos);
}

// The graph of a real function opens on the values in memory with a margin, not on the
// whole range of its data type, unless its definition sets a narrower range.
void FuncViewTest::RealFunctionsOpenFittedToTheirValues() {
    CTestProject project;
    COrvelDoc& doc = project.doc;
    QCOMPARE(doc.LoadMemory(TARVELO_FIXTURES "/images/A1C.bin"), 0);
    XdfImportReport report;
    QCOMPARE(ImportXdf(doc, TARVELO_FIXTURES "/xdf/A1C_200702.xdf", report), 0);
    int nFitted = 0;
    for (const auto& pFunc : doc.m_Funcs) {
        CFuncRes* f = &*pFunc;
        if (f->PointCount() < 2 || SetsNarrowRange(f->m_Y)) continue;
        double lo = INFINITY, hi = -INFINITY;
        for (int i = 0; i < f->PointCount(); ++i) {
            const double y = f->GetEng(f->PointAddress(i, CFuncRes::kAxisY), CFuncRes::kAxisY, 0);
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
        if (!(hi > lo)) continue;
        doc.m_pViewFunc = f;
        CFuncView view(doc);
        view.resize(600, 400);
        view.InitialUpdate();
        view.ExecuteCommand(FuncCmd::kGraph);
        const CGraphAxis y = view.Mapping().Y();
        const double margin = (hi - lo) * 0.1 + 1e-9 * std::fabs(hi);
        QVERIFY2(y.dMin <= lo && y.dMin >= lo - margin && y.dMax >= hi && y.dMax <= hi + margin,
                 qPrintable(QString("%1: %2..%3 for values %4..%5")
                                .arg(QString::fromStdString(f->m_strName))
                                .arg(y.dMin)
                                .arg(y.dMax)
                                .arg(lo)
                                .arg(hi)));
        ++nFitted;
    }
    QVERIFY(nFitted > 10);
}

// The tip over a table cell: x or y of the point under it, its address, memory 1's raw value,
// every image's value and its difference to memory 1; the graph's points give their y.
void FuncViewTest::ToolTipsNameThePointsValueInEveryImage() {
    CTestProject project(2);
    CFuncRes* f = AddWordFunc(project.doc, 4); // point 1: x 300, y 10 (memory 2: 15)
    CFuncView view(project.doc);
    view.resize(600, 400);
    view.InitialUpdate();
    const int y = view.RowRect(1).top() + 2;
    const CFuncLayout& l = view.Layout();
    QCOMPARE(
        view.ToolTipAt(QPoint(l.m_nYColLeft + l.m_nColWidth + 3, y)),
        QString("\"Load\", y of point 2\nAddress 0x0026, raw 0x000A (10)\n1: 10\n2: 15  (+5)"));
    QCOMPARE(view.ToolTipAt(QPoint(l.m_nIndexWidth + 3, y)),
             QString("\"Load\", x of point 2\nAddress 0x0024, raw 0x012C (300)\n1: 300 rpm\n"
                     "2: 300 rpm  (0)"));
    QVERIFY(view.ToolTipAt(QPoint(2, y)).isEmpty()); // the index column
    view.ExecuteCommand(FuncCmd::kGraph);
    const QPoint pt = view.ToScreen(view.CachedX(0, 2), view.CachedY(0, 2));
    QVERIFY(view.ToolTipAt(pt).startsWith("\"Load\", y of point 3\n"));
    (void)f;
}

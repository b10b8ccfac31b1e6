// The map view in its graph modes on a real widget with real events: catches a legend box
// that does not hide its line, digit keys or mouse drags that do not turn the graph, a
// changed byte that re-projects the wrong point or repaints the whole window, a value
// drag whose surface does not move, a graphic-font change that is not redrawn, printing
// that shows the cursor, and unevenly spaced labels drawn evenly.
#include "../ViewsTestKit.h"

#include "resources/MapRes.h"
#include "views/common/ViewEvents.h"
#include "views/common/ViewPicture.h"
#include "views/map/LegendWnd.h"
#include "views/map/MapView.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QtTest>

namespace {

// A column step of 1 and a row step of nCols pack the cells row after row from m_nAddress: in a
// map of five columns, column 2 of row 2 lies 2 + 2 * 5 = 12 bytes on. The range 0 to 255 holds
// every value a byte can take. The map is also made the document's view map, because the tests
// hand CMapView nothing but the document.
CMapRes* AddGraphMap(COrvelDoc& doc, int nCols, int nRows) {
    CMapRes* m = doc.AddMap();
    m->m_strName = "Spark";
    m->m_nAddress = 0x10;
    m->m_nType = 0x01;
    m->m_nCols = nCols;
    m->m_nRows = nRows;
    m->m_nColStep = 1;
    m->m_nRowStep = nCols;
    m->m_strFormat = "%3.0f";
    m->m_dMin = 0;
    m->m_dMax = 255;
    doc.m_pViewMap = m;
    return m;
}

// Raw bytes of a smooth surface in every image, each image a little higher.
void FillSurface(COrvelDoc& doc, const CMapRes& m) {
    // The bytes go straight into each image's data and not through WriteRaw, so the tests that
    // need a surface call this before they create the view. At column 2, row 2, image 0 gets 40 +
    // 40 + 20 = 100 and image 1 gets 115.
    for (int k = 0; k < doc.m_nCount; ++k)
        for (int r = 0; r < m.m_nRows; ++r)
            for (int c = 0; c < m.m_nCols; ++c)
                doc.m_Image[static_cast<size_t>(k)].m_pData[m.CellAddress(c, r)] =
                    static_cast<uint8_t>(40 + c * 20 + r * 10 + k * 15);
}

// Local and global positions are passed separately so that a drag can move one and hold the other
// still, as the value drag does. button is the one that changed, NoButton for a move, while
// buttons is what is held down after the event. sendEvent returns only when the widget has handled
// the event, so results can be checked on the next line.
void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
               const QPoint& local, const QPoint& global,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(local), QPointF(global), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

// The mask drops the alpha byte, so pixels match by red, green and blue alone, whatever alpha an
// image carries. Each comparison adds 0 or 1 to the count.
int CountColor(const QImage& image, QRgb rgb) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
    return n;
}

// Keeps the last rotation text sent to the services, so a test can compare what was announced with
// what the view itself returns.
struct CRotationServices : CTestServices {
    void SetRotationText(const QString& strText) override { m_strRotation = strText; }
    QString m_strRotation;
};

} // namespace

class MapViewGraphTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function. The display settings are shared by all of them
    // and some tests leave them changed: the font test ends with a 20-pixel font, the double
    // buffering test with m_bDoubleBuffer off. Without the reset, a result would depend on which
    // tests ran earlier.
    void init() {
        UseTestFont();
        QFont font("Liberation Mono");
        font.setPixelSize(11);
        TestDisplaySettings().m_GraphicFont = font;
        TestDisplaySettings().m_nMapViewType = 0;
        TestDisplaySettings().m_bDoubleBuffer = true;
    }

    void LegendBoxHidesALineOfEveryImage();
    void DigitKeysAndMouseTurnTheGraph();
    void ChangedByteMovesOnePointAndRepaintsItsArea();
    void ValueDragMovesTheSurface();
    void GraphicFontChangeRedraws();
    void PrintingFillsThePageWithoutCursor();
    void LabelSpacingPlacesColumnsByTheirLabels();
    void DoubleBufferingShowsTheSameGraph();
    void OpensInTheGraphOfTheSetting();
};

void MapViewGraphTest::LegendBoxHidesALineOfEveryImage() {
    // Services and project are declared before the view here and in the other tests, so they are
    // destroyed after it and outlive it.
    CTestServices services;
    CTestProject project(2);
    CMapRes* m = AddGraphMap(project.doc, 6, 3);
    m->m_strRowLabels = "low|mid|high";
    FillSurface(project.doc, *m);
    CMapView view(project.doc);
    view.resize(500, 400);
    view.InitialUpdate();
    view.SetGraphType(MapGraphType::kRows);
    QList<CLegendWnd*> legend = view.findChildren<CLegendWnd*>();
    QCOMPARE(legend.size(), 3);
    // Ids count from 30000, so 30001 is the box of the second row, labelled "mid".
    CLegendWnd* pMid = view.findChild<CLegendWnd*>("legend30001");
    QVERIFY(pMid);
    QCOMPARE(pMid->Label(), QString("mid"));
    const QRgb crMid = pMid->Color().rgb();
    const QImage picture = ViewPicture::Paint(view, view.size());
    QVERIFY(CountColor(picture, crMid) > 50);
    // The picture shows the boxes too: the frame of the second one, and its cross.
    const QPoint box = CLegendWnd::LineRect(1).topLeft();
    QCOMPARE(picture.pixel(box + QPoint(1, 8)) & 0xFFFFFF, 0x000000u);
    QCOMPARE(picture.pixel(box + QPoint(7, 7)) & 0xFFFFFF, 0x000000u);
    QCOMPARE(picture.pixel(box + QPoint(4, 8)) & 0xFFFFFF, 0xFFFFFFu);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    CPaintRecorder recorder(&view);
    QTest::mouseClick(pMid, Qt::LeftButton, {}, QPoint(8, 8));
    QVERIFY(!pMid->IsChecked());
    QTRY_VERIFY(recorder.m_nPaints > 0); // the legend's message repaints the graph
    // Both images draw this row in the same colour, so a count of zero needs the line gone from
    // each of them.
    QCOMPARE(CountColor(ViewPicture::Paint(view, view.size()), crMid), 0);
    // The column graph has a box per column; the mesh none.
    view.SetGraphType(MapGraphType::kCols);
    // The three row boxes must be destroyed at once, not by a later event: were they still
    // children of the view, this would count nine.
    QCOMPARE(view.findChildren<CLegendWnd*>().size(), 6);
    view.SetGraphType(MapGraphType::kMesh);
    QVERIFY(view.findChildren<CLegendWnd*>().isEmpty());
}

void MapViewGraphTest::DigitKeysAndMouseTurnTheGraph() {
    CRotationServices services;
    CTestProject project(1);
    CMapRes* m = AddGraphMap(project.doc, 6, 5);
    FillSurface(project.doc, *m);
    CMapView view(project.doc);
    view.resize(500, 400);
    view.InitialUpdate();
    view.SetGraphType(MapGraphType::kMesh);
    view.show();
    view.activateWindow();
    view.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    // The cell in the last column and last row serves as a probe: it must move when the angles
    // change and return to this very pixel when they are reset.
    const QPoint before = view.Graph().CellPoint(0, 5, 4);
    QTest::keyClick(&view, '1');
    // Key 1 adds 90 degrees to Y: -45 + 90 = 45. The rotation text shows the angles with their
    // signs reversed, hence "25 -45 0".
    QCOMPARE(view.AngleY(), 45);
    QCOMPARE(view.RotationText(), QString("25 -45 0"));
    QCOMPARE(services.m_strRotation, QString("25 -45 0"));
    QVERIFY(view.Graph().CellPoint(0, 5, 4) != before);
    QTest::keyClick(&view, '8');
    QCOMPARE(view.AngleX(), -20);
    QTest::keyClick(&view, '5');
    QCOMPARE(view.RotationText(), QString("25 45 0"));
    QCOMPARE(view.Graph().CellPoint(0, 5, 4), before);
    // The middle button turns by half a degree per pixel across and tilts down the window.
    const QPoint start(250, 200);
    SendMouse(&view, QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, start,
              view.mapToGlobal(start));
    SendMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, start + QPoint(21, -10),
              view.mapToGlobal(start + QPoint(21, -10)));
    // Halves are cut off: 21 pixels across give 10 degrees, not 10.5, and 10 pixels up give -5 on
    // X.
    QCOMPARE(view.AngleY(), -45 + 10);
    QCOMPARE(view.AngleX(), -25 - 5);
    SendMouse(&view, QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton,
              start + QPoint(21, -10), view.mapToGlobal(start + QPoint(21, -10)));
    QCOMPARE(services.m_strRotation, QString("30 35 0"));
    // A left drag from the empty corner turns too and leaves the selection alone.
    view.SelectCell(2, 2);
    const QPoint corner(495, 5);
    int c = 0, r = 0;
    // The drag only turns the graph if no point lies near the press; otherwise the press would
    // select a cell. This makes sure the corner really is empty in the present view.
    QCOMPARE(view.HitTest(corner.x(), corner.y(), c, r), MapHit::kNoPointNear);
    SendMouse(&view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, corner,
              view.mapToGlobal(corner));
    SendMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, corner - QPoint(40, 0),
              view.mapToGlobal(corner - QPoint(40, 0)));
    SendMouse(&view, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton,
              corner - QPoint(40, 0), view.mapToGlobal(corner - QPoint(40, 0)));
    // 40 pixels to the left give -20 degrees on top of the -35 left by the middle button. The
    // selection rectangle below is in cells: column, row, width, height.
    QCOMPARE(view.AngleY(), -35 - 20);
    QCOMPARE(view.Selection(), QRect(2, 2, 1, 1));
    // A left press on a point still selects it.
    const QPoint pt = view.Graph().CellPoint(0, 4, 3);
    // The point was read after the last turn, since every turn moves the projected points. A click
    // without movement must leave the angle at -55.
    QTest::mouseClick(&view, Qt::LeftButton, {}, pt);
    QCOMPARE(view.Selection(), QRect(4, 3, 1, 1));
    QCOMPARE(view.AngleY(), -55);
}

void MapViewGraphTest::ChangedByteMovesOnePointAndRepaintsItsArea() {
    CTestServices services;
    CTestProject project(2);
    CMapRes* m = AddGraphMap(project.doc, 8, 8);
    FillSurface(project.doc, *m);
    CMapView view(project.doc);
    view.resize(600, 500);
    view.InitialUpdate();
    view.SetGraphType(MapGraphType::kSolid);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Lets paints left over from showing the window finish before the recorder starts. A late full
    // repaint would enlarge the recorded region and break the upper bound checked below.
    QTest::qWait(20);
    const CMapGraph& graph = view.Graph();
    // These are copies of the points before the write, while graph refers to the view's own graph
    // and shows the state after it.
    const std::vector<QPoint> points = graph.Points(0);
    const std::vector<QPoint> other = graph.Points(1);
    const QRect rcOld = graph.CellsRect(3, 4, 3, 4);
    CPaintRecorder recorder(&view);
    m->WriteRaw(m->CellAddress(3, 4), 250);
    QCOMPARE(view.Value(0, 3, 4), 250.0);
    // Only the first 64 entries are compared. They hold the points row by row; a second copy,
    // column by column, follows them, and there the same moved cell would be counted again.
    int nMoved = 0;
    for (size_t i = 0; i < 64; ++i)
        nMoved += graph.Points(0)[i] != points[i];
    QCOMPARE(nMoved, 1);
    // The cell goes from 40 + 60 + 40 = 140 up to 250, and a higher value lies nearer the top of
    // the window, at a smaller y.
    QVERIFY(graph.CellPoint(0, 3, 4).y() < points[4 * 8 + 3].y());
    QCOMPARE(graph.Points(1), other);
    QTRY_VERIFY(recorder.m_nPaints > 0);
    // The repaint covers where the cell and its neighbours were and are, and no more.
    const QRect rcNew = graph.CellsRect(3, 4, 3, 4);
    const QRect rcPainted = recorder.m_region.boundingRect();
    QVERIFY(rcPainted.contains(rcNew & view.ClientRect()));
    QVERIFY(rcPainted.contains(rcOld & view.ClientRect()));
    // Upper bound: nothing outside the rectangle around the old and new areas may be painted. The
    // two checks above are the lower bound, cut to the client area because a cell's rectangle can
    // reach past it.
    QVERIFY((rcOld | rcNew).contains(rcPainted));
    // Keeps the bound above meaningful: if CellsRect itself grew to nearly the whole window,
    // containment alone would still pass. The limit is 75000 of 300000 pixels.
    QVERIFY(rcPainted.width() * rcPainted.height() < 600 * 500 / 4);
}

void MapViewGraphTest::ValueDragMovesTheSurface() {
    CTestServices services;
    CTestProject project(1);
    CMapRes* m = AddGraphMap(project.doc, 5, 5);
    FillSurface(project.doc, *m);
    m->m_nAdjust = 4;
    CMapView view(project.doc);
    view.resize(600, 500);
    view.InitialUpdate();
    view.SetGraphType(MapGraphType::kMesh);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.SelectCell(2, 2);
    const QPoint local = view.Graph().CellPoint(0, 2, 2);
    const QPoint ptPress = view.mapToGlobal(local);
    CPaintRecorder recorder(&view);
    SendMouse(&view, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, local, ptPress);
    int nLastY = local.y();
    for (int i = 1; i <= 3; ++i) {
        // Eight pixels up from where the pointer waits: one step of Adjust each time.
        const QPoint ptFrom = i == 1 ? ptPress : QCursor::pos();
        SendMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, local,
                  ptFrom - QPoint(0, 8));
        // The cell starts at 100 and gains m_nAdjust at each step: 104, 108, 112.
        QCOMPARE(m->ReadRaw(m->CellAddress(2, 2), 0), 40 + 2 * 20 + 2 * 10 + 4 * i);
        const int y = view.Graph().CellPoint(0, 2, 2).y();
        QVERIFY(y < nLastY); // the point rises with its value at once
        nLastY = y;
        // Forgets the paints of earlier steps. The repaint for this step is still queued and
        // arrives while QTRY_VERIFY runs the event loop.
        recorder.Clear();
        QTRY_VERIFY(recorder.m_nPaints > 0);
        QVERIFY(recorder.m_region.boundingRect().contains(view.Graph().CellPoint(0, 2, 2)));
    }
    SendMouse(&view, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, local, ptPress);
}

void MapViewGraphTest::GraphicFontChangeRedraws() {
    CTestServices services;
    CTestProject project(1);
    CMapRes* m = AddGraphMap(project.doc, 6, 5);
    FillSurface(project.doc, *m);
    CMapView view(project.doc);
    view.resize(500, 400);
    view.InitialUpdate();
    view.SetGraphType(MapGraphType::kMesh);
    const QImage before = ViewPicture::Paint(view, view.size());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    CPaintRecorder recorder(&view);
    QFont big("Liberation Mono");
    big.setPixelSize(20);
    // The new font must be in the settings before the event is sent, because the event names only
    // the kind of change and not the font.
    TestDisplaySettings().m_GraphicFont = big;
    CFontChangeEvent graphic(ViewEvent::kGraphicFont);
    QApplication::sendEvent(&view, &graphic);
    // Checked apart from the picture below: ViewPicture::Paint draws on demand, so it could show
    // the new font even if the view had never asked for a repaint.
    QTRY_VERIFY(recorder.m_nPaints > 0);
    QVERIFY(ViewPicture::Paint(view, view.size()) != before);
}

void MapViewGraphTest::PrintingFillsThePageWithoutCursor() {
    CTestServices services;
    CTestProject project(1);
    CMapRes* m = AddGraphMap(project.doc, 6, 5);
    FillSurface(project.doc, *m);
    CMapView view(project.doc);
    view.resize(400, 300);
    view.InitialUpdate();
    view.SetGraphType(MapGraphType::kMesh);
    view.SelectCell(2, 2);
    const QRgb yellow = qRgb(255, 255, 0);
    QVERIFY(CountColor(ViewPicture::Paint(view, view.size()), yellow) > 30);
    QImage page(1200, 900, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The inner block ends the painter before the page's pixels are read.
        QPainter painter(&page);
        view.PrintPage(painter, page.rect(), 0);
    }
    QCOMPARE(CountColor(page, yellow), 0);
    // Drawn at the client size and scaled to the page: the box reaches across the page.
    int nLeft = page.width(), nRight = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if ((page.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                nLeft = std::min(nLeft, x);
                nRight = std::max(nRight, x);
            }
    QVERIFY(nRight - nLeft > page.width() / 2);
    // Printing must not change the view: the selection mark is back in the next window picture.
    QVERIFY(CountColor(ViewPicture::Paint(view, view.size()), yellow) > 30);
}

void MapViewGraphTest::LabelSpacingPlacesColumnsByTheirLabels() {
    CTestServices services;
    CTestProject project(1);
    CMapRes* m = AddGraphMap(project.doc, 4, 3);
    // The gaps between the labels are 500, 1000 and 2000, so the columns must stand 1 : 2 : 4
    // apart. Only x positions are compared, so no surface is filled in.
    m->m_strColLabels = "500|1000|2000|4000";
    m->m_nColOptions = 1;
    CMapView view(project.doc);
    view.resize(600, 400);
    view.InitialUpdate();
    view.SetGraphType(MapGraphType::kRows);
    const int x0 = view.Graph().CellPoint(0, 0, 0).x(), x1 = view.Graph().CellPoint(0, 1, 0).x();
    const int x2 = view.Graph().CellPoint(0, 2, 0).x(), x3 = view.Graph().CellPoint(0, 3, 0).x();
    // Each point is truncated on its own: allow a pixel or two per difference.
    QVERIFY(std::abs((x2 - x1) - 2 * (x1 - x0)) <= 3);
    // Truncation shifts each point by less than one pixel. With x1 - x0 taken four times, the
    // error stays below 1 + 4 = 5; for the factor of two above, below 3.
    QVERIFY(std::abs((x3 - x2) - 4 * (x1 - x0)) <= 5);
    m->m_nColOptions = 0;
    // Writing a plain field tells the view nothing, so the map is set again and the layout
    // recalculated before the even spacing is measured.
    view.SetMap(m);
    view.RecalcLayout();
    const int d1 = view.Graph().CellPoint(0, 1, 0).x() - view.Graph().CellPoint(0, 0, 0).x();
    const int d3 = view.Graph().CellPoint(0, 3, 0).x() - view.Graph().CellPoint(0, 2, 0).x();
    QVERIFY(std::abs(d1 - d3) <= 1);
}

void MapViewGraphTest::DoubleBufferingShowsTheSameGraph() {
    CTestServices services;
    CTestProject project(2);
    CMapRes* m = AddGraphMap(project.doc, 8, 6);
    m->m_bBrowse = true;
    FillSurface(project.doc, *m);
    CMapView view(project.doc);
    view.resize(500, 400);
    view.InitialUpdate();
    view.SetGraphType(MapGraphType::kSolid);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The nearest quad, drawn last, shows whatever the path.
    const QRgb crTop = view.Graph().Quads().back().crColor;
    for (bool bDouble : {true, false}) {
        TestDisplaySettings().m_bDoubleBuffer = bDouble;
        const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(CountColor(shot, crTop) > 10);
        QVERIFY(CountColor(shot, qRgb(0, 0, 0)) > 500); // outlines, labels, browse line
    }
}

void MapViewGraphTest::OpensInTheGraphOfTheSetting() {
    CTestServices services;
    CTestProject project(1);
    CMapRes* m = AddGraphMap(project.doc, 6, 5);
    FillSurface(project.doc, *m);
    // Set before the view is created, as the setting is what picks the opening graph; SetGraphType
    // is not called in this test.
    TestDisplaySettings().m_nMapViewType = 2;
    CMapView view(project.doc);
    view.resize(500, 400);
    view.InitialUpdate();
    // Put back before the checks, which shows that the open view keeps its graph type when the
    // setting changes.
    TestDisplaySettings().m_nMapViewType = 0;
    QCOMPARE(view.Graph().GraphType(), MapGraphType::kSolid);
    // One quad lies between each pair of neighbouring columns and rows, so 6 x 5 cells give 5 * 4
    // = 20.
    QCOMPARE(static_cast<int>(view.Graph().Quads().size()), 5 * 4);
    const QImage picture = ViewPicture::Paint(view, view.size());
    QVERIFY(CountColor(picture, view.Graph().Quads().back().crColor) > 10);
}

QTEST_MAIN(MapViewGraphTest)
#include "MapViewGraphTest.moc"

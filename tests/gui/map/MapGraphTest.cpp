// Catches a map graph that projects a point to the wrong pixel for its angles, draws the
// solid surface out of painter's order, rotates by the wrong step, loses the floor row of
// a one-row map, divides by a range of no width, or shows a line its legend hides.
#include "views/map/MapGraph.h"
#include "views/map/GraphRaster.h"
#include "views/map/LegendWnd.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

// A map of nCols x nRows cells in nSlots images, values from a function of
// (slot, column, row); a one-row map gets its floor row at MIN.
struct CGraphFixture {
    CGraphFixture(int nCols, int nRows, int nSlots, double dMin, double dMax,
                  const std::function<double(int, int, int)>& value) {
        const bool bSingleRow = nRows == 1;
        const int nArrayRows = bSingleRow ? 2 : nRows;
        data.nCols = nCols;
        data.nRows = nArrayRows;
        data.bSingleRow = bSingleRow;
        data.nSlots = nSlots;
        data.dMin = dMin;
        data.dMax = dMax;
        for (int k = 0; k < nSlots; ++k) {
            values[k].resize(static_cast<size_t>(nCols) * nArrayRows);
            for (int r = 0; r < nArrayRows; ++r)
                for (int c = 0; c < nCols; ++c)
                    values[k][r * nCols + c] = bSingleRow && r == 1 ? dMin : value(k, c, r);
            data.pValues[k] = values[k].data();
            data.pens[k].crColor = QColor::fromHsv(k * 40, 255, 200);
        }
    }
    void Start(int nType, int cx = 500, int cy = 400) {
        graph.SetData(data);
        graph.SetGraphType(nType);
        graph.SetClientSize(cx, cy);
    }
    QImage Render(const CMapGraphFrame& frame, int cx = 500, int cy = 400) const {
        QImage image(cx, cy, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        graph.Draw(painter, frame);
        return image;
    }

    std::array<std::vector<double>, 8> values;
    CMapGraphData data;
    CMapGraph graph;
};

int CountColor(const QImage& image, QRgb rgb) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
    return n;
}

CMapGraphFrame TestFrame() {
    CMapGraphFrame frame;
    frame.font = QFont("Liberation Mono");
    frame.font.setPixelSize(11);
    return frame;
}

} // namespace

class CMapGraphTest : public QObject {
    Q_OBJECT
private slots:
    void ProjectsKnownPoints_data();
    void ProjectsKnownPoints();
    void SolidQuadsAreFarthestFirst();
    void DigitKeysRotateBySteps();
    void SingleRowMapKeepsItsFloorAndNeverRotates();
    void DegenerateMapsDrawWithoutFault();
    void ChangedCellReprojectsAndBoundsItsNeighbours();
    void HitTestFindsTheNearestPoint();
    void LegendHidesALineInEveryImage();
    void SelectionIsNotPrinted();
    void DirectDrawingMatchesThePainter();
    void SampledMapsDrawNearestFirstAndKeepEveryCell();
};

// Cube of 3 x 3 cells with MIN 0 and MAX 200: the point (2, 150, 0) is (100, 50, -100)
// in cube units. A 500 x 400 client gives the mesh 400 / 340 pixels per unit and the
// centre (250, 180); the row and column graphs 400 / 270 and (275, 200).
void CMapGraphTest::ProjectsKnownPoints_data() {
    QTest::addColumn<int>("nType");
    QTest::addColumn<int>("nX");
    QTest::addColumn<int>("nY");
    QTest::addColumn<int>("nZ");
    QTest::addColumn<bool>("bPerspective");
    QTest::addColumn<int>("nSx");
    QTest::addColumn<int>("nSy");
    QTest::addColumn<int>("nDepth");
    QTest::newRow("mesh flat") << MapGraphType::kMesh << 0 << 0 << 0 << false << 367 << 122 << -117;
    QTest::newRow("mesh flat, perspective")
        << MapGraphType::kMesh << 0 << 0 << 0 << true << 380 << 115 << 1058;
    QTest::newRow("mesh turned 90")
        << MapGraphType::kMesh << 0 << 90 << 0 << false << 133 << 122 << -117;
    QTest::newRow("mesh tilted -90")
        << MapGraphType::kMesh << -90 << 0 << 0 << false << 367 << 297 << -58;
    QTest::newRow("mesh rolled 90")
        << MapGraphType::kMesh << 0 << 0 << 90 << false << 308 << 297 << -117;
    // The column graph: rows run across the screen, whatever the angles.
    QTest::newRow("columns") << MapGraphType::kCols << -25 << -45 << 0 << true << 127 << 126
                             << -148;
    QTest::newRow("rows") << MapGraphType::kRows << -25 << -45 << 0 << true << 423 << 126 << -148;
}

void CMapGraphTest::ProjectsKnownPoints() {
    QFETCH(int, nType);
    QFETCH(int, nX);
    QFETCH(int, nY);
    QFETCH(int, nZ);
    QFETCH(bool, bPerspective);
    QFETCH(int, nSx);
    QFETCH(int, nSy);
    QFETCH(int, nDepth);
    CGraphFixture f(3, 3, 1, 0.0, 200.0, [](int, int c, int r) { return c * 10.0 + r; });
    f.Start(nType);
    f.graph.SetPerspective(bPerspective);
    f.graph.SetAngles(nX, nY, nZ);
    int nGot = 0;
    const QPoint pt = f.graph.Project(2, 150, 0, &nGot);
    QCOMPARE(pt, QPoint(nSx, nSy));
    QCOMPARE(nGot, nDepth);
    // Every cell's stored point is its own projection.
    int nCellDepth = 0;
    QCOMPARE(f.graph.CellPoint(0, 2, 1), f.graph.Project(2, 21, 1, &nCellDepth));
    QCOMPARE(f.graph.Depths()[1 * 3 + 2], nCellDepth);
    QCOMPARE(f.graph.Points(0)[9 + 2 * 3 + 1], f.graph.CellPoint(0, 2, 1)); // column copy
}

void CMapGraphTest::SolidQuadsAreFarthestFirst() {
    CGraphFixture f(3, 3, 1, 0.0, 100.0, [](int, int c, int r) { return c * 40.0 + r * 5; });
    f.Start(MapGraphType::kSolid);
    f.graph.SetPerspective(false);
    auto corners = [&f] {
        std::vector<int> v;
        for (const CMapGraph::Quad& q : f.graph.Quads())
            v.push_back(q.nCorner);
        return v;
    };
    // Unturned, depth grows with the row; quads of one row keep their order.
    f.graph.SetAngles(0, 0, 0);
    QCOMPARE(corners(), (std::vector<int>{3, 4, 0, 1}));
    // Turned half round, the front row is the back row.
    f.graph.SetAngles(0, 180, 0);
    QCOMPARE(corners(), (std::vector<int>{0, 1, 3, 4}));
    // The default view: depths never grow along the list and each is its corners' sum.
    f.graph.ResetRotation();
    f.graph.SetPerspective(true);
    const std::vector<int>& d = f.graph.Depths();
    int nPrevious = std::numeric_limits<int>::max();
    for (const CMapGraph::Quad& q : f.graph.Quads()) {
        QVERIFY(q.nDepth <= nPrevious);
        nPrevious = q.nDepth;
        const int i = q.nCorner;
        QCOMPARE(q.nDepth, d[i] + d[i + 1] + d[i + 3] + d[i + 4]);
    }
    // Colour by the mean of the four corners: quad at corner 0 has mean 22.5 -> index 56.
    for (const CMapGraph::Quad& q : f.graph.Quads())
        if (q.nCorner == 0) QCOMPARE(q.crColor, f.graph.Ramp().RampColor(56));
}

void CMapGraphTest::DigitKeysRotateBySteps() {
    struct Step {
        char key;
        int nX, nY, nZ;
    };
    const Step steps[] = {
        {'2', -30, -45, 0},  {'8', -25, -45, 0}, {'4', -25, -40, 0},  {'6', -25, -45, 0},
        {'7', -25, -45, -5}, {'9', -25, -45, 0}, {'1', -25, 45, 0},   {'1', -25, 135, 0},
        {'1', -25, -135, 0}, {'1', -25, -45, 0}, {'3', -25, -135, 0}, {'8', -20, -135, 0},
        {'5', -25, -45, 0},
    };
    CGraphFixture f(4, 3, 2, 0.0, 100.0, [](int k, int c, int r) { return k + c + r; });
    f.Start(MapGraphType::kMesh);
    QCOMPARE(f.graph.RotationText(), QString("25 45 0"));
    for (const Step& s : steps) {
        const std::vector<QPoint> before = f.graph.Points(1);
        QVERIFY(f.graph.RotateKey(QChar(s.key)));
        QCOMPARE(
            QString("%1 %2 %3").arg(f.graph.AngleX()).arg(f.graph.AngleY()).arg(f.graph.AngleZ()),
            QString("%1 %2 %3").arg(s.nX).arg(s.nY).arg(s.nZ));
        if (s.key != '5') QVERIFY(f.graph.Points(1) != before); // every image re-projected
    }
    QVERIFY(!f.graph.RotateKey(QChar('0')));
    QVERIFY(!f.graph.RotateKey(QChar('a')));
    // Out-of-range turns are brought round.
    f.graph.SetAngles(-25, 200, 0);
    QCOMPARE(f.graph.AngleY(), -160);
    f.graph.SetAngles(-25, -200, 0);
    QCOMPARE(f.graph.AngleY(), 160);
    f.graph.SetAngles(-25, 540, -721);
    QCOMPARE(f.graph.AngleY(), 180);
    QCOMPARE(f.graph.AngleZ(), -1);
    // A map's own ROTATE.Y is the turn after SetData and after key 5.
    f.data.nRotateY = 30;
    f.graph.SetData(f.data);
    QCOMPARE(f.graph.AngleY(), -30);
    QVERIFY(f.graph.RotateKey(QChar('4')));
    QVERIFY(f.graph.RotateKey(QChar('5')));
    QCOMPARE(f.graph.RotationText(), QString("25 30 0"));
}

void CMapGraphTest::SingleRowMapKeepsItsFloorAndNeverRotates() {
    CGraphFixture f(4, 1, 1, 0.0, 100.0, [](int, int c, int) { return c * 30.0; });
    for (int nType : {MapGraphType::kMesh, MapGraphType::kSolid}) {
        f.Start(nType);
        QCOMPARE(f.graph.RotationText(), QString());
        QVERIFY(!f.graph.RotateKey(QChar('1')));
        QCOMPARE(f.graph.AngleY(), -45);
        QCOMPARE(f.graph.Sin(1), 0.0);
        // No rotation, no perspective: the floor row lies flat at MIN below each point.
        const int nFloorY = f.graph.CenterY() + static_cast<int>(f.graph.ProjScale() * 100.0);
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(f.graph.CellPoint(0, c, 1).y(), nFloorY);
            QCOMPARE(f.graph.CellPoint(0, c, 1).x(), f.graph.CellPoint(0, c, 0).x());
        }
        QCOMPARE(f.graph.CellPoint(0, 0, 0).y(), nFloorY); // value 0 = MIN
    }
    // The solid ribbon: one quad per column pair from the values down to the floor.
    QCOMPARE(static_cast<int>(f.graph.Quads().size()), 3);
    for (int c = 0; c < 3; ++c) {
        QCOMPARE(f.graph.Quads()[c].nCorner, c);
        QCOMPARE(f.graph.Quads()[c].crColor,
                 f.graph.Ramp().RampColor(CMapGraph::RampIndex((c + 0.5) * 30.0, 0, 100)));
    }
    // Clicks find row 0 only, never the floor.
    int nCol = -1, nRow = -1;
    const QPoint floor = f.graph.CellPoint(0, 3, 1);
    QCOMPARE(f.graph.HitTest(floor.x(), floor.y(), nCol, nRow), MapHit::kNoPointNear);
    const QImage image = f.Render(TestFrame());
    QVERIFY(CountColor(image, f.graph.Ramp().RampColor(CMapGraph::RampIndex(75, 0, 100))) > 0);
}

void CMapGraphTest::DegenerateMapsDrawWithoutFault() {
    struct Case {
        const char* pName;
        int nCols, nRows, nSlots;
        double dMin, dMax, dValue;
    };
    const double dNan = std::numeric_limits<double>::quiet_NaN();
    const double dInf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"MAX = MIN", 8, 6, 2, 50.0, 50.0, 50.0},  {"one cell", 1, 1, 1, 0.0, 100.0, 40.0},
        {"one column", 1, 5, 2, 0.0, 100.0, 40.0}, {"MAX below MIN", 5, 5, 1, 100.0, 0.0, 30.0},
        {"values NaN", 4, 4, 1, 0.0, 10.0, dNan},  {"range infinite", 4, 4, 1, 0.0, dInf, 1.0},
        {"4096 cells", 64, 64, 8, 0.0, 255.0, -1}, {"no image", 6, 4, 0, 0.0, 10.0, 1.0},
    };
    for (const Case& c : cases) {
        const double dValue = c.dValue;
        CGraphFixture f(
            c.nCols, c.nRows, c.nSlots, c.dMin, c.dMax, [dValue](int k, int col, int row) {
                return dValue >= 0 || dValue != dValue ? dValue : (col * 3 + row * 5 + k) % 256;
            });
        for (int nType : {MapGraphType::kRows, MapGraphType::kCols, MapGraphType::kMesh,
                          MapGraphType::kSolid}) {
            f.Start(nType);
            for (char key : {'1', '2', '9'})
                f.graph.RotateKey(QChar(key));
            CMapGraphFrame frame = TestFrame();
            frame.nSelCol1 = c.nCols - 1;
            frame.nSelRow1 = c.nRows - 1;
            const QImage image = f.Render(frame);
            QVERIFY2(!image.isNull(), c.pName);
            if (nType == MapGraphType::kSolid && c.nSlots > 0)
                QCOMPARE(static_cast<int>(f.graph.Quads().size()),
                         (c.nCols - 1) * (c.nRows == 1 ? 1 : c.nRows - 1));
            for (const QPoint& pt : f.graph.Points(0))
                QVERIFY2(std::abs(pt.x()) <= 2000000 && std::abs(pt.y()) <= 2000000, c.pName);
        }
    }
    QCOMPARE(CMapGraph::RampIndex(50, 50, 50), 0);
    QCOMPARE(CMapGraph::RampIndex(100, 0, 100), 250);
    QCOMPARE(CMapGraph::RampIndex(200, 0, 100), 255);
    QCOMPARE(CMapGraph::RampIndex(-5, 0, 100), 0);
}

void CMapGraphTest::ChangedCellReprojectsAndBoundsItsNeighbours() {
    CGraphFixture f(5, 4, 2, 0.0, 100.0, [](int k, int c, int r) { return 10.0 + k + c * r; });
    f.Start(MapGraphType::kSolid);
    const std::vector<QPoint> other = f.graph.Points(1);
    f.values[0][2 * 5 + 3] = 95.0;
    f.graph.ProjectCells(3, 2, 3, 2);
    int nDepth = 0;
    QCOMPARE(f.graph.CellPoint(0, 3, 2), f.graph.Project(3, 95.0, 2, &nDepth));
    QCOMPARE(f.graph.Depths()[2 * 5 + 3], nDepth);
    QCOMPARE(f.graph.Points(0)[20 + 3 * 4 + 2], f.graph.CellPoint(0, 3, 2));
    QCOMPARE(f.graph.Points(1), other); // only the working image's cell moves
    // The quads follow: the same list as a full projection gives.
    std::vector<std::pair<int, int>> partial, full;
    for (const CMapGraph::Quad& q : f.graph.Quads())
        partial.emplace_back(q.nCorner, q.nDepth);
    f.graph.ProjectAll();
    for (const CMapGraph::Quad& q : f.graph.Quads())
        full.emplace_back(q.nCorner, q.nDepth);
    QCOMPARE(partial, full);
    // The repaint area holds the cell's neighbours in every direction, 7 pixels wider.
    const QRect rc = f.graph.CellsRect(3, 2, 3, 2);
    for (int r = 1; r <= 3; ++r)
        for (int c = 2; c <= 4; ++c)
            QVERIFY(rc.adjusted(7, 7, -7, -7).contains(f.graph.CellPoint(0, c, r)));
    QVERIFY(!rc.contains(f.graph.CellPoint(0, 0, 0)));
}

void CMapGraphTest::HitTestFindsTheNearestPoint() {
    CGraphFixture f(6, 5, 1, 0.0, 100.0, [](int, int c, int r) { return c * 15.0 + r * 3; });
    f.Start(MapGraphType::kMesh);
    int nCol = -1, nRow = -1;
    const QPoint pt = f.graph.CellPoint(0, 4, 3);
    QCOMPARE(f.graph.HitTest(pt.x() + 2, pt.y() - 1, nCol, nRow), MapHit::kCell);
    QCOMPARE(QPoint(nCol, nRow), QPoint(4, 3));
    QCOMPARE(f.graph.HitTest(-500, -500, nCol, nRow), MapHit::kNoPointNear);
    CMapGraph empty;
    QCOMPARE(empty.HitTest(0, 0, nCol, nRow), MapHit::kNoMap);
}

void CMapGraphTest::LegendHidesALineInEveryImage() {
    CGraphFixture f(6, 3, 2, 0.0, 100.0, [](int k, int c, int r) { return r * 40.0 + c + k; });
    f.data.pens[1].nStyle = 1;
    f.data.pens[1].nWidth = 2;
    f.Start(MapGraphType::kRows);
    QWidget parent;
    parent.resize(500, 400);
    CLegendSet legend;
    legend.CreateLegend(&parent, {"low", "", "high"}, 3, f.graph);
    QCOMPARE(legend.Count(), 3);
    QCOMPARE(legend.Window(1)->Label(), QString("[2]"));
    QCOMPARE(legend.Window(2)->geometry(), QRect(10, 50, 120, 16));
    QCOMPARE(legend.Window(2)->Id(), 30002);
    const QRgb crLine1 = f.graph.LegendColor(1, 3);
    QCOMPARE(legend.Window(1)->Color().rgb(), crLine1);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    CMapGraphFrame frame = TestFrame();
    frame.nSelCol0 = frame.nSelCol1 = 5;
    frame.nSelRow0 = frame.nSelRow1 = 2;
    legend.FillFrame(frame);
    const int nShown = CountColor(f.Render(frame), crLine1);
    QVERIFY(nShown > 100);

    // A click on the box takes the check mark off and asks the parent to repaint.
    struct CUserEvents : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* pEvent) override {
            n += pEvent->type() == QEvent::User;
            return false;
        }
    } events;
    parent.installEventFilter(&events);
    QTest::mouseClick(legend.Window(1), Qt::LeftButton, {}, QPoint(8, 8));
    QVERIFY(!legend.Window(1)->IsChecked());
    QTRY_COMPARE(events.n, 1);
    legend.FillFrame(frame);
    QCOMPARE(CountColor(f.Render(frame), crLine1), 0);

    // The selected cell's marker keeps its line's colour even with another line hidden.
    QTest::mouseClick(legend.Window(1), Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseClick(legend.Window(2), Qt::LeftButton, {}, QPoint(8, 8));
    legend.FillFrame(frame);
    const QPoint marker = f.graph.CellPoint(0, 5, 2);
    QCOMPARE(f.Render(frame).pixel(marker) & 0xFFFFFF, f.graph.LegendColor(2, 3) & 0xFFFFFF);
    legend.DestroyLegend();
    QVERIFY(legend.IsEmpty());
    QVERIFY(parent.findChildren<CLegendWnd*>().isEmpty());
}

void CMapGraphTest::SelectionIsNotPrinted() {
    CGraphFixture f(5, 5, 1, 0.0, 100.0, [](int, int c, int r) { return c * 20.0 + r; });
    f.Start(MapGraphType::kMesh);
    CMapGraphFrame frame = TestFrame();
    frame.nSelCol0 = frame.nSelCol1 = 2;
    frame.nSelRow0 = frame.nSelRow1 = 2;
    const QRgb yellow = qRgb(255, 255, 0);
    QVERIFY(CountColor(f.Render(frame), yellow) > 50);
    frame.bPrinting = true;
    QCOMPARE(CountColor(f.Render(frame), yellow), 0);
}

// The direct drawing of lines and quads gives the picture the painter gives (within the
// pixels at line ends and dot phases), keeps to the clip and survives far-off points.
void CMapGraphTest::DirectDrawingMatchesThePainter() {
    CGraphFixture f(12, 10, 3, 0.0, 100.0, [](int k, int c, int r) {
        return 50 + 40 * std::sin(c * 0.5) * std::cos(r * 0.4) + k * 4;
    });
    for (int nType : {MapGraphType::kMesh, MapGraphType::kSolid}) {
        f.Start(nType);
        CMapGraphFrame frame = TestFrame();
        frame.bPrinting = true;
        const QImage direct = f.Render(frame);
        QImage viaPainter(500, 400, QImage::Format_RGB888); // a format drawn by the painter
        viaPainter.fill(Qt::white);
        {
            QPainter painter(&viaPainter);
            CGraphRaster probe;
            QVERIFY(!probe.Begin(painter));
            f.graph.Draw(painter, frame);
        }
        const QImage other = viaPainter.convertToFormat(QImage::Format_RGB32);
        // Line pixels may fall one pixel aside: an inked pixel matches when its colour is
        // within one pixel in the other picture.
        auto near = [](const QImage& image, int x, int y, QRgb rgb) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (image.rect().contains(x + dx, y + dy) && image.pixel(x + dx, y + dy) == rgb)
                        return true;
            return false;
        };
        int nDrawn = 0, nDiffer = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 500; ++x) {
                const QRgb rgb = direct.pixel(x, y);
                if ((rgb & 0xFFFFFF) == 0xFFFFFF) continue;
                ++nDrawn;
                nDiffer += !near(other, x, y, rgb);
            }
        QVERIFY(nDrawn > 5000);
        QVERIFY2(nDiffer * 50 < nDrawn, qPrintable(QString("%1 of %2").arg(nDiffer).arg(nDrawn)));
    }
    // A clip rectangle holds, and a line a million pixels long costs no more than its
    // visible part.
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setClipRect(QRect(50, 0, 100, 100));
        CGraphRaster raster;
        QVERIFY(raster.Begin(painter));
        const QPoint line[2] = {QPoint(-1000000, -1000000), QPoint(1000000, 1000000)};
        raster.Polyline(line, 2, qRgb(0, 0, 0));
        const QPoint quad[4] = {QPoint(-900000, 10), QPoint(900000, 10), QPoint(900000, 20),
                                QPoint(-900000, 20)};
        raster.FillQuad(quad, qRgb(255, 0, 0), qRgb(0, 0, 0));
    }
    QCOMPARE(image.pixel(60, 60) & 0xFFFFFF, 0x000000u);
    QCOMPARE(image.pixel(40, 40) & 0xFFFFFF, 0xFFFFFFu);
    QCOMPARE(image.pixel(100, 15) & 0xFFFFFF, 0xFF0000u);
    QCOMPARE(image.pixel(20, 15) & 0xFFFFFF, 0xFFFFFFu);
    QCOMPARE(image.pixel(160, 15) & 0xFFFFFF, 0xFFFFFFu);
}

// A map with more lines than a frame shows is drawn from evenly spread lines, first and last
// included, nearest first: an image drawn behind identical lines never shows. Its cells
// still project one by one for hit tests, and a changed cell is drawn changed.
void CMapGraphTest::SampledMapsDrawNearestFirstAndKeepEveryCell() {
    constexpr int kSide = 600;
    CGraphFixture f(kSide, kSide, 2, 0, 2 * kSide, [](int, int c, int r) { return c + r; });
    f.data.pens[0].crColor = QColor(255, 0, 0);
    f.data.pens[1].crColor = QColor(0, 0, 255);
    for (int nType : {MapGraphType::kMesh, MapGraphType::kRows, MapGraphType::kSolid}) {
        f.Start(nType, 800, 600);
        QVERIFY(f.graph.IsSampled());
        const std::vector<int>& cols = f.graph.DrawnCols();
        const std::vector<int>& rows = f.graph.DrawnRows();
        QCOMPARE(rows.size(), size_t(CMapGraph::kMaxDrawLines));
        QCOMPARE(rows.front(), 0);
        QCOMPARE(rows.back(), kSide - 1);
        QCOMPARE(cols.back(), kSide - 1);
        QVERIFY(std::is_sorted(cols.begin(), cols.end()));
        const QImage image = f.Render(TestFrame(), 800, 600);
        if (nType == MapGraphType::kMesh) {
            QVERIFY(CountColor(image, qRgb(255, 0, 0)) > 1000);
            QCOMPARE(CountColor(image, qRgb(0, 0, 255)), 0);
        } else if (nType == MapGraphType::kSolid) {
            QCOMPARE(f.graph.Quads().size(), size_t(cols.size() - 1) * (rows.size() - 1));
            const auto& quads = f.graph.Quads();
            QVERIFY(CountColor(image, quads[quads.size() / 2].crColor) > 0);
        }
        // Every cell's point, as Project puts it.
        for (const QPoint& cell : {QPoint(0, 0), QPoint(123, 456), QPoint(kSide - 1, 7)}) {
            const QPoint pt = f.graph.CellPoint(0, cell.x(), cell.y());
            QCOMPARE(pt, f.graph.Project(cell.x(), cell.x() + cell.y(), cell.y()));
            int c = -1, r = -1;
            QCOMPARE(f.graph.HitTest(pt.x(), pt.y(), c, r), MapHit::kCell);
            QCOMPARE(f.graph.CellPoint(0, c, r), pt);
        }
    }
    // A changed cell on a drawn line moves that line in the next frame.
    f.Start(MapGraphType::kMesh, 800, 600);
    const QImage before = f.Render(TestFrame(), 800, 600);
    const int nCol = f.graph.DrawnCols()[40], nRow = f.graph.DrawnRows()[50];
    f.values[0][static_cast<size_t>(nRow) * kSide + nCol] = 2 * kSide;
    f.graph.ProjectCells(nCol, nRow, nCol, nRow);
    QVERIFY(f.Render(TestFrame(), 800, 600) != before);
}

QTEST_MAIN(CMapGraphTest)
#include "MapGraphTest.moc"

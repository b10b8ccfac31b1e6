// The map grid's difference faces: catches a reference line that shows the wrong sign or
// base, a percent of a change from 0 shown as a number, a differing cell left unmarked (or
// an equal one marked), colour by difference that colours equal cells, and a new window
// that forgets the face chosen last.
#include "../ViewsTestKit.h"

#include "document/Differences.h"
#include "resources/MapRes.h"
#include "views/common/CommandIds.h"
#include "views/map/MapView.h"

#include <QImage>
#include <QtTest>

class MapDifferenceFaceTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        UseTestFont();
        TestDisplaySettings().m_TextFont.setStyleStrategy(QFont::NoAntialias);
        TestDisplaySettings().m_nMapViewType = 0;
    }

    void ReferenceLinesShowTheDifference() {
        CTestProject project(2, 0x100);
        CMapRes* m = project.doc.AddMap();
        m->m_strName = "Fuel";
        m->m_nAddress = 0x10;
        m->m_nCols = 3;
        m->m_nRows = 2;
        m->m_nColStep = 1;
        m->m_nRowStep = 3;
        m->m_strFormat = "%3.0f";
        auto& mine = project.doc.m_Image[0].m_pData;
        auto& ref = project.doc.m_Image[1].m_pData;
        for (int i = 0; i < 6; ++i)
            mine[0x10 + i] = ref[0x10 + i] = 10;
        mine[0x11] = 15; // (1, 0): +5, +50 %
        mine[0x15] = 7;  // (2, 1): -3, -30 %
        ref[0x13] = 0;   // (0, 1): +10 from 0
        CTestServices services;
        project.doc.m_pViewMap = m;
        CMapView view(project.doc);
        view.resize(500, 300);
        view.InitialUpdate();
        QCOMPARE(view.GridText(1, 1, 0), QString(" 10")); // the reference's own value first
        QVERIFY(view.IsCommandEnabled(MapCmd::kShowDifference));
        view.ExecuteCommand(MapCmd::kShowDifference);
        QVERIFY(view.IsCommandChecked(MapCmd::kShowDifference));
        QVERIFY(!view.IsCommandChecked(MapCmd::kShowReferenceValues));
        QCOMPARE(view.GridText(1, 1, 0), QString("+5"));
        QCOMPARE(view.GridText(1, 2, 1), QString("-3"));
        QCOMPARE(view.GridText(1, 0, 0), QString("0"));
        QCOMPARE(view.GridText(0, 1, 0), QString(" 15")); // memory 1 keeps its value
        view.ExecuteCommand(MapCmd::kShowDifferencePercent);
        QCOMPARE(view.GridText(1, 1, 0), QString("+50.0 %"));
        QCOMPARE(view.GridText(1, 2, 1), QString("-30.0 %"));
        QCOMPARE(view.GridText(1, 0, 1), QString("+inf %"));
        QVERIFY(view.CellDiffers(1, 0));
        QVERIFY(!view.CellDiffers(0, 0));

        // Colour by difference: the differing cell's memory-1 line is tinted red (above the
        // reference) with its mark; an equal cell stays white.
        view.ExecuteCommand(MapCmd::kColorByDifference);
        QVERIFY(view.IsCommandChecked(MapCmd::kColorByDifference));
        QImage image(view.size(), QImage::Format_RGB32);
        view.render(&image);
        const QRect up = view.CellRect(1, 0), same = view.CellRect(2, 0),
                    down = view.CellRect(2, 1);
        const QColor tint = image.pixelColor(up.right() - 3, up.top() + 3);
        QVERIFY2(tint.red() == 255 && tint.green() < 255, qPrintable(tint.name()));
        QCOMPARE(image.pixelColor(up.left() + 2, up.top() + 3), QColor(220, 0, 0));
        QCOMPARE(image.pixelColor(same.right() - 3, same.top() + 3), QColor(Qt::white));
        const QColor blue = image.pixelColor(down.right() - 3, down.top() + 3);
        QVERIFY2(blue.blue() == 255 && blue.red() < 255, qPrintable(blue.name()));

        // The next window opens with the face chosen last.
        CMapView second(project.doc);
        second.resize(500, 300);
        second.InitialUpdate();
        QVERIFY(second.IsCommandChecked(MapCmd::kShowDifferencePercent));
        second.ExecuteCommand(MapCmd::kShowReferenceValues);
    }

    void MeshAndSolidDrawTheDifferenceSurface() {
        CTestProject project(3, 0x100);
        CMapRes* m = project.doc.AddMap();
        m->m_nAddress = 0x10;
        m->m_nCols = 3;
        m->m_nRows = 2;
        m->m_nColStep = 1;
        m->m_nRowStep = 3;
        m->m_strFormat = "%04X"; // the raw words: the surface's labels need a sign
        auto& mine = project.doc.m_Image[0].m_pData;
        auto& ref = project.doc.m_Image[1].m_pData;
        auto& third = project.doc.m_Image[2].m_pData;
        for (int i = 0; i < 6; ++i)
            mine[0x10 + i] = ref[0x10 + i] = third[0x10 + i] = 10;
        mine[0x11] = 15;  // (1, 0): +5, +50 %
        mine[0x15] = 7;   // (2, 1): -3, -30 %
        ref[0x13] = 0;    // (0, 1): +10 from 0
        third[0x10] = 20; // against slot 3: (0, 0) -10
        CTestServices services;
        project.doc.m_pViewMap = m;
        CMapView view(project.doc);
        view.resize(500, 400);
        view.InitialUpdate();
        view.SetGraphType(MapGraphType::kMesh);
        QCOMPARE(view.SurfaceSlot(), -1); // the reference values: every image's surface
        QCOMPARE(view.Graph().Data().nSlots, 3);
        QTest::keyClick(&view, Qt::Key_4); // turned away from the opening angles
        const int nTurn = view.AngleY(), nTilt = view.AngleX();
        const QPoint ptBefore = view.Graph().CellPoint(0, 1, 0);

        auto heights = [&] {
            QList<double> h;
            for (int i = 0; i < 6; ++i)
                h << view.Graph().Data().pValues[0][i];
            return h;
        };
        QVERIFY(view.IsCommandEnabled(MapCmd::kShowDifference));
        QVERIFY(!view.IsCommandEnabled(MapCmd::kColorByDifference));
        view.ExecuteCommand(MapCmd::kShowDifference);
        QCOMPARE(view.SurfaceSlot(), 1);
        QCOMPARE(view.Graph().Data().nSlots, 1);
        QCOMPARE(view.Graph().Data().dMin, -10.0);
        QCOMPARE(view.Graph().Data().dMax, 10.0);
        QCOMPARE(heights(), QList<double>({0, 5, 0, 10, 0, -3}));
        QCOMPARE(view.Graph().Data().strFormat, std::string("%.5g"));
        QCOMPARE(view.AngleY(), nTurn);
        QCOMPARE(view.AngleX(), nTilt);
        QVERIFY(view.Graph().CellPoint(0, 1, 0) != ptBefore);

        // In percent the change from 0 stands on the top of the box.
        view.ExecuteCommand(MapCmd::kShowDifferencePercent);
        QCOMPARE(view.Graph().Data().dMax, 50.0);
        QCOMPARE(heights(), QList<double>({0, 50, 0, 50, 0, -30}));
        QCOMPARE(view.Graph().Data().strFormat, std::string("%.1f"));
        // A cell written in memory 1 rises on the surface at once.
        QVERIFY(view.SelectCell(0, 0) >= 0);
        const QPoint ptCell = view.Graph().CellPoint(0, 0, 0);
        QCOMPARE(view.AdjustSelection(2), 0);
        QCOMPARE(heights()[0], 20.0);
        QVERIFY(view.Graph().CellPoint(0, 0, 0).y() < ptCell.y());

        // The solid graph too; another reference chosen for the comparison (as the
        // Differences window does) is followed at once.
        view.SetGraphType(MapGraphType::kSolid);
        QCOMPARE(view.SurfaceSlot(), 1);
        project.doc.Differences().SetReferenceSlot(2);
        QCOMPARE(view.SurfaceSlot(), 2);
        QCOMPARE(heights()[0], -40.0); // 12 against 20
        // The row graph and the reference values show every image again.
        view.SetGraphType(MapGraphType::kRows);
        QCOMPARE(view.SurfaceSlot(), -1);
        QCOMPARE(view.Graph().Data().nSlots, 3);
        view.SetGraphType(MapGraphType::kMesh);
        view.ExecuteCommand(MapCmd::kShowReferenceValues);
        QCOMPARE(view.SurfaceSlot(), -1);
        QCOMPARE(view.Graph().Data().nSlots, 3);
    }

    void WithoutAReferenceThereIsNoFace() {
        CTestProject project(1, 0x100);
        CMapRes* m = project.doc.AddMap();
        m->m_nCols = m->m_nRows = 2;
        CTestServices services;
        project.doc.m_pViewMap = m;
        CMapView view(project.doc);
        view.InitialUpdate();
        QVERIFY(!view.IsCommandEnabled(MapCmd::kShowDifference));
        QVERIFY(!view.IsCommandEnabled(MapCmd::kColorByDifference));
        QVERIFY(!view.CellDiffers(0, 0));
    }
};

QTEST_MAIN(MapDifferenceFaceTest)
#include "MapDifferenceFaceTest.moc"

// The function table's difference faces: catches a reference column that shows the wrong
// sign or base, a differing point of memory 1 left unmarked, and a face that changes what
// memory 1's own column shows.
#include "../ViewsTestKit.h"

#include "resources/FuncRes.h"
#include "views/function/FuncView.h"

#include <QImage>
#include <QtTest>

// Takes one function table through its difference, percent and plain faces, reading cell texts
// back after each command. Image 0 is memory 1 and image 1 the reference. They differ in a single
// y byte, so one cell must show a difference and its neighbours zero.
class FuncDifferenceFaceTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        UseTestFont();
        TestDisplaySettings().m_TextFont.setStyleStrategy(QFont::NoAntialias);
    }

    void ReferenceColumnsShowTheDifference() {
        CTestProject project(2, 0x100);
        CFuncRes* f = project.doc.AddFunc();
        f->m_strName = "Load";
        f->m_nSize = 3;
        f->m_X.m_nAddress = 0x20;
        f->m_Y.m_nAddress = 0x30;
        // Width 3 pads plain values, hence the leading space in " 40"; the difference texts carry
        // none.
        f->m_X.m_strFormat = f->m_Y.m_strFormat = "%3.0f";
        // Writes through these references send no hint to a view, so they come before
        // InitialUpdate.
        auto& mine = project.doc.m_Image[0].m_pData;
        auto& ref = project.doc.m_Image[1].m_pData;
        for (int i = 0; i < 3; ++i) {
            mine[0x20 + i] = ref[0x20 + i] = static_cast<uint8_t>(10 * (i + 1));
            mine[0x30 + i] = ref[0x30 + i] = 40;
        }
        mine[0x31] = 50; // point 1: y +10, +25 %
        CTestServices services;
        project.doc.m_pViewFunc = f;
        CFuncView view(project.doc);
        view.resize(500, 300);
        view.InitialUpdate();
        QCOMPARE(view.TableText(1, 1, 1), QString(" 40"));
        QVERIFY(view.IsCommandEnabled(FuncCmd::kShowDifference));
        view.ExecuteCommand(FuncCmd::kShowDifference);
        QVERIFY(view.IsCommandChecked(FuncCmd::kShowDifference));
        QCOMPARE(view.TableText(1, 1, 1), QString("+10"));
        // Arguments are image, point, axis, with 0 for x; equal values read "0" without a sign.
        QCOMPARE(view.TableText(1, 1, 0), QString("0"));
        QCOMPARE(view.TableText(1, 0, 1), QString("0"));
        QCOMPARE(view.TableText(0, 1, 1), QString(" 50"));
        view.ExecuteCommand(FuncCmd::kShowDifferencePercent);
        // The base is the reference: 10 / 40 gives 25, where memory 1's 50 would give 20.
        QCOMPARE(view.TableText(1, 1, 1), QString("+25.0 %"));
        QVERIFY(view.PointDiffers(1));
        QVERIFY(!view.PointDiffers(2));
        view.ExecuteCommand(FuncCmd::kShowReferenceValues);
        // 40 rather than 50: the reference's own value returns.
        QCOMPARE(view.TableText(1, 1, 1), QString(" 40"));
    }
};

QTEST_MAIN(FuncDifferenceFaceTest)
#include "FuncDifferenceFaceTest.moc"

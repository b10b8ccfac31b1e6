// The map window inside the running program: catches a map kind that is not registered or
// opens with the wrong caption, frame or menus, the window's keys not reaching the grid (the
// browse keys, the view modes, Tab, Ctrl+Shift+V), and a map opened from the document that
// is not the one shown.
#include "../GuiTestSupport.h"

#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "resources/MapRes.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/OrvelApp.h"
#include "shell/Project.h"
#include "views/common/CommandIds.h"
#include "views/map/MapView.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenuBar>
#include <QTest>

namespace {

QStringList MenuTitles(QMenuBar* pBar) {
    QStringList out;
    for (QAction* pAction : pBar->actions())
        out << pAction->text();
    return out;
}

CMapRes* AddMap(COrvelDoc& doc, const char* pszName, int nAddress) {
    CMapRes* m = doc.AddMap();
    m->m_strName = pszName;
    m->m_nAddress = nAddress;
    m->m_nType = 0x01;
    m->m_nCols = 7;
    m->m_nRows = 6;
    m->m_nColStep = 1;
    m->m_nRowStep = 7;
    m->m_strFormat = "%3.0f";
    m->m_strUnits = "counts";
    return m;
}

} // namespace

class MapViewInAppTest : public QObject {
    Q_OBJECT
    std::unique_ptr<COrvelApp> m_pApp;
    CScriptedPrompts m_prompts{true};
    CProject* m_pProject = nullptr;

    COrvelDoc& Doc() { return m_pProject->Doc(); }

private slots:
    void initTestCase() {
        ClearSettings();
        m_pApp = std::make_unique<COrvelApp>();
        m_pApp->SetPromptTarget(&m_prompts);
        QVERIFY(m_pApp->InitInstance({}));
        m_pApp->MainFrame()->resize(1180, 760);
        m_pApp->MainFrame()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pApp->MainFrame()));
        m_pProject = m_pApp->ActiveProject();
        QVERIFY(m_pProject);
        QCOMPARE(Doc().LoadMemory(TARVELO_FIXTURES "/images/KID2patchedNew.bin"), 0);
        QCOMPARE(Doc().LoadMemory(TARVELO_FIXTURES "/images/KID2.bin"), 0);
        AddMap(Doc(), "Table 001", 0x91C0);
        AddMap(Doc(), "Second", 0x9200);
    }
    void cleanupTestCase() {
        m_pApp.reset();
        DrainEvents();
    }

    void MapWindowTakesItsKeys() {
        CMapRes* pFirst = Doc().m_Maps[0].get();
        QCOMPARE(Doc().OpenMapView(pFirst), 0);
        CChildFrame* pFrame = m_pProject->Frames().back();
        auto* pView = qobject_cast<CMapView*>(pFrame->View());
        QVERIFY(pView);
        QCOMPARE(pView->Map(), pFirst);
        QTest::qWait(50); // the frame is fitted once it is laid out
        QCOMPARE(pFrame->windowTitle(), m_pProject->Title() + " - Table 001 [counts]");
        QCOMPARE(pFrame->x(), 250);
        QCOMPARE(pView->size(), QSize(500, 450));
        QCOMPARE(MenuTitles(m_pApp->MainFrame()->menuBar()),
                 QStringList({"&File", "&Edit", "&View", "&Browse", "&Window", "&Help"}));
        QCOMPARE(m_pApp->MainFrame()->CurrentMenuId(), int(ViewKindId::kMap));
        // The first cell of the real table in both images.
        QCOMPARE(pView->Value(0, 0, 0), 192.0);
        QCOMPARE(pView->Value(1, 0, 0), 192.0);

        m_pApp->MainFrame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_pApp->MainFrame()));
        pView->setFocus();
        // The browse keys do nothing until browsing is enabled.
        QTest::keyClick(pView, Qt::Key_BracketRight);
        QCOMPARE(pFirst->m_nCols, 7);
        m_pApp->Execute(MapCmd::kBrowseEnable);
        QVERIFY(pFirst->m_bBrowse);
        QTest::keyClick(pView, Qt::Key_BracketRight);
        QCOMPARE(pFirst->m_nCols, 8);
        QCOMPARE(pFirst->m_nRowStep, 8);
        QTest::keyClick(pView, Qt::Key_BracketLeft);
        QCOMPARE(pFirst->m_nCols, 7);
        QTest::keyClick(pView, Qt::Key_Delete);
        QCOMPARE(pFirst->m_nAddress, 0x91C1);
        QTest::keyClick(pView, Qt::Key_Insert);
        QTest::keyClick(pView, Qt::Key_End);
        QCOMPARE(pFirst->m_nAddress, 0x91C7);
        QTest::keyClick(pView, Qt::Key_Home);
        QCOMPARE(pFirst->m_nAddress, 0x91C0);
        QTest::keyClick(pView, Qt::Key_C);
        QCOMPARE(pFirst->m_nColStep, -1);
        QTest::keyClick(pView, Qt::Key_C);
        QCOMPARE(pFirst->m_nColStep, 1);
        m_pApp->Execute(MapCmd::kBrowseEnable);

        // Arrows select; + adds the map's step to memory 1 only; Ctrl+Shift+V pastes text.
        QTest::keyClick(pView, Qt::Key_Right);
        QTest::keyClick(pView, Qt::Key_Down);
        QCOMPARE(pView->Selection(), QRect(1, 1, 1, 1));
        const int nAddr = pFirst->CellAddress(1, 1);
        const int nBefore = pFirst->ReadRaw(nAddr, 0);
        QTest::keyClick(pView, Qt::Key_Plus);
        QCOMPARE(pFirst->ReadRaw(nAddr, 0), nBefore + 1);
        QCOMPARE(pView->Value(0, 1, 1), double(nBefore + 1));
        QCOMPARE(pView->Value(1, 1, 1), double(nBefore));
        QGuiApplication::clipboard()->setText("10\t11\n12\t13\n");
        QTest::keyClick(pView, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(pFirst->ReadRaw(pFirst->CellAddress(2, 2), 0), 13);
        QCOMPARE(m_prompts.m_nMessages, 0);
        // A pasted block with one number the byte cannot hold writes none of it.
        QGuiApplication::clipboard()->setText("20\t21\n22\t300\n");
        QTest::keyClick(pView, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(pFirst->ReadRaw(pFirst->CellAddress(1, 1), 0), 10);
        QCOMPARE(pFirst->ReadRaw(pFirst->CellAddress(2, 2), 0), 13);
        QCOMPARE(m_prompts.m_nMessages, 1);
        QCOMPARE(QString::fromStdString(m_prompts.m_strLastMessage),
                 QString("Cannot store 300 in \"Table 001\" at column 3, row 3: it holds 0 to "
                         "255. Nothing was written."));
        // "+" at the byte's largest value leaves it there.
        QGuiApplication::clipboard()->setText("255\n");
        QTest::keyClick(pView, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(pView, Qt::Key_Plus);
        QCOMPARE(pFirst->ReadRaw(nAddr, 0), 255);

        // F9 shows the mesh, F6 the numbers again.
        QTest::keyClick(pView, Qt::Key_F9);
        QCOMPARE(pView->GraphType(), int(MapGraphType::kMesh));
        m_pApp->MainFrame()->UpdateActions();
        QVERIFY(m_pApp->MainFrame()->Action(MapCmd::kGraphMesh)->isChecked());
        QTest::keyClick(pView, Qt::Key_F6);
        QVERIFY(pView->IsNumeric());

        // Tab shows the next map of the document.
        QTest::keyClick(pView, Qt::Key_Tab);
        QCOMPARE(pView->Map(), Doc().m_Maps[1].get());
        QVERIFY(pFrame->windowTitle().endsWith(" - Second [counts]")); // after the project's mark
        pFrame->close();
        DrainEvents();
    }
};

QTEST_MAIN(MapViewInAppTest)
#include "MapViewInAppTest.moc"

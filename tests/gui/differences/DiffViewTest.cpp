// The Differences window in the running program: catches rows that do not match the
// comparison, an order or reference choice that does not take, an empty comparison that
// shows an empty table instead of saying so, F3 that does not reach the differing item from
// a map grid (or selects the wrong cells), Enter that does not show a row, "Copy From
// Reference" that is not one step of the history, and addresses shown as file offsets where
// the definition puts the unit's addresses elsewhere (or not following View > "File Offsets").
#include "../GuiTestSupport.h"

#include "base/UserPrompts.h"
#include "document/Differences.h"
#include "document/OrvelDoc.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/OrvelApp.h"
#include "shell/Project.h"
#include "views/common/CommandIds.h"
#include "views/differences/DiffView.h"
#include "views/hex/HexView.h"
#include "views/map/MapView.h"
#include "views/params/ParamView.h"

#include <QComboBox>
#include <QMdiArea>
#include <QTest>
#include <QTreeWidget>

class DiffViewTest : public QObject {
    Q_OBJECT
    std::unique_ptr<COrvelApp> m_pApp;
    CScriptedPrompts m_prompts{true};
    CProject* m_pProject = nullptr;
    CMapRes* m_pMap = nullptr;
    CParamRes* m_pParam = nullptr;

    COrvelDoc& Doc() { return m_pProject->Doc(); }
    uint8_t& Byte(int nSlot, int nOffset) {
        return Doc().m_Image[static_cast<size_t>(nSlot)].m_pData[static_cast<size_t>(nOffset)];
    }
    CDiffView* OpenDiffView() {
        if (!m_pApp->Execute(Cmd::kNewDifferences)) return nullptr;
        CChildFrame* pChild = m_pApp->MainFrame()->ActiveChild();
        return pChild ? qobject_cast<CDiffView*>(pChild->View()) : nullptr;
    }
    template <typename T> T* ActiveView() {
        CChildFrame* pChild = m_pApp->MainFrame()->ActiveChild();
        return pChild ? qobject_cast<T*>(pChild->View()) : nullptr;
    }
    QStringList Names(const CDiffView& view) {
        QStringList names;
        for (int i = 0; i < view.Tree()->topLevelItemCount(); ++i)
            names << view.Tree()->topLevelItem(i)->text(0);
        return names;
    }

private slots:
    void init() {
        ClearSettings();
        m_pApp = std::make_unique<COrvelApp>();
        m_pApp->SetPromptTarget(&m_prompts);
        QVERIFY(m_pApp->InitInstance({}));
        m_pApp->MainFrame()->resize(1180, 760);
        m_pApp->MainFrame()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pApp->MainFrame()));
        m_pApp->MainFrame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_pApp->MainFrame()));
        m_pProject = m_pApp->ActiveProject();
        QVERIFY(m_pProject);
        Doc().AddImage(0x100);
        Doc().AddImage(0x100);
        Doc().AddImage(0x100);
        for (int slot = 0; slot < 3; ++slot)
            for (int o = 0; o < 0x100; ++o)
                Byte(slot, o) = static_cast<uint8_t>(o);
        m_pParam = Doc().AddParam();
        m_pParam->m_strName = "Idle";
        m_pParam->m_nAddress = 0x10;
        m_pMap = Doc().AddMap();
        m_pMap->m_strName = "Fuel";
        m_pMap->m_nAddress = 0x40;
        m_pMap->m_nCols = 4;
        m_pMap->m_nRows = 3;
        m_pMap->m_nColStep = 1;
        m_pMap->m_nRowStep = 4;
        Byte(0, 0x10) = 0x11;                 // the parameter: +1 of 16
        Byte(0, 0x45) = 0x90;                 // cell (1, 1): +108.7 %
        Byte(0, 0x4A) = 0x00;                 // cell (2, 2): -100 %
        Byte(0, 0xA0) = Byte(0, 0xA1) = 0xEE; // two bytes no item covers
    }
    void cleanup() {
        m_pApp.reset();
        DrainEvents();
    }

    void RowsOrderAndReference() {
        CDiffView* pView = OpenDiffView();
        QVERIFY(pView);
        QCOMPARE(Names(*pView), QStringList({"Fuel", "Idle", "Bytes 0x00A0..0x00A1 (after Fuel)"}));
        const QTreeWidgetItem* pFuel = pView->Tree()->topLevelItem(0);
        QCOMPARE(pFuel->text(1), QString("Map"));
        QCOMPARE(pFuel->text(3), QString("2 of 12"));
        QCOMPARE(pFuel->text(5), QString("+108.70 %"));
        QCOMPARE(pView->Tree()->topLevelItem(2)->text(3), QString("2 bytes"));

        pView->OrderChoice()->setCurrentIndex(1);
        emit pView->OrderChoice()->activated(1);
        QCOMPARE(Names(*pView).first(), QString("Idle"));

        QCOMPARE(pView->ReferenceChoice()->count(), 2);
        QCOMPARE(pView->ReferenceChoice()->itemText(1), QString("Slot 3: "));
        // Memory 1 written to equal slot 3 in the parameter: its row goes at once.
        Byte(2, 0x10) = 0x11;
        pView->ReferenceChoice()->setCurrentIndex(1);
        emit pView->ReferenceChoice()->activated(1);
        QCOMPARE(Names(*pView), QStringList({"Fuel", "Bytes 0x00A0..0x00A1 (after Fuel)"}));
        for (int o = 0; o < 0x100; ++o)
            Byte(2, o) = Byte(0, o);
        pView->RefreshNow();
        QCOMPARE(pView->Tree()->topLevelItemCount(), 2); // nothing told the view yet
        Doc().Differences().SetReferenceSlot(1);
        Doc().Differences().SetReferenceSlot(2); // compared anew
        pView->RefreshNow();
        QCOMPARE(pView->EmptyText(), QString("No differences between memory 1 and slot 3"));
        QVERIFY(pView->Tree()->isHidden());
    }

    void AddressesAsTheUnitSeesThem() {
        Doc().m_nAddressBase = 0x2000;
        CDiffView* pView = OpenDiffView();
        QVERIFY(pView);
        const QTreeWidget* pTree = pView->Tree();
        QCOMPARE(pTree->topLevelItem(0)->text(2), QString("0x2040"));
        QCOMPARE(pTree->topLevelItem(2)->text(0), QString("Bytes 0x20A0..0x20A1 (after Fuel)"));
        QCOMPARE(pTree->topLevelItem(2)->text(2), QString("0x20A0"));
        QVERIFY(m_pApp->Execute(Cmd::kViewFileOffsets));
        QTRY_COMPARE(pTree->topLevelItem(2)->text(0), QString("Bytes 0x00A0..0x00A1 (after Fuel)"));
        QCOMPARE(pTree->topLevelItem(0)->text(2), QString("0x0040"));
    }

    void F3FromTheMapGridSelectsTheDifferingCells() {
        QCOMPARE(Doc().OpenMapView(m_pMap), 0);
        auto* pMapView = ActiveView<CMapView>();
        QVERIFY(pMapView);
        pMapView->setFocus();
        QTest::keyClick(pMapView, Qt::Key_F3);
        // The map's own window, with the block of its two differing cells.
        QCOMPARE(ActiveView<CMapView>(), pMapView);
        QCOMPARE(pMapView->Selection(), QRect(QPoint(1, 1), QPoint(2, 2)));
        QTest::keyClick(pMapView, Qt::Key_F3);
        auto* pParams = ActiveView<CParamView>();
        QVERIFY(pParams);
        QCOMPARE(pParams->Model().m_nCurrent, 0);
        QTest::keyClick(pParams, Qt::Key_F3); // the unowned bytes: the hex view
        QVERIFY(ActiveView<CHexView>());
        QTest::keyClick(ActiveView<CHexView>(), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(ActiveView<CParamView>(), pParams);
    }

    void EnterShowsTheCurrentRow() {
        CDiffView* pView = OpenDiffView();
        QVERIFY(pView);
        pView->Tree()->setFocus();
        pView->Tree()->setCurrentItem(pView->Tree()->topLevelItem(0));
        QTest::keyClick(pView->Tree(), Qt::Key_Return);
        auto* pMapView = ActiveView<CMapView>();
        QVERIFY(pMapView);
        QCOMPARE(pMapView->Map(), m_pMap);
        QCOMPARE(pMapView->Selection(), QRect(QPoint(1, 1), QPoint(2, 2)));
    }

    void CopyFromReferenceIsOneStep() {
        CDiffView* pView = OpenDiffView();
        QVERIFY(pView);
        pView->Tree()->selectAll();
        QVERIFY(m_pApp->Execute(Cmd::kCopyFromReference));
        QCOMPARE(pView->EmptyText(), QString("No differences between memory 1 and slot 2"));
        QCOMPARE(int(Byte(0, 0x45)), 0x45);
        QVERIFY(m_pApp->Execute(Cmd::kEditUndo));
        QTest::qWait(10); // the rows follow the hints on the next turn of the event loop
        QCOMPARE(Names(*pView).size(), 3);
        QCOMPARE(int(Byte(0, 0x45)), 0x90);
        QCOMPARE(int(Byte(0, 0xA1)), 0xEE);
        QVERIFY(!Doc().Journal().CanUndo());
    }
};

QTEST_MAIN(DiffViewTest)
#include "DiffViewTest.moc"

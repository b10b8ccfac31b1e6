// Catches faults in Edit › "Find...": a list that does not follow the typing, Enter or a
// double-click that opens nothing or the wrong item, F3 that steps the differences while
// Find is the only list (or Find's matches while a Differences window is open), a menu
// entry that does not say which, and a list that still shows an item after it went.
#include "GuiTestSupport.h"

#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "shell/ChildFrame.h"
#include "shell/DocCommands.h"
#include "shell/MainFrame.h"
#include "shell/OrvelApp.h"
#include "shell/Project.h"
#include "views/common/CommandIds.h"
#include "views/overview/ItemFindDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

namespace {
const std::string kImage = TARVELO_FIXTURES "/images/KID2.bin";
} // namespace

class FindTest : public QObject {
    Q_OBJECT
    CScriptedPrompts m_prompts{true};
    std::unique_ptr<COrvelApp> m_pApp;

    COrvelDoc& Doc() { return m_pApp->ActiveProject()->Doc(); }
    CDocCommands& Commands() { return m_pApp->ActiveProject()->Commands(); }
    int ActiveKind() { return m_pApp->MainFrame()->ActiveChild()->KindId(); }
    QString MatchCountText(CItemFindDialog* pFind) {
        return pFind->findChild<QLabel*>("findCount")->text();
    }

private slots:
    void init() {
        ClearSettings();
        m_prompts = CScriptedPrompts(true);
        m_pApp = std::make_unique<COrvelApp>();
        m_pApp->SetPromptTarget(&m_prompts);
        QVERIFY(m_pApp->InitInstance({}));
        QCOMPARE(Doc().LoadMemory(kImage), 0);
        QCOMPARE(Doc().LoadMemory(kImage), 0); // a reference: differences can be stepped
        Doc().m_strResDefPath = "kid2.rdt";
        auto* pSpark =
            static_cast<CMapRes*>(Doc().AddNamedItem(ResourceKind::Map, "X_ [FN2600] Spark"));
        pSpark->m_strId = "FN2600";
        pSpark->m_nCols = pSpark->m_nRows = 2;
        auto* pFuel = static_cast<CFuncRes*>(Doc().AddNamedItem(ResourceKind::Func, "Fuel vs ECT"));
        pFuel->m_strId = "FN2100";
        auto* pIdle =
            static_cast<CParamRes*>(Doc().AddNamedItem(ResourceKind::Param, "Idle speed"));
        pIdle->m_strDescription = "Target speed, engine warm";
        Doc().AddNamedItem(ResourceKind::Param, "Spark retard")->m_strId = "P7";
        DrainEvents();
    }
    void cleanup() {
        m_pApp.reset();
        DrainEvents();
    }

    void typingListsTheMatchesAndEnterOpensTheChosenOne() {
        QVERIFY(m_pApp->Execute(Cmd::kFindItems));
        CItemFindDialog* pFind = Commands().FindDialog();
        QVERIFY(pFind && pFind->isVisible());
        QCOMPARE(pFind->MatchCount(), 4); // every item while the field is empty
        QTest::keyClicks(pFind->Field(), "fn2");
        QCOMPARE(pFind->MatchCount(), 2);
        QTest::keyClicks(pFind->Field(), "1");
        QCOMPARE(pFind->MatchCount(), 1);
        QCOMPARE(pFind->CurrentItem(), static_cast<CResource*>(Doc().m_Funcs[0].get()));
        QTest::keyClick(pFind->Field(), Qt::Key_Return);
        DrainEvents();
        QCOMPARE(ActiveKind(), ViewKindId::kFunc);
        QCOMPARE(Doc().m_pViewFunc, Doc().m_Funcs[0].get());
        // Backspace widens again; Down in the field chooses the next row; a double-click
        // opens its item.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(pFind->Field(), Qt::Key_Backspace);
        QCOMPARE(pFind->MatchCount(), 4);
        QTest::keyClicks(pFind->Field(), "SPARK");
        QCOMPARE(pFind->MatchCount(), 2); // the map by its name, the parameter by its name
        QCOMPARE(pFind->CurrentItem(), static_cast<CResource*>(Doc().m_Params[1].get()));
        QTest::keyClick(pFind->Field(), Qt::Key_Down);
        QCOMPARE(pFind->CurrentItem(), static_cast<CResource*>(Doc().m_Maps[0].get()));
        QTreeView* pList = pFind->List();
        DrainEvents();
        const QRect rc = pList->visualRect(pList->model()->index(0, 2));
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, rc.center());
        QTest::mouseDClick(pList->viewport(), Qt::LeftButton, {}, rc.center());
        DrainEvents();
        QCOMPARE(ActiveKind(), ViewKindId::kParam); // row 0, the parameter (row 1 is the map)
        // A description matches; a text no item holds says so.
        pFind->Field()->clear();
        QTest::keyClicks(pFind->Field(), "engine warm");
        QCOMPARE(pFind->CurrentItem(), static_cast<CResource*>(Doc().m_Params[0].get()));
        QTest::keyClicks(pFind->Field(), "x");
        QCOMPARE(pFind->MatchCount(), 0);
        QCOMPARE(MatchCountText(pFind), QString("No item holds \"engine warmx\""));
    }

    void f3StepsTheMatchesUnlessADifferencesWindowIsOpen() {
        CDocCommands& commands = Commands();
        QVERIFY(!commands.StepsMatches());
        QCOMPARE(commands.CommandText(Cmd::kNextDifference), QString()); // "Next Difference"
        QVERIFY(m_pApp->Execute(Cmd::kFindItems));
        CItemFindDialog* pFind = commands.FindDialog();
        QTest::keyClicks(pFind->Field(), "fn2");
        QVERIFY(commands.StepsMatches());
        QCOMPARE(commands.CommandText(Cmd::kNextDifference), QString("Ne&xt Match\tF3"));
        QCOMPARE(commands.CommandText(Cmd::kPrevDifference), QString("Pre&vious Match\tShift+F3"));
        // F3 goes on from the chosen row (the first, the map) to the function, then round.
        QVERIFY(m_pApp->Execute(Cmd::kNextDifference));
        DrainEvents();
        QCOMPARE(ActiveKind(), ViewKindId::kFunc);
        QVERIFY(m_pApp->Execute(Cmd::kNextDifference));
        DrainEvents();
        QCOMPARE(ActiveKind(), ViewKindId::kMap);
        QVERIFY(m_pApp->Execute(Cmd::kPrevDifference));
        DrainEvents();
        QCOMPARE(ActiveKind(), ViewKindId::kFunc);
        // No match: F3 is disabled and says why when given anyway.
        QTest::keyClicks(pFind->Field(), "zz");
        QVERIFY(!m_pApp->IsEnabled(Cmd::kNextDifference));
        // A Differences window takes F3 back, and the menu says "Next Difference" again.
        QVERIFY(m_pApp->Execute(Cmd::kNewDifferences));
        DrainEvents();
        QVERIFY(!commands.StepsMatches());
        QCOMPARE(commands.CommandText(Cmd::kNextDifference), QString());
        QVERIFY(m_pApp->IsEnabled(Cmd::kNextDifference));
        // Closing the Find window gives F3 back to the differences too.
        m_pApp->MainFrame()->ActiveChild()->close();
        DrainEvents();
        QVERIFY(commands.StepsMatches());
        pFind->close();
        QVERIFY(!commands.StepsMatches());
    }

    void anItemThatGoesLeavesTheListAtOnce() {
        QVERIFY(m_pApp->Execute(Cmd::kFindItems));
        CItemFindDialog* pFind = Commands().FindDialog();
        QTest::keyClicks(pFind->Field(), "spark");
        QCOMPARE(pFind->MatchCount(), 2);
        CResource* pMap = Doc().m_Maps[0].get();
        QCOMPARE(Doc().DeleteItem(pMap), 0);
        QCOMPARE(pFind->List()->model()->rowCount(), 0); // never drawn again
        DrainEvents();
        QCOMPARE(pFind->MatchCount(), 1);
        QCOMPARE(pFind->CurrentItem(), static_cast<CResource*>(Doc().m_Params[1].get()));
        // A renamed item is found by its new name.
        Doc().m_Params[0]->m_strName = "Idle spark target";
        Doc().Notify(nullptr, HINT_PARAM_CHANGED, Doc().m_Params[0].get());
        DrainEvents();
        QCOMPARE(pFind->MatchCount(), 2);
    }
};

QTEST_MAIN(FindTest)
#include "FindTest.moc"

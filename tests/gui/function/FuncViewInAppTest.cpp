// The function view inside the running program on a real function of the KID2 images:
// catches a kind that is not registered or opens with the wrong caption, frame or menu,
// the view's keys not reaching it, a step that Undo cannot take back, a Hex command that
// opens no hex view or leaves its request behind, and a window left open on a deleted
// function.
#include "../GuiTestSupport.h"

#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "resources/FuncRes.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/OrvelApp.h"
#include "shell/Project.h"
#include "views/common/CommandIds.h"
#include "views/function/FuncView.h"

#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

namespace {

QStringList MenuTitles(QMenuBar* pBar) {
    QStringList out;
    for (QAction* pAction : pBar->actions())
        out << pAction->text();
    return out;
}

// FN617 of KID2.bin (file offset 0xA7AE): twelve interleaved Intel word pairs, x falling from
// the end mark 0xFFFF, y rising, y in 1/256.
CFuncRes* AddFn617(COrvelDoc& doc) {
    CFuncRes* f = doc.AddFunc();
    f->m_strName = "FN617";
    f->m_nSize = 12;
    f->m_X.m_nAddress = 0xA7AE;
    f->m_Y.m_nAddress = 0xA7B0;
    for (FuncAxis* a : {&f->m_X, &f->m_Y}) {
        a->m_nType = 0x22;
        a->m_nStep = 4;
    }
    f->m_X.m_dMax = 16000;
    f->m_Y.m_nFormula = 1;
    f->m_Y.m_dScale = 256;
    f->m_Y.m_dMin = 60;
    f->m_Y.m_dMax = 145;
    f->m_Y.m_nAdjust = 3;
    return f;
}

} // namespace

class FuncViewInAppTest : public QObject {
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
    }
    void cleanupTestCase() {
        m_pApp.reset();
        DrainEvents();
    }

    void RealFunctionInItsWindow() {
        CFuncRes* f = AddFn617(Doc());
        CFuncRes* pOther = Doc().AddFunc();
        pOther->m_strName = "Other";
        QCOMPARE(Doc().OpenFuncView(f), 0);
        CChildFrame* pFrame = m_pProject->Frames().back();
        auto* pView = qobject_cast<CFuncView*>(pFrame->View());
        QVERIFY(pView);
        m_pApp->MainFrame()->Workspace()->setActiveSubWindow(pFrame);
        QTest::qWait(50); // the frame is fitted once it is laid out
        QCOMPARE(pFrame->windowTitle(), m_pProject->Title() + " - FN617");
        QCOMPARE(pFrame->x(), 250);
        QCOMPARE(pView->ClientRect().size(), QSize(550, 400));
        QCOMPARE(m_pApp->MainFrame()->CurrentMenuId(), 133);
        QCOMPARE(MenuTitles(m_pApp->MainFrame()->menuBar()),
                 QStringList({"&File", "&Edit", "&View", "&Window", "&Help"}));
        // The real values, the same in the tuned and the stock image.
        QCOMPARE(pView->CachedX(0, 1), 14107.0);
        QCOMPARE(pView->CachedY(0, 11), 36209 / 256.0);
        for (int i = 0; i < 12; ++i)
            QCOMPARE(pView->CachedY(1, i), pView->CachedY(0, i));

        // The view's keys through the program's own actions: "+" on point 1, then Undo.
        m_pApp->MainFrame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_pApp->MainFrame()));
        pView->setFocus();
        QTest::keyClick(pView, Qt::Key_Up);
        const int nBefore = f->ReadRaw(1, 1, 0);
        QTest::keyClick(pView, Qt::Key_Plus);
        QCOMPARE(f->ReadRaw(1, 1, 0), nBefore + 3);
        QCOMPARE(pView->CachedY(0, 1), (nBefore + 3) / 256.0);
        QTest::keyClick(pView, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f->ReadRaw(1, 1, 0), nBefore);
        QCOMPARE(pView->CachedY(0, 1), nBefore / 256.0);
        // "+" two short of the word's largest value stops there, then Undo.
        {
            CChangeStep step(Doc(), "Set");
            f->WriteRaw(1, 1, 0xFFFD);
        }
        QTest::keyClick(pView, Qt::Key_Plus);
        QCOMPARE(f->ReadRaw(1, 1, 0), 0xFFFF);
        QTest::keyClick(pView, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(pView, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f->ReadRaw(1, 1, 0), nBefore);
        QTest::keyClick(pView, Qt::Key_F7);
        QVERIFY(!pView->IsNumeric());
        m_pApp->MainFrame()->UpdateActions();
        QVERIFY(m_pApp->MainFrame()->Action(FuncCmd::kGraph)->isChecked());
        QVERIFY(!m_pApp->MainFrame()->Action(FuncCmd::kNumbers)->isChecked());
        QTest::keyClick(pView, Qt::Key_F6);
        QVERIFY(pView->IsNumeric());
        QTest::keyClick(pView, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(pView->SelEnd(), 11);

        // Hex opens a hex view that takes the request: the x table, 4 bytes a row, 12 rows.
        const size_t nFrames = m_pProject->Frames().size();
        QVERIFY(m_pApp->Execute(FuncCmd::kHex));
        QCOMPARE(m_pProject->Frames().size(), nFrames + 1);
        QCOMPARE(m_pProject->Frames().back()->KindId(), 130);
        HexViewRequest request;
        QVERIFY(!Doc().TakeHexViewRequest(request));
        m_pProject->Frames().back()->close();
        DrainEvents();

        // Tab moves to the next function; deleting the one shown closes its window.
        m_pApp->MainFrame()->Workspace()->setActiveSubWindow(pFrame);
        pView->setFocus();
        QTest::keyClick(pView, Qt::Key_Tab);
        QCOMPARE(pView->Function(), pOther);
        QPointer<CChildFrame> pGuard(pFrame);
        QCOMPARE(Doc().DeleteFunc(pOther), 0);
        QTRY_VERIFY(!pGuard);
        QCOMPARE(m_prompts.m_nMessages, 0);
    }
};

QTEST_MAIN(FuncViewInAppTest)
#include "FuncViewInAppTest.moc"

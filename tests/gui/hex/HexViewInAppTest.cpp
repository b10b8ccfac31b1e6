// The hex and kaleidoscope views inside the running program: catches a kind that is not
// registered or opens with the wrong caption, place or menu, the view's keys not reaching the
// hex view through the program's own actions, and a hex-view request (left by a map view)
// that does not shape the new window.
#include "../GuiTestSupport.h"

#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/OrvelApp.h"
#include "shell/Project.h"
#include "views/common/CommandIds.h"
#include "views/hex/HexView.h"
#include "views/kaleidoscope/KaliView.h"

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

} // namespace

class HexViewInAppTest : public QObject {
    Q_OBJECT
    std::unique_ptr<COrvelApp> m_pApp;
    CScriptedPrompts m_prompts{true};
    CProject* m_pProject = nullptr;

    COrvelDoc& Doc() { return m_pProject->Doc(); }
    CChildFrame* Newest(size_t nBefore) {
        if (m_pProject->Frames().size() != nBefore + 1) return nullptr;
        CChildFrame* pFrame = m_pProject->Frames().back();
        pFrame->raise();
        m_pApp->MainFrame()->Workspace()->setActiveSubWindow(pFrame);
        QTest::qWait(50); // the frame is fitted once it is laid out
        return pFrame;
    }
    CChildFrame* Open(int nCommand) {
        const size_t nBefore = m_pProject->Frames().size();
        if (!m_pApp->Execute(nCommand)) return nullptr;
        return Newest(nBefore);
    }

private slots:
    void initTestCase() {
        ClearSettings();
        m_pApp = std::make_unique<COrvelApp>();
        m_pApp->SetPromptTarget(&m_prompts);
        QVERIFY(m_pApp->InitInstance({}));
        m_pApp->MainFrame()->resize(1180, 800);
        m_pApp->MainFrame()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pApp->MainFrame()));
        m_pProject = m_pApp->ActiveProject();
        QVERIFY(m_pProject);
        QCOMPARE(Doc().LoadMemory(TARVELO_FIXTURES "/images/KID2.bin"), 0);
        QCOMPARE(Doc().LoadMemory(TARVELO_FIXTURES "/images/KID2patchedNew.bin"), 0);
    }
    void cleanupTestCase() {
        m_pApp.reset();
        DrainEvents();
    }

    void NewHexOpensItsWindowWithMenuAndKeys() {
        CChildFrame* pFrame = Open(Cmd::kNewHex);
        QVERIFY(pFrame);
        auto* pView = qobject_cast<CHexView*>(pFrame->View());
        QVERIFY(pView);
        QCOMPARE(pFrame->windowTitle(), m_pProject->Title() + " - Hex");
        QCOMPARE(pFrame->x(), 250);
        QVERIFY(pView->m_bAutoSize);
        QCOMPARE(MenuTitles(m_pApp->MainFrame()->menuBar()),
                 QStringList({"&File", "&Edit", "&View", "&Resource", "&Window", "&Help"}));
        // The window fits the cells and the scroll bar.
        const int nCells = pView->m_nHexLeft + pView->m_nColumns * pView->m_nCellWidth;
        QCOMPARE(pView->ClientRect().width(), nCells);
        m_pApp->MainFrame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_pApp->MainFrame()));
        pView->setFocus();
        QTest::keyClick(pView, Qt::Key_F7);
        QCOMPARE(pView->m_nDataType, 1);
        QCOMPARE(pView->m_nColumns, 8);
        QTest::keyClick(pView, Qt::Key_F8, Qt::ControlModifier);
        QCOMPARE(pView->m_nColorMode, 2);
        m_pApp->MainFrame()->UpdateActions();
        QVERIFY(m_pApp->MainFrame()->Action(HexCmd::kMotorolaWord)->isChecked());
        QVERIFY(!m_pApp->MainFrame()->Action(Cmd::kEditCopy)->isEnabled());
        // A parameter defined at the caret reaches the document.
        QTest::keyClick(pView, Qt::Key_Right);
        QVERIFY(m_pApp->Execute(HexCmd::kParamWord));
        QCOMPARE(Doc().m_Params.size(), size_t(1));
        pFrame->close();
        DrainEvents();
    }

    // A hex view outside the main window gets its keys itself: each is carried out as a
    // command of the program, one step of the project's history named by its menu entry.
    void KeysTheViewGetsItselfAreStepsOfTheHistory() {
        CHexView view(Doc());
        view.InitialUpdate();
        view.resize(600, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const int nBefore = Doc().ReadByte(0, 0);
        QTest::keyClick(&view, Qt::Key_Plus);
        QCOMPARE(Doc().ReadByte(0, 0), (nBefore + 1) & 0xFF);
        QVERIFY(Doc().Journal().CanUndo());
        QCOMPARE(QString::fromStdString(Doc().Journal().UndoName()), QString("Inc Data"));
        QVERIFY(Doc().Undo());
        QCOMPARE(Doc().ReadByte(0, 0), nBefore);
        QTest::keyClick(&view, Qt::Key_F7); // a display command changes no byte
        QCOMPARE(view.m_nDataType, 1);
    }

    // What a map view leaves before asking for a hex view: 12 bytes a row, 5 rows.
    void RequestShapesTheNewWindow() {
        const size_t nBefore = m_pProject->Frames().size();
        Doc().RequestHexView(0x22, 0x8A40, 12, 5);
        Doc().OpenHexView();
        CChildFrame* pFrame = Newest(nBefore);
        QVERIFY(pFrame);
        auto* pView = qobject_cast<CHexView*>(pFrame->View());
        QVERIFY(pView);
        QCOMPARE(pView->m_nDataType, 2);
        QCOMPARE(pView->m_nColumns, 6);
        QCOMPARE(pView->m_nTopAddress, 0x8A40);
        QCOMPARE(pView->height(), (5 * 2 + 1) * pView->m_nLineHeight + 2);
        HexViewRequest left;
        QVERIFY(!Doc().TakeHexViewRequest(left));
        pFrame->close();
        DrainEvents();
    }

    void NewKalidescopeOpensTheWholeImage() {
        CChildFrame* pFrame = Open(Cmd::kNewKali);
        QVERIFY(pFrame);
        auto* pView = qobject_cast<CKaliView*>(pFrame->View());
        QVERIFY(pView);
        // The project is marked changed by then: its title carries a "*".
        QVERIFY(pFrame->windowTitle().startsWith(m_pProject->Title()));
        QVERIFY(pFrame->windowTitle().endsWith(" - Kaleidoscope"));
        QCOMPARE(pView->StripCount(), 14);
        m_pApp->MainFrame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_pApp->MainFrame()));
        pView->setFocus();
        QTest::keyClick(pView, Qt::Key_BracketRight);
        QCOMPARE(pView->m_nStripWidth, 17);
        QCOMPARE(pView->m_nPictureWidth, 251);
        pFrame->close();
        DrainEvents();
    }
};

QTEST_MAIN(HexViewInAppTest)
#include "HexViewInAppTest.moc"

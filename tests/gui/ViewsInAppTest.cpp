// The parameter, checksum and emulator views inside the running program: catches a view
// kind that is not registered or opens with the wrong caption, frame or menu, the list's keys
// not reaching the parameter list, and a panel whose status does not follow a transfer to
// the simulated emulator. With TARVELO_SCREENSHOT_DIR set it also saves the screenshots of
// the documentation (param-view.png, checksum-view.png, emulator-panel.png) there.
#include "GuiTestSupport.h"

#include "../emulator/SimulatedEmulator.h"
#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "resources/ParamRes.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/OrvelApp.h"
#include "shell/Project.h"
#include "views/common/CommandIds.h"
#include "views/common/DisplaySettings.h"
#include "views/emulator/KestromView.h"
#include "views/params/ParamView.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <chrono>

namespace {

using namespace std::chrono_literals;

void SaveShot(QWidget* pWindow, const char* pszName) {
    QCoreApplication::processEvents();
    const QPixmap shot = pWindow->grab();
    QVERIFY(!shot.isNull());
    const QByteArray dir = qgetenv("TARVELO_SCREENSHOT_DIR");
    if (!dir.isEmpty()) QVERIFY(shot.save(QString::fromLocal8Bit(dir) + "/" + pszName));
}

QStringList MenuTitles(QMenuBar* pBar) {
    QStringList out;
    for (QAction* pAction : pBar->actions())
        out << pAction->text();
    return out;
}

} // namespace

class ViewsInAppTest : public QObject {
    Q_OBJECT
    std::unique_ptr<COrvelApp> m_pApp;
    CScriptedPrompts m_prompts{true};
    CProject* m_pProject = nullptr;

    COrvelDoc& Doc() { return m_pProject->Doc(); }
    CChildFrame* Open(int nCommand) {
        const size_t nBefore = m_pProject->Frames().size();
        if (!m_pApp->Execute(nCommand) || m_pProject->Frames().size() != nBefore + 1)
            return nullptr;
        CChildFrame* pFrame = m_pProject->Frames().back();
        pFrame->raise();
        m_pApp->MainFrame()->Workspace()->setActiveSubWindow(pFrame);
        QTest::qWait(50); // the frame is fitted once it is laid out
        return pFrame;
    }

private slots:
    void initTestCase() {
        ClearSettings();
        m_pApp = std::make_unique<COrvelApp>();
        m_pApp->SetPromptTarget(&m_prompts);
        QVERIFY(m_pApp->InitInstance({}));
        m_pApp->MainFrame()->resize(1180, 700);
        m_pApp->MainFrame()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pApp->MainFrame()));
        m_pProject = m_pApp->ActiveProject();
        QVERIFY(m_pProject);
        QCOMPARE(Doc().LoadMemory(TARVELO_FIXTURES "/images/KID2.bin"), 0);
        QCOMPARE(Doc().LoadMemory(TARVELO_FIXTURES "/images/KID2patchedNew.bin"), 0);
        QCOMPARE(Doc().LoadResDef(TARVELO_TEST_DATA "/kid2_views.rdt"), 0);
        QCOMPARE(int(Doc().m_Params.size()), 14);
    }
    void cleanupTestCase() {
        m_pApp.reset();
        DrainEvents();
    }

    void ParameterListInItsWindow() {
        CChildFrame* pFrame = Open(Cmd::kNewParam);
        QVERIFY(pFrame);
        auto* pView = qobject_cast<CParamView*>(pFrame->View());
        QVERIFY(pView);
        QCOMPARE(pFrame->windowTitle(), m_pProject->Title() + " - Parameters");
        QCOMPARE(pFrame->x(), 250);
        QCOMPARE(pView->ClientRect().width(), (2 + 8) * 8 * pView->CharWidth());
        QCOMPARE(MenuTitles(m_pApp->MainFrame()->menuBar()),
                 QStringList({"&File", "&Edit", "&View", "&Window", "&Help"}));

        // The list's keys through the program's own actions: "+" on "Rev limiter, fuel cut".
        pFrame->resize(pFrame->width(), 300);
        QCOMPARE(pView->ClientRect().width(), (2 + 8) * 8 * pView->CharWidth()); // the width stays
        m_pApp->MainFrame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_pApp->MainFrame()));
        pView->setFocus();
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(pView, Qt::Key_Down);
        CParamRes* p = Doc().m_Params[2].get();
        const int nBefore = p->ReadRaw(0);
        QCOMPARE(nBefore, 0xFFFF); // at the word's largest value "+" leaves it there
        QTest::keyClick(pView, Qt::Key_Plus);
        QCOMPARE(p->ReadRaw(0), 0xFFFF);
        QTest::keyClick(pView, Qt::Key_Minus);
        QCOMPARE(p->ReadRaw(0), 0xFFFF - 25);
        m_pApp->MainFrame()->UpdateActions();
        QVERIFY(m_pApp->MainFrame()->Action(ParamCmd::kIncData)->isEnabled());

        // A selection of three rows for the picture.
        QTest::keyClick(pView, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(pView, Qt::Key_Down, Qt::ShiftModifier);
        SaveShot(m_pApp->MainFrame(), "param-view.png");
        pFrame->close();
        DrainEvents();
    }

    // Opening a parameter from the overview: the new list starts on it.
    void OpeningAParameterStartsTheListOnIt() {
        const size_t nBefore = m_pProject->Frames().size();
        QCOMPARE(Doc().OpenParamView(Doc().m_Params[5].get()), 0);
        QCOMPARE(m_pProject->Frames().size(), nBefore + 1);
        auto* pView = qobject_cast<CParamView*>(m_pProject->Frames().back()->View());
        QVERIFY(pView);
        QCOMPARE(pView->Model().m_nCurrent, 5);
        QCOMPARE(pView->Model().m_nTopRow, 5);
        QCOMPARE(Doc().m_pViewParam, nullptr);
        m_pProject->Frames().back()->close();
        DrainEvents();
    }

    void ChecksumTableInItsWindow() {
        Doc().UpdateChecksums();
        CChildFrame* pFrame = Open(Cmd::kNewChecksum);
        QVERIFY(pFrame);
        // The parameter list's case above changed memory 1: the caption marks the project.
        QVERIFY(Doc().IsMemoryModified());
        QCOMPARE(pFrame->windowTitle(), m_pProject->Title() + "* - Checksum");
        // The window opens around the whole table (header and three lines), but never lower
        // than the least usable client area of 100 pixels.
        const int lh = QFontMetrics(DisplaySettings().m_TextFont).lineSpacing();
        QCOMPARE(pFrame->View()->height(), std::max(100, lh + 4 + 3 * lh + 2));
        QVERIFY(m_pApp->MainFrame()->Action(Cmd::kUpdateChecksums));
        SaveShot(m_pApp->MainFrame(), "checksum-view.png");
        pFrame->close();
        DrainEvents();
    }

    void EmulatorPanelFollowsATransfer() {
        CSimulatedEmulator sim;
        QVERIFY(sim.IsReady());
        sim.SetAnswerDelay(300us);
        CDisplaySettings options = m_pApp->CurrentOptions();
        options.m_strPort[0] = QString::fromStdString(sim.Device());
        m_pApp->ApplyOptions(options);
        CChildFrame* pFrame = Open(Cmd::kKestrom);
        QVERIFY(pFrame);
        auto* pView = qobject_cast<CKestromView*>(pFrame->View());
        QVERIFY(pView);
        // The parameter list's case above changed memory 1: the caption marks the project.
        QVERIFY(Doc().IsMemoryModified());
        QCOMPARE(pFrame->windowTitle(), m_pProject->Title() + "* - Kestrom");
        QCOMPARE(pView->size(), pView->FormSize()); // the frame fits the form
        QCOMPARE(MenuTitles(m_pApp->MainFrame()->menuBar()),
                 QStringList({"&File", "&View", "&Advanced", "&Window", "&Help"}));
        m_pApp->MainFrame()->UpdateActions();
        QVERIFY(m_pApp->MainFrame()->Action(KestromCmd::kVerifyWrites)->isChecked());
        QVERIFY(!m_pApp->MainFrame()->Action(KestromCmd::kAboutKestrom)->isEnabled());

        // Sampled far more often than four times a second, so that a busy machine cannot make
        // the whole verify pass fall between two ticks.
        pView->StatusTimer().setInterval(5);
        QTest::mouseClick(pView->findChild<QPushButton*>("writeCalibration"), Qt::LeftButton);
        const QRegularExpression kVerify("^Verify (\\d+)%$");
        QTRY_VERIFY_WITH_TIMEOUT(kVerify.match(pView->StatusText()).hasMatch() &&
                                     kVerify.match(pView->StatusText()).captured(1).toInt() >= 40,
                                 20000);
        SaveShot(m_pApp->MainFrame(), "emulator-panel.png");
        QTRY_COMPARE_WITH_TIMEOUT(pView->StatusText(), QString("Complete"), 20000);
        pFrame->close();
        DrainEvents();
    }

    // A view that becomes active sets the status-bar panes it uses and clears the others:
    // no pane keeps what the window before it showed.
    void StatusPanesFollowTheActiveView() {
        CMainFrame& frame = *m_pApp->MainFrame();
        CChildFrame* pParams = Open(Cmd::kNewParam);
        QVERIFY(pParams);
        const QString strParam = frame.CursorInfoPane()->text();
        QVERIFY2(strParam.startsWith(QString::fromStdString(Doc().m_Params[0]->m_strId)),
                 qPrintable(strParam));
        frame.RotationPane()->setText("X=30 Y=45 Z=0"); // as a map's graph leaves it
        CChildFrame* pChecksums = Open(Cmd::kNewChecksum);
        QVERIFY(pChecksums);
        QCOMPARE(frame.CursorInfoPane()->text(), QString());
        QCOMPARE(frame.RotationPane()->text(), QString());
        frame.Workspace()->setActiveSubWindow(pParams);
        QCOMPARE(frame.CursorInfoPane()->text(), strParam);
        pChecksums->close();
        pParams->close();
        DrainEvents();
        QCOMPARE(frame.CursorInfoPane()->text(), QString()); // the overview has nothing for it
    }
};

QTEST_MAIN(ViewsInAppTest)
#include "ViewsInAppTest.moc"

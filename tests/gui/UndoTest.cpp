// Undo, redo and the save question in the running program: would catch Ctrl+Z or Ctrl+Y not
// reaching the history, an Undo entry without the step's name or enabled with nothing to
// take back, a caption that does not mark a modified project, a closed window or a quit that
// loses edits without asking, and a project closed although its save failed or the user
// cancelled.
#include "../support/TempDir.h"
#include "GuiTestSupport.h"

#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/OrvelApp.h"
#include "shell/Project.h"
#include "views/common/CommandIds.h"
#include "views/common/ViewKind.h"
#include "views/map/MapView.h"
#include "views/params/ParamView.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

QMenu* TopMenu(QMenuBar* pBar, const QString& strTitle) {
    for (QAction* pAction : pBar->actions())
        if (pAction->text() == strTitle) return pAction->menu();
    return nullptr;
}

// The texts of a menu as it shows them once opened.
QStringList ShownTexts(QMenu* pMenu) {
    QStringList out;
    if (!pMenu) return out;
    pMenu->popup(QPoint(0, 0)); // asks the states and texts as the menu opens
    for (QAction* pAction : pMenu->actions())
        out << (pAction->isSeparator() ? QString("-")
                                       : pAction->text() + (pAction->isEnabled() ? "" : " (off)"));
    pMenu->close();
    return out;
}

} // namespace

class UndoTest : public QObject {
    Q_OBJECT
    std::unique_ptr<COrvelApp> m_pApp;
    CScriptedPrompts m_prompts{true};
    CScriptedFileDialogs m_files;
    std::unique_ptr<TempDir> m_pDir;

    CMainFrame* Frame() { return m_pApp->MainFrame(); }
    CProject* Project(size_t i = 0) {
        return i < m_pApp->Projects().size() ? m_pApp->Projects()[i].get() : nullptr;
    }
    // A copy of a real image in the test's folder, loaded as memory 1 of the project.
    std::string LoadImageCopy(CProject& project, const std::string& strName) {
        const std::string strPath =
            m_pDir->Write(strName, TempDir::Read(TARVELO_FIXTURES "/images/KID2.bin"));
        if (project.Doc().LoadMemory(strPath) != 0) return {};
        return strPath;
    }
    // One edit of memory 1, as a command would make it.
    static void Edit(COrvelDoc& doc, int nOffset) {
        CChangeStep step(doc, "Data");
        doc.AdjustValue(nOffset, 0x01, 1);
    }
    QStringList Questions() const {
        QStringList out;
        for (const std::string& s : m_prompts.m_questions)
            out << QString::fromStdString(s);
        return out;
    }
    static Bytes FileBytes(const std::string& strPath) {
        const std::string s = TempDir::Read(strPath);
        return Bytes(s.begin(), s.end());
    }

private slots:
    void init() {
        ClearSettings();
        m_pDir = std::make_unique<TempDir>();
        m_prompts = CScriptedPrompts(true);
        m_files.m_answers.clear();
        m_pApp = std::make_unique<COrvelApp>();
        m_pApp->SetPromptTarget(&m_prompts);
        m_pApp->SetFileDialogs(&m_files);
        QVERIFY(m_pApp->InitInstance({}));
        QVERIFY(Project());
    }
    void cleanup() {
        m_pApp.reset();
        DrainEvents();
        m_pDir.reset();
    }

    void ctrlZInTheParameterViewTakesBackADec() {
        CProject& project = *Project();
        COrvelDoc& doc = project.Doc();
        QVERIFY(!LoadImageCopy(project, "work.bin").empty());
        QCOMPARE(doc.LoadResDef(TARVELO_TEST_DATA "/kid2_views.rdt"), 0);
        QVERIFY(m_pApp->Execute(Cmd::kNewParam));
        CChildFrame* pFrame = project.Frames().back();
        auto* pView = qobject_cast<CParamView*>(pFrame->View());
        QVERIFY(pView);
        Frame()->Workspace()->setActiveSubWindow(pFrame);
        Frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Frame()));
        pView->setFocus();
        for (int i = 0; i < 2; ++i) // "Rev limiter, fuel cut"
            QTest::keyClick(pView, Qt::Key_Down);
        QCOMPARE(pFrame->windowTitle(), project.Title() + " - Parameters");
        QCOMPARE(ShownTexts(TopMenu(Frame()->menuBar(), "&Edit")).mid(0, 3),
                 QStringList({"&Undo\tCtrl+Z (off)", "&Redo\tCtrl+Y (off)", "-"}));

        const Bytes before = doc.m_Image[0].m_pData;
        QTest::keyClick(pView, Qt::Key_Minus); // "+" would stay at the word's largest value
        const Bytes after = doc.m_Image[0].m_pData;
        QVERIFY(after != before);
        QCOMPARE(pFrame->windowTitle(), project.Title() + "* - Parameters");
        QCOMPARE(ShownTexts(TopMenu(Frame()->menuBar(), "&Edit")).mid(0, 2),
                 QStringList({"&Undo Dec Data\tCtrl+Z", "&Redo\tCtrl+Y (off)"}));

        QTest::keyClick(pView, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(doc.m_Image[0].m_pData == before);
        QCOMPARE(pFrame->windowTitle(), project.Title() + " - Parameters"); // clean again
        QCOMPARE(ShownTexts(TopMenu(Frame()->menuBar(), "&Edit")).mid(0, 2),
                 QStringList({"&Undo\tCtrl+Z (off)", "&Redo Dec Data\tCtrl+Y"}));
        // The overview's menu bar offers the same history.
        Frame()->Workspace()->setActiveSubWindow(project.Frames().front());
        QCOMPARE(ShownTexts(TopMenu(Frame()->menuBar(), "&Edit")).mid(0, 2),
                 QStringList({"&Undo\tCtrl+Z (off)", "&Redo Dec Data\tCtrl+Y"}));
        Frame()->Workspace()->setActiveSubWindow(pFrame);
        pView->setFocus();

        QTest::keyClick(pView, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(doc.m_Image[0].m_pData == after);
        QTest::keyClick(pView, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(doc.m_Image[0].m_pData == before);
        QTest::keyClick(pView, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(doc.m_Image[0].m_pData == after);
        QCOMPARE(pFrame->windowTitle(), project.Title() + "* - Parameters");
    }

    // Space and Enter on a flag toggle its bit alone, each one step that Ctrl+Z takes back.
    void aFlagToggledInTheParameterViewIsOneStep() {
        CProject& project = *Project();
        COrvelDoc& doc = project.Doc();
        QVERIFY(!LoadImageCopy(project, "work.bin").empty());
        doc.m_Image[0].m_pData[0x100] = 0xA5; // bit 4 clear, the others mixed
        for (int mask : {0x10, 0x01}) {
            CParamRes* p = doc.AddParam();
            p->m_strName = "Switch " + std::to_string(mask);
            p->m_nAddress = 0x100;
            p->m_nMask = mask;
            doc.AnnounceItem(p);
        }
        QVERIFY(m_pApp->Execute(Cmd::kNewParam));
        CChildFrame* pFrame = project.Frames().back();
        auto* pView = qobject_cast<CParamView*>(pFrame->View());
        QVERIFY(pView);
        Frame()->Workspace()->setActiveSubWindow(pFrame);
        Frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Frame()));
        pView->setFocus();
        QTest::keyClick(pView, Qt::Key_Home);
        QCOMPARE(pView->CellText(0, 0), QString("off (0x00)"));

        QTest::keyClick(pView, Qt::Key_Space);
        QCOMPARE(doc.m_Image[0].m_pData[0x100], uint8_t(0xB5));
        QCOMPARE(pView->CellText(0, 0), QString("on (0x10)"));
        QCOMPARE(ShownTexts(TopMenu(Frame()->menuBar(), "&Edit")).mid(0, 1),
                 QStringList({"&Undo Toggle Flag\tCtrl+Z"}));
        // Both rows selected: both take the state opposite to the current row's.
        QTest::keyClick(pView, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(pView, Qt::Key_Space);
        QCOMPARE(doc.m_Image[0].m_pData[0x100], uint8_t(0xA4));
        QTest::keyClick(pView, Qt::Key_Return); // Data on the current row toggles it back
        QCOMPARE(doc.m_Image[0].m_pData[0x100], uint8_t(0xB4));

        for (uint8_t expected : {0xA4, 0xB5, 0xA5}) {
            QTest::keyClick(pView, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(doc.m_Image[0].m_pData[0x100], expected);
        }
        QVERIFY(!doc.IsMemoryModified());
    }

    void everyEditMenuStartsWithUndoAndRedo() {
        int nEditMenus = 0;
        for (const CViewKind& kind : m_pApp->Registry().Kinds())
            for (const CMenuItem& popup : kind.menu) {
                if (popup.strText != "&Edit") continue;
                ++nEditMenus;
                QVERIFY2(popup.children.size() > 2, qPrintable(kind.strCaption));
                QCOMPARE(popup.children[0].nId, Cmd::kEditUndo);
                QCOMPARE(popup.children[1].nId, Cmd::kEditRedo);
            }
        QVERIFY(nEditMenus >= 5); // overview, parameters, map, function, hex
        // Ctrl+Y and Ctrl+Shift+Z redo in every window.
        const QList<QKeySequence> keys = Frame()->Action(Cmd::kEditRedo)->shortcuts();
        QVERIFY(keys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
        QVERIFY(keys.contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
    }

    void closingTheLastWindowAsksWhetherToSave() {
        struct Case {
            const char* what;
            PromptAnswer answer;
            bool bSaveFails; // memory 1's file is gone; the name asked for cannot be written
            bool bClosed;
            bool bSaved;
        } cases[] = {
            {"Cancel keeps the project open", PromptAnswer::Cancel, false, false, false},
            {"No discards the changes", PromptAnswer::No, false, true, false},
            {"Yes saves and closes", PromptAnswer::Yes, false, true, true},
            {"Yes with a failing save stays open", PromptAnswer::Yes, true, false, false},
        };
        for (const Case& c : cases) {
            if (!Project()) QVERIFY(m_pApp->Execute(Cmd::kFileNew));
            CProject& project = *Project();
            COrvelDoc& doc = project.Doc();
            const std::string strBin = LoadImageCopy(project, "close.bin");
            QVERIFY(!strBin.empty());
            const Bytes original = FileBytes(strBin);
            Edit(doc, 0x100);
            // The definition changed too: it has no file yet, so its name is asked for.
            CParamRes* pParam = doc.AddParam();
            pParam->m_strName = "Idle";
            doc.Notify(nullptr, HINT_PARAM_ADDED, pParam);
            const std::string strRdt = m_pDir->Path("close.rdt");
            if (c.bSaveFails) {
                std::remove(strBin.c_str());
                m_files.m_answers.push_back(QString("/nonexistent-folder/close.bin"));
            } else {
                m_files.m_answers.push_back(QString::fromStdString(strRdt));
            }
            m_prompts.m_questions.clear();
            m_prompts.m_nMessages = 0;
            m_prompts.m_answers = {c.answer};

            project.Frames().front()->close();
            DrainEvents();
            // Memory 1's file is named; the definition has none yet.
            const QString strMemory =
                c.bSaveFails ? QString("a new memory image") : QString("close.bin (memory 1)");
            QCOMPARE(Questions(), QStringList({"Save changes to " + strMemory +
                                               " and a new definition before closing?"}));
            QVERIFY2((Project() == nullptr) == c.bClosed, c.what);
            QCOMPARE(m_prompts.m_nMessages, c.bSaveFails ? 1 : 0);
            if (c.bSaveFails)
                QVERIFY(m_prompts.m_strLastMessage.find("close.bin") != std::string::npos);
            if (!c.bSaveFails) {
                const Bytes onDisk = FileBytes(strBin);
                QVERIFY2((onDisk != original) == c.bSaved, c.what);
                QCOMPARE(TempDir::Read(strRdt).find("Idle") != std::string::npos, c.bSaved);
            }
            if (!c.bClosed) {
                QVERIFY(doc.IsModified());
                QCOMPARE(project.Frames().size(), size_t(1));
                // A project that stays open asks again next time; No lets it go.
                m_prompts.m_answers = {PromptAnswer::No};
                QVERIFY(m_pApp->Execute(Cmd::kFileClose));
                DrainEvents();
                QVERIFY(!Project());
            }
            m_files.m_answers.clear();
        }
        // An unmodified project closes without a question.
        QVERIFY(m_pApp->Execute(Cmd::kFileNew));
        m_prompts.m_questions.clear();
        QVERIFY(m_pApp->Execute(Cmd::kFileClose));
        DrainEvents();
        QVERIFY(!Project());
        QVERIFY(m_prompts.m_questions.empty());
    }

    void closingOneOfSeveralWindowsAsksNothing() {
        CProject& project = *Project();
        QVERIFY(!LoadImageCopy(project, "w.bin").empty());
        Edit(project.Doc(), 0x10);
        QVERIFY(m_pApp->Execute(Cmd::kNewChecksum));
        QCOMPARE(project.Frames().size(), size_t(2));
        m_prompts.m_answers = {PromptAnswer::Cancel};
        project.Frames().back()->close();
        DrainEvents();
        QVERIFY(m_prompts.m_questions.empty());
        QCOMPARE(project.Frames().size(), size_t(1));
        project.Frames().front()->close(); // the last one asks
        DrainEvents();
        QCOMPARE(m_prompts.m_questions.size(), size_t(1));
        QCOMPARE(project.Frames().size(), size_t(1));
    }

    void quittingAsksEveryModifiedProjectAndCancelStops() {
        CProject* pFirst = Project(0);
        QVERIFY(m_pApp->Execute(Cmd::kFileNew));
        CProject* pSecond = Project(1);
        QVERIFY(pFirst && pSecond);
        const std::string strFirst = LoadImageCopy(*pFirst, "first.bin");
        QVERIFY(!LoadImageCopy(*pSecond, "second.bin").empty());
        const Bytes original = FileBytes(strFirst);
        Edit(pFirst->Doc(), 0x20);
        Edit(pSecond->Doc(), 0x30);

        // Yes on the first, Cancel on the second: the first is saved, nothing closes.
        m_prompts.m_answers = {PromptAnswer::Yes, PromptAnswer::Cancel};
        QVERIFY(m_pApp->Execute(Cmd::kAppExit));
        DrainEvents();
        QCOMPARE(Questions(),
                 QStringList({"Save changes to first.bin (memory 1) before closing?",
                              "Save changes to second.bin (memory 1) before closing?"}));
        QVERIFY(Frame()->isVisible());
        QCOMPARE(m_pApp->Projects().size(), size_t(2));
        QVERIFY(FileBytes(strFirst) != original);
        QVERIFY(!pFirst->Doc().IsModified());
        QVERIFY(pSecond->Doc().IsModified());

        // Quitting again asks only about the project still modified; No lets the program end.
        m_prompts.m_questions.clear();
        m_prompts.m_answers = {PromptAnswer::No};
        QVERIFY(m_pApp->Execute(Cmd::kAppExit));
        DrainEvents();
        QCOMPARE(Questions(),
                 QStringList({"Save changes to second.bin (memory 1) before closing?"}));
        QVERIFY(!Frame()->isVisible());
        QVERIFY(m_pApp->Projects().empty());
    }

    // Browse is a change of the map's definition: switching it on and each move (Next Map,
    // PgDn) are steps of the history that Ctrl+Z takes back and Ctrl+Y does again, with
    // the caption's "*" following them back to the definition as loaded.
    void browseMovesAreUndoneAndRedone() {
        CProject& project = *Project();
        COrvelDoc& doc = project.Doc();
        QVERIFY(!LoadImageCopy(project, "work.bin").empty());
        QCOMPARE(doc.LoadResDef(TARVELO_TEST_DATA "/kid2.rdt"), 0);
        CMapRes* pMap = doc.m_Maps[0].get();
        const int nAddress = pMap->m_nAddress;
        QCOMPARE(doc.OpenMapView(pMap), 0);
        CChildFrame* pFrame = project.Frames().back();
        auto* pView = qobject_cast<CMapView*>(pFrame->View());
        QVERIFY(pView);
        Frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Frame()));
        pView->setFocus();
        QVERIFY(m_pApp->Execute(*pView, MapCmd::kBrowseEnable));
        QTest::keyClick(pView, Qt::Key_PageDown);
        DrainEvents();
        const int nMoved = pMap->m_nAddress;
        QVERIFY(nMoved != nAddress);
        QVERIFY(doc.IsDefinitionModified());
        QVERIFY(pFrame->windowTitle().startsWith(project.Title() + "*"));
        QCOMPARE(ShownTexts(TopMenu(Frame()->menuBar(), "&Edit")).value(0),
                 QString("&Undo Next Map\tCtrl+Z"));

        QTest::keyClick(pView, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(pMap->m_nAddress, nAddress);
        QVERIFY(pMap->m_bBrowse);
        QTest::keyClick(pView, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!pMap->m_bBrowse);
        DrainEvents();
        QVERIFY(!doc.IsModified());
        QVERIFY(!pFrame->windowTitle().startsWith(project.Title() + "*"));
        QCOMPARE(pView->Map(), pMap); // the view stays on its map

        for (int i = 0; i < 2; ++i)
            QVERIFY(m_pApp->Execute(Cmd::kEditRedo));
        QCOMPARE(pMap->m_nAddress, nMoved);
        QVERIFY(pMap->m_bBrowse);
        QVERIFY(doc.IsDefinitionModified());
    }
};

QTEST_MAIN(UndoTest)
#include "UndoTest.moc"

// Catches faults in the menus and command routing: entries missing or misnumbered,
// commands enabled when the project cannot carry them out (or disabled when it can), the
// level's radio mark on the wrong entry, window commands that open nothing or open without
// a project, and a failed save reported as success.
#include "GuiTestSupport.h"

#include "../support/TempDir.h"
#include "core/OrvelDoc.h"
#include "core/UserPrompts.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/OrvelApp.h"
#include "shell/Project.h"
#include "views/CommandIds.h"
#include "views/DisplaySettings.h"
#include "views/PlaceholderView.h"
#include "views/ViewBase.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPrinter>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

namespace {
const std::string kImage = TARVELO_FIXTURES "/images/KID2.bin";
const std::string kDefinition = TARVELO_TEST_DATA "/kid2.rdt";

struct Expect {
    int nId;
    bool bEnabled;
};

QMenu* TopMenu(QMenuBar* pBar, const QString& strText) {
    for (QAction* pAction : pBar->actions())
        if (pAction->text() == strText) return pAction->menu();
    return nullptr;
}

QStringList Texts(QMenu* pMenu) {
    QStringList out;
    for (QAction* pAction : pMenu->actions())
        out << (pAction->isSeparator() ? QString("-") : pAction->text());
    return out;
}
} // namespace

class MenuTest : public QObject {
    Q_OBJECT
    std::unique_ptr<COrvelApp> m_pApp;
    CScriptedPrompts m_prompts{true};

    COrvelDoc& Doc() { return m_pApp->ActiveProject()->Doc(); }
    void CheckEnabled(const std::vector<Expect>& table) {
        m_pApp->MainFrame()->UpdateActions();
        for (const Expect& e : table) {
            QAction* pAction = m_pApp->MainFrame()->Action(e.nId);
            if (pAction->isEnabled() != e.bEnabled)
                QFAIL(qPrintable(QString("command %1 (%2) enabled=%3")
                                     .arg(e.nId)
                                     .arg(pAction->text())
                                     .arg(pAction->isEnabled())));
        }
    }

private slots:
    void init() {
        ClearSettings();
        m_prompts = CScriptedPrompts(true);
        m_pApp = std::make_unique<COrvelApp>();
        m_pApp->SetPromptTarget(&m_prompts);
        QVERIFY(m_pApp->InitInstance({}));
    }
    void cleanup() {
        m_pApp.reset();
        DrainEvents();
    }

    void overviewMenuHasEveryEntryInOrder() {
        QMenuBar* pBar = m_pApp->MainFrame()->menuBar();
        QStringList tops;
        for (QAction* pAction : pBar->actions())
            tops << pAction->text();
        QCOMPARE(tops, QStringList(
                           {"&File", "&Edit", "&View", "E&mulator", "&Level", "&Window", "&Help"}));
        QCOMPARE(Texts(TopMenu(pBar, "&Edit")),
                 QStringList({"&Undo\tCtrl+Z", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V",
                              "&Delete\tDel", "-", "Sort by &Name", "&Sort by Address",
                              "Delete D&uplicates", "Nor&malize All", "&AutoScale All"}));
        QCOMPARE(Texts(TopMenu(pBar, "&Window")),
                 QStringList({"&New Window", "-", "New Overview", "New Param", "New Map",
                              "New Func", "New Hex", "New Checksum", "New Emulator", "New DataAqu",
                              "New Kalidescope", "-", "&Cascade", "&Tile", "&Arrange Icons"}));
        QCOMPARE(Texts(TopMenu(pBar, "&Level")),
                 QStringList({"&Basic", "&Advanced", "&Expert", "&Genius"}));
        QVERIFY(Texts(TopMenu(pBar, "&File")).contains("GUI Kestrom *.dat") ==
                false); // in a pop-up
        QCOMPARE(m_pApp->MainFrame()->Action(Cmd::kFileSave)->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_S));
        QCOMPARE(m_pApp->MainFrame()->Action(Cmd::kDelete)->shortcut(),
                 QKeySequence(Qt::Key_Delete));
    }

    void enableRulesFollowImagesAndDefinition() {
        CheckEnabled({{Cmd::kLoadMemory, true},
                      {Cmd::kSaveMemory, false},
                      {Cmd::kLoadResDef, false},
                      {Cmd::kImportTuner, false},
                      {Cmd::kSaveResDef, true},
                      {Cmd::kSaveMemoryAs, false},
                      {Cmd::kSaveResDefAs, false},
                      {Cmd::kExportCsv, true},
                      {Cmd::kExportAsm, true},
                      {Cmd::kExportC, true},
                      {Cmd::kEditUndo, false},
                      {Cmd::kEditCut, false},
                      {Cmd::kEditCopy, false},
                      {Cmd::kEditPaste, false},
                      {Cmd::kSortByAddress, true},
                      {Cmd::kNormalizeAll, true},
                      {Cmd::kFilePrint, true},
                      {Cmd::kHelp, false}});
        QCOMPARE(Doc().LoadMemory(kImage), 0);
        CheckEnabled({{Cmd::kSaveMemory, true},
                      {Cmd::kLoadResDef, true},
                      {Cmd::kImportTuner, true},
                      {Cmd::kLoadMemory, true}});
        QCOMPARE(Doc().LoadResDef(kDefinition), 0);
        CheckEnabled({{Cmd::kLoadResDef, false}, {Cmd::kImportTuner, false}});
        for (int i = 1; i < 8; ++i)
            QCOMPARE(Doc().LoadMemory(kImage), 0);
        CheckEnabled({{Cmd::kLoadMemory, false}}); // a ninth image is not offered
    }

    void levelMenuShowsOneRadioMark() {
        m_pApp->MainFrame()->UpdateActions();
        QVERIFY(m_pApp->MainFrame()->Action(Cmd::kLevelBasic + 1)->isChecked()); // first run: 1
        QVERIFY(m_pApp->Execute(Cmd::kLevelBasic + 3));
        for (int k = 0; k < 4; ++k)
            QCOMPARE(m_pApp->MainFrame()->Action(Cmd::kLevelBasic + k)->isChecked(), k == 3);
        QVERIFY(m_pApp->MainFrame()->Action(Cmd::kLevelBasic)->actionGroup());
        // The level is global: the next project starts with it.
        QVERIFY(m_pApp->Execute(Cmd::kFileNew));
        QCOMPARE(Doc().m_nLevel, 3);
    }

    void windowCommandsOpenTheirKindOnTheActiveProject() {
        const int commands[] = {Cmd::kNewOverview, Cmd::kNewParam,   Cmd::kNewMap,
                                Cmd::kNewFunc,     Cmd::kNewHex,     Cmd::kNewChecksum,
                                Cmd::kNewEmulator, Cmd::kNewDataAqu, Cmd::kNewKali,
                                Cmd::kKestrom,     Cmd::kWindowNew};
        CProject* pProject = m_pApp->ActiveProject();
        for (int nCommand : commands) {
            const int nBefore = int(pProject->Frames().size());
            QVERIFY(m_pApp->Execute(nCommand));
            QCOMPARE(int(pProject->Frames().size()), nBefore + 1);
            QCOMPARE(&m_pApp->ActiveProject()->Doc(), &pProject->Doc());
        }
        QCOMPARE(m_prompts.m_nMessages, 0);
        // A kind that is not built yet says so in its window and caption.
        QVERIFY(m_pApp->Execute(Cmd::kNewMap));
        CChildFrame* pChild = m_pApp->MainFrame()->ActiveChild();
        QCOMPARE(pChild->windowTitle(), QString("project1 - Map"));
        auto* pPlaceholder = qobject_cast<CPlaceholderView*>(pChild->View());
        if (pPlaceholder) QVERIFY(pPlaceholder->Message().contains("not available yet"));
        QCOMPARE(m_pApp->MainFrame()->CurrentMenuId(), int(ViewKindId::kMap));
    }

    void windowCommandWithoutActiveChildFails() {
        QVERIFY(m_pApp->Execute(Cmd::kFileClose));
        DrainEvents();
        QVERIFY(m_pApp->Projects().empty());
        QCOMPARE(m_pApp->MainFrame()->CurrentMenuId(), 128);
        for (int nCommand : {Cmd::kNewMap, Cmd::kWindowNew}) {
            m_prompts.m_nMessages = 0;
            QVERIFY(m_pApp->Execute(nCommand));
            QCOMPARE(m_prompts.m_strLastMessage, std::string("Command failed."));
            QCOMPARE(m_prompts.m_nMessages, 1);
            QVERIFY(m_pApp->MainFrame()->Workspace()->subWindowList().isEmpty());
        }
    }

    void newProjectsAreNumbered() {
        QVERIFY(m_pApp->Execute(Cmd::kFileNew));
        QVERIFY(m_pApp->Execute(Cmd::kFileNew));
        QCOMPARE(m_pApp->ActiveProject()->Title(), QString("project3"));
        QCOMPARE(m_pApp->MainFrame()->ActiveChild()->windowTitle(), QString("project3 - Overview"));
    }

    void failedProjectSaveTellsTheUser() {
        CScriptedFileDialogs files;
        m_pApp->SetFileDialogs(&files);
        files.m_answers.push_back(QString("/nonexistent-folder/x/p.tvp"));
        QVERIFY(m_pApp->Execute(Cmd::kFileSaveAs));
        QCOMPARE(files.m_filters.value(0),
                 QString("Tarvelo Projects (*.tvp)|*.tvp|All Files (*.*)|*.*||"));
        QCOMPARE(files.m_defaults.value(0), QString("project1.tvp"));
        QVERIFY(m_prompts.m_strLastMessage.find("Unable to save the project") != std::string::npos);
        QVERIFY(m_prompts.m_strLastMessage.find("No such file or directory") != std::string::npos);
        QCOMPARE(m_pApp->ActiveProject()->Path(), QString()); // still unsaved
        m_pApp->SetFileDialogs(nullptr);
    }
};

QTEST_MAIN(MenuTest)
#include "MenuTest.moc"

// Catches faults in the menus and command routing: entries missing or misnumbered,
// commands enabled when the project cannot carry them out (or disabled when it can), the
// level's radio mark on the wrong entry, window commands that open nothing or open without
// a project, and a failed save reported as success.
#include "GuiTestSupport.h"

#include "../support/TempDir.h"
#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/OrvelApp.h"
#include "shell/Project.h"
#include "views/common/CommandIds.h"
#include "views/common/DisplaySettings.h"
#include "views/common/PlaceholderView.h"
#include "views/common/ViewBase.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

namespace {
// The paths are made by joining string literals, so TARVELO_FIXTURES and TARVELO_TEST_DATA must
// expand to quoted strings when this file is compiled.
const std::string kImage = TARVELO_FIXTURES "/images/KID2.bin";
const std::string kDefinition = TARVELO_TEST_DATA "/kid2.rdt";

// One row of an enable table: CheckEnabled looks the command up by its number and compares the
// state of its action with the flag.
struct Expect {
    int nId;
    bool bEnabled;
};

// Matches the whole text, mnemonic included, so "&File" finds the menu and "File" does not. Gives
// null when no entry matches, and the callers that hand the result straight to Texts or Entries
// count on a match. Look the menu up again after anything that may rebuild the bar, because a
// rebuild deletes the old one.
QMenu* TopMenu(QMenuBar* pBar, const QString& strText) {
    for (QAction* pAction : pBar->actions())
        if (pAction->text() == strText) return pAction->menu();
    return nullptr;
}

// Reads one level only: a pop-up shows as its title and its entries are left out. Use Entries to
// look inside.
QStringList Texts(QMenu* pMenu) {
    QStringList out;
    for (QAction* pAction : pMenu->actions())
        out << (pAction->isSeparator() ? QString("-") : pAction->text());
    return out;
}

// Every entry as "text=command", pop-ups as "text>" followed by their entries and "<".
QStringList Entries(QMenu* pMenu) {
    // Calls itself for each pop-up, so nested menus become one flat list: the Import pop-up gives
    // "&Import>", its two entries, then "<". The closing mark is what shows whether an entry
    // belongs to the pop-up or follows it. The command number comes from the action's data, which
    // reads as 0 if none was set.
    QStringList out;
    for (QAction* pAction : pMenu->actions()) {
        if (pAction->isSeparator())
            out << "-";
        else if (pAction->menu())
            out << pAction->text() + ">" << Entries(pAction->menu()) << "<";
        else
            out << QString("%1=%2").arg(pAction->text()).arg(pAction->data().toInt());
    }
    return out;
}

// Answers OK and notes whether a busy cursor was showing while the user was asked.
class CCursorWatchingPrompts : public CScriptedPrompts {
public:
    CCursorWatchingPrompts() : CScriptedPrompts(true) {}
    // Both overrides take their note before passing the call on, so the cursor is read at the
    // moment the user would see the question.
    void ShowMessage(const std::string& strText) override {
        Note();
        CScriptedPrompts::ShowMessage(strText);
    }
    bool AskOkCancel(const std::string& strText) override {
        Note();
        return CScriptedPrompts::AskOkCancel(strText);
    }
    void Note() {
        ++m_nPrompts;
        // Qt gives a null pointer while no override cursor is set, so any non-null result counts
        // as busy.
        if (QApplication::overrideCursor()) ++m_nUnderBusyCursor;
    }
    // The two counts are read together: zero under a busy cursor proves something only if the
    // first count shows that the prompts did appear.
    int m_nPrompts = 0;
    int m_nUnderBusyCursor = 0;
};
} // namespace

// Qt Test runs init before and cleanup after each of the test slots, so every test gets its own
// program. It starts with empty settings, one project called project1 whose overview window is
// active, and prompts that answer OK.
class MenuTest : public QObject {
    Q_OBJECT
    std::unique_ptr<COrvelApp> m_pApp;
    // The program reports through this object for as long as it lives. Cleanup destroys the
    // program first, and as a later member than m_pApp this one must not be needed by the
    // program's destructor.
    CScriptedPrompts m_prompts{true};

    // Looks up the active project on each call, so after kFileNew the same expression means the
    // new project's document. A project must be open.
    COrvelDoc& Doc() { return m_pApp->ActiveProject()->Doc(); }
    // Refreshes the actions first, because the tests change the document directly and not through
    // a command. Stops at the first row that differs, and the message gives the state found. QFAIL
    // leaves only this helper: the test is marked as failed, but its remaining lines still run.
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
    // The order matters: settings are cleared before the program exists, so nothing stored by an
    // earlier test is picked up, and the prompt target is set before InitInstance, so a question
    // asked during startup reaches the script.
    void init() {
        ClearSettings();
        // A fresh value resets the message count and last message, which several tests compare
        // exactly.
        m_prompts = CScriptedPrompts(true);
        m_pApp = std::make_unique<COrvelApp>();
        m_pApp->SetPromptTarget(&m_prompts);
        QVERIFY(m_pApp->InitInstance({}));
    }
    // Draining after the program is gone runs the deletions and messages it left posted, so they
    // cannot run in the middle of the next test.
    void cleanup() {
        m_pApp.reset();
        DrainEvents();
    }

    // Whole lists are compared, so an extra, missing or moved entry fails as well as a renamed
    // one.
    void overviewMenuHasEveryEntryInOrder() {
        QMenuBar* pBar = m_pApp->MainFrame()->menuBar();
        QStringList tops;
        for (QAction* pAction : pBar->actions())
            tops << pAction->text();
        QCOMPARE(tops, QStringList(
                           {"&File", "&Edit", "&View", "E&mulator", "&Level", "&Window", "&Help"}));
        QCOMPARE(Texts(TopMenu(pBar, "&Edit")),
                 QStringList({"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "-", "Cu&t\tCtrl+X",
                              "&Copy\tCtrl+C", "&Paste\tCtrl+V", "&Delete\tDel", "-",
                              "&Find...\tCtrl+F", "&Go to Address...\tCtrl+G", "-", "Sort by &Name",
                              "&Sort by Address", "Delete D&uplicates", "Nor&malize All",
                              "&AutoScale All", "-", "&Correct Checksums"}));
        QCOMPARE(Texts(TopMenu(pBar, "&Window")),
                 QStringList({"&New Window", "-", "New Overview", "New Param", "New Map",
                              "New Func", "New Hex", "New Checksum", "New Emulator", "New DataAqu",
                              "New Kaleidoscope", "-", "&Cascade", "&Tile", "&Arrange Icons"}));
        QCOMPARE(Texts(TopMenu(pBar, "&Level")),
                 QStringList({"&Basic", "&Advanced", "&Expert", "&Genius"}));
        // Texts does not look into pop-ups, so the entry would appear here only if it had moved up
        // into the File menu itself.
        QVERIFY(Texts(TopMenu(pBar, "&File")).contains("GUI Kestrom *.dat") ==
                false); // in a pop-up
        // The text after the tab is only what the menu shows. The key that triggers the command is
        // the action's shortcut, so it needs its own check.
        QCOMPARE(m_pApp->MainFrame()->Action(Cmd::kFileSave)->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_S));
        QCOMPARE(m_pApp->MainFrame()->Action(Cmd::kDelete)->shortcut(),
                 QKeySequence(Qt::Key_Delete));
    }

    // The command numbers are written as literals, so changing the value of a Cmd constant fails
    // here, although code that uses the names would still agree with itself.
    void menusListEveryEntryWithItsCommand() {
        QMenuBar* pBar = m_pApp->MainFrame()->menuBar();
        QCOMPARE(Entries(TopMenu(pBar, "&File")), QStringList({"&New Project\tCtrl+N=57600",
                                                               "&Open Project...\tCtrl+O=57601",
                                                               "&Close Project=57602",
                                                               "&Save\tCtrl+S=57603",
                                                               "Save &All=32990",
                                                               "Save Project &As...=57604",
                                                               "-",
                                                               "Load Memory...=32790",
                                                               "Save Memory...=32791",
                                                               "Save Memory As...=32915",
                                                               "-",
                                                               "Load ResDef...=32789",
                                                               "Save ResDef...=32788",
                                                               "Save ResDef As...=32916",
                                                               "-",
                                                               "&Export>",
                                                               "CSV =32805",
                                                               "Assembly=32803",
                                                               "C=32804",
                                                               "XDF Definition...=32931",
                                                               "<",
                                                               "&Import>",
                                                               "GUI Kestrom *.dat=32923",
                                                               "XDF Definition...=32924",
                                                               "<",
                                                               "-",
                                                               "&Print...\tCtrl+P=57607",
                                                               "Print Pre&view=57609",
                                                               "P&rint Setup...=57606",
                                                               "Save Pict&ure...=32950",
                                                               "-",
                                                               "Recent Project=57616",
                                                               "-",
                                                               "E&xit=57665"}));
        // Takes the seven entries up to Delete. The order and wording of the rest of this menu are
        // covered by overviewMenuHasEveryEntryInOrder.
        QCOMPARE(
            Entries(TopMenu(pBar, "&Edit")).mid(0, 7),
            QStringList({"&Undo\tCtrl+Z=57643", "&Redo\tCtrl+Y=57644", "-", "Cu&t\tCtrl+X=57635",
                         "&Copy\tCtrl+C=57634", "&Paste\tCtrl+V=57637", "&Delete\tDel=32900"}));
        QCOMPARE(Entries(TopMenu(pBar, "E&mulator")), QStringList({"&Kestrom=32876"}));
        // The four numbers run without a gap, 32886 to 32889. The level test depends on this when
        // it reaches an entry by adding 0 to 3 to kLevelBasic.
        QCOMPARE(Entries(TopMenu(pBar, "&Level")), QStringList({"&Basic=32886", "&Advanced=32887",
                                                                "&Expert=32888", "&Genius=32889"}));
        // The main window's menu, once no project is open.
        QVERIFY(m_pApp->Execute(Cmd::kFileClose));
        // The closed project's window goes by deferred deletion, so let that finish before reading
        // the menu bar.
        DrainEvents();
        QStringList tops;
        for (QAction* pAction : pBar->actions())
            tops << pAction->text();
        QCOMPARE(tops, QStringList({"&File", "&View", "&Help"}));
        QCOMPARE(Entries(TopMenu(pBar, "&File")),
                 QStringList({"&New Project\tCtrl+N=57600", "&Open Project...\tCtrl+O=57601", "-",
                              "P&rint Setup...=57606", "-", "Recent Project=57616", "-",
                              "E&xit=57665"}));
        QCOMPARE(Entries(TopMenu(pBar, "&View")),
                 QStringList({"&Toolbar=59392", "&Status Bar=59393", "File O&ffsets=59394", "-",
                              "&Options...=32905"}));
        QCOMPARE(Entries(TopMenu(pBar, "&Help")),
                 QStringList({"&User's Guide\tF1=57670", "&Keyboard Shortcuts=32980", "-",
                              "&About Tarvelo...=57664"}));
    }

    void noBusyCursorWhileTheUserIsAsked() {
        // The question comes before the work: the busy cursor only shows while it runs.
        CCursorWatchingPrompts prompts;
        // This object is local while the program lives until cleanup, so the member prompts must
        // be put back before the test ends. The same holds for the file dialogs below.
        m_pApp->SetPromptTarget(&prompts);
        for (int nCommand : {Cmd::kSortByAddress, Cmd::kDeleteDuplicates, Cmd::kNormalizeAll})
            QVERIFY(m_pApp->Execute(nCommand));
        // A failure reported from inside a busy command is read with the normal cursor too.
        CScriptedFileDialogs files;
        m_pApp->SetFileDialogs(&files);
        // The parent folder does not exist, so the export cannot create its file and has to report
        // a failure.
        files.m_answers.push_back(QString("/nonexistent-folder/x/export.csv"));
        // Execute returns true although the export fails: the result says that the command was
        // handled, not that it succeeded.
        QVERIFY(m_pApp->Execute(Cmd::kExportCsv));
        m_pApp->SetFileDialogs(nullptr);
        m_pApp->SetPromptTarget(&m_prompts);
        // Three commands that ask once each, plus one message for the failed export, make four.
        QCOMPARE(prompts.m_nPrompts, 4);
        QCOMPARE(prompts.m_nUnderBusyCursor, 0);
        QVERIFY(!QApplication::overrideCursor()); // and nothing is left behind
    }

    void windowListShowsAmpersandsOfProjectNames() {
        TempDir dir;
        CScriptedFileDialogs files;
        m_pApp->SetFileDialogs(&files);
        // A lone ampersand in menu text marks the next letter as a mnemonic and is not drawn. The
        // name "R&D.tvp" must therefore appear as "R&&D.tvp", while the single one in "&1" stays a
        // mnemonic.
        files.m_answers.push_back(QString::fromStdString(dir.Path("R&D.tvp")));
        QVERIFY(m_pApp->Execute(Cmd::kFileSaveAs));
        m_pApp->SetFileDialogs(nullptr);
        QMenu* pWindow = TopMenu(m_pApp->MainFrame()->menuBar(), "&Window");
        QVERIFY(pWindow);
        // Unlike exec, popup returns at once, so the test can read the entries while the menu is
        // open.
        pWindow->popup(QPoint(0, 0)); // the list is filled as the menu opens
        QVERIFY(Texts(pWindow).contains("&1 R&&D.tvp - Overview"));
        pWindow->close();
    }

    // Walks one document through four states: empty, one image, image with definition, and full.
    // The definition commands are enabled only in the second state, as they need an image and are
    // withdrawn once a definition is loaded.
    void enableRulesFollowImagesAndDefinition() {
        CheckEnabled({{Cmd::kLoadMemory, true},
                      {Cmd::kSaveMemory, false},
                      {Cmd::kLoadResDef, false},
                      {Cmd::kImportTuner, false},
                      {Cmd::kImportXdf, false},
                      {Cmd::kSaveResDef, false}, // no definition
                      {Cmd::kSaveMemoryAs, false},
                      {Cmd::kSaveResDefAs, false},
                      {Cmd::kExportCsv, true},
                      {Cmd::kExportAsm, true},
                      {Cmd::kExportC, true},
                      {Cmd::kExportXdf, false}, // no definition
                      {Cmd::kEditUndo, false},
                      {Cmd::kEditCut, false},
                      {Cmd::kEditCopy, false},
                      {Cmd::kEditPaste, false},
                      {Cmd::kSortByAddress, true},
                      {Cmd::kNormalizeAll, true},
                      {Cmd::kFilePrint, true},
                      {Cmd::kHelp, true}}); // the guide, with or without a project
        QCOMPARE(Doc().LoadMemory(kImage), 0);
        CheckEnabled({{Cmd::kSaveMemory, false}, // memory 1 is its file
                      {Cmd::kSaveMemoryAs, true},
                      {Cmd::kLoadResDef, true},
                      {Cmd::kImportTuner, true},
                      {Cmd::kImportXdf, true},
                      {Cmd::kLoadMemory, true}});
        QCOMPARE(Doc().LoadResDef(kDefinition), 0);
        CheckEnabled(
            {{Cmd::kLoadResDef, false}, {Cmd::kImportTuner, false}, {Cmd::kImportXdf, false}});
        // Starts at 1 because one image is already loaded: seven more make eight, the most a
        // project takes.
        for (int i = 1; i < 8; ++i)
            QCOMPARE(Doc().LoadMemory(kImage), 0);
        CheckEnabled({{Cmd::kLoadMemory, false}}); // a ninth image is not offered
    }

    // A window of the kind whose menus are shown keeps them (not built again), while the
    // commands' states follow the active window; another kind or a new recent project
    // builds them anew.
    void menusAreBuiltAgainOnlyWhenTheyChange() {
        QMenuBar* pBar = m_pApp->MainFrame()->menuBar();
        // QPointer turns null when the menu is deleted, which is the proof of a rebuild used
        // below. A plain pointer would dangle, and a new menu could even get the same address.
        QPointer<QMenu> pFile = TopMenu(pBar, "&File");
        QVERIFY(pFile);
        QMdiSubWindow* pFirst = m_pApp->MainFrame()->ActiveChild();
        QVERIFY(m_pApp->Execute(Cmd::kFileNew)); // a second project's overview
        // Only the second project gets an image, so kSaveMemoryAs must differ between the two
        // overview windows.
        QCOMPARE(Doc().LoadMemory(kImage), 0);
        DrainEvents();
        QCOMPARE(TopMenu(pBar, "&File"), pFile.data());
        // Fetched once and read for both windows, since the menus are kept and the same action has
        // to change its state.
        QAction* pSaveAs = m_pApp->MainFrame()->Action(Cmd::kSaveMemoryAs);
        m_pApp->MainFrame()->UpdateActions();
        QVERIFY(pSaveAs->isEnabled());
        // No UpdateActions call follows, unlike above: activating a window must refresh the states
        // by itself.
        m_pApp->MainFrame()->Workspace()->setActiveSubWindow(pFirst); // no image there
        QVERIFY(!pSaveAs->isEnabled());
        // A parameter window is another kind than the overview, so this has to replace the menus.
        QVERIFY(m_pApp->Execute(Cmd::kNewParam));
        DrainEvents();
        QVERIFY(!pFile);
        pFile = TopMenu(pBar, "&File");
        m_pApp->AddRecentProject("/tmp/recent.tvp");
        DrainEvents();
        QVERIFY(!pFile);
        QVERIFY(Texts(TopMenu(pBar, "&File")).contains("&1 /tmp/recent.tvp"));
        // The workspace letting go of its active window (the program in the background) and
        // taking it back builds nothing: the menus stay the window's, its kind's commands too.
        pFile = TopMenu(pBar, "&File");
        QMdiSubWindow* pActive = m_pApp->MainFrame()->ActiveChild();
        // The menu number is checked as well as the pointer, so that falling back to the number
        // used without a window is noticed.
        const int nKind = m_pApp->MainFrame()->CurrentMenuId();
        m_pApp->MainFrame()->Workspace()->setActiveSubWindow(nullptr);
        DrainEvents();
        m_pApp->MainFrame()->RebuildMenus(); // as after any command
        QCOMPARE(TopMenu(pBar, "&File"), pFile.data());
        QCOMPARE(m_pApp->MainFrame()->CurrentMenuId(), nKind);
        m_pApp->MainFrame()->Workspace()->setActiveSubWindow(pActive);
        DrainEvents();
        QCOMPARE(TopMenu(pBar, "&File"), pFile.data());
        QCOMPARE(m_pApp->MainFrame()->CurrentMenuId(), nKind);
    }

    void levelMenuShowsOneRadioMark() {
        m_pApp->MainFrame()->UpdateActions();
        QVERIFY(m_pApp->MainFrame()->Action(Cmd::kLevelBasic + 1)->isChecked()); // first run: 1
        QVERIFY(m_pApp->Execute(Cmd::kLevelBasic + 3));
        // Checks all four entries, so a mark left on the previous level fails just as a missing
        // one does.
        for (int k = 0; k < 4; ++k)
            QCOMPARE(m_pApp->MainFrame()->Action(Cmd::kLevelBasic + k)->isChecked(), k == 3);
        // Qt's action groups are exclusive by default, which is what turns four separate check
        // marks into one radio choice.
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
        // Kept from before the loop, so a command that opened its window on a new project, or made
        // another project active, is caught by the last comparison.
        CProject* pProject = m_pApp->ActiveProject();
        for (int nCommand : commands) {
            // Counted again in each round, because the windows stay open and add up. Exactly one
            // more is allowed per command.
            const int nBefore = int(pProject->Frames().size());
            QVERIFY(m_pApp->Execute(nCommand));
            QCOMPARE(int(pProject->Frames().size()), nBefore + 1);
            QCOMPARE(&m_pApp->ActiveProject()->Doc(), &pProject->Doc());
        }
        // A window command that cannot run shows a message, as the next test expects, so none may
        // have appeared.
        QCOMPARE(m_prompts.m_nMessages, 0);
        // A map window on a project without maps says so in its caption.
        QVERIFY(m_pApp->Execute(Cmd::kNewMap));
        CChildFrame* pChild = m_pApp->MainFrame()->ActiveChild();
        QCOMPARE(pChild->windowTitle(), QString("project1 - Problem: No Maps Defined"));
        QCOMPARE(m_pApp->MainFrame()->CurrentMenuId(), int(ViewKindId::kMap));
    }

    void windowCommandWithoutActiveChildFails() {
        QVERIFY(m_pApp->Execute(Cmd::kFileClose));
        DrainEvents();
        QVERIFY(m_pApp->Projects().empty());
        QCOMPARE(m_pApp->MainFrame()->CurrentMenuId(), 128);
        for (int nCommand : {Cmd::kNewMap, Cmd::kWindowNew}) {
            // Reset for each command, so the count of one below belongs to this command alone.
            m_prompts.m_nMessages = 0;
            QVERIFY(m_pApp->Execute(nCommand));
            QCOMPARE(m_prompts.m_strLastMessage, std::string("Command failed."));
            QCOMPARE(m_prompts.m_nMessages, 1);
            QVERIFY(m_pApp->MainFrame()->Workspace()->subWindowList().isEmpty());
        }
    }

    void newProjectsAreNumbered() {
        QVERIFY(m_pApp->Execute(Cmd::kFileNew));
        // Startup already made project1, so two new ones lead to project3.
        QVERIFY(m_pApp->Execute(Cmd::kFileNew));
        QCOMPARE(m_pApp->ActiveProject()->Title(), QString("project3"));
        QCOMPARE(m_pApp->MainFrame()->ActiveChild()->windowTitle(), QString("project3 - Overview"));
    }

    void failedProjectSaveTellsTheUser() {
        CScriptedFileDialogs files;
        m_pApp->SetFileDialogs(&files);
        files.m_answers.push_back(QString("/nonexistent-folder/x/p.tvp"));
        QVERIFY(m_pApp->Execute(Cmd::kFileSaveAs));
        // value(0) gives an empty string when no dialog was asked for, so that case fails the
        // comparison and does not index past the end.
        QCOMPARE(files.m_filters.value(0),
                 QString("Tarvelo Projects (*.tvp)|*.tvp|All Files (*.*)|*.*||"));
        QCOMPARE(files.m_defaults.value(0), QString("project1.tvp"));
        QVERIFY(m_prompts.m_strLastMessage.find("Unable to save the project") != std::string::npos);
        // The message must also carry the system's reason for the failure, here the missing
        // folder, and not just say that saving failed.
        QVERIFY(m_prompts.m_strLastMessage.find("No such file or directory") != std::string::npos);
        // The path may be taken over only after a successful write. Otherwise the project would
        // seem to have a file that does not exist.
        QCOMPARE(m_pApp->ActiveProject()->Path(), QString()); // still unsaved
        m_pApp->SetFileDialogs(nullptr);
    }
};

// Creates a QApplication, which the windows and menus of these tests need. The moc include has to
// follow because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(MenuTest)
#include "MenuTest.moc"

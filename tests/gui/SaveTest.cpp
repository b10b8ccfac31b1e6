// File › Save in the running program: would catch a Save that writes the project file but
// leaves the edited image or definition unsaved, a "*" that stays after saving, a status bar
// that does not say where the files went, a close question that does not name what it will
// write, a stock image saved over without its previous content kept beside it (or that copy
// made again, and lost, on the next save of the session), and save commands offered when
// they cannot act.
#include "../support/TempDir.h"
#include "GuiTestSupport.h"

#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "resources/ParamRes.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/OrvelApp.h"
#include "shell/Project.h"
#include "views/common/CommandIds.h"
#include "views/common/ViewBase.h"

#include <QDir>
#include <QMdiArea>
#include <QStatusBar>
#include <QTest>

#include <filesystem>
#include <string>

namespace {
const std::string kImage = TARVELO_FIXTURES "/images/KID2.bin";
const std::string kDefinition = TARVELO_TEST_DATA "/kid2_views.rdt";
} // namespace

class SaveTest : public QObject {
    Q_OBJECT
    std::unique_ptr<COrvelApp> m_pApp;
    CScriptedPrompts m_prompts{true};
    CScriptedFileDialogs m_files;
    std::unique_ptr<TempDir> m_pDir;
    std::string m_strBin;
    std::string m_strRdt;

    CProject& Project(size_t i = 0) { return *m_pApp->Projects()[i]; }
    COrvelDoc& Doc(size_t i = 0) { return Project(i).Doc(); }
    void StartSession() {
        m_pApp.reset();
        DrainEvents();
        m_pApp = std::make_unique<COrvelApp>();
        m_pApp->SetPromptTarget(&m_prompts);
        m_pApp->SetFileDialogs(&m_files);
        QVERIFY(m_pApp->InitInstance({}));
        QCOMPARE(m_pApp->Projects().size(), size_t(1));
    }
    // The test's copies of a real image and definition, loaded into the first project.
    void LoadCopies() {
        QCOMPARE(Doc().LoadMemory(m_strBin), 0);
        QCOMPARE(Doc().LoadResDef(m_strRdt), 0);
        QVERIFY(!Doc().IsModified());
    }
    // One edit of memory 1 and one of the definition, as the commands make them.
    static void EditBoth(COrvelDoc& doc, int nOffset, const std::string& strName) {
        {
            CChangeStep step(doc, "Data");
            doc.AdjustValue(nOffset, 0x01, 1);
        }
        CParamRes* pParam = doc.m_Params[0].get();
        pParam->m_strName = strName;
        doc.Notify(nullptr, HINT_PARAM_CHANGED, pParam);
    }
    // Ctrl+S as the user presses it in the active window, once the command states are
    // brought up to date.
    void PressCtrlS() {
        DrainEvents();
        CChildFrame* pChild = m_pApp->MainFrame()->ActiveChild();
        QVERIFY(pChild && pChild->View());
        m_pApp->MainFrame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_pApp->MainFrame()));
        pChild->View()->setFocus();
        QTest::keyClick(pChild->View(), Qt::Key_S, Qt::ControlModifier);
        DrainEvents();
    }
    QString Status() { return m_pApp->MainFrame()->statusBar()->currentMessage(); }
    static QString N(const std::string& s) {
        return QDir::toNativeSeparators(QString::fromStdString(s));
    }

private slots:
    void init() {
        ClearSettings();
        m_pDir = std::make_unique<TempDir>();
        m_strBin = m_pDir->Write("TUNE.bin", TempDir::Read(kImage));
        m_strRdt = m_pDir->Write("TUNE.rdt", TempDir::Read(kDefinition));
        m_prompts = CScriptedPrompts(true);
        m_files.m_answers.clear();
        StartSession();
    }
    void cleanup() {
        m_pApp.reset();
        DrainEvents();
        m_pDir.reset();
    }

    void ctrlSWritesWhatChangedKeepsTheOldFilesOnceAndSaysWhere() {
        LoadCopies();
        const std::string strStock = TempDir::Read(m_strBin);
        const std::string strStockDef = TempDir::Read(m_strRdt);
        QVERIFY(!m_pApp->IsEnabled(Cmd::kFileSave)); // nothing differs
        QVERIFY(!m_pApp->IsEnabled(Cmd::kFileSaveAll));
        EditBoth(Doc(), 0x100, "Idle first");
        CChildFrame* pFrame = Project().Frames().front();
        QVERIFY(pFrame->windowTitle().contains("*"));
        QVERIFY(m_pApp->IsEnabled(Cmd::kFileSave));

        PressCtrlS();
        QVERIFY(m_files.m_defaults.isEmpty()); // both have files: nothing asked
        const std::string strFirst = TempDir::Read(m_strBin);
        QVERIFY(strFirst != strStock);
        const std::vector<uint8_t>& data = Doc().m_Image[0].m_pData;
        QCOMPARE(strFirst, std::string(data.begin(), data.begin() + strFirst.size()));
        QVERIFY(TempDir::Read(m_strRdt).find("Idle first") != std::string::npos);
        QVERIFY(!Doc().IsModified());
        QVERIFY(!pFrame->windowTitle().contains("*"));
        QCOMPARE(Status(),
                 "Saved " + N(m_strBin) + " (memory 1) and " + N(m_strRdt) + " (definition)");
        // The files as they were before the session's first save, beside them.
        QCOMPARE(TempDir::Read(m_strBin + "~"), strStock);
        QCOMPARE(TempDir::Read(m_strRdt + "~"), strStockDef);

        // The second save of the session keeps that copy.
        EditBoth(Doc(), 0x104, "Idle second");
        PressCtrlS();
        const std::string strSecond = TempDir::Read(m_strBin);
        QVERIFY(strSecond != strFirst);
        QCOMPARE(TempDir::Read(m_strBin + "~"), strStock);
        QCOMPARE(TempDir::Read(m_strRdt + "~"), strStockDef);

        // A new session replaces the older copy with the file as this session found it.
        StartSession();
        LoadCopies();
        const std::string strDefBefore = TempDir::Read(m_strRdt);
        EditBoth(Doc(), 0x108, "Idle third");
        PressCtrlS();
        QCOMPARE(TempDir::Read(m_strBin + "~"), strSecond);
        QCOMPARE(TempDir::Read(m_strRdt + "~"), strDefBefore);
    }

    void saveWritesTheProjectFileWhenItNoLongerSaysWhatTheProjectHolds() {
        LoadCopies();
        const std::string strTvp = m_pDir->Path("TUNE.tvp");
        m_files.m_answers = {QString::fromStdString(strTvp)};
        QVERIFY(m_pApp->Execute(Cmd::kFileSaveAs));
        QVERIFY(!m_pApp->IsEnabled(Cmd::kFileSave));
        const std::string strRef = m_pDir->Write("STOCK.bin", TempDir::Read(kImage));
        QCOMPARE(Doc().LoadMemory(strRef), 0); // a reference: only the project file differs
        QVERIFY(m_pApp->IsEnabled(Cmd::kFileSave));
        PressCtrlS();
        QCOMPARE(Status(), "Saved " + N(strTvp) + " (project)");
        QVERIFY(TempDir::Read(strTvp).find("STOCK.bin") != std::string::npos);
        QVERIFY(!m_pApp->IsEnabled(Cmd::kFileSave));
        QVERIFY(!std::filesystem::exists(strTvp + "~")); // the project file holds paths only
    }

    void theCloseQuestionNamesWhatSaveWritesAndEachAnswerDoesIt() {
        struct Case {
            const char* what;
            PromptAnswer answer;
            bool bCopyBlocked; // a folder is where TUNE.bin~ goes: the save fails
            bool bClosed;
            bool bSaved;
        } cases[] = {
            {"Save writes both and closes", PromptAnswer::Yes, false, true, true},
            {"Discard closes without writing", PromptAnswer::No, false, true, false},
            {"Cancel keeps the project", PromptAnswer::Cancel, false, false, false},
            {"a failing save keeps the project", PromptAnswer::Yes, true, false, false},
        };
        for (const Case& c : cases) {
            init();
            LoadCopies();
            const std::string strStock = TempDir::Read(m_strBin);
            EditBoth(Doc(), 0x200, "Closing");
            if (c.bCopyBlocked) std::filesystem::create_directory(m_strBin + "~");
            m_prompts.m_answers = {c.answer};
            Project().Frames().front()->close();
            DrainEvents();
            QCOMPARE(QString::fromStdString(m_prompts.m_strLastQuestion),
                     QString("Save changes to TUNE.bin (memory 1) and TUNE.rdt (definition) "
                             "before closing?"));
            QVERIFY2(m_pApp->Projects().empty() == c.bClosed, c.what);
            if (c.bCopyBlocked)
                QVERIFY(m_prompts.m_strLastMessage.find("TUNE.bin~") != std::string::npos);
            QVERIFY2((TempDir::Read(m_strBin) != strStock) == c.bSaved, c.what);
            QVERIFY2((TempDir::Read(m_strRdt).find("Closing") != std::string::npos) == c.bSaved,
                     c.what);
            if (!c.bClosed) QVERIFY(Doc().IsModified());
        }
    }

    void saveCommandsAreOfferedWhenTheyCanAct() {
        struct State {
            int nId;
            bool bEnabled;
        };
        auto check = [this](std::initializer_list<State> states, const char* pszWhen) {
            for (const State& s : states)
                QVERIFY2(m_pApp->IsEnabled(s.nId) == s.bEnabled,
                         qPrintable(QString("%1: command %2").arg(pszWhen).arg(s.nId)));
        };
        check({{Cmd::kFileSave, false},
               {Cmd::kSaveMemory, false},
               {Cmd::kSaveMemoryAs, false},
               {Cmd::kSaveResDef, false},
               {Cmd::kSaveResDefAs, false}},
              "empty");
        LoadCopies();
        check({{Cmd::kFileSave, false},
               {Cmd::kSaveMemory, false},
               {Cmd::kSaveMemoryAs, true},
               {Cmd::kSaveResDef, false},
               {Cmd::kSaveResDefAs, true},
               {Cmd::kFileSaveAs, true}},
              "loaded");
        EditBoth(Doc(), 0x300, "Changed");
        check({{Cmd::kFileSave, true},
               {Cmd::kFileSaveAll, true},
               {Cmd::kSaveMemory, true},
               {Cmd::kSaveResDef, true}},
              "changed");
        // "Save Memory As..." asks and writes there; the status bar says where.
        const std::string strCopy = m_pDir->Path("COPY.bin");
        m_files.m_answers = {QString::fromStdString(strCopy)};
        QVERIFY(m_pApp->Execute(Cmd::kSaveMemoryAs));
        QCOMPARE(Status(), "Saved " + N(strCopy) + " (memory 1)");
        QVERIFY(!std::filesystem::exists(strCopy + "~")); // it was no file before
        check({{Cmd::kSaveMemory, false}, {Cmd::kSaveResDef, true}}, "memory saved");
    }

    void saveAllWritesEveryProject() {
        LoadCopies();
        QVERIFY(m_pApp->Execute(Cmd::kFileNew));
        const std::string strOther = m_pDir->Write("OTHER.bin", TempDir::Read(kImage));
        QCOMPARE(Doc(1).LoadMemory(strOther), 0);
        EditBoth(Doc(0), 0x400, "First");
        {
            CChangeStep step(Doc(1), "Data");
            Doc(1).AdjustValue(0x400, 0x01, 1);
        }
        QVERIFY(m_pApp->Execute(Cmd::kFileSaveAll));
        QVERIFY(!Doc(0).IsModified());
        QVERIFY(!Doc(1).IsModified());
        QCOMPARE(Status(), "Saved " + N(m_strBin) + " (memory 1), " + N(m_strRdt) +
                               " (definition) and " + N(strOther) + " (memory 1)");
        QVERIFY(!m_pApp->IsEnabled(Cmd::kFileSaveAll));
    }
};

QTEST_MAIN(SaveTest)
#include "SaveTest.moc"

// A project's windows when it is opened again: would catch a reopened project that shows
// only its overview, a view back on another item or with another face, rotation, colouring
// or mode, a window at another place or size, a window kept for an item that is gone, and
// a project file changed to hold the windows.
#include "../support/TempDir.h"
#include "GuiTestSupport.h"

#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "resources/MapRes.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/OrvelApp.h"
#include "shell/Project.h"
#include "views/common/CommandIds.h"
#include "views/common/ViewKind.h"
#include "views/hex/HexView.h"
#include "views/map/MapView.h"

#include <QMdiArea>
#include <QTest>

#include <string>

namespace {
const std::string kImage = TARVELO_FIXTURES "/images/KID2.bin";
const std::string kDefinition = TARVELO_TEST_DATA "/kid2.rdt";

template <typename T> T* ViewIn(CChildFrame* pFrame) {
    return pFrame ? dynamic_cast<T*>(pFrame->View()) : nullptr;
}
} // namespace

class WindowLayoutTest : public QObject {
    Q_OBJECT
    std::unique_ptr<COrvelApp> m_pApp;
    CScriptedPrompts m_prompts{true};
    CScriptedFileDialogs m_files;
    std::unique_ptr<TempDir> m_pDir;
    std::string m_strTvp;
    std::string m_strRdt;

    void StartSession() {
        m_pApp.reset();
        DrainEvents();
        m_pApp = std::make_unique<COrvelApp>();
        m_pApp->SetPromptTarget(&m_prompts);
        m_pApp->SetFileDialogs(&m_files);
        QVERIFY(m_pApp->InitInstance({}));
        m_pApp->MainFrame()->resize(1200, 900);
        DrainEvents();
    }
    CChildFrame* Frame(CProject& project, int nKindId) {
        for (CChildFrame* pFrame : project.Frames())
            if (pFrame->KindId() == nKindId && !pFrame->IsClosing()) return pFrame;
        return nullptr;
    }
    CProject* OpenAgain() {
        CProject* pProject = m_pApp->OpenProject(QString::fromStdString(m_strTvp));
        DrainEvents();
        return pProject;
    }
    // The first project with a map view on the second map as mesh, turned, and a hex view
    // of Motorola words coloured by delta, each moved and sized; the project then closed.
    struct Left {
        QRect mapPlace, hexPlace;
        int nAngleY = 0;
        std::string strMap;
    };
    Left LeaveProject() {
        Left left;
        CProject& project = *m_pApp->Projects().front();
        COrvelDoc& doc = project.Doc();
        [&] {
            QCOMPARE(doc.LoadMemory(m_pDir->Path("TUNE.bin")), 0);
            QCOMPARE(doc.LoadResDef(m_strRdt), 0);
            // A second map, so that the window has to come back on the right one.
            auto* pSecond = static_cast<CMapRes*>(doc.AddItem(ResourceKind::Map));
            *pSecond = *doc.m_Maps[0];
            pSecond->m_strName = "Second Map";
            pSecond->m_nAddress += 0x40;
            doc.AnnounceItem(pSecond);
            QCOMPARE(doc.SaveResDef(m_strRdt), 0);
            m_files.m_answers.push_back(QString::fromStdString(m_strTvp));
            QVERIFY(m_pApp->SaveProject(project, true));
            left.strMap = doc.m_Maps[1]->m_strName;
            QCOMPARE(doc.OpenMapView(doc.m_Maps[1].get()), 0);
            CChildFrame* pMapFrame = Frame(project, ViewKindId::kMap);
            auto* pMap = ViewIn<CMapView>(pMapFrame);
            QVERIFY(pMap);
            QVERIFY(m_pApp->Execute(*pMap, MapCmd::kGraphMesh));
            pMap->setFocus();
            QTest::keyClick(pMap, Qt::Key_3); // turns the graph
            left.nAngleY = pMap->AngleY();
            doc.OpenHexView();
            CChildFrame* pHexFrame = Frame(project, ViewKindId::kHex);
            auto* pHex = ViewIn<CHexView>(pHexFrame);
            QVERIFY(pHex);
            QVERIFY(m_pApp->Execute(*pHex, HexCmd::kMotorolaWord));
            QVERIFY(m_pApp->Execute(*pHex, HexCmd::kColorByDelta));
            DrainEvents();
            left.mapPlace = QRect(40, 30, 520, 380);
            left.hexPlace = QRect(300, 200, 610, 330);
            pMapFrame->setGeometry(left.mapPlace);
            pHexFrame->setGeometry(left.hexPlace);
            QVERIFY(m_pApp->Execute(Cmd::kFileClose));
            DrainEvents();
            QVERIFY(m_pApp->ProjectOf(doc) == nullptr);
        }();
        return left;
    }

private slots:
    void init() {
        ClearSettings();
        m_pDir = std::make_unique<TempDir>();
        m_pDir->Write("TUNE.bin", TempDir::Read(kImage));
        m_strRdt = m_pDir->Write("TUNE.rdt", TempDir::Read(kDefinition));
        m_strTvp = m_pDir->Path("tune.tvp");
        m_prompts = CScriptedPrompts(true);
        m_files.m_answers.clear();
        StartSession();
    }
    void cleanup() {
        m_pApp.reset();
        DrainEvents();
        m_pDir.reset();
    }

    // Closed and opened again in the same session, then in the next one: the same windows
    // on the same items, with their faces, in their places; the project file as written.
    void aProjectReopensWithItsWindowsInPlace() {
        const Left left = LeaveProject();
        const std::string tvp = TempDir::Read(m_strTvp);
        for (int nSession = 0; nSession < 2; ++nSession) {
            if (nSession == 1) StartSession(); // the settings outlive the session
            CProject* pProject = OpenAgain();
            QVERIFY(pProject);
            CChildFrame* pMapFrame = Frame(*pProject, ViewKindId::kMap);
            auto* pMap = ViewIn<CMapView>(pMapFrame);
            QVERIFY(pMap);
            QCOMPARE(pMap->Map()->m_strName, left.strMap);
            QCOMPARE(pMap->GraphType(), MapGraphType::kMesh);
            QCOMPARE(pMap->AngleY(), left.nAngleY);
            QCOMPARE(pMapFrame->geometry(), left.mapPlace);
            CChildFrame* pHexFrame = Frame(*pProject, ViewKindId::kHex);
            auto* pHex = ViewIn<CHexView>(pHexFrame);
            QVERIFY(pHex);
            QCOMPARE(pHex->IsCommandChecked(HexCmd::kColorByDelta), true);
            QCOMPARE(pHex->IsCommandChecked(HexCmd::kMotorolaWord), true);
            QCOMPARE(pHexFrame->geometry(), left.hexPlace);
            QVERIFY(Frame(*pProject, ViewKindId::kOverview));
            QCOMPARE(pProject->Frames().size(), size_t(3));
            // The hex view was on top.
            QCOMPARE(m_pApp->MainFrame()->ActiveChild(), pHexFrame);
            QCOMPARE(TempDir::Read(m_strTvp), tvp);
            if (nSession == 0) {
                QVERIFY(m_pApp->Execute(Cmd::kFileClose));
                DrainEvents();
            }
        }
    }

    // A window whose item the definition no longer has stays closed; the others open.
    void aWindowOnAnItemThatIsGoneIsLeftOut() {
        const Left left = LeaveProject();
        std::string s = TempDir::Read(m_strRdt);
        const std::string quoted = "\"" + left.strMap + "\"";
        const size_t at = s.find(quoted);
        QVERIFY(at != std::string::npos);
        s.replace(at, quoted.size(), "\"Renamed Map\"");
        m_pDir->Write("TUNE.rdt", s);
        CProject* pProject = OpenAgain();
        QVERIFY(pProject);
        QVERIFY(!Frame(*pProject, ViewKindId::kMap));
        QVERIFY(Frame(*pProject, ViewKindId::kHex));
        QCOMPARE(Frame(*pProject, ViewKindId::kHex)->geometry(), left.hexPlace);
    }
};

QTEST_MAIN(WindowLayoutTest)
#include "WindowLayoutTest.moc"

// The parameter list's difference faces in the running program: catches a reference column
// that shows the wrong sign or base, a percent of a change from 0 shown as a number, a
// column that does not widen for the difference texts, a differing row left unmarked (or an
// equal one marked), a write into memory 1 that leaves the difference stale, and a face
// choice that is lost with the window, shared with no other view or not kept in the user's
// settings for the next run.
#include "../GuiTestSupport.h"

#include "document/OrvelDoc.h"
#include "resources/ParamRes.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/OrvelApp.h"
#include "shell/Project.h"
#include "views/common/CommandIds.h"
#include "views/function/FuncView.h"
#include "views/map/MapView.h"
#include "views/params/ParamView.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTest>

class ParamDifferenceFaceTest : public QObject {
    Q_OBJECT
    std::unique_ptr<COrvelApp> m_pApp;
    CScriptedPrompts m_prompts{true};

    COrvelDoc& Doc() { return m_pApp->ActiveProject()->Doc(); }
    uint8_t& Byte(int nSlot, int nOffset) {
        return Doc().m_Image[static_cast<size_t>(nSlot)].m_pData[static_cast<size_t>(nOffset)];
    }
    void StartApp() {
        m_pApp = std::make_unique<COrvelApp>();
        m_pApp->SetPromptTarget(&m_prompts);
        QVERIFY(m_pApp->InitInstance({}));
        m_pApp->MainFrame()->resize(1000, 700);
        m_pApp->MainFrame()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pApp->MainFrame()));
        QVERIFY(m_pApp->ActiveProject());
    }
    void StopApp() {
        m_pApp.reset();
        DrainEvents();
    }
    template <typename T> T* Open(int nCommand) {
        if (!m_pApp->Execute(nCommand)) return nullptr;
        CChildFrame* pChild = m_pApp->MainFrame()->ActiveChild();
        return pChild ? qobject_cast<T*>(pChild->View()) : nullptr;
    }
    // The entry of the active window's View menu, with the state the menu shows when opened.
    QAction* ViewEntry(const QString& strText) {
        for (QAction* pTop : m_pApp->MainFrame()->menuBar()->actions())
            if (pTop->text() == "&View" && pTop->menu()) {
                emit pTop->menu()->aboutToShow();
                for (QAction* pAction : pTop->menu()->actions())
                    if (pAction->text() == strText) return pAction;
            }
        return nullptr;
    }
    CParamRes* AddParam(const char* pszName, int nAddress) {
        CParamRes* p = Doc().AddParam();
        p->m_strName = pszName;
        p->m_nAddress = nAddress;
        p->m_strFormat = "%3.0f";
        return p;
    }
    static bool Marked(const QImage& image, const QRect& rcMemory1) {
        return image.pixelColor(rcMemory1.left() + 1, rcMemory1.center().y()) == QColor(220, 0, 0);
    }

private slots:
    void init() { ClearSettings(); }
    void cleanup() {
        StopApp();
        ClearSettings();
    }

    void ReferenceColumnsShowTheDifferenceAndRowsAreMarked() {
        StartApp();
        Doc().AddImage(0x100);
        Doc().AddImage(0x100);
        Doc().AddImage(0x100);
        for (int o = 0x10; o < 0x14; ++o)
            Byte(0, o) = Byte(1, o) = Byte(2, o) = 10;
        AddParam("Idle", 0x10);
        AddParam("Same", 0x11);
        AddParam("FromZero", 0x12);
        AddParam("Lower", 0x13);
        Byte(0, 0x10) = 15; // +5, +50 % against slot 2
        Byte(1, 0x12) = 0;  // memory 1 at 10 against 0: +inf %
        Byte(0, 0x13) = 7;  // -3, -30 %
        Byte(2, 0x10) = 20; // slot 3 compares with memory 1 on its own: -5, -25 %
        CParamView* pView = Open<CParamView>(Cmd::kNewParam);
        QVERIFY(pView);
        QCOMPARE(pView->CellText(0, 1), QString(" 10")); // the reference's values first
        QAction* pValues = ViewEntry("&Reference Values");
        QAction* pUnits = ViewEntry("Difference to R&eference");
        QAction* pPercent = ViewEntry("Difference in Perc&ent");
        QVERIFY(pValues && pUnits && pPercent);
        QVERIFY(pValues->isChecked() && pUnits->isEnabled());

        pUnits->trigger();
        QVERIFY(ViewEntry("Difference to R&eference")->isChecked());
        QVERIFY(!ViewEntry("&Reference Values")->isChecked());
        const struct {
            int nRow, k;
            const char* pszUnits;
            const char* pszPercent;
        } kCases[] = {{0, 1, "+5", "+50.0 %"}, {1, 1, "0", "0 %"},      {2, 1, "+10", "+inf %"},
                      {3, 1, "-3", "-30.0 %"}, {0, 2, "-5", "-25.0 %"}, {1, 2, "0", "0 %"}};
        for (const auto& c : kCases)
            QCOMPARE(pView->CellText(c.nRow, c.k), QString(c.pszUnits));
        QCOMPARE(pView->CellText(0, 0), QString(" 15")); // memory 1 keeps its value

        pPercent->trigger();
        for (const auto& c : kCases)
            QCOMPARE(pView->CellText(c.nRow, c.k), QString(c.pszPercent));
        // The columns widened for the longer texts: every text stays inside its cell.
        for (int r = 0; r < 4; ++r)
            for (int k = 1; k < 3; ++k) {
                const QRect rcText = pView->ValueTextRect(r, k),
                            rcCell = pView->ValueCellRect(r, k);
                QVERIFY2(rcCell.contains(rcText), qPrintable(pView->CellText(r, k)));
            }

        // The rows that differ from slot 2 are marked in memory 1's column.
        QImage image = pView->grab().toImage();
        const bool kMarked[] = {true, false, true, true};
        for (int r = 0; r < 4; ++r)
            QCOMPARE(Marked(image, pView->ValueCellRect(r, 0)), kMarked[r]);

        // "+" on the equal row writes memory 1: its difference and its mark follow at once.
        QTest::mouseClick(pView, Qt::LeftButton, {}, pView->NameCellRect(1).center());
        QTest::keyClick(pView, Qt::Key_Plus);
        QCOMPARE(Byte(0, 0x11), uint8_t(11));
        QCOMPARE(pView->CellText(1, 1), QString("+10.0 %"));
        QTRY_VERIFY(Marked(pView->grab().toImage(), pView->ValueCellRect(1, 0)));

        // Back to the values: no marks.
        ViewEntry("&Reference Values")->trigger();
        QCOMPARE(pView->CellText(0, 1), QString(" 10"));
        QVERIFY(!Marked(pView->grab().toImage(), pView->ValueCellRect(0, 0)));
    }

    // One choice for the parameter list, the map grid and the function table, kept in the
    // user's settings: the next run opens its windows in the face chosen last.
    void TheChoiceIsKeptInTheSettings() {
        StartApp();
        Doc().AddImage(0x100);
        Doc().AddImage(0x100);
        AddParam("Idle", 0x10);
        Doc().AddMap();
        Doc().AddFunc();
        CParamView* pView = Open<CParamView>(Cmd::kNewParam);
        QVERIFY(pView);
        ViewEntry("Difference to R&eference")->trigger();
        CMapView* pMap = Open<CMapView>(Cmd::kNewMap);
        QVERIFY(pMap);
        QVERIFY(pMap->IsCommandChecked(MapCmd::kShowDifference));
        CFuncView* pFunc = Open<CFuncView>(Cmd::kNewFunc);
        QVERIFY(pFunc);
        QVERIFY(pFunc->IsCommandChecked(FuncCmd::kShowDifference));
        StopApp();
        QCOMPARE(QSettings("ZOLK", "Tarvelo").value("Settings/ReferenceFace").toInt(), 1);

        // As another run left it: percent.
        QSettings("ZOLK", "Tarvelo").setValue("Settings/ReferenceFace", 2);
        StartApp();
        Doc().AddImage(0x100);
        Doc().AddImage(0x100);
        AddParam("Idle", 0x10);
        pView = Open<CParamView>(Cmd::kNewParam);
        QVERIFY(pView);
        QVERIFY(ViewEntry("Difference in Perc&ent")->isChecked());
        QCOMPARE(pView->CellText(0, 1), QString("0 %"));
    }
};

QTEST_MAIN(ParamDifferenceFaceTest)
#include "ParamDifferenceFaceTest.moc"

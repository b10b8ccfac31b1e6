// Catches faults on the way a user works a real project: memory and definition loaded
// through the menu commands, the project saved, closed and opened again (also from the
// command line and the recent list), exports written, and what the overview then lists.
#include "GuiTestSupport.h"

#include "../support/TempDir.h"
#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/OrvelApp.h"
#include "shell/Project.h"
#include "views/common/CommandIds.h"
#include "views/overview/OverviewView.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

namespace {
const QString kImage = TARVELO_FIXTURES "/images/KID2.bin";
const QString kDefinition = TARVELO_TEST_DATA "/kid2.rdt";

QStringList Children(const COverviewEntry* pCategory) {
    QStringList out;
    for (int i = 0; i < pCategory->childCount(); ++i)
        out << pCategory->child(i)->data(0, Qt::DisplayRole).toString();
    return out;
}
} // namespace

class EndToEndTest : public QObject {
    Q_OBJECT
    CScriptedPrompts m_prompts{true};
    CScriptedFileDialogs m_files;

    COverviewView* Overview(COrvelApp& app) {
        CChildFrame* pChild = app.MainFrame()->ActiveChild();
        return pChild ? qobject_cast<COverviewView*>(pChild->View()) : nullptr;
    }

private slots:
    void init() { ClearSettings(); }

    void realProjectThroughTheMenus() {
        TempDir dir;
        const QString strProject = QString::fromStdString(dir.Path("kid2.tvp"));
        {
            COrvelApp app;
            app.SetPromptTarget(&m_prompts);
            app.SetFileDialogs(&m_files);
            QVERIFY(app.InitInstance({}));
            // A copy of the definition: closing saves the commands' changes over it.
            const QString strDefinition = QString::fromStdString(
                dir.Write("kid2.rdt", TempDir::Read(kDefinition.toStdString())));
            m_files.m_answers = {kImage, strDefinition, strProject};
            QVERIFY(app.Execute(Cmd::kLoadMemory));
            QCOMPARE(m_files.m_filters.value(0),
                     QString("Binary Files (*.bin)|*.bin|All Files (*.*)|*.*||"));
            QVERIFY(app.Execute(Cmd::kLoadResDef));
            QCOMPARE(m_files.m_filters.value(1),
                     QString("Resource Definition Files (*.rdt)|*.rdt|All Files (*.*)|*.*||"));
            QVERIFY(!app.IsEnabled(Cmd::kLoadResDef));
            QVERIFY(app.Execute(Cmd::kFileSaveAs)); // never saved: asks for a name
            QCOMPARE(app.ActiveProject()->Title(), QString("kid2.tvp"));
            QCOMPARE(app.MainFrame()->ActiveChild()->windowTitle(), QString("kid2.tvp - Overview"));

            // Exports: the CSV straight away, the assembly after its settings dialog.
            const QString strCsv = QString::fromStdString(dir.Path("out.csv"));
            m_files.m_answers = {strCsv};
            QVERIFY(app.Execute(Cmd::kExportCsv));
            QCOMPARE(m_files.m_defaults.last(), QString("export.csv"));
            QVERIFY(QString::fromStdString(TempDir::Read(strCsv.toStdString()))
                        .startsWith("Idle Speed,"));
            const QString strAsm = QString::fromStdString(dir.Path("out.asm"));
            m_files.m_answers = {strAsm};
            const int nSaveDialogs = m_files.m_defaults.size();
            QTimer::singleShot(0, [&] {
                auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                QVERIFY(pDialog);
                QCOMPARE(pDialog->windowTitle(), QString("Asm Export Settings"));
                // The options come before the file name.
                QCOMPARE(m_files.m_defaults.size(), nSaveDialogs);
                pDialog->accept();
            });
            QVERIFY(app.Execute(Cmd::kExportAsm));
            QCOMPARE(m_files.m_defaults.size(), nSaveDialogs + 1);
            // Where the export went is said in the status bar.
            QVERIFY(app.MainFrame()->statusBar()->currentMessage().contains(
                QDir::toNativeSeparators(strAsm)));
            QVERIFY(TempDir::Read(strAsm.toStdString()).find(";Map: Spark Advance") !=
                    std::string::npos);

            // The list-wide commands ask first; Cancel leaves everything.
            m_prompts.m_bAnswer = false;
            QVERIFY(app.Execute(Cmd::kNormalizeAll));
            QCOMPARE(m_prompts.m_strLastQuestion, std::string("Normalize All ?"));
            QVERIFY(app.Execute(Cmd::kSortByAddress));
            QCOMPARE(m_prompts.m_strLastQuestion, std::string("Sort Resources by Address ?"));
            m_prompts.m_bAnswer = true;
            QVERIFY(app.Execute(Cmd::kDeleteDuplicates));
            QCOMPARE(m_prompts.m_strLastQuestion, std::string("Delete Duplicates ?"));
            QVERIFY(QApplication::overrideCursor() == nullptr); // the busy cursor has gone

            QVERIFY(app.Execute(Cmd::kFileClose));
            DrainEvents();
            QVERIFY(app.Projects().empty());

            // Opened again: images first, then the definition, filtered by level 1.
            m_files.m_answers = {strProject};
            QVERIFY(app.Execute(Cmd::kFileOpen));
            COverviewView* pView = Overview(app);
            QVERIFY(pView);
            QCOMPARE(Children(pView->Category(COverviewView::kMemoryFiles)),
                     QStringList{"1 - " + kImage});
            QCOMPARE(Children(pView->Category(COverviewView::kParameters)),
                     QStringList{"Idle Speed"});
            QCOMPARE(Children(pView->Category(COverviewView::kMaps)), QStringList{"Spark Advance"});
            QVERIFY(Children(pView->Category(COverviewView::kFunctions)).isEmpty());
            QCOMPARE(Children(pView->Category(COverviewView::kChecksums)), QStringList{"Main Sum"});
            QCOMPARE(Children(pView->Category(COverviewView::kResourceDefinition)).value(2),
                     QString("Version KID2 test 1.0"));
            QCOMPARE(app.RecentProjects().value(0), strProject);
            // The recent entry of an open project brings its window forward.
            QVERIFY(app.Execute(Cmd::kFileMruFirst));
            QCOMPARE(int(app.Projects().size()), 1);
            app.ExitInstance();
        }
        {
            // The command line names the project; the recent list survived the exit.
            COrvelApp app;
            app.SetPromptTarget(&m_prompts);
            QVERIFY(app.InitInstance({strProject}));
            QCOMPARE(app.RecentProjects().value(0), strProject);
            QCOMPARE(app.ActiveProject()->Doc().m_nCount, 1);
            QCOMPARE(int(app.ActiveProject()->Doc().m_Params.size()), 2);
        }
        DrainEvents();
        {
            // A project file that cannot be opened ends the start-up.
            COrvelApp app;
            app.SetPromptTarget(&m_prompts);
            QVERIFY(!app.InitInstance({QString::fromStdString(dir.Path("missing.tvp"))}));
            QVERIFY(m_prompts.m_strLastMessage.find("Unable to open the project") !=
                    std::string::npos);
        }
        DrainEvents();
    }
};

QTEST_MAIN(EndToEndTest)
#include "EndToEndTest.moc"

// Catches faults in File > Import > "XDF Definition...": the wrong filter, a summary shown
// more than once or not at all, an overview that does not follow, a definition path that
// "Save ResDef..." does not propose, and a refused file that changes the project; and in
// File > Export > "XDF Definition...": offered without a definition, a file not written, or
// what the format could not hold left unsaid.
#include "GuiTestSupport.h"

#include "../support/TempDir.h"
#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "io/XdfImport.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/OrvelApp.h"
#include "shell/Project.h"
#include "shell/QtPrompts.h"
#include "views/common/CommandIds.h"
#include "views/overview/OverviewView.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <set>

namespace {
const QString kImage = TARVELO_FIXTURES "/images/A1C.bin";
const QString kXdf = TARVELO_FIXTURES "/xdf/A1C_200702.xdf";
const QString kEncoded = TARVELO_FIXTURES "/xdf/GSALI_201007-encoded.xdf";

// The items listed under a kind, each once however many categories list it.
int ChildCount(COverviewView* pView, int nCategory) {
    std::set<const void*> items;
    const QTreeWidgetItem* pKind = pView->Category(nCategory);
    for (int i = 0; i < pKind->childCount(); ++i) {
        const auto* pEntry = static_cast<const COverviewEntry*>(pKind->child(i));
        if (pEntry->m_pItem) items.insert(pEntry->m_pItem);
        for (int j = 0; j < pEntry->childCount(); ++j)
            items.insert(static_cast<const COverviewEntry*>(pEntry->child(j))->m_pItem);
    }
    items.erase(nullptr);
    return static_cast<int>(items.size());
}
} // namespace

class XdfImportCommandTest : public QObject {
    Q_OBJECT
    CScriptedPrompts m_prompts{true};
    CScriptedFileDialogs m_files;

private slots:
    void init() { ClearSettings(); }

    void importsOnceWithOneSummary() {
        COrvelApp app;
        app.SetPromptTarget(&m_prompts);
        app.SetFileDialogs(&m_files);
        QVERIFY(app.InitInstance({}));
        QVERIFY(!app.IsEnabled(Cmd::kImportXdf)); // no image yet
        m_files.m_answers = {kImage, kEncoded, kXdf};
        QVERIFY(app.Execute(Cmd::kLoadMemory));
        QVERIFY(app.IsEnabled(Cmd::kImportXdf));
        COrvelDoc& doc = app.ActiveProject()->Doc();

        // A refused file: its reason once, nothing loaded, the command still offered.
        m_prompts.m_nMessages = 0;
        QVERIFY(app.Execute(Cmd::kImportXdf));
        QCOMPARE(m_files.m_filters.last(),
                 QString("XDF Definitions (*.xdf)|*.xdf|All Files (*.*)|*.*||"));
        QCOMPARE(m_prompts.m_nMessages, 1);
        QVERIFY(m_prompts.m_strLastMessage.find("GSALI_201007-encoded.xdf") != std::string::npos);
        QVERIFY(doc.m_Params.empty());
        QVERIFY(doc.m_strResDefPath.empty());
        QVERIFY(app.IsEnabled(Cmd::kImportXdf));

        m_prompts.m_nMessages = 0;
        QVERIFY(app.Execute(Cmd::kImportXdf));
        QCOMPARE(m_prompts.m_nMessages, 1);
        QVERIFY(m_prompts.m_strLastMessage.rfind(
                    "imported: 175 parameters (6 flags), 23 maps, 82 functions, "
                    "1 checksums, 5 patches; skipped: 1; raw: 0\n"
                    "skipped checksum \"1CLR\": it only prepares the bytes",
                    0) == 0);
        // A report, not a warning; its details hold every line of the import, uncut.
        QCOMPARE(m_prompts.m_nReports, 1);
        {
            XdfImportReport again;
            COrvelDoc other(&m_prompts);
            other.LoadMemory(kImage.toStdString());
            QCOMPARE(ImportXdf(other, kXdf.toStdString(), again), 0);
            QCOMPARE(QString::fromStdString(m_prompts.m_strLastDetails),
                     QString::fromStdString(again.DetailsText()));
            QCOMPARE(int(again.lines.size()), 1); // 1 skipped; no item is raw
        }
        QCOMPARE(QString::fromStdString(doc.m_strResDefPath),
                 QString(TARVELO_FIXTURES "/xdf/A1C_200702.rdt"));
        QVERIFY(!app.IsEnabled(Cmd::kImportXdf));
        QVERIFY(!app.IsEnabled(Cmd::kLoadResDef));

        // The overview lists them (level 1 shows the items of level 0 and 1: all of these).
        CChildFrame* pChild = app.MainFrame()->ActiveChild();
        auto* pView = pChild ? qobject_cast<COverviewView*>(pChild->View()) : nullptr;
        QVERIFY(pView);
        QCOMPARE(ChildCount(pView, COverviewView::kParameters), 175);
        QCOMPARE(ChildCount(pView, COverviewView::kMaps), 23);
        QCOMPARE(ChildCount(pView, COverviewView::kFunctions), 82);
        QCOMPARE(ChildCount(pView, COverviewView::kChecksums), 1);
        // Grouped by the file's categories: "Fueling" lists its constants.
        COverviewEntry* pFueling = pView->FindGroup(COverviewView::kParameters, "Fueling");
        QVERIFY(pFueling && pFueling->childCount() > 5);

        // "Save ResDef..." proposes the named path and writes it where the user says.
        TempDir dir;
        const QString strOut = QString::fromStdString(dir.Path("a1c.rdt"));
        m_files.m_answers = {strOut};
        QVERIFY(app.Execute(Cmd::kSaveResDef));
        QCOMPARE(m_files.m_defaults.last(), QString(TARVELO_FIXTURES "/xdf/A1C_200702.rdt"));
        QVERIFY(TempDir::Read(strOut.toStdString()).find("BEGIN MAP \"FN1862N - ISC Multiplier") !=
                std::string::npos);
        app.ExitInstance();
    }

    // The message box of a report: the information icon, the summary as its text, and
    // details the user opens, selects and copies whole; a failure keeps the warning icon.
    void reportBoxHasTheInformationIconAndCopyableDetails() {
        const std::string strDetails = "skipped map \"A\": no rows\nraw function \"B\": X*X";
        struct Seen {
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            QString strText, strDetails, strCopied;
        } seen;
        auto inspect = [&seen] {
            auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!pBox) return;
            seen.icon = pBox->icon();
            seen.strText = pBox->text();
            seen.strDetails = pBox->detailedText();
            if (auto* pEdit = pBox->findChild<QTextEdit*>()) {
                pEdit->selectAll();
                pEdit->copy();
                seen.strCopied = QApplication::clipboard()->text();
            }
            pBox->accept();
        };
        CQtPrompts prompts;
        QTimer::singleShot(0, inspect);
        prompts.ShowReport("imported: 1 parameters", strDetails);
        QCOMPARE(seen.icon, QMessageBox::Information);
        QCOMPARE(seen.strText, QString("imported: 1 parameters"));
        QCOMPARE(seen.strDetails, QString::fromStdString(strDetails));
        QCOMPARE(seen.strCopied, QString::fromStdString(strDetails));
        seen = {};
        QTimer::singleShot(0, inspect);
        prompts.ShowMessage("Unable to read configuration file x.dat");
        QCOMPARE(seen.icon, QMessageBox::Warning);
        QVERIFY(seen.strDetails.isEmpty());
    }

    void exportsTheDefinitionAndNamesWhatItLeftOut() {
        COrvelApp app;
        app.SetPromptTarget(&m_prompts);
        app.SetFileDialogs(&m_files);
        QVERIFY(app.InitInstance({}));
        m_files.m_answers = {QString(TARVELO_FIXTURES "/images/KID2.bin"),
                             QString(TARVELO_FIXTURES "/../gui/data/kid2_views.rdt")};
        QVERIFY(app.Execute(Cmd::kLoadMemory));
        QVERIFY(!app.IsEnabled(Cmd::kExportXdf)); // nothing to export yet
        QVERIFY(app.Execute(Cmd::kLoadResDef));
        QVERIFY(app.IsEnabled(Cmd::kExportXdf));

        TempDir dir;
        const QString strOut = QString::fromStdString(dir.Path("views.xdf"));
        m_files.m_answers = {strOut};
        m_prompts.m_nMessages = 0;
        QVERIFY(app.Execute(Cmd::kExportXdf));
        QCOMPARE(m_files.m_defaults.last(), QString("kid2_views.xdf"));
        QCOMPARE(m_prompts.m_nMessages, 1);
        QVERIFY(m_prompts.m_strLastMessage.rfind("Exported 14 items.", 0) == 0);
        QVERIFY(m_prompts.m_strLastMessage.find(
                    "\nchecksum \"Vector table\": this kind of sum has no XDF form") !=
                std::string::npos);
        const std::string text = TempDir::Read(strOut.toStdString());
        QVERIFY(text.find("<title>Rev limiter, fuel cut</title>") != std::string::npos);
        QVERIFY(!app.ActiveProject()->Doc().IsDefinitionModified()); // an export changes nothing
        app.ExitInstance();
    }
};

QTEST_MAIN(XdfImportCommandTest)
#include "XdfImportCommandTest.moc"

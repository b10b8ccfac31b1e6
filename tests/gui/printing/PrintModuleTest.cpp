// Printing through the module the program loads on first use: would catch the print support
// library loaded at start-up, a module the program cannot find from its own place, a page
// loop that loses or adds pages, a PDF that is not one, and a missing module that crashes a
// print command or opens anything instead of saying why. This program does not link the print
// support library itself, so its memory map shows when the module brought it in.
#include "../../support/TempDir.h"
#include "../GuiTestSupport.h"

#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/OrvelApp.h"
#include "shell/PrintModule.h"
#include "shell/PrintService.h"
#include "shell/Project.h"
#include "views/common/CommandIds.h"
#include "views/common/ViewBase.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QPageLayout>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

bool PrintSupportMapped() {
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6PrintSupport");
}

// The file of the Qt core library this program runs with: a library without the entry.
QString QtCoreFile() {
    QFile maps("/proc/self/maps");
    if (!maps.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains("/libQt6Core.so"))
            return QString::fromLocal8Bit(line.mid(line.indexOf('/')));
    return {};
}

// A small page, so that the fixture's fourteen parameters take more than one.
QPageLayout SmallPage() {
    return QPageLayout(QPageSize(QSizeF(25, 100), QPageSize::Millimeter), QPageLayout::Landscape,
                       QMarginsF(2.5, 2.5, 2.5, 2.5), QPageLayout::Millimeter);
}

} // namespace

class PrintModuleTest : public QObject {
    Q_OBJECT
    std::unique_ptr<COrvelApp> m_pApp;
    CScriptedPrompts m_prompts{true};
    std::unique_ptr<TempDir> m_pDir;

    // The parameter list of the fixture's definition over a real image, as the active window.
    CViewBase* OpenParamList() {
        CProject* pProject = m_pApp->ActiveProject();
        if (!pProject || pProject->Doc().LoadMemory(TARVELO_FIXTURES "/images/KID2.bin") != 0 ||
            pProject->Doc().LoadResDef(TARVELO_TEST_DATA "/kid2_views.rdt") != 0 ||
            !m_pApp->Execute(Cmd::kNewParam))
            return nullptr;
        CChildFrame* pFrame = pProject->Frames().back();
        m_pApp->MainFrame()->Workspace()->setActiveSubWindow(pFrame);
        return pFrame->View();
    }

private slots:
    void init() {
        ClearSettings();
        m_pDir = std::make_unique<TempDir>();
        m_prompts = CScriptedPrompts(true);
        m_pApp = std::make_unique<COrvelApp>();
        m_pApp->SetPromptTarget(&m_prompts);
        QVERIFY(m_pApp->InitInstance({}));
    }
    void cleanup() {
        m_pApp.reset();
        DrainEvents();
        m_pDir.reset();
    }

    // Runs first: until then nothing has loaded the print support library.
    void aMissingModuleIsReportedOnceAndNothingElseHappens() {
        QVERIFY(!PrintSupportMapped());
        // No module, a file that is no module, a library without the entry, a relative folder.
        const QString strEmpty = QString::fromStdString(m_pDir->Root().string());
        QDir(strEmpty).mkdir("junk");
        m_pDir->Write("junk/tarvelo-print.so", std::string(4096, 'x'));
        QDir(strEmpty).mkdir("other");
        QVERIFY(QFile::link(QtCoreFile(), strEmpty + "/other/tarvelo-print.so"));
        const struct {
            QString strDir;
            const char* pszReason;
        } cases[] = {
            {strEmpty, "tarvelo-print\\.so: cannot open shared object file"},
            {strEmpty + "/junk", "tarvelo-print\\.so: invalid ELF header"},
            {strEmpty + "/other", "undefined symbol: TarveloPrintService"},
            {"lib/tarvelo", "\"lib/tarvelo\" is not an absolute path"},
        };
        for (const auto& c : cases) {
            const PrintServiceLoad load = LoadPrintService({c.strDir});
            QVERIFY(!load.pService);
            QVERIFY2(load.strError.contains(QRegularExpression(c.pszReason)),
                     qPrintable(load.strError));
        }

        QVERIFY(OpenParamList());
        m_pApp->SetPrintModuleDirs({strEmpty});
        const std::string strMessage =
            "Printing is not available: " + LoadPrintService({strEmpty}).strError.toStdString();
        bool bDialog = false;
        for (int nId : {Cmd::kFilePrint, Cmd::kFilePrintPreview, Cmd::kFilePrintSetup}) {
            // A dialog opened after all would be closed here, so the test fails instead of hanging.
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [&bDialog] {
                if (QWidget* pModal = QApplication::activeModalWidget()) {
                    bDialog = true;
                    pModal->close();
                }
            });
            closer.start(100);
            const int nBefore = m_prompts.m_nMessages;
            QVERIFY(m_pApp->IsEnabled(nId));
            QVERIFY(m_pApp->Execute(nId));
            QCOMPARE(m_prompts.m_nMessages, nBefore + 1);
            QCOMPARE(m_prompts.m_strLastMessage, strMessage);
        }
        QVERIFY(!bDialog);
        QVERIFY(!PrintSupportMapped());
    }

    // The program finds the module from its own folder, and the module prints every page.
    void theModuleFromTheProgramsPlacePrintsEveryPageOfTheList() {
        const QStringList dirs = DefaultPrintModuleDirs(TARVELO_DESKTOP_BIN_DIR);
        QCOMPARE(dirs.size(), 1);
        QCOMPARE(QDir(dirs[0]).canonicalPath(), QDir(TARVELO_PRINT_MODULE_DIR).canonicalPath());
        CViewBase* pView = OpenParamList();
        QVERIFY(pView && pView->CanPrint());
        QVERIFY(!PrintSupportMapped());

        // A folder without the module is passed over for the next.
        const PrintServiceLoad load =
            LoadPrintService({QString::fromStdString(m_pDir->Root().string()), dirs[0]});
        QVERIFY2(load.pService, qPrintable(load.strError));
        QVERIFY(PrintSupportMapped());
        const QRect rcPage(QPoint(0, 0), SmallPage().paintRectPixels(1200).size());
        QImage scratch(8, 8, QImage::Format_RGB32);
        QPainter painter(&scratch);
        const int nPages = pView->PrintPageCount(painter, rcPage);
        painter.end();
        QVERIFY(nPages > 1);
        const std::string strPdf = m_pDir->Path("list.pdf");
        QCOMPARE(load.pService->PrintToPdf(*pView, QString::fromStdString(strPdf), SmallPage()),
                 nPages);
        const QByteArray pdf = QByteArray::fromStdString(TempDir::Read(strPdf));
        QVERIFY(pdf.startsWith("%PDF-"));
        QCOMPARE(QString::fromLatin1(pdf).count(QRegularExpression("/Type\\s*/Page[^s]")), nPages);
        // A file that cannot be written is no page, and leaves nothing behind.
        const QString strNowhere = QString::fromStdString(m_pDir->Path("none/list.pdf"));
        QCOMPARE(load.pService->PrintToPdf(*pView, strNowhere, SmallPage()), 0);
        QVERIFY(!QFile::exists(strNowhere));
    }

    // File › Print Preview loads the module on its first use and shows the preview dialog.
    void printPreviewLoadsTheModuleOnFirstUse() {
        QVERIFY(OpenParamList());
        m_pApp->SetPrintModuleDirs(DefaultPrintModuleDirs(TARVELO_DESKTOP_BIN_DIR));
        QString strShown;
        QTimer::singleShot(0, [&strShown] {
            if (QWidget* pModal = QApplication::activeModalWidget()) {
                strShown = pModal->metaObject()->className();
                pModal->close();
            }
        });
        const int nBefore = m_prompts.m_nMessages;
        QVERIFY(m_pApp->Execute(Cmd::kFilePrintPreview));
        QCOMPARE(strShown, QString("QPrintPreviewDialog"));
        QCOMPARE(m_prompts.m_nMessages, nBefore);
        QVERIFY(m_pApp->PrintService());
    }

    // Page Setup's choices stay with the program's printer for the prints after it.
    void pageSetupChoicesStayForLaterPrints() {
        QVERIFY(OpenParamList());
        m_pApp->SetPrintModuleDirs(DefaultPrintModuleDirs(TARVELO_DESKTOP_BIN_DIR));
        const auto setUp = [this](bool bChoose) {
            bool bShown = false, bLandscape = false;
            QTimer::singleShot(0, [&] {
                auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                auto* pButton = pDialog ? pDialog->findChild<QRadioButton*>("landscape") : nullptr;
                bShown = pButton != nullptr;
                if (pButton && bChoose) pButton->click();
                bLandscape = pButton && pButton->isChecked();
                if (pDialog) pDialog->accept();
            });
            if (!m_pApp->Execute(Cmd::kFilePrintSetup) || !bShown) return -1;
            return int(bLandscape);
        };
        QCOMPARE(setUp(false), 0);
        QCOMPARE(setUp(true), 1);
        QCOMPARE(m_pApp->PrintService()->PageLayout().orientation(), QPageLayout::Landscape);
        QCOMPARE(setUp(false), 1); // the dialog opens with the choice made before
    }
};

QTEST_MAIN(PrintModuleTest)
#include "PrintModuleTest.moc"

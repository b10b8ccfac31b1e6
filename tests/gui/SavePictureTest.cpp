// File > "Save Picture..." inside the running program: catches a view kind whose File menu
// lacks the entry, a picture that is not the view's size or is blank, a PDF that is not a
// PDF, a file written although the dialog was cancelled, and a failed write reported as
// success or leaving a file behind.
#include "GuiTestSupport.h"

#include "../support/TempDir.h"

#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/OrvelApp.h"
#include "shell/Project.h"
#include "views/common/CommandIds.h"
#include "views/common/ViewBase.h"
#include "views/common/ViewKind.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QSet>
#include <QTest>

namespace {

// Searches depth first, so an entry inside a submenu counts as much as one at the top level. An
// empty list gives false, which ends the recursion.
bool HasEntry(const std::vector<CMenuItem>& items, int nId) {
    for (const CMenuItem& item : items)
        if (item.nId == nId || HasEntry(item.children, nId)) return true;
    return false;
}

// Counts no further than two, which is enough to tell a painted picture from a blank one: 0 for a
// null image, 1 for a single flat colour, 2 for two or more. The inner loop stops as soon as the
// second colour is found, and later rows then read no pixel.
int CountColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width() && colours.size() < 2; ++x)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

} // namespace

class SavePictureTest : public QObject {
    Q_OBJECT
    std::unique_ptr<COrvelApp> m_pApp;
    // The app is given the addresses of this and m_files. Members are destroyed in reverse order,
    // so both would go before m_pApp; cleanupTestCase therefore resets the app while they still
    // exist.
    CScriptedPrompts m_prompts{true};
    CScriptedFileDialogs m_files;
    // Not owned: it is fetched from the app in initTestCase and must not be used once m_pApp is
    // reset.
    CProject* m_pProject = nullptr;
    TempDir m_dir;

    QString Path(const char* pszName) const { return QString::fromStdString(m_dir.Path(pszName)); }
    // Makes a window of the wanted kind active and returns its view, or nullptr when the command
    // does not run. The overview is not created: the project's first frame is taken for it. For
    // other commands the frame is expected at the end of Frames().
    CViewBase* Activate(int nCommand) {
        if (nCommand == Cmd::kNewOverview) {
            CChildFrame* pFirst = m_pProject->Frames().front();
            m_pApp->MainFrame()->Workspace()->setActiveSubWindow(pFirst);
            return pFirst->View();
        }
        if (!m_pApp->Execute(nCommand)) return nullptr;
        CChildFrame* pFrame = m_pProject->Frames().back();
        m_pApp->MainFrame()->Workspace()->setActiveSubWindow(pFrame);
        QTest::qWait(20);
        // The monitor's window opens as tall as its list, which is empty.
        if (pFrame->View()->height() < 100) pFrame->resize(pFrame->width() + 100, 300);
        // Lets the resize be handled before the caller compares the picture's size with the
        // view's.
        QTest::qWait(20);
        return pFrame->View();
    }

private slots:
    void initTestCase() {
        ClearSettings();
        m_pApp = std::make_unique<COrvelApp>();
        // Both scripted targets are set before InitInstance, so nothing asked during start-up can
        // wait for a user.
        m_pApp->SetPromptTarget(&m_prompts);
        m_pApp->SetFileDialogs(&m_files);
        QVERIFY(m_pApp->InitInstance({}));
        m_pApp->MainFrame()->resize(1180, 700);
        m_pApp->MainFrame()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pApp->MainFrame()));
        m_pProject = m_pApp->ActiveProject();
        QVERIFY(m_pProject);
        COrvelDoc& doc = m_pProject->Doc();
        QCOMPARE(doc.LoadMemory(TARVELO_FIXTURES "/images/KID2.bin"), 0);
        QCOMPARE(doc.LoadMemory(TARVELO_FIXTURES "/images/KID2patchedNew.bin"), 0);
        QCOMPARE(doc.LoadResDef(TARVELO_TEST_DATA "/kid2_views.rdt"), 0);
    }
    void cleanupTestCase() {
        m_pApp->SetFileDialogs(nullptr);
        m_pApp.reset();
        DrainEvents();
    }

    void everyKindWithTheSharedFileMenuOffersIt() {
        int nKinds = 0;
        for (const CViewKind& kind : m_pApp->Registry().Kinds())
            if (HasEntry(kind.menu, Cmd::kFileNew)) {
                QVERIFY2(HasEntry(kind.menu, Cmd::kSavePicture), qPrintable(kind.strCaption));
                ++nKinds;
            }
        // Without this floor the loop would also pass if no kind had the shared File menu.
        QVERIFY(nKinds >= 8);
    }

    void writesThePngAndThePdfOfWhatTheViewPaints_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("overview") << Cmd::kNewOverview;
        QTest::newRow("parameters") << Cmd::kNewParam;
        QTest::newRow("checksums") << Cmd::kNewChecksum;
        QTest::newRow("emulator monitor") << Cmd::kNewEmulator;
        QTest::newRow("emulator panel") << Cmd::kKestrom;
        QTest::newRow("a view not built yet") << Cmd::kNewHex;
    }
    void writesThePngAndThePdfOfWhatTheViewPaints() {
        QFETCH(int, command);
        CViewBase* pView = Activate(command);
        QVERIFY(pView);
        m_pApp->MainFrame()->UpdateActions();
        QVERIFY(m_pApp->IsEnabled(Cmd::kSavePicture));

        // The capital extension checks that the format is chosen without regard to case.
        const QString strPng = Path("view.png"), strPdf = Path("view.PDF");
        // Every row uses the same two names, so a file left by an earlier row could hide a save
        // that wrote nothing.
        QFile::remove(strPng);
        QFile::remove(strPdf);
        m_files.m_answers = {strPng, strPdf};
        // The prompts are shared by all rows and tests, so only the change in the count means
        // anything.
        const int nMessages = m_prompts.m_nMessages;
        QVERIFY(m_pApp->Execute(Cmd::kSavePicture));
        QVERIFY(m_pApp->Execute(Cmd::kSavePicture));
        QVERIFY2(m_prompts.m_nMessages == nMessages, m_prompts.m_strLastMessage.c_str());
        QCOMPARE(m_files.m_exts.back(), QString("png"));
        QVERIFY(m_files.m_filters.back().contains("*.pdf"));

        const QImage image(strPng, "PNG");
        // An unreadable PNG gives a null image of size 0 x 0 and fails here.
        QCOMPARE(image.size(), pView->size());
        QCOMPARE(CountColours(image), 2);
        QFile pdf(strPdf);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.contains("/MediaBox"));
    }

    void aCancelledDialogWritesNothingAndAFailedWriteSaysSo() {
        QVERIFY(Activate(Cmd::kNewParam));
        m_files.m_answers.clear(); // cancelled
        const int nMessages = m_prompts.m_nMessages;
        QVERIFY(m_pApp->Execute(Cmd::kSavePicture));
        QCOMPARE(m_prompts.m_nMessages, nMessages);

        // The folder is never created, so the file cannot be opened for writing.
        const QString strMissing = Path("no-such-folder/view.png");
        m_files.m_answers = {strMissing};
        QVERIFY(m_pApp->Execute(Cmd::kSavePicture));
        QCOMPARE(m_prompts.m_nMessages, nMessages + 1);
        QVERIFY(QString::fromStdString(m_prompts.m_strLastMessage)
                    .startsWith("Unable to save the picture to"));
        QVERIFY(!QFileInfo::exists(strMissing));

        // A window without a client area has no picture: the command is not offered.
        CViewBase* pView = Activate(Cmd::kNewParam);
        QVERIFY(pView);
        // The view is resized too, because its own height has to be 0 whatever the frame's layout
        // makes of the new size.
        m_pProject->Frames().back()->resize(200, 0);
        pView->resize(200, 0);
        QVERIFY(!m_pApp->IsEnabled(Cmd::kSavePicture));
    }
};

QTEST_MAIN(SavePictureTest)
#include "SavePictureTest.moc"

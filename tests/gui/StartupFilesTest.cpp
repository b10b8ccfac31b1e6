// Catches faults in opening the files named on the command line (as a file manager hands
// them over): a definition loaded before the images, an XDF that does not ask for its
// image when none is loaded, a cancelled question that still loads something, a second
// definition that replaces the first or is dropped, an unreadable file not reported, and
// an extra empty project beside the opened ones.
#include "GuiTestSupport.h"

#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "shell/OrvelApp.h"
#include "shell/Project.h"

#include <QDir>
#include <QTest>

namespace {
const QString kKid2 = TARVELO_FIXTURES "/images/KID2.bin";
const QString kKid2Rdt = TARVELO_TEST_DATA "/kid2_views.rdt";
const QString kA1c = TARVELO_FIXTURES "/images/A1C.bin";
const QString kA1cXdf = TARVELO_FIXTURES "/xdf/A1C_200702.xdf";
const QString kBinaryFilter = "Binary Files (*.bin)|*.bin|All Files (*.*)|*.*||";

QString ImagePath(const CProject* pProject, int nSlot) {
    return QString::fromStdString(pProject->Doc().m_Image[nSlot].m_strPath);
}
QString DefinitionPath(const CProject* pProject) {
    return QString::fromStdString(pProject->Doc().m_strResDefPath);
}
} // namespace

class StartupFilesTest : public QObject {
    Q_OBJECT
    CScriptedPrompts m_prompts{true};
    CScriptedFileDialogs m_files;

    void Start(COrvelApp& app, const QStringList& arguments) {
        app.SetPromptTarget(&m_prompts);
        app.SetFileDialogs(&m_files);
        QVERIFY(app.InitInstance(arguments));
    }

private slots:
    void init() {
        ClearSettings();
        m_prompts = CScriptedPrompts(true);
        m_files = CScriptedFileDialogs();
    }

    // Images first whatever their place, then the definition; nothing asked, nothing shown.
    void imagesThenDefinitionInOneProject() {
        COrvelApp app;
        Start(app, {kKid2Rdt, kKid2, kA1c});
        QCOMPARE(int(app.Projects().size()), 1);
        const CProject* pProject = app.Projects().front().get();
        QCOMPARE(pProject->Doc().m_nCount, 2);
        QCOMPARE(ImagePath(pProject, 0), kKid2);
        QCOMPARE(ImagePath(pProject, 1), kA1c);
        QCOMPARE(DefinitionPath(pProject), kKid2Rdt);
        QVERIFY(!pProject->Doc().m_Params.empty());
        QVERIFY(m_files.m_filters.isEmpty());
        QCOMPARE(m_prompts.m_nMessages, 0);
    }

    // An XDF alone asks for its image, then shows the import's summary once.
    void xdfWithoutImageAsksForIt() {
        m_files.m_answers = {kA1c};
        COrvelApp app;
        Start(app, {kA1cXdf});
        QCOMPARE(m_files.m_filters, QStringList{kBinaryFilter});
        QCOMPARE(int(app.Projects().size()), 1);
        const CProject* pProject = app.Projects().front().get();
        QCOMPARE(ImagePath(pProject, 0), kA1c);
        QCOMPARE(pProject->Doc().m_Params.size(), size_t(175));
        QCOMPARE(m_prompts.m_nMessages, 1);
        QVERIFY(m_prompts.m_strLastMessage.rfind("imported: 175 parameters", 0) == 0);
    }

    // Cancelling that question leaves an empty project: no image, no definition, no message.
    void cancelledImageLoadsNothing() {
        COrvelApp app;
        Start(app, {kKid2Rdt});
        QCOMPARE(m_files.m_filters.size(), 1);
        QCOMPARE(int(app.Projects().size()), 1);
        const CProject* pProject = app.Projects().front().get();
        QCOMPARE(pProject->Doc().m_nCount, 0);
        QVERIFY(DefinitionPath(pProject).isEmpty());
        QCOMPARE(m_prompts.m_nMessages, 0);
    }

    // A second definition opens in a project of its own, asking for its own image; an
    // image that cannot be read is reported by name and the rest still opens.
    void furtherDefinitionsGetTheirOwnProjects() {
        m_files.m_answers = {kA1c};
        const QString strMissing = QDir::temp().filePath("tarvelo-no-such-image.bin");
        COrvelApp app;
        Start(app, {kKid2, strMissing, kKid2Rdt, kA1cXdf});
        QCOMPARE(int(app.Projects().size()), 2);
        const CProject* pFirst = app.Projects()[0].get();
        const CProject* pSecond = app.Projects()[1].get();
        QCOMPARE(pFirst->Doc().m_nCount, 1);
        QCOMPARE(ImagePath(pFirst, 0), kKid2);
        QCOMPARE(DefinitionPath(pFirst), kKid2Rdt);
        QCOMPARE(ImagePath(pSecond, 0), kA1c);
        QCOMPARE(pSecond->Doc().m_Params.size(), size_t(175));
        QCOMPARE(m_files.m_filters, QStringList{kBinaryFilter});
        QCOMPARE(m_prompts.m_nMessages, 2); // the unreadable image, then the summary
    }
};

QTEST_MAIN(StartupFilesTest)
#include "StartupFilesTest.moc"

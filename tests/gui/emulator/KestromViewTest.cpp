// The emulator panel on real widgets against a simulated emulator on a real pseudo-terminal:
// catches a status line that skips or misorders a pass, shows a wrong percentage or a wrong
// final text, panels of one project that drift apart, a settings list not bound to the link,
// a panel that blocks while a transfer runs, and patch-file commands that change memory or
// stay silent when the file cannot be written or read.
#include "../ViewsTestKit.h"

#include "../../emulator/SimulatedEmulator.h"
#include "../../support/TempDir.h"
#include "emulator/EmulatorLink.h"
#include "views/common/CommandIds.h"
#include "views/emulator/KestromView.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <sched.h>

#include <chrono>
#include <deque>
#include <fstream>

namespace {

using namespace std::chrono_literals;

// Keeps the interface thread and every thread it starts on one processor for a moment, so
// that a transfer's worker cannot run before the panel has shown the status it starts with.
class COneProcessor {
public:
    COneProcessor() {
        sched_getaffinity(0, sizeof m_saved, &m_saved);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int i = 0; i < CPU_SETSIZE; ++i)
            if (CPU_ISSET(i, &m_saved)) {
                CPU_SET(i, &one);
                break;
            }
        sched_setaffinity(0, sizeof one, &one);
    }
    ~COneProcessor() { sched_setaffinity(0, sizeof m_saved, &m_saved); }

private:
    cpu_set_t m_saved;
};

QPushButton* Button(CKestromView& view, const char* pszName) {
    return view.findChild<QPushButton*>(pszName);
}
QComboBox* Combo(CKestromView& view, const char* pszName) {
    return view.findChild<QComboBox*>(pszName);
}

// Every text the status line shows until it settles on a final one. The worker shows its
// final status a moment before it finishes: the watch also waits until the link is idle, so
// that the transfer's result has been applied and the next operation will not be refused.
QStringList WatchStatus(CKestromView& view, QStringList texts = {}) {
    const auto tEnd = std::chrono::steady_clock::now() + 60s;
    static const QRegularExpression kRunning("^(Initializing|(Reading|Writing|Verify) \\d+%)$");
    for (;;) {
        const QString str = view.StatusText();
        if (texts.isEmpty() || texts.back() != str) texts << str;
        if (std::chrono::steady_clock::now() > tEnd) return texts;
        if (!kRunning.match(str).hasMatch() && !view.Document()->m_Emulator.PollTransfer())
            return texts;
        QTest::qWait(1);
    }
}

// The percentages of one pass, in order of appearance; -1 when a text is out of order.
QList<int> Percentages(const QStringList& texts, const QString& strPass) {
    QList<int> out;
    const QRegularExpression re("^" + strPass + " (\\d+)%$");
    for (const QString& str : texts) {
        const auto m = re.match(str);
        if (m.hasMatch()) out << m.captured(1).toInt();
    }
    return out;
}

bool Rising(const QList<int>& values) {
    for (int i = 1; i < values.size(); ++i)
        if (values[i] < values[i - 1]) return false;
    return true;
}

struct PanelProject : CTestProject {
    PanelProject() {
        services.m_strPorts[0] = QString::fromStdString(sim.Device());
        doc.LoadMemory(TARVELO_FIXTURES "/images/KID2patchedNew.bin");
        doc.LoadMemory(TARVELO_FIXTURES "/images/KID2.bin");
    }
    CTestServices services;
    CSimulatedEmulator sim;
};

} // namespace

class KestromViewTest : public QObject {
    Q_OBJECT
private slots:
    void FormListsMenuAndFirstTick();
    void TwoPanelsStayInStep();
    void WriteWithVerifyShowsEveryPass();
    void VerifyErrorAndTimeout();
    void ReadCalibrationOutcomes();
    void ReadKestromRamMakesMemory1();
    void PatchFileCommands();
};

void KestromViewTest::FormListsMenuAndFirstTick() {
    CTestServices services;
    services.m_strPorts[2] = "/dev/ttyS7";
    CTestProject project;
    CKestromView view(project.doc);
    QCOMPARE(view.StatusText(), QString("x"));
    view.InitialUpdate();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.size(), view.FormSize()); // no frame: the view itself fits the form
    QCOMPARE(view.StatusTimer().interval(), 250);
    QVERIFY(view.StatusTimer().isActive());
    QTRY_COMPARE(view.StatusText(), QString("Idle"));
    for (const char* pszName : {"writeCalibration", "readCalibration", "verifyCalibration",
                                "clearCalibration", "readKestromRam"}) {
        QPushButton* pButton = Button(view, pszName);
        QVERIFY(pButton);
        QVERIFY(view.rect().contains(pButton->geometry()));
    }
    QCOMPARE(Combo(view, "memorySize")->currentText(), QString("56K"));
    QCOMPARE(Combo(view, "memorySize")->count(), 5);
    QCOMPARE(Combo(view, "comPort")->itemText(3), QString("COM 4"));
    QCOMPARE(Combo(view, "comPort")->itemData(2, Qt::ToolTipRole).toString(),
             QString("/dev/ttyS7"));
    QCOMPARE(Combo(view, "comPort")->itemData(0, Qt::ToolTipRole).toString(),
             QString("/dev/ttyUSB0"));

    // "&Verify Writes" carries the check mark while the flag is set.
    QVERIFY(view.HandlesCommand(KestromCmd::kVerifyWrites));
    QVERIFY(view.IsCommandChecked(KestromCmd::kVerifyWrites));
    view.ExecuteCommand(KestromCmd::kVerifyWrites);
    QVERIFY(!view.IsCommandChecked(KestromCmd::kVerifyWrites));
    QVERIFY(!project.doc.m_Emulator.m_bVerifyWrites);
    QVERIFY(view.HandlesCommand(KestromCmd::kAboutKestrom));
    QVERIFY(!view.IsCommandEnabled(KestromCmd::kAboutKestrom));
    const CViewKind kind = KestromViewKind();
    QCOMPARE(kind.nId, 142);
    QStringList popups, advanced;
    for (const CMenuItem& popup : kind.menu) {
        popups << popup.strText;
        if (popup.strText == "&Advanced")
            for (const CMenuItem& item : popup.children)
                advanced << item.strText;
    }
    QCOMPARE(popups, QStringList({"&File", "&View", "&Advanced", "&Window", "&Help"}));
    QCOMPARE(advanced, QStringList({"&Verify Writes", "", "&Reset", "&Test", "&Snapshot"}));
}

void KestromViewTest::TwoPanelsStayInStep() {
    CTestServices services;
    services.m_strPorts[1] = "/dev/ttyS9";
    CTestProject project;
    CKestromView a(project.doc), b(project.doc);
    a.InitialUpdate();
    b.InitialUpdate();
    a.show();
    b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&a));
    // The user steps the "Com Port" list of panel a with the keyboard.
    QComboBox* pPort = Combo(a, "comPort");
    pPort->setFocus();
    QTest::keyClick(pPort, Qt::Key_Down);
    QCOMPARE(pPort->currentIndex(), 1);
    QCOMPARE(project.doc.m_Emulator.m_nComPort, 1);
    QCOMPARE(a.m_nPortIndex, 1);
    QCOMPARE(Combo(b, "comPort")->currentIndex(), 1);
    QCOMPARE(b.m_nPortIndex, 1);
    QCOMPARE(b.findChild<QLabel*>("portDevice")->toolTip(), QString("/dev/ttyS9"));
    // The other two lists, from panel b.
    Combo(b, "referenceMemory")->setFocus();
    QTest::keyClick(Combo(b, "referenceMemory"), Qt::Key_Down);
    QTest::keyClick(Combo(b, "memorySize"), Qt::Key_Up);
    QCOMPARE(project.doc.m_Emulator.m_nReferenceMemory, 1);
    QCOMPARE(project.doc.m_Emulator.m_nRamSize, 1);
    QCOMPARE(Combo(a, "referenceMemory")->currentText(), QString("Memory 3"));
    QCOMPARE(Combo(a, "memorySize")->currentText(), QString("32K"));
    QCOMPARE(a.m_nSizeIndex, 1);
}

void KestromViewTest::WriteWithVerifyShowsEveryPass() {
    PanelProject project;
    QVERIFY(project.sim.IsReady());
    QCOMPARE(project.doc.m_nCount, 2);
    project.sim.SetAnswerDelay(100us); // a verify pass of some tenths of a second
    CKestromView view(project.doc);
    view.InitialUpdate();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_COMPARE(view.StatusText(), QString("Idle"));
    view.StatusTimer().setInterval(1); // sample the status far more often than a person would

    QStringList texts;
    const int nMessages = project.prompts.m_nMessages;
    {
        COneProcessor pin;
        QTest::mouseClick(Button(view, "writeCalibration"), Qt::LeftButton);
        texts << view.StatusText();
    }
    // A transfer that starts says nothing: no message box comes up behind the click.
    QCOMPARE(project.prompts.m_nMessages, nMessages);
    texts = WatchStatus(view, texts);
    QCOMPARE(texts.front(), QString("Initializing"));
    QCOMPARE(texts.back(), QString("Complete"));
    const QList<int> writing = Percentages(texts, "Writing");
    const QList<int> verify = Percentages(texts, "Verify");
    QVERIFY2(writing.size() >= 2 && Rising(writing), qPrintable(texts.join(", ")));
    QVERIFY2(verify.size() >= 2 && Rising(verify), qPrintable(texts.join(", ")));
    QVERIFY(verify.back() > 50);
    // Every "Writing" comes before every "Verify".
    const int nLastWriting = texts.lastIndexOf(QRegularExpression("Writing.*"));
    const int nFirstVerify = texts.indexOf(QRegularExpression("Verify.*"));
    QVERIFY2(nLastWriting < nFirstVerify, qPrintable(texts.join(", ")));
    for (const QString& str : texts)
        QVERIFY2(QRegularExpression("^(Initializing|Writing \\d{1,3}%|Verify \\d{1,3}%|Complete)$")
                     .match(str)
                     .hasMatch(),
                 qPrintable(str));
    // The emulator holds the packet of the 933 differences.
    const std::vector<uint8_t> head = project.sim.Bytes(0, 0x0200, 6);
    QCOMPARE(head[0], uint8_t(0x34));
    QCOMPARE(head[1], uint8_t(0x12));
    QCOMPARE(head[4] | (head[5] << 8), 933);
}

void KestromViewTest::VerifyErrorAndTimeout() {
    PanelProject project;
    CKestromView view(project.doc);
    view.InitialUpdate();
    view.StatusTimer().setInterval(5);
    project.sim.SetStuck(0, 0x0203, 0x99);
    project.sim.SetStuck(0, 0x0210, 0x99);
    QTest::mouseClick(Button(view, "writeCalibration"), Qt::LeftButton);
    QCOMPARE(WatchStatus(view).back(), QString("Verify Error (2 bytes)"));
    // A device that falls silent: the verify pass ends in "Timeout".
    project.sim.SetAnswerLimit(0, 5);
    QTest::mouseClick(Button(view, "verifyCalibration"), Qt::LeftButton);
    QCOMPARE(WatchStatus(view).back(), QString("Timeout"));
    // Started from the panel, the timeout is also said in a message box, once.
    QTRY_VERIFY(QString::fromStdString(project.prompts.m_strLastMessage).startsWith("Timeout"));
    const int nAfterTimeout = project.prompts.m_nMessages;
    QTest::qWait(30);
    QCOMPARE(project.prompts.m_nMessages, nAfterTimeout);
    // A second transfer while one runs is refused with the link's message.
    project.sim.SetAnswerLimit(0, -1);
    project.sim.SetAnswerDelay(300us);
    const int nMessages = project.prompts.m_nMessages;
    QTest::mouseClick(Button(view, "verifyCalibration"), Qt::LeftButton);
    QCOMPARE(project.prompts.m_nMessages, nMessages);
    QTest::mouseClick(Button(view, "verifyCalibration"), Qt::LeftButton);
    QCOMPARE(project.prompts.m_strLastMessage, std::string("Communication in progress"));
    QCOMPARE(project.prompts.m_nMessages, nMessages + 1); // once, from the link
    QCOMPARE(WatchStatus(view).back(), QString("Verify Error (2 bytes)"));
}

// A calibration read back from the emulator: a damaged packet ends in its status and leaves
// memory 1 alone, a sound one is applied by the panel's timer on the interface thread.
void KestromViewTest::ReadCalibrationOutcomes() {
    PanelProject project;
    COrvelDoc& doc = project.doc;
    CKestromView view(doc);
    view.InitialUpdate();
    view.StatusTimer().setInterval(5);
    const std::vector<uint8_t> before = doc.m_Image[0].m_pData;
    struct Case {
        std::vector<uint8_t> packet;
        QString strFinal;
    };
    const Case cases[] = {
        // 4095 entries in section 1: more than a packet can hold.
        {{0x34, 0x12, 0x00, 0x00, 0xFF, 0x0F}, "Corrupt Calibration"},
        // One entry 0x0010 = 0xAB whose checksum should be 0x00BB.
        {{0x34, 0x12, 0xBC, 0x00, 0x01, 0x00, 0x10, 0x00, 0xAB, 0, 0, 0, 0}, "Bad Checksum"},
    };
    for (const Case& test : cases) {
        project.sim.SetBytes(0, 0x0200, test.packet);
        QTest::mouseClick(Button(view, "readCalibration"), Qt::LeftButton);
        QCOMPARE(WatchStatus(view).back(), test.strFinal);
        QVERIFY(doc.m_Image[0].m_pData == before);
    }
    project.sim.SetBytes(0, 0x0200,
                         {0x34, 0x12, 0xBB, 0x00, 0x01, 0x00, 0x10, 0x00, 0xAB, 0, 0, 0, 0});
    QTest::mouseClick(Button(view, "readCalibration"), Qt::LeftButton);
    QCOMPARE(WatchStatus(view).back(), QString("Complete"));
    QCOMPARE(doc.m_Image[0].m_pData[0x10], uint8_t(0xAB));
}

// "Read Kestrom RAM" into a project without images: the chosen size becomes memory 1.
void KestromViewTest::ReadKestromRamMakesMemory1() {
    CTestServices services;
    CSimulatedEmulator sim;
    services.m_strPorts[0] = QString::fromStdString(sim.Device());
    std::vector<uint8_t> bytes(0x4000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7);
    sim.SetBytes(0, 0x2000, bytes);
    CTestProject project;
    CKestromView view(project.doc);
    view.InitialUpdate();
    view.StatusTimer().setInterval(5);
    QComboBox* pSize = Combo(view, "memorySize");
    pSize->setFocus();
    QTest::keyClick(pSize, Qt::Key_Home); // "16K"
    QCOMPARE(project.doc.m_Emulator.m_nRamSize, 0);
    QTest::mouseClick(Button(view, "readKestromRam"), Qt::LeftButton);
    QCOMPARE(project.prompts.m_strLastQuestion.rfind("Calibration must be cleared", 0), size_t(0));
    QCOMPARE(project.doc.m_nCount, 1);
    QCOMPARE(WatchStatus(view).back(), QString("Complete"));
    QCOMPARE(project.doc.m_nSize, 16384);
    QVERIFY(project.doc.m_Image[0].m_pData == bytes);
}

void KestromViewTest::PatchFileCommands() {
    TempDir dir;
    PanelProject project;
    CScriptedFileDialogs& dialogs = project.services.m_files;
    COrvelDoc& doc = project.doc;
    CKestromView view(doc);
    view.InitialUpdate();
    QVERIFY(view.IsCommandEnabled(Cmd::kWriteEec));

    // Write: the file holds both blocks and the 933 entries.
    const QString strPath = QString::fromStdString(dir.Path("cal.eec"));
    dialogs.m_answers.push_back(strPath);
    view.ExecuteCommand(Cmd::kWriteEec);
    QCOMPARE(dialogs.m_filters, QStringList({"Kestrom Files (*.eec)|*.eec|All Files (*.*)|*.*||"}));
    QCOMPARE(dialogs.m_defaults, QStringList({"cal.eec"}));
    const std::string strText = TempDir::Read(dir.Path("cal.eec"));
    QVERIFY(strText.rfind("ALL\r\n\r\n# Tarvelo generated file\r\n", 0) == 0);
    QVERIFY(strText.find("# Patches: 933\r\n") != std::string::npos);

    // A file that cannot be written is reported and nothing is created.
    dialogs.m_answers.push_back(QString::fromStdString(dir.Path("missing/cal.eec")));
    const int nMessages = project.prompts.m_nMessages;
    view.ExecuteCommand(Cmd::kWriteEec);
    QCOMPARE(project.prompts.m_nMessages, nMessages + 1);
    QVERIFY(!std::ifstream(dir.Path("missing/cal.eec")).good());

    // Read it back into memory 1 made equal to the reference: memory 1 is reproduced.
    const std::vector<uint8_t> tuned = doc.m_Image[0].m_pData;
    doc.m_Image[0].m_pData = doc.m_Image[1].m_pData;
    dialogs.m_answers.push_back(strPath);
    view.ExecuteCommand(Cmd::kReadEec);
    QVERIFY(doc.m_Image[0].m_pData == tuned);

    // A file that cannot be read is reported and changes nothing; Cancel does nothing.
    dialogs.m_answers.push_back(QString::fromStdString(dir.Path("absent.eec")));
    view.ExecuteCommand(Cmd::kReadEec);
    QCOMPARE(project.prompts.m_nMessages, nMessages + 2);
    QVERIFY(doc.m_Image[0].m_pData == tuned);
    view.ExecuteCommand(Cmd::kReadEec);
    QCOMPARE(dialogs.m_filters.size(), 5);

    // Without a reference image the packet builder refuses before any dialog opens.
    doc.m_Emulator.m_nReferenceMemory = 2;
    view.ExecuteCommand(Cmd::kWriteEec);
    QCOMPARE(project.prompts.m_strLastMessage, std::string("Reference memory does not exist"));
    QCOMPARE(dialogs.m_filters.size(), 5);
}

QTEST_MAIN(KestromViewTest)
#include "KestromViewTest.moc"

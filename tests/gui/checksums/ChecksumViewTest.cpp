// The checksum table on a real widget: catches a Calc column that is not computed on opening
// or goes stale after memory 1 changes (or is recomputed per byte of a burst), wrong type or
// complement texts, an Actual column shown without an image, a hint that does not repaint,
// and a right double-click on the header that opens a dialog.
#include "../ViewsTestKit.h"

#include "resources/ChecksumRes.h"
#include "views/checksums/ChecksumView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QtTest>

namespace {

CChecksumRes* AddChecksum(COrvelDoc& doc, const char* pszName, int nAddress, int nChkType,
                          int nBegin, int nEnd, int nElemType, int nOperation = 0,
                          int nComplement = 0) {
    CChecksumRes* c = doc.AddChecksum();
    c->m_strName = pszName;
    c->m_nAddress = nAddress;
    c->m_nChkType = nChkType;
    c->m_nBegin = nBegin;
    c->m_nEnd = nEnd;
    c->m_nElemType = nElemType;
    c->m_nOperation = nOperation;
    c->m_nComplement = nComplement;
    return c;
}

using Row = std::array<std::string, ChecksumColumns::kCount>;

} // namespace

class ChecksumViewTest : public QObject {
    Q_OBJECT
private slots:
    void init() { UseTestFont(); }
    void UpdateChecksumsFillsCalcAndRepaints();
    void TextsOfEveryCode();
    void RightDoubleClickOpensOnlyALine();
    void VerdictsShowOkAndMismatchInTheirColours();
    void NarrowWindowScrollsSideways();
};

void ChecksumViewTest::UpdateChecksumsFillsCalcAndRepaints() {
    CTestProject project(1, 0x20);
    COrvelDoc& doc = project.doc;
    auto& mem = doc.m_Image[0].m_pData;
    mem[2] = 0x01, mem[3] = 0x02, mem[4] = 0x03, mem[5] = 0xFF;
    mem[0x10] = 0x12, mem[0x11] = 0x34;
    AddChecksum(doc, "Bytes", 0x10, 0, 2, 4, 0);
    AddChecksum(doc, "Words", 0x10, 1, 2, 4, 1, 0, 2);
    CChecksumView view(doc);
    view.resize(900, 200);
    view.InitialUpdate();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();

    // Computed when the view opens.
    QCOMPARE(ChecksumColumns::RowTexts(*doc.m_Checksums[0], true)[8], std::string("0006"));
    CPaintRecorder paints(&view);
    doc.UpdateChecksums(); // "Update Checksums": hint 133
    QTRY_VERIFY(paints.m_nPaints > 0);
    QCOMPARE(paints.m_region, QRegion(view.rect()));
    QCOMPARE(ChecksumColumns::RowTexts(*doc.m_Checksums[0], true),
             (Row{"Bytes", "0010", "BYTE", "0002", "0004", "BYTE", "Sum", "None", "0006", "0012"}));
    // Overlapping words 0x0102 + 0x0203 + 0x03FF, kept to 16 bits; stored Motorola word 0x1234.
    QCOMPARE(ChecksumColumns::RowTexts(*doc.m_Checksums[1], true),
             (Row{"Words", "0010", "M_WD", "0002", "0004", "M_WD", "Sum", "Twos", "0704", "1234"}));

    // A change of memory 1 is followed shortly after, once for a whole burst of writes.
    for (int i = 0; i < 50; ++i)
        doc.WriteValue(2, 0x01, 0x11 + i % 2);
    QVERIFY(view.RecomputePending());
    QCOMPARE(ChecksumColumns::RowTexts(*doc.m_Checksums[0], true)[8], std::string("0006"));
    paints.Clear();
    QTRY_COMPARE(ChecksumColumns::RowTexts(*doc.m_Checksums[0], true)[8], std::string("0017"));
    QTRY_VERIFY(paints.m_nPaints > 0);
    QVERIFY(!view.RecomputePending());
    doc.WriteValue(2, 0x01, 0x01);
    QTRY_COMPARE(ChecksumColumns::RowTexts(*doc.m_Checksums[0], true)[8], std::string("0006"));

    for (int nHint : {HINT_IMAGE_ADDED, HINT_IMAGE_REMOVED, HINT_CHECKSUM_ADDED,
                      HINT_CHECKSUM_CHANGED, HINT_CHECKSUM_GOING}) {
        paints.Clear();
        doc.Notify(nullptr, nHint, nullptr);
        QTRY_VERIFY2(paints.m_nPaints > 0, qPrintable(QString::number(nHint)));
    }
    paints.Clear();
    doc.Notify(nullptr, HINT_PARAM_CHANGED, nullptr);
    QTest::qWait(30);
    QCOMPARE(paints.m_nPaints, 0);
}

void ChecksumViewTest::TextsOfEveryCode() {
    CTestProject project(0);
    CChecksumRes* c = AddChecksum(project.doc, "Odd", 0x1ABCD, 2, 0, 0xFFFF, 7, 1, 5);
    c->m_nCalc = 0xBEEF;
    // No image: the Actual column stays empty, Calc still shows; unknown codes show nothing.
    QCOMPARE(ChecksumColumns::RowTexts(*c, false),
             (Row{"Odd", "1ABCD", "I_WD", "0000", "FFFF", "", "???", "", "BEEF", ""}));
    c->m_nChkType = 3;
    c->m_nElemType = 2;
    c->m_nComplement = 1;
    QCOMPARE(ChecksumColumns::RowTexts(*c, false)[2], std::string());
    QCOMPARE(ChecksumColumns::RowTexts(*c, false)[5], std::string("I_WD"));
    QCOMPARE(ChecksumColumns::RowTexts(*c, false)[7], std::string("Ones"));
    QCOMPARE(QString(ChecksumColumns::kHeaders[9]), QString("Actual"));
}

void ChecksumViewTest::RightDoubleClickOpensOnlyALine() {
    CTestServices services;
    CTestProject project(1);
    AddChecksum(project.doc, "One", 0, 0, 2, 3, 0);
    AddChecksum(project.doc, "Two", 0, 0, 2, 3, 0);
    CChecksumView view(project.doc);
    view.resize(900, 300);
    view.InitialUpdate();
    int nCalls = 0;
    std::string strName;
    services.m_definitions.m_EditChecksum = [&](CChecksumRes& c) {
        ++nCalls;
        strName = c.m_strName;
        c.m_strName += "!";
        return true;
    };
    const int lh = QFontMetrics(DisplaySettings().m_TextFont).lineSpacing();
    auto rightDoubleClick = [&](int y) {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(30, y), view.mapToGlobal(QPointF(30, y)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &e);
    };
    rightDoubleClick(lh / 2 + 2);          // header
    rightDoubleClick(lh + 3);              // the gap below it
    rightDoubleClick(lh + 4 + 2 * lh + 1); // below the last line
    QCOMPARE(nCalls, 0);
    rightDoubleClick(lh + 4 + lh + 1);
    QCOMPARE(nCalls, 1);
    QCOMPARE(strName, std::string("Two"));
    QCOMPARE(project.doc.m_Checksums[1]->m_strName, std::string("Two!"));
    // A left double-click does nothing.
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(30, lh + 5));
    QCOMPARE(nCalls, 1);
}

// The verdict compares the stored value with the sum after the complement: a correctly
// stored two's complement is "ok", and the mark's colour says so without reading.
void ChecksumViewTest::VerdictsShowOkAndMismatchInTheirColours() {
    CTestProject project(1, 0x20);
    COrvelDoc& doc = project.doc;
    auto& mem = doc.m_Image[0].m_pData;
    mem[2] = 0x01, mem[3] = 0x02, mem[4] = 0x03;
    mem[0x10] = 0xFA; // two's complement of 0x06
    AddChecksum(doc, "Twos", 0x10, 0, 2, 4, 0, 0, 2);
    AddChecksum(doc, "Plain", 0x10, 0, 2, 4, 0, 0, 0);
    CChecksumView view(doc);
    view.resize(1200, 200);
    view.InitialUpdate();
    using ChecksumColumns::Verdict;
    CChecksumRes never(&doc); // never computed: no verdict
    QCOMPARE(ChecksumColumns::VerdictOf(never, true), Verdict::None);
    QCOMPARE(ChecksumColumns::VerdictOf(*doc.m_Checksums[0], true), Verdict::Ok); // on opening
    doc.UpdateChecksums();
    QCOMPARE(ChecksumColumns::VerdictOf(*doc.m_Checksums[0], true), Verdict::Ok);
    QCOMPARE(ChecksumColumns::VerdictOf(*doc.m_Checksums[1], true), Verdict::Mismatch);
    QCOMPARE(ChecksumColumns::VerdictOf(*doc.m_Checksums[1], false), Verdict::None);

    QImage picture(view.size(), QImage::Format_RGB32);
    QPainter painter(&picture);
    view.PaintView(painter, picture.rect());
    painter.end();
    const QFontMetrics fm(DisplaySettings().m_TextFont);
    const int x = 107 * fm.averageCharWidth(); // inside the verdict cell, past its text
    const int yFirst = fm.lineSpacing() + 4 + fm.lineSpacing() / 2;
    const QColor ok = picture.pixelColor(x, yFirst);
    const QColor bad = picture.pixelColor(x, yFirst + fm.lineSpacing());
    QVERIFY2(ok.green() > 100 && ok.red() < 50, qPrintable(ok.name()));
    QVERIFY2(bad.red() > 150 && bad.green() < 50, qPrintable(bad.name()));
}

void ChecksumViewTest::NarrowWindowScrollsSideways() {
    CTestProject project(1, 0x20);
    COrvelDoc& doc = project.doc;
    AddChecksum(doc, "Only", 0x10, 0, 2, 4, 0);
    CChecksumView view(doc);
    view.InitialUpdate();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents(); // the window's own fit to the table comes first
    view.resize(300, 200);
    QCoreApplication::processEvents();
    QList<QScrollBar*> bars = view.findChildren<QScrollBar*>();
    QScrollBar* pSideways = nullptr;
    for (QScrollBar* p : bars)
        if (p->orientation() == Qt::Horizontal) pSideways = p;
    QVERIFY(pSideways && pSideways->isVisible());
    QCOMPARE(view.ScrollOffset(), QPoint(0, 0));
    pSideways->setValue(pSideways->maximum());
    QVERIFY(view.ScrollOffset().x() > 0);
    // Wide enough again: no bar, no offset.
    view.resize(2000, 400);
    QCoreApplication::processEvents();
    QVERIFY(!pSideways->isVisible());
    QCOMPARE(view.ScrollOffset(), QPoint(0, 0));
}

QTEST_MAIN(ChecksumViewTest)
#include "ChecksumViewTest.moc"

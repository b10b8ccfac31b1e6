// The emulator monitor on a real widget: catches a list that does not start again after a
// paint, more than 64 entries or a missing "More...", addresses cut to four digits, and
// values read before the change instead of after it.
#include "../ViewsTestKit.h"

#include "views/emulator/DataAquView.h"
#include "views/emulator/EmulatorView.h"

#include <QtTest>

class EmulatorViewTest : public QObject {
    Q_OBJECT
private slots:
    void OpensWithTheHeaderTexts();
    void SeventyBytesListTheFirst64AndMore();
    void APaintStartsANewBurst();
    void OffsetsAboveFFFFShowFiveDigits();
    void DataAquisitionIsAnEmptyWindowThatRepaintsOnEveryHint();
};

void EmulatorViewTest::OpensWithTheHeaderTexts() {
    CTestProject project(1);
    CEmulatorView view(project.doc);
    view.InitialUpdate();
    QCOMPARE(view.Lines(), QStringList({"Emulator Status: Offline", "", "Address\tData"}));
    QCOMPARE(view.CaptionSuffix(), QString("Emulator"));
}

void EmulatorViewTest::SeventyBytesListTheFirst64AndMore() {
    CTestProject project(1, 0x200);
    CEmulatorView view(project.doc);
    view.InitialUpdate();
    // Incrementing 70 bytes as the hex view does: one burst, no paint in between.
    for (int i = 0; i < 70; ++i)
        project.doc.AdjustValue(0x100 + i, 0x01, 3);
    QCOMPARE(view.Entries(), 64);
    QVERIFY(view.HasMore());
    QCOMPARE(view.AddressAt(0), 0x100);
    QCOMPARE(view.AddressAt(63), 0x13F);
    QCOMPARE(view.ValueAt(63), 3);
    const QStringList lines = view.Lines();
    QCOMPARE(lines.size(), 3 + 64 + 1);
    QCOMPARE(lines[3], QString("0x0100\t0x03"));
    QCOMPARE(lines.back(), QString("More..."));
}

void EmulatorViewTest::APaintStartsANewBurst() {
    CTestProject project(1, 0x200);
    CEmulatorView view(project.doc);
    view.resize(300, 400);
    view.InitialUpdate();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    project.doc.WriteValue(0x10, 0x02, 0xA1B2); // a word: two entries
    project.doc.WriteValue(0x10, 0x01, 0x33);   // the same offset again: one more
    QCOMPARE(view.Entries(), 3);
    QCOMPARE(view.ValueAt(0), 0xA1);
    QCOMPARE(view.ValueAt(1), 0xB2);
    QCOMPARE(view.ValueAt(2), 0x33);
    QTRY_VERIFY(!view.IsPending()); // painted
    QCOMPARE(view.Entries(), 3);    // the list stays on screen
    project.doc.WriteValue(0x20, 0x01, 0x44);
    QCOMPARE(view.Entries(), 1);
    QCOMPARE(view.AddressAt(0), 0x20);
    QVERIFY(!view.HasMore());
}

void EmulatorViewTest::OffsetsAboveFFFFShowFiveDigits() {
    CTestProject project(1, 114688);
    CEmulatorView view(project.doc);
    view.InitialUpdate();
    project.doc.WriteValue(0x1BFFF, 0x01, 0x5A);
    project.doc.WriteValue(0x0005, 0x01, 0x01);
    QCOMPARE(view.Lines()[3], QString("0x1BFFF\t0x5A"));
    QCOMPARE(view.Lines()[4], QString("0x0005\t0x01"));
    // With the definition's base offset the list shows the unit's addresses, and the file
    // offsets again on request.
    project.doc.m_nAddressBase = 0x2000;
    QCOMPARE(view.Lines()[4], QString("0x2005\t0x01"));
    project.doc.m_bFileOffsets = true;
    QCOMPARE(view.Lines()[4], QString("0x0005\t0x01"));
}

void EmulatorViewTest::DataAquisitionIsAnEmptyWindowThatRepaintsOnEveryHint() {
    CTestProject project(1);
    CDataAquView view(project.doc);
    view.resize(200, 100);
    view.InitialUpdate();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.CaptionSuffix(), QString("Data Acquisition"));
    CPaintRecorder paints(&view);
    for (int nHint :
         {HINT_IMAGE_ADDED, HINT_RESDEF_LOADED, HINT_PARAM_ADDED, HINT_EMULATOR_SETTINGS}) {
        paints.Clear();
        project.doc.Notify(nullptr, nHint, nullptr);
        QTRY_VERIFY(paints.m_nPaints > 0);
    }
    QCOMPARE(DataAquViewKind().nId, 136);
}

QTEST_MAIN(EmulatorViewTest)
#include "EmulatorViewTest.moc"

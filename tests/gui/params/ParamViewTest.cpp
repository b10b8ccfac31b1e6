// The parameter list on a real widget with real events: catches a value shown through the
// wrong side of the display rule, a value dialog that writes the wrong raw value, Inc/Dec that
// clamp or miss selected rows, selection keys that select the wrong rows, and a byte change
// that repaints more (or less) than the one memory-1 cell showing it.
#include "../ViewsTestKit.h"

#include "../../support/TempDir.h"

#include "resources/ParamRes.h"
#include "views/common/CommandIds.h"
#include "views/common/ViewEvents.h"
#include "views/dialogs/ValueDialogsQt.h"
#include "views/params/ParamView.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QtTest>

#include <optional>

namespace {

CParamRes* AddParam(COrvelDoc& doc, const char* pszName, int nAddress, int nType,
                    const char* pszFormat, double dScale = 1.0, int nAdjust = 1,
                    int nAltAdjust = 1) {
    CParamRes* p = doc.AddParam();
    p->m_strName = pszName;
    p->m_nAddress = nAddress;
    p->m_nType = nType;
    p->m_strFormat = pszFormat;
    p->m_dScale = dScale;
    p->m_nAdjust = nAdjust;
    p->m_nAltAdjust = nAltAdjust;
    p->m_strUnits = "rpm";
    return p;
}

// n unsigned byte parameters at offsets 0x10, 0x11, ...
void AddByteParams(COrvelDoc& doc, int n) {
    for (int i = 0; i < n; ++i)
        AddParam(doc, "P", 0x10 + i, 0x01, "%i");
}

void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
               const QPoint& local, const QPoint& global,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(local), QPointF(global), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

} // namespace

class ParamViewTest : public QObject {
    Q_OBJECT
private slots:
    void init() { UseTestFont(); }

    void DisplayRuleFollowsTheLastFormatCharacter_data();
    void DisplayRuleFollowsTheLastFormatCharacter();
    void OpensOnTheNamedParameterWithOneColumnPerImage();
    void SelectedRowHasTheYellowMemory1CellInTheImageColour();
    void WithoutImagesTheUnitsFollowTheName();
    void NamesDecodeAsTheOverviewDoes();
    void DataCommandEntersTheValueThroughTheDialog();
    void EnterKeyValueThroughTheRealDialog();
    void IncDecUseTheStepsAndStopAtTheLimits();
    void EveryTextFitsItsColumnAndValuesStandOnTheirPoint();
    void HeaderDividersWidenAColumnAndTheWidthIsKept();
    void ByteHintRepaintsExactlyTheMemory1Cell();
    void ShiftArrowsExtendAndArrowsSelectOneRow();
    void SelectingARowBelowTheWindowScrollsItToTheBottom();
    void RightDragUpwardAddsWholeSteps();
    void DoubleClicksOpenValueAndDefinition();
    void ListHintsRebuildTheScrollRange();
    void FontBroadcastRemeasures();
    void KeyTableAndMenuCarryTheCommands();
    void PrintsEveryRowOnPages();
    void ToolTipsGiveTheValueOverAValueCellElseTheDescription();
    void SetAddAndMultiplyChangeTheSelectedRowsAllOrNothing();
};

void ParamViewTest::DisplayRuleFollowsTheLastFormatCharacter_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("memory1");
    QTest::addColumn<QString>("memory2");
    // Memory 1 holds 0x80 0x00 at the address, memory 2 holds 0x12 0x34.
    QTest::newRow("hex raw word") << 0x02 << "%04X" << 2.0 << "8000"
                                  << "1234";
    QTest::newRow("raw %i ignores scale") << 0x01 << "%i" << 4.0 << "128"
                                          << "18";
    QTest::newRow("engineering f") << 0x12 << "%3.1f" << 0.5 << "-16384.0"
                                   << "2330.0";
    QTest::newRow("unsafe format falls back") << 0x01 << "%s%n" << 1.0 << "128.00"
                                              << "18.00";
}

void ParamViewTest::DisplayRuleFollowsTheLastFormatCharacter() {
    QFETCH(int, type);
    QFETCH(QString, format);
    QFETCH(double, scale);
    CTestProject project(2);
    COrvelDoc& doc = project.doc;
    doc.m_Image[0].m_pData[0x20] = 0x80;
    doc.m_Image[1].m_pData[0x20] = 0x12;
    doc.m_Image[1].m_pData[0x21] = 0x34;
    QFETCH(QString, memory1);
    QFETCH(QString, memory2);
    CParamRes* p = AddParam(doc, "Value", 0x20, type, format.toLatin1().constData());
    p->m_nFormula = 1; // x / Scale
    p->m_dScale = 1.0 / scale;
    CParamView view(doc);
    view.InitialUpdate();
    QCOMPARE(view.CellText(0, 0), memory1);
    QCOMPARE(view.CellText(0, 1), memory2);
    QCOMPARE(view.CellText(0, 2), QString()); // no third image
}

void ParamViewTest::OpensOnTheNamedParameterWithOneColumnPerImage() {
    CTestProject project(3);
    AddByteParams(project.doc, 40);
    project.doc.m_pViewParam = project.doc.m_Params[25].get();
    CParamView view(project.doc);
    view.resize(200, 10 * view.LineHeight());
    view.InitialUpdate();
    QCOMPARE(project.doc.m_pViewParam, nullptr);
    QCOMPARE(view.Model().m_nCurrent, 25);
    QCOMPARE(view.Model().m_nSelFirst, 25);
    QCOMPARE(view.Model().m_nSelLast, 25);
    QCOMPARE(view.Model().m_nTopRow, 25);
    // Three images: (3 + 8) x 8 characters of client area, the scroll bar beside it.
    QCOMPARE(view.ClientRect().width(), 88 * view.CharWidth());
    // The name column, then one value column per image, side by side.
    QCOMPARE(view.ValueCellRect(25, 0).left(), view.NameCellRect(25).right() + 1);
    for (int k = 1; k < 3; ++k)
        QCOMPARE(view.ValueCellRect(25, k).left(), view.ValueCellRect(25, k - 1).right() + 1);
    // The scroll bar covers max(count, top + shown) rows.
    auto* pBar = view.findChild<QScrollBar*>();
    QVERIFY(pBar);
    QCOMPARE(pBar->value(), 25);
    QCOMPARE(pBar->maximum(), 40 - view.ShownRows());
}

void ParamViewTest::SelectedRowHasTheYellowMemory1CellInTheImageColour() {
    CTestProject project(2);
    AddByteParams(project.doc, 3);
    project.doc.m_Image[1].m_crColor = {200, 0, 0};
    project.doc.m_Image[1].m_pData[0x11] = 0x77;
    CParamView view(project.doc);
    view.resize(700, 5 * view.LineHeight());
    view.InitialUpdate();
    QImage image(view.size(), QImage::Format_RGB32);
    view.render(&image);
    const int lh = view.LineHeight();
    const QRect rcSel = view.ValueCellRect(0, 0);
    // The left edge of a right-aligned cell holds only background.
    QCOMPARE(QColor(image.pixel(rcSel.left() + 1, rcSel.top() + 1)), QColor(255, 255, 0));
    QCOMPARE(QColor(image.pixel(view.ValueCellRect(1, 0).left() + 1, lh + rcSel.top() + 1)),
             QColor(255, 255, 255));
    QCOMPARE(QColor(image.pixel(view.ValueCellRect(0, 1).left() + 1, rcSel.top() + 1)),
             QColor(255, 255, 255));
    // The memory-2 value of row 1 is drawn in memory 2's colour.
    bool bRed = false;
    const QRect rc = view.ValueCellRect(1, 1);
    for (int y = rc.top(); y <= rc.bottom(); ++y)
        for (int x = rc.left(); x <= rc.right(); ++x)
            if (QColor(image.pixel(x, y)).red() > 150 && QColor(image.pixel(x, y)).green() < 100)
                bRed = true;
    QVERIFY(bRed);
}

void ParamViewTest::WithoutImagesTheUnitsFollowTheName() {
    CTestProject project(0);
    AddByteParams(project.doc, 2);
    CParamView view(project.doc);
    view.resize(600, 4 * view.LineHeight());
    view.InitialUpdate();
    QCOMPARE(view.CellText(0, 0), QString());
    QImage image(view.size(), QImage::Format_RGB32);
    view.render(&image);
    // Dark pixels: the name from x = 0 and "rpm" where the units column starts, right after
    // the name's, nothing between.
    auto darkIn = [&](int x0, int x1) {
        const int y0 = view.ClientRect().top(); // below the header row
        for (int y = y0; y < y0 + view.LineHeight(); ++y)
            for (int x = x0; x < x1; ++x)
                if (qGray(image.pixel(x, y)) < 128) return true;
        return false;
    };
    const int cw = view.CharWidth();
    const int xUnits = view.UnitsCellRect(0).left();
    QCOMPARE(xUnits, view.NameCellRect(0).right() + 1 + 4); // the units' indent
    QVERIFY(darkIn(0, cw));
    QVERIFY(!darkIn(cw + 1, xUnits));
    QVERIFY(darkIn(xUnits, xUnits + 3 * cw));
    QVERIFY(!darkIn(xUnits + 4 * cw, view.ClientRect().width()));
}

// A UTF-8 name is one character per letter, a Latin-1 byte its own character, ASCII as is.
void ParamViewTest::NamesDecodeAsTheOverviewDoes() {
    CParamViewText text;
    text.SetFont(DisplaySettings().m_TextFont);
    const QFontMetrics fm(DisplaySettings().m_TextFont);
    QCOMPARE(text.Width("Z\xC3\xBCndung"),
             fm.horizontalAdvance(QString::fromUtf8("Z\xC3\xBCndung")));
    QCOMPARE(text.Width("caf\xE9"), fm.horizontalAdvance(QString::fromLatin1("caf\xE9")));
    QCOMPARE(text.Width("Idle rpm"), fm.horizontalAdvance("Idle rpm"));
    // Drawing either kind paints ink.
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    text.Draw(painter, 2, 15, "Z\xC3\xBCndung");
    text.Queue(painter, 2, 35, "Idle", Qt::black);
    text.Flush(painter);
    painter.end();
    int nInk = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            nInk += qGray(image.pixel(x, y)) < 128;
    QVERIFY(nInk > 20);
}

void ParamViewTest::DataCommandEntersTheValueThroughTheDialog() {
    CTestServices services;
    CTestProject project(1);
    CParamRes* p = AddParam(project.doc, "Idle", 0x30, 0x01, "%3.2f", 1.0);
    project.doc.m_Image[0].m_pData[0x30] = 5;
    CParamView view(project.doc);
    view.InitialUpdate();
    QVERIFY(view.IsCommandEnabled(Cmd::kData));
    services.m_values.m_Values.push_back(3.99); // the nearest raw value, 4
    view.ExecuteCommand(Cmd::kData);
    QCOMPARE(services.m_values.m_nLastDialogId, 170);
    QCOMPARE(services.m_values.m_dLastPreset, 5.0);
    QCOMPARE(p->ReadRaw(0), 4);
    // Cancel (an empty queue) writes nothing.
    view.ExecuteCommand(Cmd::kData);
    QCOMPARE(p->ReadRaw(0), 4);
    // A value the byte cannot hold writes nothing and says why.
    services.m_values.m_Values.push_back(256.0);
    view.ExecuteCommand(Cmd::kData);
    QCOMPARE(p->ReadRaw(0), 4);
    QCOMPARE(services.m_prompts.m_nMessages, 1);
    QCOMPARE(
        QString::fromStdString(services.m_prompts.m_strLastMessage),
        QString("Cannot store 256 in \"Idle\": it holds 0.00 to 255.00. Nothing was written."));
}

// The program's own "Enter New Value" window, answered by typing into it.
void ParamViewTest::EnterKeyValueThroughTheRealDialog() {
    struct CQtServices : CTestServices {
        ValueDialogs& ValueDialogsFor() override { return m_qt; }
        CQtValueDialogs m_qt;
    } services;
    CTestProject project(1);
    CParamRes* p = AddParam(project.doc, "Spark", 0x30, 0x01, "%3.1f");
    p->m_nFormula = 1;
    p->m_dScale = 4.0; // raw / 4
    project.doc.m_Image[0].m_pData[0x30] = 10;
    CParamView view(project.doc);
    view.InitialUpdate();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QString strPreset, strName;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] {
        auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!pDialog) return;
        timer.stop();
        strName = pDialog->objectName();
        auto* pEdit = pDialog->findChild<QLineEdit*>("ctl1091");
        if (!pEdit) return pDialog->reject();
        strPreset = pEdit->text();
        pEdit->selectAll();
        QTest::keyClicks(pEdit, "12.9");
        QTest::keyClick(pEdit, Qt::Key_Return);
    });
    timer.start(10);
    view.ExecuteCommand(Cmd::kData); // what Enter gives through the list's keys
    QCOMPARE(strName, QString("dialog170"));
    QCOMPARE(strPreset.toDouble(), 2.5);
    QCOMPARE(p->ReadRaw(0), 52); // 12.9 x 4 = 51.6: the nearest raw value
    QCOMPARE(view.CellText(0, 0), QString("13.0"));
}

void ParamViewTest::IncDecUseTheStepsAndStopAtTheLimits() {
    CTestProject project(1);
    COrvelDoc& doc = project.doc;
    AddParam(doc, "A", 0x10, 0x01, "%i", 1.0, 1, 10);
    AddParam(doc, "B", 0x12, 0x02, "%i", 1.0, 0x100, 3);
    AddParam(doc, "C", 0x14, 0x11, "%i", 1.0, 2, 2);
    doc.m_Image[0].m_pData[0x10] = 255;
    CParamView view(doc);
    view.InitialUpdate();
    view.ExecuteCommand(ParamCmd::kIncData);
    QCOMPARE(doc.m_Params[0]->ReadRaw(0), 255); // the largest byte stays, never wraps to 0
    view.ExecuteCommand(ParamCmd::kAltDecData);
    QCOMPARE(doc.m_Params[0]->ReadRaw(0), 245);
    // Select all three: every row moves by its own step.
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    view.ExecuteCommand(ParamCmd::kIncData);
    QCOMPARE(doc.m_Params[0]->ReadRaw(0), 246);
    QCOMPARE(doc.m_Params[1]->ReadRaw(0), 0x100);
    QCOMPARE(doc.m_Params[2]->ReadRaw(0), 2);
    view.ExecuteCommand(ParamCmd::kDecData);
    view.ExecuteCommand(ParamCmd::kDecData);
    QCOMPARE(doc.m_Params[1]->ReadRaw(0), 0);  // 0x100 - 0x200 stops at 0
    QCOMPARE(doc.m_Params[2]->ReadRaw(0), -2); // signed byte 0xFE
    view.ExecuteCommand(ParamCmd::kAltIncData);
    QCOMPARE(doc.m_Params[0]->ReadRaw(0), 254); // 246 - 2 + 10
    QCOMPARE(doc.m_Params[1]->ReadRaw(0), 3);
    // The list shrinks under the selection: only indexes that still name a parameter move.
    doc.DeleteParam(doc.m_Params[2].get());
    doc.DeleteParam(doc.m_Params[1].get());
    view.ExecuteCommand(ParamCmd::kDecData);
    QCOMPARE(doc.m_Params[0]->ReadRaw(0), 253);
}

// Eight images, a file name longer than any value, a value of 16 characters, a long name
// and long units: would catch a column of fixed width that cuts a text or its header.
void ParamViewTest::EveryTextFitsItsColumnAndValuesStandOnTheirPoint() {
    CTestProject project(8);
    COrvelDoc& doc = project.doc;
    for (int k = 0; k < 8; ++k)
        doc.m_Image[static_cast<size_t>(k)].m_strPath = "/tunes/stock.bin";
    doc.m_Image[3].m_strPath = "/tunes/second-gear-spark-retard-for-the-track-day.bin";
    CParamRes* big =
        AddParam(doc, "Idle speed target with the air conditioning on (hot)", 0x20, 0x02, "%.6f");
    big->m_dOffset = 123456789.5; // "123456789.500000", 16 characters
    CParamRes* small = AddParam(doc, "Trim", 0x22, 0x01, "%.1f");
    small->m_strUnits = "degrees of crank angle before top dead centre";
    AddParam(doc, "Raw", 0x23, 0x01, "%04X");
    doc.m_Image[0].m_pData[0x22] = 7;
    CParamView view(doc);
    view.resize(600, 10 * view.LineHeight());
    view.InitialUpdate();
    const QFontMetrics fm(DisplaySettings().m_TextFont);
    const int nGap = view.Columns().ValueGap();
    QCOMPARE(view.CellText(0, 0), QString("123456789.500000"));
    for (int i = 0; i < 3; ++i) {
        const CParamRes& p = *doc.m_Params[static_cast<size_t>(i)];
        QVERIFY(fm.horizontalAdvance(QString::fromStdString(p.m_strName)) <
                view.NameCellRect(i).width());
        QVERIFY(fm.horizontalAdvance(QString::fromStdString(p.m_strUnits)) <=
                view.UnitsCellRect(i).width());
        for (int k = 0; k < 8; ++k) {
            const QRect rcCell = view.ValueCellRect(i, k).adjusted(nGap, 0, -nGap, 0);
            const QRect rcText = view.ValueTextRect(i, k);
            QVERIFY(fm.horizontalAdvance(view.CellText(i, k)) <= rcCell.width());
            QVERIFY2(rcCell.contains(rcText), qPrintable(view.CellText(i, k)));
        }
    }
    for (int k = 0; k < 8; ++k)
        QVERIFY2(fm.horizontalAdvance(view.HeaderText(k)) <=
                     view.HeaderCellRect(k).width() - 2 * nGap,
                 qPrintable(view.HeaderText(k)));
    // "0.7" and "123456789.500000" share the x of their decimal point; "0007" (no point)
    // ends there.
    const int xPoint = view.ValueTextRect(0, 0).left() + fm.horizontalAdvance("123456789");
    QCOMPARE(view.ValueTextRect(1, 0).left() + fm.horizontalAdvance("0"), xPoint);
    QCOMPARE(view.ValueTextRect(2, 0).right() + 1, xPoint);
    // A value that grows widens its column at once.
    const int nWidth = view.ValueCellRect(1, 1).width();
    small->m_strFormat = "%.1f";
    small->m_dScale = 1e15;
    doc.Notify(nullptr, HINT_PARAM_CHANGED, small);
    QTRY_VERIFY(view.ValueCellRect(1, 0).width() > nWidth);
    QVERIFY(fm.horizontalAdvance(view.CellText(1, 0)) <=
            view.ValueCellRect(1, 0).width() - 2 * nGap);
    doc.m_Image[0].m_pData[0x22] = 0;
    small->WriteRaw(100); // 1e17: one more digit, through the byte hints
    QVERIFY(fm.horizontalAdvance(view.CellText(1, 0)) <=
            view.ValueCellRect(1, 0).width() - 2 * nGap);
}

// A drag on the divider after a header widens that column; narrower than its texts it never
// gets; the width is kept for the next list.
void ParamViewTest::HeaderDividersWidenAColumnAndTheWidthIsKept() {
    CTestProject project(2);
    AddByteParams(project.doc, 3);
    CParamView view(project.doc);
    view.resize(700, 10 * view.LineHeight());
    view.InitialUpdate();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QRect rcCell = view.ValueCellRect(0, 0);
    const int nFitted = rcCell.width();
    const QPoint ptDivider(rcCell.right() + 1, view.HeaderHeight() / 2);
    QTest::mouseMove(&view, ptDivider);
    QCOMPARE(view.cursor().shape(), Qt::SplitHCursor);
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, ptDivider);
    QTest::mouseMove(&view, ptDivider + QPoint(40, 0));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, ptDivider + QPoint(40, 0));
    QCOMPARE(view.ValueCellRect(0, 0).width(), nFitted + 40);
    QCOMPARE(view.ValueCellRect(0, 1).left(), rcCell.right() + 1 + 40); // the next one moves
    QCOMPARE(project.settings.GetNumber("ParamList.ValueWidth1"), std::optional<int>(nFitted + 40));
    // A new list opens with the chosen width.
    CParamView other(project.doc);
    other.InitialUpdate();
    QCOMPARE(other.ValueCellRect(0, 0).width(), nFitted + 40);
    // Dragged far to the left, the column stays as wide as its texts.
    const QPoint ptWide(view.ValueCellRect(0, 0).right() + 1, view.HeaderHeight() / 2);
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, ptWide);
    QTest::mouseMove(&view, QPoint(0, ptWide.y()));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(0, ptWide.y()));
    QCOMPARE(view.ValueCellRect(0, 0).width(), nFitted);
}

void ParamViewTest::ByteHintRepaintsExactlyTheMemory1Cell() {
    CTestProject project(2);
    COrvelDoc& doc = project.doc;
    AddByteParams(doc, 6);
    AddParam(doc, "Word", 0x40, 0x02, "%04X");
    CParamView view(doc);
    view.resize(700, 20 * view.LineHeight());
    view.InitialUpdate();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    CPaintRecorder paints(&view);

    // A byte change from another view (the hex view writes through WriteValue too).
    doc.WriteValue(0x13, 0x01, 9);
    QTRY_VERIFY(paints.m_nPaints > 0);
    QCOMPARE(paints.m_region, QRegion(view.ValueCellRect(3, 0)));
    QCOMPARE(view.CellText(3, 0), QString("9"));

    // A word parameter repaints once per burst, whichever of its bytes changed.
    paints.Clear();
    doc.WriteValue(0x40, 0x02, 0xABCD);
    QTRY_VERIFY(paints.m_nPaints > 0);
    QCoreApplication::processEvents();
    QCOMPARE(paints.m_region, QRegion(view.ValueCellRect(6, 0)));
    QCOMPARE(paints.m_nPaints, 1);
    paints.Clear();
    doc.WriteValue(0x41, 0x01, 0x11);
    QTRY_VERIFY(paints.m_nPaints > 0);
    QCOMPARE(paints.m_region, QRegion(view.ValueCellRect(6, 0)));

    // A byte no row shows repaints nothing: the paint that a later change of row 0 brings
    // holds only row 0's cell.
    paints.Clear();
    doc.WriteValue(0x80, 0x01, 1);
    doc.WriteValue(0x10, 0x01, 2);
    QTRY_VERIFY(paints.m_nPaints > 0);
    QCOMPARE(paints.m_region, QRegion(view.ValueCellRect(0, 0)));
}

void ParamViewTest::ShiftArrowsExtendAndArrowsSelectOneRow() {
    CTestProject project(1);
    AddByteParams(project.doc, 10);
    CParamView view(project.doc);
    view.resize(700, 20 * view.LineHeight());
    view.InitialUpdate();
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_Down);
    QCOMPARE(view.Model().m_nCurrent, 2);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(view.Model().m_nSelFirst, 2);
    QCOMPARE(view.Model().m_nSelLast, 5);
    QTest::keyClick(&view, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(view.Model().m_nSelLast, 4);
    QTest::keyClick(&view, Qt::Key_Up);
    QCOMPARE(view.Model().m_nCurrent, 1);
    QCOMPARE(view.Model().m_nSelFirst, 1);
    QCOMPARE(view.Model().m_nSelLast, 1);
    // Upward extension from a single row moves the other end above the current row.
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(view.Model().m_nSelFirst, 1);
    QCOMPARE(view.Model().m_nSelLast, 3);
    QCOMPARE(view.Model().m_nCurrent, 3);
    // Shift+click extends from the current row; a click below the list selects nothing new.
    const int lh = view.LineHeight();
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ShiftModifier,
                      QPoint(10, view.HeaderHeight() + 7 * lh + 2));
    QCOMPARE(view.Model().m_nSelFirst, 3);
    QCOMPARE(view.Model().m_nSelLast, 7);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier,
                      QPoint(10, view.HeaderHeight() + 15 * lh + 2));
    QCOMPARE(view.Model().m_nSelLast, 7);
    // A left drag from row 1 to row 4 selects 1..4.
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier,
                      QPoint(10, view.HeaderHeight() + 1 * lh + 2));
    SendMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton,
              QPoint(10, view.HeaderHeight() + 4 * lh + 2),
              view.mapToGlobal(QPoint(10, view.HeaderHeight() + 4 * lh + 2)));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier,
                        QPoint(10, view.HeaderHeight() + 4 * lh + 2));
    QCOMPARE(view.Model().m_nSelFirst, 1);
    QCOMPARE(view.Model().m_nSelLast, 4);
    QCOMPARE(view.Model().m_nCurrent, 1);
}

void ParamViewTest::SelectingARowBelowTheWindowScrollsItToTheBottom() {
    CTestProject project(1);
    AddByteParams(project.doc, 50);
    CParamView view(project.doc);
    view.resize(700, view.HeaderHeight() + 10 * view.LineHeight()); // 10 rows under the header
    view.InitialUpdate();
    QCOMPARE(view.ShownRows(), 10);
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(&view, Qt::Key_Down);
    QCOMPARE(view.Model().m_nCurrent, 12);
    QCOMPARE(view.Model().m_nTopRow, 3); // row 12 is the last row shown
    view.ScrollTo(30);
    QTest::keyClick(&view, Qt::Key_Up);
    QCOMPARE(view.Model().m_nTopRow, 11); // above the window: it becomes the top row
    auto* pBar = view.findChild<QScrollBar*>();
    QCOMPARE(pBar->value(), 11);
    pBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(view.Model().m_nTopRow, 27); // page down is 16 rows
    view.ScrollTo(1000);
    QCOMPARE(view.Model().m_nTopRow, 49);
}

void ParamViewTest::RightDragUpwardAddsWholeSteps() {
    CTestProject project(1);
    COrvelDoc& doc = project.doc;
    AddParam(doc, "A", 0x10, 0x01, "%i", 1.0, 2, 5);
    AddParam(doc, "B", 0x11, 0x01, "%i", 1.0, 2, 5);
    CParamView view(doc);
    view.resize(700, 10 * view.LineHeight());
    view.InitialUpdate();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    const QRect rcScreen = view.screen()->geometry();
    const QPoint centre(rcScreen.width() / 2, rcScreen.height() / 2);
    const QPoint local(20, 5);
    const QPoint ptPress = view.mapToGlobal(local);
    SendMouse(&view, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, local, ptPress);
    QCOMPARE(view.cursor().shape(), Qt::BlankCursor);
    // 20 pixels up from the press: two whole steps of Adjust 2. The pointer then waits at the
    // centre of the screen with the 4 pixels that made no step.
    SendMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, local,
              ptPress - QPoint(0, 20));
    QCOMPARE(doc.m_Params[0]->ReadRaw(0), 4);
    QCOMPARE(doc.m_Params[1]->ReadRaw(0), 4);
    QCOMPARE(QCursor::pos(), centre - QPoint(0, 4));
    // Horizontal movement and less than a step change nothing; Ctrl takes AltAdjust; down
    // subtracts.
    SendMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, local,
              centre + QPoint(30, -7));
    QCOMPARE(doc.m_Params[0]->ReadRaw(0), 4);
    SendMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, local, centre - QPoint(0, 8),
              Qt::ControlModifier);
    QCOMPARE(doc.m_Params[0]->ReadRaw(0), 9);
    SendMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, local,
              centre + QPoint(0, 17));
    QCOMPARE(doc.m_Params[0]->ReadRaw(0), 5);
    SendMouse(&view, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, local,
              view.mapToGlobal(local));
    QVERIFY(view.cursor().shape() != Qt::BlankCursor);
    QCOMPARE(QCursor::pos(), ptPress); // back where the drag began
    // Without the button the drag is over.
    SendMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, local,
              centre - QPoint(0, 40));
    QCOMPARE(doc.m_Params[0]->ReadRaw(0), 5);
    // The whole drag is one step of the history, taken back at once.
    QCOMPARE(doc.Journal().UndoCount(), size_t(1));
    QCOMPARE(QString::fromStdString(doc.Journal().UndoName()), QString("Drag"));
    QVERIFY(doc.Undo());
    QCOMPARE(doc.m_Params[0]->ReadRaw(0), 0);
    QCOMPARE(doc.m_Params[1]->ReadRaw(0), 0);
}

void ParamViewTest::DoubleClicksOpenValueAndDefinition() {
    CTestServices services;
    CTestProject project(1);
    AddByteParams(project.doc, 5);
    CParamView view(project.doc);
    view.resize(700, 10 * view.LineHeight());
    view.InitialUpdate();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const int lh = view.LineHeight();
    services.m_values.m_Values.push_back(42);
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier,
                       QPoint(10, view.HeaderHeight() + 3 * lh + 1));
    QCOMPARE(view.Model().m_nCurrent, 3);
    QCOMPARE(project.doc.m_Params[3]->ReadRaw(0), 42);
    // Below the last row there is no row: no value dialog opens for the current one.
    const int nCalls = services.m_values.m_nCalls;
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier,
                       QPoint(10, view.HeaderHeight() + 7 * lh + 1));
    QCOMPARE(services.m_values.m_nCalls, nCalls);
    QCOMPARE(view.Model().m_nCurrent, 3);

    // A right double-click as the window system delivers it, the event loop running between
    // the presses: whatever the drag adjust of the first press does with the pointer reaches
    // the program before the second press, and must not turn the double-click into two
    // single clicks.
    int nEdits = 0;
    services.m_definitions.m_EditParam = [&](CParamRes& p) {
        ++nEdits;
        p.m_strName = "Renamed";
        return true;
    };
    const QPoint pt(10, view.HeaderHeight() + 1 * lh + 1);
    const QPoint ptGlobal = view.mapToGlobal(pt);
    int t = QTest::lastMouseTimestamp + QTest::mouseDoubleClickInterval;
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        qt_handleMouseEvent(view.windowHandle(), pt, ptGlobal, buttons, Qt::RightButton, type,
                            Qt::NoModifier, t += 20);
        QCoreApplication::processEvents();
    };
    send(QEvent::MouseButtonPress, Qt::RightButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonPress, Qt::RightButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    QTest::lastMouseTimestamp = t + QTest::mouseDoubleClickInterval;
    QCOMPARE(nEdits, 1);
    QCOMPARE(view.Model().m_nCurrent, 1);
    QCOMPARE(project.doc.m_Params[1]->m_strName, std::string("Renamed"));
    QCOMPARE(project.doc.m_Params[1]->ReadRaw(0), 0); // the clicks adjusted nothing
}

void ParamViewTest::ListHintsRebuildTheScrollRange() {
    CTestProject project(1);
    COrvelDoc& doc = project.doc;
    AddByteParams(doc, 30);
    CParamView view(doc);
    view.resize(700, view.HeaderHeight() + 10 * view.LineHeight()); // 10 rows under the header
    view.InitialUpdate();
    auto* pBar = view.findChild<QScrollBar*>();
    QCOMPARE(pBar->maximum(), 20);
    for (int i = 0; i < 5; ++i) {
        CParamRes* p = doc.AddParam();
        doc.Notify(nullptr, HINT_PARAM_ADDED, p);
    }
    QTRY_COMPARE(pBar->maximum(), 25);
    doc.DeleteParam(doc.m_Params[0].get());
    QTRY_COMPARE(pBar->maximum(), 24);
}

void ParamViewTest::FontBroadcastRemeasures() {
    CTestProject project(1);
    AddByteParams(project.doc, 3);
    CParamView view(project.doc);
    view.InitialUpdate();
    const int cw = view.CharWidth();
    QFont font = DisplaySettings().m_TextFont;
    font.setPixelSize(26);
    TestDisplaySettings().m_TextFont = font;
    CFontChangeEvent e(ViewEvent::kTextFont);
    QApplication::sendEvent(&view, &e);
    QVERIFY(view.CharWidth() > cw);
    // The name column is as wide as its widest text in the new font ("Parameter" here).
    QCOMPARE(view.ValueCellRect(0, 0).left(),
             QFontMetrics(font).horizontalAdvance("Parameter") + view.CharWidth() / 2);
}

void ParamViewTest::KeyTableAndMenuCarryTheCommands() {
    const CViewKind kind = ParamViewKind();
    QCOMPARE(kind.nId, 132);
    auto idOf = [&](const QKeySequence& key) {
        for (const CKeyBinding& b : kind.keys)
            if (b.key == key) return b.nId;
        return 0;
    };
    QCOMPARE(idOf(QKeySequence(Qt::Key_Plus)), 32825);
    QCOMPARE(idOf(QKeySequence(Qt::Key_Equal)), 32825);
    QCOMPARE(idOf(QKeySequence(Qt::Key_Minus)), 32826);
    QCOMPARE(idOf(QKeySequence(Qt::Key_Underscore)), 32826);
    QCOMPARE(idOf(QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)), 32827);
    QCOMPARE(idOf(QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)), 32828);
    QCOMPARE(idOf(QKeySequence(Qt::Key_Return)), 32890);
    QCOMPARE(idOf(QKeySequence(Qt::AltModifier | Qt::Key_Return)), 32781);
    QStringList edit;
    for (const CMenuItem& popup : kind.menu)
        if (popup.strText == "&Edit")
            for (const CMenuItem& item : popup.children)
                edit << item.strText;
    QCOMPARE(edit, QStringList({"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "", "&Data...\tEnter",
                                "Inc Data\t+", "Dec Data\t-", "Alt Inc Data\tCtrl +",
                                "Alt Dec Data\tCtrl -", "Set &Value...\tCtrl+E", "A&dd...\tCtrl+K",
                                "Multiply by &%...\tCtrl+U", "&Toggle Flag\tSpace",
                                "De&finition...\tAlt+Enter", "", "&Find...\tCtrl+F"}));
}

// Printing pages the whole list, not only the rows the window shows.
void ParamViewTest::PrintsEveryRowOnPages() {
    CTestProject project(2);
    AddByteParams(project.doc, 300);
    CParamView view(project.doc);
    view.resize(700, 10 * view.LineHeight());
    view.InitialUpdate();
    QImage page(850, 1100, QImage::Format_RGB32); // a letter page at 100 dots per inch
    QPainter painter(&page);
    const QRect rcPage = page.rect();
    const int nPages = view.PrintPageCount(painter, rcPage);
    // 640 logical units across the page: 1.3 pixels each, rows of 17 pixels.
    const int nRowsPerPage = int(rcPage.height() / (rcPage.width() / 640.0 * view.LineHeight()));
    QCOMPARE(nPages, (300 + nRowsPerPage - 1) / nRowsPerPage);
    QVERIFY(nPages > 1);
    page.fill(Qt::black);
    view.PrintPage(painter, rcPage, nPages - 1);
    // The last page is painted from its first row: background and the name's text.
    QCOMPARE(QColor(page.pixel(rcPage.width() - 2, 2)), QColor(Qt::white));
    bool bText = false;
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 20; ++y)
            if (qGray(page.pixel(x, y)) < 100) bText = true;
    QVERIFY(bText);
    QCOMPARE(view.Model().m_nTopRow, 0); // printing does not scroll the window

    // The same pages on a real printer device (a PDF file).
    TempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.Path("list.pdf")));
    QPainter pdf(&printer);
    const QRect rcPrinted = printer.pageLayout().paintRectPixels(printer.resolution());
    const int nPrinted = view.PrintPageCount(pdf, rcPrinted);
    QVERIFY(nPrinted > 1);
    for (int i = 0; i < nPrinted; ++i) {
        if (i > 0) printer.newPage();
        view.PrintPage(pdf, rcPrinted, i);
    }
    pdf.end();
    QVERIFY(TempDir::Read(dir.Path("list.pdf")).size() > 1000);
}

QTEST_MAIN(ParamViewTest)
void ParamViewTest::ToolTipsGiveTheValueOverAValueCellElseTheDescription() {
    CTestProject project(2);
    project.doc.m_nAddressBase = 0x2000;
    CParamRes* p = AddParam(project.doc, "Idle", 0x30, 0x01, "%3.1f", 10.0);
    p->m_strDescription = "Idle speed target";
    project.doc.m_Image[0].m_pData[0x30] = 80;
    project.doc.m_Image[1].m_pData[0x30] = 75;
    CParamView view(project.doc);
    view.resize(700, 5 * view.LineHeight());
    view.InitialUpdate();
    QCOMPARE(
        view.ToolTipAt(view.ValueCellRect(0, 1).center()),
        QString("\"Idle\"\nAddress 0x2030, raw 0x50 (80)\n1: 800.0 rpm\n2: 750.0 rpm  (-50.0)"));
    QVERIFY(view.ToolTipAt(view.NameCellRect(0).center()).contains("Idle speed target"));
}

// Set Value, Add, Multiply by % over the selected rows, each through its own scaling; one
// value a parameter cannot store writes nothing of any row and names the parameter.
void ParamViewTest::SetAddAndMultiplyChangeTheSelectedRowsAllOrNothing() {
    CTestServices services;
    CTestProject project(1);
    AddByteParams(project.doc, 3);
    CParamRes* pHalf = project.doc.m_Params[1].get();
    pHalf->m_dScale = 0.5;
    pHalf->m_strFormat = "%.1f";
    pHalf->m_strName = "Half";
    uint8_t* p = project.doc.m_Image[0].m_pData.data();
    p[0x10] = 10, p[0x11] = 20, p[0x12] = 250;
    CParamView view(project.doc);
    view.resize(700, 6 * view.LineHeight());
    view.InitialUpdate();
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier); // rows 0 and 1
    services.m_values.m_Changes = {5, 150, 100};
    view.ExecuteCommand(Cmd::kAddValue);
    QCOMPARE(int(p[0x10]), 15);
    QCOMPARE(int(p[0x11]), 30); // 10 + 5 in units of 0.5
    QCOMPARE(int(p[0x12]), 250);
    QCOMPARE(services.m_values.m_LastChange.dValue, 0.0);
    QCOMPARE(QString::fromStdString(services.m_values.m_strLastLabel),
             QString("2 parameters, each within what it stores"));
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier); // and row 2
    view.ExecuteCommand(Cmd::kMultiplyValue);                // 250 x 150 % does not fit
    QCOMPARE(int(p[0x10]), 15);
    QCOMPARE(int(p[0x11]), 30);
    QCOMPARE(services.m_prompts.m_strLastMessage,
             std::string("Cannot store 375 in \"P\": it holds 0 to 255. Nothing was written."));
    view.ExecuteCommand(Cmd::kSetValue); // 100 for all three
    QCOMPARE(int(p[0x10]), 100);
    QCOMPARE(int(p[0x11]), 200);
    QCOMPARE(int(p[0x12]), 100);
}

#include "ParamViewTest.moc"

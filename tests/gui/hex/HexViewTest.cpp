// The hex view on a real widget with real events: catches a selection drawn in every memory
// line, word switches that lose the odd selection end, column limits that let the count run
// away, wrong delta or usage colours, search patterns built in the wrong radix or byte order,
// items defined with the wrong geometry, steps that clamp instead of wrapping, a value drag
// that counts the wrong pixels, scrolling that repaints the whole window, and views that crash
// on odd images or absurd requests.
#include "../ViewsTestKit.h"

#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "shell/ViewKinds.h"
#include "views/common/CommandIds.h"
#include "views/common/ViewEvents.h"
#include "views/common/ViewPicture.h"
#include "views/hex/HexView.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

namespace {

const QColor kYellow(255, 255, 0);
const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

QImage Render(CHexView& view) {
    QImage image(view.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    view.PaintView(painter, view.ClientRect());
    return image;
}

int CountColour(const QImage& image, const QRect& rc, const QColor& colour) {
    int n = 0;
    for (int y = rc.top(); y <= rc.bottom(); ++y)
        for (int x = rc.left(); x <= rc.right(); ++x)
            if (image.pixelColor(x, y) == colour) ++n;
    return n;
}

// The background of a cell: its right edge carries no text.
QColor Background(const QImage& image, const QRect& rc) {
    return image.pixelColor(rc.right() - 1, rc.top() + 1);
}

void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
               const QPoint& local, const QPoint& global,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(local), QPointF(global), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

void Click(CHexView& view, const QPoint& pt, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mouseClick(&view, Qt::LeftButton, mods, pt);
}

// A view of nImages images of nSize bytes, the bytes of slot k set to (i + k) & 0xFF.
struct CHexFixture {
    explicit CHexFixture(int nImages, int nSize = 0x400) : project(nImages, nSize) {
        for (int k = 0; k < nImages; ++k)
            for (int i = 0; i < nSize; ++i)
                project.doc.m_Image[k].m_pData[i] = static_cast<uint8_t>(i + k);
        pView = std::make_unique<CHexView>(project.doc);
        pView->resize(900, 600);
        pView->InitialUpdate();
        // The opening autosize fits the window to the content; tests want a known size.
        QCoreApplication::processEvents();
        pView->m_bAutoSize = false;
        pView->resize(900, 600);
    }
    CHexView& View() { return *pView; }
    COrvelDoc& Doc() { return project.doc; }
    QPoint CellCentre(int a) { return pView->CellRect(a, 0).center(); }
    CTestServices services;
    CTestProject project;
    std::unique_ptr<CHexView> pView;
};

} // namespace

class HexViewTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        UseTestFont();
        TestDisplaySettings().m_TextFont.setStyleStrategy(QFont::NoAntialias);
        TestDisplaySettings().m_nHexViewType = 0;
    }

    void StartsFromTheHexViewTypeSetting_data();
    void StartsFromTheHexViewTypeSetting();
    void OnlyTheFirstMemoryLineShowsTheSelection();
    void ByteToWordKeepsTheOddEnd();
    void ColumnKeysStopAtTheirLimits();
    void DeltaColoursCompareWithTheImageAbove();
    void UsageColoursByOwningKind();
    void ItemHintsLeaveUsageColouring();
    void SearchPatterns_data();
    void SearchPatterns();
    void SearchFindsAtTheSelectionStartAndSelectsThePattern();
    void SearchInWordModeMatchesWholeWordsOnly();
    void SearchThroughTheRealDialog();
    void GoToAddressTakesTheAddressAsShown();
    void ResourceCommandsDefineItemsAtTheCaret();
    void IncDataWrapsAndAltStepsBySixteen();
    void RightDragAdjustsByWholeSteps();
    void ArrowsMoveTheCaretAndShiftExtends();
    void MouseSelectsAndHitTestCodes();
    void ScrollingOneRowRepaintsOnlyTheUncoveredStrip();
    void PagingMovesByTheVisibleSpan();
    void ByteHintRepaintsOnlyItsCell();
    void TakesTheHexViewRequest();
    void AbsurdRequestsAndImagesDoNotCrash();
    void NoImageSelectsNothing();
    void GraphAndAsciiColumnsHaveTheirPlaces();
    void RenderFacesAndPrinting();
    void KeyTableAndMenuCarryTheCommands();
    void RealPairColouredByDifference();
};

void HexViewTest::StartsFromTheHexViewTypeSetting_data() {
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("columns");
    QTest::newRow("byte") << 0 << 0 << 16;
    QTest::newRow("intel") << 1 << 2 << 8;
    QTest::newRow("motorola") << 2 << 1 << 8;
    QTest::newRow("other") << 7 << 0 << 16;
}

void HexViewTest::StartsFromTheHexViewTypeSetting() {
    QFETCH(int, setting);
    TestDisplaySettings().m_nHexViewType = setting;
    CTestServices services;
    CTestProject project(1);
    CHexView view(project.doc);
    QFETCH(int, type);
    QFETCH(int, columns);
    QCOMPARE(view.m_nDataType, type);
    QCOMPARE(view.m_nColumns, columns);
    QCOMPARE(view.BytesPerRow(), 16);
}

void HexViewTest::OnlyTheFirstMemoryLineShowsTheSelection() {
    CHexFixture f(3);
    CHexView& view = f.View();
    QCOMPARE(view.RowBlockHeight(), 3 * view.m_nLineHeight);
    Click(view, f.CellCentre(0x12));
    Click(view, f.CellCentre(0x13), Qt::ShiftModifier);
    QCOMPARE(view.m_nSelStart, 0x12);
    QCOMPARE(view.m_nSelEnd, 0x13);
    const QImage image = Render(view);
    QCOMPARE(Background(image, view.CellRect(0x12, 0)), kYellow);
    QCOMPARE(Background(image, view.CellRect(0x13, 0)), kYellow);
    for (int k = 1; k < 3; ++k)
        QCOMPARE(Background(image, view.CellRect(0x12, k)), kWhite);
    QCOMPARE(Background(image, view.CellRect(0x14, 0)), kWhite);
    // The header band and address column are light grey, the area right of the rows grey.
    QCOMPARE(image.pixelColor(2, view.m_nHeaderHeight + 2), QColor(192, 192, 192));
    QCOMPARE(image.pixelColor(view.ClientRect().right(), view.m_nHeaderHeight + 2),
             QColor(128, 128, 128));
}

void HexViewTest::ByteToWordKeepsTheOddEnd() {
    CHexFixture f(1);
    CHexView& view = f.View();
    Click(view, f.CellCentre(0x13));
    Click(view, f.CellCentre(0x17), Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_F7);
    QCOMPARE(view.m_nDataType, 1);
    QCOMPARE(view.m_nColumns, 8);
    QCOMPARE(view.m_nCellBytes, 2);
    QCOMPARE(view.m_nSelStart, 0x12);
    QCOMPARE(view.m_nSelEnd, 0x17);
    QCOMPARE(view.m_nCaret, 0x12);
    QCOMPARE(view.CellText(0, 0x12), QString("1213"));
    QTest::keyClick(&view, Qt::Key_F8);
    QCOMPARE(view.CellText(0, 0x12), QString("1312"));
    QTest::keyClick(&view, Qt::Key_F10);
    QCOMPARE(view.CellText(0, 0x12), QString(" 4882"));
    QTest::keyClick(&view, Qt::Key_F6);
    QCOMPARE(view.m_nColumns, 16);
    QCOMPARE(view.CellText(0, 0x12), QString(" 18"));
    QTest::keyClick(&view, Qt::Key_F9);
    QCOMPARE(view.CellText(0, 0x12), QString("12"));
    QVERIFY(view.IsCommandChecked(HexCmd::kByte) && view.IsCommandRadio(HexCmd::kByte));
    QVERIFY(!view.IsCommandChecked(HexCmd::kIntelWord));
}

void HexViewTest::ColumnKeysStopAtTheirLimits() {
    CHexFixture f(1);
    CHexView& view = f.View();
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(&view, Qt::Key_BracketRight);
    QCOMPARE(view.m_nColumns, 32);
    QVERIFY(!view.IsCommandEnabled(HexCmd::kIncCols));
    QVERIFY(view.IsCommandEnabled(HexCmd::kDecCols));
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(&view, Qt::Key_BracketLeft);
    QCOMPARE(view.m_nColumns, 2);
    QVERIFY(!view.IsCommandEnabled(HexCmd::kDecCols));
    QVERIFY(view.IsCommandEnabled(HexCmd::kIncCols));
    // The geometry follows: the ASCII column starts one character after the last cell.
    QCOMPARE(view.m_nAsciiLeft, 8 * view.m_nCharWidth + 2 * view.m_nCellWidth);
}

void HexViewTest::DeltaColoursCompareWithTheImageAbove() {
    CHexFixture f(3);
    COrvelDoc& doc = f.Doc();
    for (int k = 0; k < 3; ++k)
        doc.m_Image[k].m_pData[0x10] = 0x55;
    doc.m_Image[2].m_pData[0x10] = 0x56;
    doc.m_Image[2].m_crColor = CRgb{0, 160, 0}; // no red of its own
    CHexView& view = f.View();
    QTest::keyClick(&view, Qt::Key_F8, Qt::ControlModifier);
    QCOMPARE(view.m_nColorMode, 2);
    Click(view, f.CellCentre(0x40)); // the selection away from the cells looked at
    const QImage image = Render(view);
    QVERIFY(CountColour(image, view.CellRect(0x10, 0), kBlack) > 0); // slot 1: its colour
    QVERIFY(CountColour(image, view.CellRect(0x10, 1), kBlack) > 0);
    QCOMPARE(CountColour(image, view.CellRect(0x10, 1), kRed), 0);
    QVERIFY(CountColour(image, view.CellRect(0x10, 2), kRed) > 0);
    // 0x11 differs between every pair of slots.
    QVERIFY(CountColour(image, view.CellRect(0x11, 1), kRed) > 0);
    // Colour by memory draws slot 3 in its own colour.
    QTest::keyClick(&view, Qt::Key_F6, Qt::ControlModifier);
    const QImage byMemory = Render(view);
    QCOMPARE(CountColour(byMemory, view.CellRect(0x10, 2), kRed), 0);
    QVERIFY(CountColour(byMemory, view.CellRect(0x10, 2), QColor(0, 160, 0)) > 0);
}

void HexViewTest::UsageColoursByOwningKind() {
    CHexFixture f(1);
    COrvelDoc& doc = f.Doc();
    CMapRes* pMap = doc.AddMap();
    pMap->m_nAddress = 0x20;
    pMap->m_nCols = 4;
    pMap->m_nRows = 1;
    pMap->m_nRowStep = 4;
    CParamRes* pParam = doc.AddParam();
    pParam->m_nAddress = 0x21; // inside the map
    CFuncRes* pFunc = doc.AddFunc();
    pFunc->m_nSize = 1;
    pFunc->m_X.m_nAddress = 0x30;
    pFunc->m_Y.m_nAddress = 0x31;
    CHexView& view = f.View();
    Click(view, f.CellCentre(0x80));
    QTest::keyClick(&view, Qt::Key_F9, Qt::ControlModifier);
    QCOMPARE(view.m_nColorMode, 3);
    QCOMPARE(int(doc.m_pUsage[0x21]), 0x03);
    const QImage image = Render(view);
    QVERIFY(CountColour(image, view.CellRect(0x20, 0), QColor(0, 255, 0)) > 0);
    QVERIFY(CountColour(image, view.CellRect(0x21, 0), kYellow) > 0);
    QVERIFY(CountColour(image, view.CellRect(0x30, 0), QColor(0, 0, 255)) > 0);
    QVERIFY(CountColour(image, view.CellRect(0x40, 0), kBlack) > 0);
    // In word modes the cell takes the usage of its second byte.
    QTest::keyClick(&view, Qt::Key_F7);
    const QImage words = Render(view);
    QVERIFY(CountColour(words, view.CellRect(0x20, 0), kYellow) > 0);
    QVERIFY(CountColour(words, view.CellRect(0x22, 0), QColor(0, 255, 0)) > 0);
}

void HexViewTest::ItemHintsLeaveUsageColouring() {
    CHexFixture f(1);
    CHexView& view = f.View();
    const int hints[] = {HINT_RESDEF_LOADED, HINT_PARAM_ADDED, HINT_MAP_CHANGED, HINT_FUNC_GOING,
                         HINT_CHECKSUMS_COMPUTED};
    for (int nHint : hints) {
        view.ExecuteCommand(HexCmd::kColorByUsage);
        QCOMPARE(view.m_nColorMode, 3);
        f.Doc().Notify(nullptr, nHint, nullptr);
        QCOMPARE(view.m_nColorMode, 0);
    }
    // Other hints keep it.
    view.ExecuteCommand(HexCmd::kColorByUsage);
    f.Doc().Notify(nullptr, HINT_LEVEL, nullptr);
    QCOMPARE(view.m_nColorMode, 3);
}

void HexViewTest::SearchPatterns_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("decimal");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("pattern");
    QTest::newRow("intel words") << 2 << false << "12 ab" << QByteArray("\x12\x00\xAB\x00", 4);
    QTest::newRow("motorola words") << 1 << false << "1234\n5" << QByteArray("\x12\x34\x00\x05", 4);
    QTest::newRow("decimal reads hex letters") << 0 << true << "1F" << QByteArray("\x19", 1);
    QTest::newRow("16-bit accumulator, low byte") << 0 << false << "12345" << QByteArray("\x45", 1);
    QTest::newRow("other characters only shift") << 0 << false << "1x" << QByteArray("\x10", 1);
    QTest::newRow("control separators")
        << 0 << false << "\t1\r\n2  3" << QByteArray("\x01\x02\x03", 3);
    QTest::newRow("empty") << 0 << false << " \n " << QByteArray();
}

void HexViewTest::SearchPatterns() {
    QFETCH(int, type);
    QFETCH(bool, decimal);
    QFETCH(QString, text);
    QFETCH(QByteArray, pattern);
    CHexFixture f(1);
    CHexView& view = f.View();
    view.ExecuteCommand(type == 0   ? HexCmd::kByte
                        : type == 1 ? HexCmd::kMotorolaWord
                                    : HexCmd::kIntelWord);
    if (decimal) view.ExecuteCommand(HexCmd::kDecimal);
    const std::vector<uint8_t> got = view.ParsePattern(text);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(got.data()), qsizetype(got.size())), pattern);
}

void HexViewTest::SearchFindsAtTheSelectionStartAndSelectsThePattern() {
    CHexFixture f(1, 0x2000);
    CHexView& view = f.View();
    // 256 tokens fill the pattern; the 257th is dropped.
    QString strLong;
    for (int i = 0; i < 257; ++i)
        strLong += "1 ";
    QCOMPARE(view.ParsePattern(strLong).size(), size_t(256));
    // Bytes are (i & 0xFF): "34 35 36" first sits at 0x34.
    QVERIFY(view.SearchFor("34 35 36"));
    QCOMPARE(view.m_nCaret, 0x34);
    QCOMPARE(view.m_nSelStart, 0x34);
    QCOMPARE(view.m_nSelEnd, 0x36);
    QCOMPARE(view.m_nTopAddress, 0x34);
    // From the selection start the same place is found again.
    QVERIFY(view.SearchFor("34 35 36"));
    QCOMPARE(view.m_nSelStart, 0x34);
    // The next one is a page further once the caret has moved on.
    QTest::keyClick(&view, Qt::Key_Right);
    QVERIFY(view.SearchFor("34 35 36"));
    QCOMPARE(view.m_nSelStart, 0x134);
    // Absent: nothing moves. A pattern ending at the image's last byte is found.
    QVERIFY(!view.SearchFor("34 36"));
    QCOMPARE(view.m_nSelStart, 0x134);
    view.SetCaret(0x1F10);
    QVERIFY(view.SearchFor("FE FF"));
    QCOMPARE(view.m_nSelStart, 0x1FFE);
    QVERIFY(!view.SearchFor(""));
}

// Ctrl+G asks for an address as the view shows them: the unit's over the definition's base
// offset, or the file offset with File Offsets on; a bad or outside address moves nothing.
void HexViewTest::GoToAddressTakesTheAddressAsShown() {
    CHexFixture f(1, 0x2000);
    CHexView& view = f.View();
    view.setFocus();
    f.Doc().m_nAddressBase = 0x2000;
    QString strAnswer;
    view.SetAddressPrompt([&](QWidget*) { return std::optional<QString>(strAnswer); });
    const struct {
        const char* text;
        bool bFileOffsets;
        int nCaret; // -1: refused, the caret stays
    } cases[] = {{"0x2345", false, 0x345}, {"3FFF", false, 0x1FFF}, {" 0x2000 ", false, 0},
                 {"0x1FFF", false, -1},    {"0x4000", false, -1},   {"zz", false, -1},
                 {"0x0345", true, 0x345},  {"", false, -1}};
    for (const auto& c : cases) {
        f.Doc().m_bFileOffsets = c.bFileOffsets;
        view.SetCaret(0x10);
        f.services.m_prompts.m_nMessages = 0;
        strAnswer = c.text;
        QTest::keyClick(&view, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(view.m_nCaret, c.nCaret < 0 ? 0x10 : c.nCaret);
        QCOMPARE(f.services.m_prompts.m_nMessages, c.nCaret < 0 ? 1 : 0);
    }
    f.Doc().m_bFileOffsets = false;
    QVERIFY(!view.GoToAddress("0x1000"));
    QCOMPARE(f.services.m_prompts.m_strLastMessage,
             std::string("Address 0x1000 lies outside memory 1 (0x2000 to 0x3FFF)."));
    QVERIFY(view.GoToAddress("0x3F00"));
    QVERIFY(view.m_nTopAddress <= 0x1F00 && 0x1F00 < view.m_nEndAddress); // scrolled to it
}

void HexViewTest::SearchInWordModeMatchesWholeWordsOnly() {
    CHexFixture f(1, 0x100);
    CHexView& view = f.View();
    view.ExecuteCommand(HexCmd::kMotorolaWord);
    // 0x0304 lies at 3 (odd), 0x0405 at 4.
    QVERIFY(!view.SearchFor("0304"));
    QVERIFY(view.SearchFor("0405 0607"));
    QCOMPARE(view.m_nSelStart, 4);
    QCOMPARE(view.m_nSelEnd, 7);
}

void HexViewTest::SearchThroughTheRealDialog() {
    CHexFixture f(1, 0x100);
    CHexView& view = f.View();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QString strTitle;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] {
        auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!pDialog) return;
        timer.stop();
        strTitle = pDialog->windowTitle();
        auto* pEdit = pDialog->findChild<QPlainTextEdit*>();
        if (!pEdit) return pDialog->reject();
        QTest::keyClicks(pEdit, "41");
        QTest::keyClick(pEdit, Qt::Key_Return); // a new line, not Find
        QTest::keyClicks(pEdit, "42");
        for (QPushButton* pButton : pDialog->findChildren<QPushButton*>())
            if (pButton->text() == "Find") pButton->click();
    });
    timer.start(10);
    QTest::keyClick(&view, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(strTitle, QString("Hex Search"));
    QCOMPARE(view.m_nSelStart, 0x41);
    QCOMPARE(view.m_nSelEnd, 0x42);
}

void HexViewTest::ResourceCommandsDefineItemsAtTheCaret() {
    CHexFixture f(1);
    COrvelDoc& doc = f.Doc();
    CHexView& view = f.View();
    CHexView other(doc); // receives the announcements
    other.InitialUpdate();
    other.ExecuteCommand(HexCmd::kColorByUsage);
    // Param (BYTE) at the caret.
    Click(view, f.CellCentre(0x1A));
    view.ExecuteCommand(HexCmd::kParamByte);
    QCOMPARE(doc.m_Params.size(), size_t(1));
    QCOMPARE(doc.m_Params[0]->m_strName, std::string("P_001A"));
    QCOMPARE(doc.m_Params[0]->m_nAddress, 0x1A);
    QCOMPARE(doc.m_Params[0]->m_nType, 0x01);
    QCOMPARE(doc.m_Params[0]->m_strFormat, std::string("%3.0f"));
    QCOMPARE(other.m_nColorMode, 0); // hint 100 reached the other view
    view.ExecuteCommand(HexCmd::kParamWord);
    QCOMPARE(doc.m_Params[1]->m_nType, 0x22);
    QCOMPARE(doc.m_Params[1]->m_strFormat, std::string("%5.0f"));
    // Map (BYTE): 40 bytes at 16 columns give 16 x 3 with row step 16.
    view.SetCaret(0x20);
    view.ExtendSelection(0x47);
    view.ExecuteCommand(HexCmd::kMapByte);
    QCOMPARE(doc.m_Maps.size(), size_t(1));
    const CMapRes& map = *doc.m_Maps[0];
    QCOMPARE(map.m_strName, std::string("M_0020"));
    QCOMPARE(map.m_nCols, 16);
    QCOMPARE(map.m_nRows, 3);
    QCOMPARE(map.m_nRowStep, 16);
    QCOMPARE(map.m_nColStep, 1);
    QCOMPARE(map.m_nAddress, 0x20);
    QCOMPARE(map.m_dMax, 250.0);
    // A one-byte selection makes a map of two cells in one row; 5 bytes one row of 5.
    view.SetCaret(0x50);
    view.ExecuteCommand(HexCmd::kMapByte);
    QCOMPARE(doc.m_Maps[1]->m_nCols, 2);
    QCOMPARE(doc.m_Maps[1]->m_nRows, 1);
    view.ExtendSelection(0x54);
    view.ExecuteCommand(HexCmd::kMapByte);
    QCOMPARE(doc.m_Maps[2]->m_nCols, 5);
    QCOMPARE(doc.m_Maps[2]->m_nRowStep, 5);
    // "Map (WORD)" does nothing and is not offered.
    QVERIFY(!view.HandlesCommand(HexCmd::kMapWord));
    // Func (WORD) of one byte: 4 points, y two bytes after x.
    view.SetCaret(0x60);
    view.ExecuteCommand(HexCmd::kFuncWord);
    QCOMPARE(doc.m_Funcs.size(), size_t(1));
    const CFuncRes& func = *doc.m_Funcs[0];
    QCOMPARE(func.m_strName, std::string("F_0060"));
    QCOMPARE(func.m_nSize, 4);
    QCOMPARE(func.m_X.m_nAddress, 0x60);
    QCOMPARE(func.m_Y.m_nAddress, 0x62);
    QCOMPARE(func.m_Y.m_nType, 0x22);
    QCOMPARE(func.m_X.m_nStep, -4);
    QCOMPARE(func.m_Y.m_dMax, 65000.0);
    // Func (BYTE) over 12 bytes: 6 interleaved points.
    view.SetCaret(0x70);
    view.ExtendSelection(0x7B);
    view.ExecuteCommand(HexCmd::kFuncByte);
    QCOMPARE(doc.m_Funcs[1]->m_nSize, 6);
    QCOMPARE(doc.m_Funcs[1]->m_Y.m_nAddress, 0x71);
    QCOMPARE(doc.m_Funcs[1]->m_X.m_nStep, -2);
    QCOMPARE(doc.m_Funcs[1]->m_X.m_strFormat, std::string("%3.0f"));
    // A selection made backwards still defines the table over the selected bytes.
    view.SetCaret(0x9F);
    view.ExtendSelection(0x90);
    view.ExecuteCommand(HexCmd::kMapByte);
    QCOMPARE(doc.m_Maps[3]->m_nAddress, 0x90);
    QCOMPARE(doc.m_Maps[3]->m_nCols, 16);
    QCOMPARE(doc.m_Maps[3]->m_nRows, 1);
}

void HexViewTest::IncDataWrapsAndAltStepsBySixteen() {
    CHexFixture f(1);
    COrvelDoc& doc = f.Doc();
    CHexView& view = f.View();
    doc.m_Image[0].m_pData[0x10] = 0xFF;
    doc.m_Image[0].m_pData[0x11] = 0x05;
    Click(view, f.CellCentre(0x10));
    Click(view, f.CellCentre(0x11), Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Plus);
    QCOMPARE(int(doc.m_Image[0].m_pData[0x10]), 0x00);
    QCOMPARE(int(doc.m_Image[0].m_pData[0x11]), 0x06);
    QTest::keyClick(&view, Qt::Key_Minus);
    QCOMPARE(int(doc.m_Image[0].m_pData[0x10]), 0xFF);
    QTest::keyClick(&view, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(int(doc.m_Image[0].m_pData[0x11]), 0x15);
    QTest::keyClick(&view, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(int(doc.m_Image[0].m_pData[0x11]), 0x05);
    // An Intel word 0xFFFF + 1 wraps to 0 in both bytes.
    view.ExecuteCommand(HexCmd::kIntelWord);
    doc.m_Image[0].m_pData[0x10] = 0xFF;
    doc.m_Image[0].m_pData[0x11] = 0xFF;
    view.SetCaret(0x10);
    QTest::keyClick(&view, Qt::Key_Equal);
    QCOMPARE(int(doc.m_Image[0].m_pData[0x10]), 0);
    QCOMPARE(int(doc.m_Image[0].m_pData[0x11]), 0);
    // Motorola: the low byte is the second.
    view.ExecuteCommand(HexCmd::kMotorolaWord);
    QTest::keyClick(&view, Qt::Key_Plus);
    QCOMPARE(int(doc.m_Image[0].m_pData[0x11]), 1);
    QCOMPARE(int(doc.m_Image[0].m_pData[0x10]), 0);
}

void HexViewTest::RightDragAdjustsByWholeSteps() {
    CHexFixture f(1);
    COrvelDoc& doc = f.Doc();
    CHexView& view = f.View();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    doc.m_Image[0].m_pData[0x10] = 0x40;
    Click(view, f.CellCentre(0x10));
    const QPoint local = f.CellCentre(0x30);
    const QPoint ptPress = view.mapToGlobal(local);
    SendMouse(&view, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, local, ptPress);
    QVERIFY(view.m_Drag.IsActive());
    QCOMPARE(view.cursor().shape(), Qt::BlankCursor);
    // 20 pixels up from the press: two steps; the pointer then waits 4 pixels above the
    // centre of the screen, the part of the movement that made no step.
    SendMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, local,
              ptPress - QPoint(0, 20));
    QCOMPARE(int(doc.m_Image[0].m_pData[0x10]), 0x42);
    const QRect rcScreen = view.screen()->geometry();
    QCOMPARE(QCursor::pos(), QPoint(rcScreen.width() / 2, rcScreen.height() / 2 - 4));
    // Less than a step, or sideways only, changes nothing.
    SendMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, local,
              QCursor::pos() + QPoint(30, 3));
    QCOMPARE(int(doc.m_Image[0].m_pData[0x10]), 0x42);
    // With Ctrl 20 pixels up is 2 x 16.
    const QPoint ptNow = QCursor::pos();
    SendMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, local, ptNow - QPoint(0, 20),
              Qt::ControlModifier);
    QCOMPARE(int(doc.m_Image[0].m_pData[0x10]), 0x62);
    SendMouse(&view, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, local, ptPress);
    QVERIFY(!view.m_Drag.IsActive());
    QVERIFY(view.cursor().shape() != Qt::BlankCursor);
    QCOMPARE(QCursor::pos(), ptPress);
    // The whole drag is one step of the history, taken back at once.
    QCOMPARE(doc.Journal().UndoCount(), size_t(1));
    QVERIFY(doc.Undo());
    QCOMPARE(int(doc.m_Image[0].m_pData[0x10]), 0x40);
}

void HexViewTest::ArrowsMoveTheCaretAndShiftExtends() {
    CHexFixture f(1);
    CHexView& view = f.View();
    Click(view, f.CellCentre(0x21));
    QTest::keyClick(&view, Qt::Key_Down);
    QCOMPARE(view.m_nCaret, 0x31);
    QTest::keyClick(&view, Qt::Key_Left);
    QCOMPARE(view.m_nCaret, 0x30);
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(view.m_nSelStart, 0x30);
    QCOMPARE(view.m_nSelEnd, 0x41);
    QCOMPARE(view.m_nCaret, 0x30);
    // Back over the caret: the selection turns and runs from the new end to the caret.
    QTest::keyClick(&view, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(view.m_nSelStart, 0x21);
    QCOMPARE(view.m_nSelEnd, 0x30);
    // Off the image's start nothing changes.
    view.SetCaret(0x02);
    QTest::keyClick(&view, Qt::Key_Up);
    QCOMPARE(view.m_nCaret, 0x02);
    QCOMPARE(view.SetCaret(-1), -1);
    QCOMPARE(view.SetCaret(0x400), -2);
    QCOMPARE(view.SetCaret(0x02), 1);
    // Moving below the last visible row scrolls by whole rows.
    const int nLastRow = view.m_nEndAddress - 16;
    view.SetCaret(nLastRow);
    QTest::keyClick(&view, Qt::Key_Down);
    QCOMPARE(view.m_nCaret, nLastRow + 16);
    QCOMPARE(view.m_nTopAddress, 16);
    QVERIFY(view.m_nCaret < view.m_nEndAddress);
}

void HexViewTest::MouseSelectsAndHitTestCodes() {
    CHexFixture f(2);
    CHexView& view = f.View();
    const int y = view.m_nHeaderHeight + view.RowBlockHeight() + 1; // second row, first line
    QCOMPARE(view.HitTest(view.m_nHexLeft + 3 * view.m_nCellWidth + 1, y), 0x13);
    QCOMPARE(view.HitTest(view.m_nHexLeft - 1, y), -1);
    QCOMPARE(view.HitTest(view.m_nHexLeft + 16 * view.m_nCellWidth, y), -2);
    QCOMPARE(view.HitTest(view.m_nHexLeft, view.m_nHeaderHeight - 1), -3);
    // The second memory line of a row hits the same address.
    QCOMPARE(view.HitTest(view.m_nHexLeft + 1, y + view.m_nLineHeight), 0x10);
    view.ExecuteCommand(HexCmd::kAscii);
    QCOMPARE(view.HitTest(view.m_nAsciiLeft + 5 * 2 * view.m_nCharWidth + 1, y), 0x15);
    // A drag with the left button selects from the press to the release.
    const QPoint a = view.CellRect(0x12, 0).center();
    const QPoint b = view.CellRect(0x25, 0).center();
    QTest::mousePress(&view, Qt::LeftButton, {}, a);
    QTest::mouseMove(&view, b);
    QMouseEvent move(QEvent::MouseMove, QPointF(b), view.mapToGlobal(QPointF(b)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, b);
    QCOMPARE(view.m_nSelStart, 0x12);
    QCOMPARE(view.m_nSelEnd, 0x25);
    // A press in the header changes nothing.
    Click(view, QPoint(view.m_nHexLeft + 2, 2));
    QCOMPARE(view.m_nSelStart, 0x12);
}

void HexViewTest::ScrollingOneRowRepaintsOnlyTheUncoveredStrip() {
    CHexFixture f(2, 0x4000);
    CHexView& view = f.View();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    CPaintRecorder recorder(&view);
    view.ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(view.m_nTopAddress, 16);
    QCOMPARE(view.ScrollBar()->value(), 1);
    QTRY_VERIFY(recorder.m_nPaints > 0);
    const QRect rcClient = view.ClientRect();
    const int nRows = (rcClient.height() - view.m_nHeaderHeight) / view.RowBlockHeight();
    const int yStrip = view.m_nHeaderHeight + (nRows - 1) * view.RowBlockHeight();
    const QRect bounds = recorder.m_region.intersected(rcClient).boundingRect();
    QVERIFY2(bounds.top() >= yStrip - 1, qPrintable(QString::number(bounds.top())));
    QVERIFY(bounds.height() <= rcClient.bottom() - yStrip + 2);
    // The moved pixels show the new rows: the screen matches a full repaint.
    const QImage shown = view.grab(rcClient).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage full = Render(view).copy(rcClient);
    QCOMPARE(shown, full);
    // A jump of more rows than the window shows repaints everything below the header.
    recorder.Clear();
    view.SetTopAddress(0x2000);
    QTRY_VERIFY(recorder.m_nPaints > 0);
    const QRect rcJump = recorder.m_region.intersected(rcClient).boundingRect();
    QCOMPARE(rcJump.top(), view.m_nHeaderHeight);
    QCOMPARE(rcJump.height(), rcClient.height() - view.m_nHeaderHeight);
}

void HexViewTest::PagingMovesByTheVisibleSpan() {
    CHexFixture f(1, 0x4000);
    CHexView& view = f.View();
    const int nSpan = view.m_nEndAddress - view.m_nTopAddress;
    QVERIFY(nSpan > 0 && nSpan % 16 == 0);
    Click(view, f.CellCentre(0x15));
    QTest::keyClick(&view, Qt::Key_PageDown);
    QCOMPARE(view.m_nTopAddress, nSpan);
    QCOMPARE(view.m_nCaret, 0x15 + nSpan);
    QTest::keyClick(&view, Qt::Key_PageUp);
    QCOMPARE(view.m_nTopAddress, 0);
    QCOMPARE(view.m_nCaret, 0x15);
    // The scroll bar: position = top / bytes per row.
    view.SetTopAddress(0x200);
    QCOMPARE(view.ScrollBar()->value(), 0x20);
}

void HexViewTest::ByteHintRepaintsOnlyItsCell() {
    CHexFixture f(3);
    CHexView& view = f.View();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    CPaintRecorder recorder(&view);
    f.Doc().WriteValue(0x25, 0x01, 7);
    QTRY_VERIFY(recorder.m_nPaints > 0);
    QCOMPARE(recorder.m_region, QRegion(view.CellRect(0x25, 0)));
    // By delta the cells of the images below change colour too.
    view.ExecuteCommand(HexCmd::kColorByDelta);
    QCoreApplication::processEvents();
    recorder.Clear();
    f.Doc().WriteValue(0x25, 0x01, 8);
    QTRY_VERIFY(recorder.m_nPaints > 0);
    QCOMPARE(recorder.m_region.boundingRect(),
             view.CellRect(0x25, 0).united(view.CellRect(0x25, 2)));
    // Off screen: nothing.
    recorder.Clear();
    f.Doc().WriteValue(0x3F0, 0x01, 8);
    QCoreApplication::processEvents();
    QCOMPARE(recorder.m_nPaints, 0);
}

void HexViewTest::TakesTheHexViewRequest() {
    struct Case {
        int nType;
        int nDataType;
        int nColumns;
    };
    const Case cases[] = {{0x01, 0, 12}, {0x02, 1, 6}, {0x12, 1, 6}, {0x22, 2, 6}, {0x32, 2, 6}};
    for (const Case& c : cases) {
        CTestServices services;
        CTestProject project(1, 0x1000);
        project.doc.RequestHexView(c.nType, 0x124, 12, 5);
        CHexView view(project.doc);
        view.InitialUpdate();
        QCOMPARE(view.m_nDataType, c.nDataType);
        QCOMPARE(view.m_nColumns, c.nColumns);
        QCOMPARE(view.m_nTopAddress, 0x124);
        QVERIFY(view.m_bAutoSize);
        HexViewRequest left;
        QVERIFY(!project.doc.TakeHexViewRequest(left)); // consumed
        QCOMPARE(view.CaptionSuffix(), QString("Hex"));
    }
}

void HexViewTest::AbsurdRequestsAndImagesDoNotCrash() {
    const int requests[][4] = {{0x02, -100, 1, 9},
                               {0x01, 0x7FFFFFFF, 100000, 100000},
                               {0x22, 5, -4, -3},
                               {0x77, 0x10, 3, 1}};
    for (const auto& r : requests) {
        CTestServices services;
        CTestProject project(2, 37); // not a whole number of rows
        project.doc.RequestHexView(r[0], r[1], r[2], r[3]);
        CHexView view(project.doc);
        view.resize(800, 400);
        view.InitialUpdate();
        view.resize(800, 400);
        view.ExecuteCommand(HexCmd::kGraph);
        view.ExecuteCommand(HexCmd::kAscii);
        for (int nMode : {HexCmd::kColorByValue, HexCmd::kColorByDelta, HexCmd::kColorByUsage}) {
            view.ExecuteCommand(nMode);
            Render(view);
        }
        view.ExecuteCommand(HexCmd::kPageDown);
        view.ExecuteCommand(HexCmd::kIncData);
        view.SearchFor("0 0 0 0");
        view.SetTopAddress(36);
        Render(view);
        QVERIFY(view.m_nTopAddress >= 0 && view.m_nTopAddress < 37);
    }
    // The last row of an odd-sized image leaves the cells beyond the end empty.
    CTestServices services;
    CTestProject project(1, 0x13);
    CHexView view(project.doc);
    view.resize(800, 300);
    view.InitialUpdate();
    view.resize(800, 300);
    view.SetCaret(0x12);
    const QImage image = Render(view);
    QCOMPARE(CountColour(image, view.CellRect(0x13, 0), kBlack), 0);
    QVERIFY(CountColour(image, view.CellRect(0x12, 0), kBlack) > 0);
    QCOMPARE(view.SetCaret(0x13), -2);
}

void HexViewTest::NoImageSelectsNothing() {
    CTestServices services;
    CTestProject project(0);
    CHexView view(project.doc);
    view.resize(600, 300);
    view.InitialUpdate();
    QCOMPARE(view.HitTest(100, 100), -4);
    Click(view, QPoint(100, 100));
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_PageDown);
    view.ExecuteCommand(HexCmd::kColorByUsage);
    QVERIFY(!view.SearchFor("00"));
    view.ExecuteCommand(HexCmd::kParamByte); // defines P_0000 as the command always does
    const QImage image = Render(view);
    QCOMPARE(image.pixelColor(300, 200), QColor(128, 128, 128));
}

void HexViewTest::GraphAndAsciiColumnsHaveTheirPlaces() {
    CHexFixture f(1);
    CHexView& view = f.View();
    const int cw = view.m_nCharWidth;
    QCOMPARE(view.m_nHexLeft, 7 * cw);
    QCOMPARE(view.m_nCellWidth, 7 * cw / 2);
    QTest::keyClick(&view, Qt::Key_F12);
    QVERIFY(view.m_bGraph);
    QCOMPARE(view.m_nGraphLeft, 7 * cw + 16 * view.m_nCellWidth);
    QTest::keyClick(&view, Qt::Key_F11);
    QCOMPARE(view.m_nGraphLeft, view.m_nAsciiLeft + 2 * cw * 16);
    view.resize(view.m_nGraphLeft + 400, 400);
    view.SetCaret(0x14);
    const QImage image = Render(view);
    // The header's ramp: one pixel per entry after 2 grey pixels.
    QCOMPARE(image.pixelColor(view.m_nGraphLeft + 2 + 100, 3), QColor(view.Ramp().RampColor(100)));
    // The selected byte's slice of the second row's strip is yellow, the rest white.
    const int H = view.RowBlockHeight();
    const int yTop = view.m_nHeaderHeight;
    QCOMPARE(image.pixelColor(view.m_nGraphLeft + 1, yTop + H + 4 * H / 16), kYellow);
    QCOMPARE(image.pixelColor(view.m_nGraphLeft + 1, yTop + H + 5 * H / 16 + 1), kWhite);
    QCOMPARE(image.pixelColor(view.m_nGraphLeft + 1, yTop + 1), kWhite);
    // The line of slot 1 passes through x0 + byte value.
    const int y = yTop + ((H / 16) >> 1) + 2 * H / 16;
    QCOMPARE(image.pixelColor(view.m_nGraphLeft + 2 + 0x02, y), kBlack);
    // The ASCII column shows the byte 0x41 of the fifth row as "A", black on white.
    const QRect rcAscii(view.m_nAsciiLeft + 1 * 2 * cw, yTop + 4 * H, 2 * cw, H);
    QVERIFY(CountColour(image, rcAscii, kBlack) > 0);
    // Past the graph strip the area is grey.
    QCOMPARE(image.pixelColor(view.m_nGraphLeft + CHexView::kGraphWidth + 3, yTop + 2),
             QColor(128, 128, 128));
}

void HexViewTest::RenderFacesAndPrinting() {
    CHexFixture f(2);
    CHexView& view = f.View();
    QVERIFY(view.SetRenderFace("motorola"));
    QCOMPARE(view.m_nDataType, 1);
    QVERIFY(view.SetRenderFace("intel"));
    QCOMPARE(view.m_nDataType, 2);
    QVERIFY(view.SetRenderFace("byte"));
    QCOMPARE(view.m_nDataType, 0);
    QCOMPARE(view.m_nColumns, 16);
    QVERIFY(view.SetRenderFace(""));
    QVERIFY(!view.SetRenderFace("grid"));
    QVERIFY(view.CanPrint());
    QImage page(850, 1100, QImage::Format_RGB32);
    page.fill(Qt::magenta);
    QPainter painter(&page);
    view.PrintPage(painter, page.rect(), 0);
    painter.end();
    // 640 units across the page: the address column's grey starts the page.
    const double dScale = 850 / 640.0;
    QCOMPARE(page.pixelColor(int((view.m_nHexLeft - 2) * dScale), 30), QColor(192, 192, 192));
    QVERIFY(page.pixelColor(849, 1099) != QColor(Qt::magenta));
}

void HexViewTest::KeyTableAndMenuCarryTheCommands() {
    const CViewKind kind = HexViewKind();
    QCOMPARE(kind.nId, 130);
    QCOMPARE(kind.strCaption, QString("Hex"));
    auto idOf = [&](const QKeySequence& key) {
        for (const CKeyBinding& b : kind.keys)
            if (b.key == key) return b.nId;
        return 0;
    };
    QCOMPARE(idOf(QKeySequence(Qt::Key_F6)), 32795);
    QCOMPARE(idOf(QKeySequence(Qt::Key_F12)), 32778);
    QCOMPARE(idOf(QKeySequence(Qt::ControlModifier | Qt::Key_F9)), 32867);
    QCOMPARE(idOf(QKeySequence(Qt::Key_BracketRight)), 32850);
    QCOMPARE(idOf(QKeySequence(Qt::Key_BracketLeft)), 32851);
    QCOMPARE(idOf(QKeySequence(Qt::Key_Underscore)), 32826);
    QCOMPARE(idOf(QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)), 32827);
    QCOMPARE(idOf(QKeySequence(Qt::Key_PageUp)), 32786);
    QCOMPARE(idOf(QKeySequence(Qt::Key_PageDown)), 32787);
    QCOMPARE(idOf(QKeySequence(Qt::ControlModifier | Qt::Key_F)), 57636);
    QStringList all;
    std::function<void(const std::vector<CMenuItem>&)> collect = [&](const auto& items) {
        for (const CMenuItem& item : items) {
            if (item.nId) all << item.strText;
            collect(item.children);
        }
    };
    collect(kind.menu);
    for (const char* psz :
         {"&Byte\tF6", "Motorola &Word\tF7", "Color by &Usage\tCtrl+F9", "Autosi&ze", "Inc Cols\t]",
          "Find...\tCtrl+F", "Param (BYTE)", "Func (WORD)", "&Data...\tEnter"})
        QVERIFY2(all.contains(psz), psz);
    // The entries without an action in this view are not handled, so they show disabled.
    CTestProject project(1);
    CHexView view(project.doc);
    for (int nId : {Cmd::kData, Cmd::kEditUndo, Cmd::kEditCopy, Cmd::kEditPaste, Cmd::kEditCut})
        QVERIFY(!view.HandlesCommand(nId));
    QVERIFY(view.IsCommandChecked(HexCmd::kColorByMemory));
    QVERIFY(!view.IsCommandRadio(HexCmd::kAscii));
    // The program's registry makes real hex and kaleidoscope views.
    CViewRegistry registry;
    RegisterViewKinds(registry);
    const CViewKind* pHex = registry.FindByOpenCommand(Cmd::kNewHex);
    QVERIFY(pHex && pHex->nId == ViewKindId::kHex && pHex->keys.size() == kind.keys.size());
    std::unique_ptr<CViewBase> pView(pHex->factory(project.doc));
    QVERIFY(qobject_cast<CHexView*>(pView.get()));
    const CViewKind* pKali = registry.FindByOpenCommand(Cmd::kNewKali);
    QVERIFY(pKali && pKali->nId == ViewKindId::kKali);
    std::unique_ptr<CViewBase> pKaliView(pKali->factory(project.doc));
    QCOMPARE(pKaliView->metaObject()->className(), "CKaliView");
}

// KID2 beside its patched copy: the patched bytes are red in the second line. With
// TARVELO_SCREENSHOT_DIR set the picture is saved there as hex-view-delta.png.
void HexViewTest::RealPairColouredByDifference() {
    CTestServices services;
    CTestProject project;
    COrvelDoc& doc = project.doc;
    QCOMPARE(doc.LoadMemory(TARVELO_FIXTURES "/images/KID2.bin"), 0);
    QCOMPARE(doc.LoadMemory(TARVELO_FIXTURES "/images/KID2patchedNew.bin"), 0);
    CHexView view(doc);
    view.InitialUpdate();
    QCoreApplication::processEvents();
    view.m_bAutoSize = false;
    view.resize(1100, 760);
    view.ExecuteCommand(HexCmd::kColorByDelta);
    view.ExecuteCommand(HexCmd::kAscii);
    view.ExecuteCommand(HexCmd::kGraph);
    view.SetTopAddress(0x8A40);
    QVERIFY(view.m_nEndAddress > 0x8BB0);
    view.SetCaret(0x8B92);
    view.ExtendSelection(0x8BA1);
    const QImage image = ViewPicture::Paint(view, view.ClientRect().size());
    // 0x8A64 differs, 0x8A63 does not.
    QVERIFY(doc.m_Image[0].m_pData[0x8A64] != doc.m_Image[1].m_pData[0x8A64]);
    QVERIFY(CountColour(image, view.CellRect(0x8A64, 1), kRed) > 0);
    QCOMPARE(CountColour(image, view.CellRect(0x8A63, 1), kRed), 0);
    const QByteArray dir = qgetenv("TARVELO_SCREENSHOT_DIR");
    if (!dir.isEmpty()) QVERIFY(image.save(QString::fromLocal8Bit(dir) + "/hex-view-delta.png"));
}

QTEST_MAIN(HexViewTest)
#include "HexViewTest.moc"

/*
 * Runs the form that starts transfers between the project and an emulator and follows them. A
 * button click runs a handler from the table of Commands(), which sets the port's device on the
 * document's link, starts the operation and hands its result to ShowResult. From then on the timer
 * drives RefreshStatus, which polls the link before it reads the status. The three lists write
 * their index to the link and notify the document; LoadLists brings the link's values back when
 * that hint arrives. BuildForm must run before PlaceControls, and PlaceControls before FormSize.
 */
#include "views/emulator/KestromView.h"

#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "emulator/ChangePacket.h"
#include "emulator/EmulatorLink.h"
#include "emulator/EmulatorStatus.h"
#include "io/PatchFile.h"
#include "views/common/CommandIds.h"
#include "views/common/FileDialogs.h"
#include "views/common/ViewCommands.h"
#include "views/common/ViewFrameFit.h"
#include "views/common/ViewServices.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace {

// The form's layout in dialog units: a quarter of the font's average character width
// across, an eighth of its height down.
constexpr int kFormWidth = 192;
constexpr const char* kPatchFilter = "Kestrom Files (*.eec)|*.eec|All Files (*.*)|*.*||";
constexpr const char* kPatchDefault = "cal.eec";
constexpr int kFormHeight = 115;

// One button of the left column: its command, its text, its object name and its top edge in dialog
// units.
struct ButtonDef {
    int nId;
    const char* pszText;
    const char* pszName;
    int y;
};
// PlaceControls pairs these rows with m_Buttons by index, so both must keep the same order. The
// tops are 18 units apart and a button is 14 high, which leaves a gap of 4.
constexpr ButtonDef kButtonDefs[] = {
    {KestromCmd::kWriteCalibration, "Write Calibration", "writeCalibration", 7},
    {KestromCmd::kReadCalibration, "Read Calibration", "readCalibration", 25},
    {KestromCmd::kVerifyCalibration, "Verify Calibration", "verifyCalibration", 43},
    {KestromCmd::kClearCalibration, "Clear Calibration", "clearCalibration", 61},
    {KestromCmd::kReadKestromRam, "Read Kestrom RAM", "readKestromRam", 79},
};

// Pixels per dialog unit, across and down. With 1.75 and 2.0 the form of 192 x 115 units becomes
// 336 x 230 pixels. Position and size are rounded separately, so a right edge can be a pixel off
// the rounded sum.
struct DialogUnits {
    double dX;
    double dY;
    QRect Map(int x, int y, int w, int h) const {
        return QRect(qRound(x * dX), qRound(y * dY), qRound(w * dX), qRound(h * dY));
    }
};

// The 52 letters divided by 26 give twice the average width; adding 1 before halving rounds it to
// the nearest pixel. A width of 390 gives 15, then 8, and so 2.0 pixels per unit across.
DialogUnits UnitsOf(const QFont& font) {
    const QFontMetrics fm(font);
    const int nAverage =
        (fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    return {nAverage / 4.0, fm.height() / 8.0};
}

// The "Com Port" list, dropped: each choice with the device it opens beside it.
class CPortItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* pPainter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(pPainter, option, index);
        // The device path travels in the item's tool tip role, where RefreshPortDevices puts it.
        // The row is drawn first, so the path lies over its background, six pixels from the right
        // edge.
        const QString strDevice = index.data(Qt::ToolTipRole).toString();
        if (strDevice.isEmpty()) return;
        // The painter is shared with the rows that follow, so the pen is put back afterwards.
        pPainter->save();
        pPainter->setPen(option.palette.color(option.state & QStyle::State_Selected
                                                  ? QPalette::HighlightedText
                                                  : QPalette::PlaceholderText));
        pPainter->drawText(option.rect.adjusted(0, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter,
                           strDevice);
        pPainter->restore();
    }
    // Makes room for the path that paint() adds. The extra 24 pixels hold the right margin of six
    // and a gap between the port's name and the path.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const int nDevice =
            option.fontMetrics.horizontalAdvance(index.data(Qt::ToolTipRole).toString());
        return QSize(size.width() + nDevice + 24, size.height());
    }
};

// Decodes by the system's local encoding, whereas QString::fromStdString expects UTF-8.
QString ToQString(const std::string& str) {
    return QString::fromLocal8Bit(str.data(), static_cast<qsizetype>(str.size()));
}

} // namespace

CKestromView::CKestromView(COrvelDoc& doc, QWidget* pParent) : CCommandTableView(&doc, pParent) {
    SetCaptionSuffix("Kestrom");
    BuildForm();
    // The timer is set up here but started in OnInitialUpdate, so no tick comes before the view is
    // initialised.
    m_Timer.setInterval(kStatusPeriodMs);
    connect(&m_Timer, &QTimer::timeout, this, &CKestromView::RefreshStatus);
}

// The link is a member of the document: the panel does not own it, and panels on one project share
// its settings and transfers.
CEmulatorLink& CKestromView::Link() const {
    return Document()->m_Emulator;
}

// Creates the controls as children of the panel, which deletes them with itself. Geometry is left
// to PlaceControls, since it depends on the font.
void CKestromView::BuildForm() {
    setAutoFillBackground(true);
    for (const ButtonDef& def : kButtonDefs) {
        auto* pButton = new QPushButton(def.pszText, this);
        pButton->setObjectName(def.pszName);
        pButton->setAutoDefault(false);
        const int nId = def.nId;
        // A click takes the same path as a menu command, so the table's handler serves both.
        connect(pButton, &QPushButton::clicked, this, [this, nId] { ExecuteCommand(nId); });
        m_Buttons.push_back({nId, pButton});
    }
    // Keeps the place in dialog units beside the label, so that PlaceControls can work out the
    // pixels again after a font change.
    auto label = [this](const char* pszText, QRect rcUnits) {
        auto* pLabel = new QLabel(pszText, this);
        m_Labels.emplace_back(pLabel, rcUnits);
        return pLabel;
    };
    label("Status:", QRect(7, 100, 23, 8));
    // The text is replaced by the first RefreshStatus.
    m_wndStatus = label("x", QRect(34, 100, 151, 8));
    m_wndStatus->setObjectName("status");
    label("Reference Memory", QRect(122, 7, 61, 8));
    label("Memory Size", QRect(122, 33, 41, 8));
    label("Com Port", QRect(122, 60, 30, 8));
    // Which device the chosen port opens (the device paths are set in the Options).
    m_pPortDevice = label("", QRect(122, 83, 63, 8));
    m_pPortDevice->setObjectName("portDevice");
    m_pPortDevice->setForegroundRole(QPalette::PlaceholderText);

    auto combo = [this](const char* pszName, const QStringList& items) {
        auto* pCombo = new QComboBox(this);
        pCombo->setObjectName(pszName);
        pCombo->setEditable(false);
        pCombo->addItems(items);
        // Connected after addItems, which moves the index from -1 to 0. Connected earlier, that
        // change would call OnListChanged, which reads the three list pointers while they are
        // still null, and would overwrite the link's setting with 0.
        connect(pCombo, &QComboBox::currentIndexChanged, this,
                [this, pCombo] { OnListChanged(pCombo); });
        return pCombo;
    };
    m_pReference = combo("referenceMemory", {"Memory 2", "Memory 3", "Memory 4"});
    m_pSize = combo("memorySize", {"16K", "32K", "56K", "112K", "56K (2nd)"});
    m_pPort = combo("comPort", {"COM 1", "COM 2", "COM 3", "COM 4"});
    m_pPort->setItemDelegate(new CPortItemDelegate(m_pPort));
    PlaceControls();
}

// 192 x 115 dialog units, grown where a text of this font needs more room than its field.
QSize CKestromView::FormSize() const {
    const DialogUnits du = UnitsOf(font());
    QSize size = du.Map(0, 0, kFormWidth, kFormHeight).size();
    const QRect rcMargin = du.Map(0, 0, 7, 7);
    // right() and bottom() are the last pixels inside a widget, hence the 1. With 1.75 pixels per
    // unit the status label starts at 60 and is 264 wide: 324 plus a margin of 12 gives the form's
    // 336. If its text needs 300 pixels, the form grows to 372.
    for (const QWidget* pChild : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        size = size.expandedTo(QSize(pChild->geometry().right() + 1 + rcMargin.width(),
                                     pChild->geometry().bottom() + 1 + rcMargin.height()));
    return size;
}

// Works from the dialog units each time, not from the current geometry, so repeated font changes
// do not add up rounding errors.
void CKestromView::PlaceControls() {
    const DialogUnits du = UnitsOf(font());
    for (size_t i = 0; i < m_Buttons.size(); ++i)
        m_Buttons[i].pButton->setGeometry(du.Map(7, kButtonDefs[i].y, 96, 14));
    for (auto& [pLabel, rc] : m_Labels) {
        QRect rcPixels = du.Map(rc.x(), rc.y(), rc.width(), rc.height());
        // The field's size is a lower limit: a text that needs more room in this font widens its
        // label instead of being cut.
        rcPixels.setSize(rcPixels.size().expandedTo(pLabel->sizeHint()));
        pLabel->setGeometry(rcPixels);
    }
    auto placeCombo = [&](QComboBox* pCombo, int y) {
        QRect rc = du.Map(122, y, 60, 12);
        // The height comes from the list's own size hint, because the style decides how much its
        // frame needs; the 12 units give way to it.
        rc.setHeight(pCombo->sizeHint().height());
        pCombo->setGeometry(rc);
    };
    placeCombo(m_pReference, 17);
    placeCombo(m_pSize, 43);
    placeCombo(m_pPort, 69);
    // Last, because FormSize reads the geometry set above.
    setMinimumSize(FormSize());
}

// The controls are placed first, since the frame is fitted to a size measured from them. The lists
// are loaded before the first status is shown.
void CKestromView::OnInitialUpdate() {
    PlaceControls();
    FitFrameToClient(this, FormSize());
    m_Timer.start();
    LoadLists();
    RefreshPortDevices();
    RefreshStatus(); // the status line is right from the first paint, not a tick later
}

void CKestromView::OnUpdate(CDocView*, int nHint, void*) {
    if (nHint == HINT_INITIAL) {
        update();
    } else if (nHint == HINT_EMULATOR_SETTINGS) {
        LoadLists();
    }
}

void CKestromView::OnFontChange(int) {
    PlaceControls();
}

// Copies the link's settings into the index members and the lists; nothing is written back to the
// link.
void CKestromView::LoadLists() {
    const CEmulatorLink& link = Link();
    m_nReferenceIndex = link.m_nReferenceMemory;
    m_nSizeIndex = link.m_nRamSize;
    m_nPortIndex = link.m_nComPort;
    // Without the blockers the first setCurrentIndex that changes a list would run OnListChanged.
    // That would overwrite the size and port indexes just read with the old ones still in the
    // lists, and send the settings hint again from inside its own handling.
    const QSignalBlocker b1(m_pReference), b2(m_pSize), b3(m_pPort);
    m_pReference->setCurrentIndex(m_nReferenceIndex);
    m_pSize->setCurrentIndex(m_nSizeIndex);
    m_pPort->setCurrentIndex(m_nPortIndex);
    RefreshPortDevices();
}

// The index members follow the three lists, but the link gets just the setting of the list that
// changed. The hint then lets other panels on the project reload theirs.
void CKestromView::OnListChanged(QComboBox* pChanged) {
    m_nReferenceIndex = m_pReference->currentIndex();
    m_nSizeIndex = m_pSize->currentIndex();
    m_nPortIndex = m_pPort->currentIndex();
    CEmulatorLink& link = Link();
    if (pChanged == m_pReference) link.m_nReferenceMemory = m_nReferenceIndex;
    if (pChanged == m_pSize) link.m_nRamSize = m_nSizeIndex;
    if (pChanged == m_pPort) link.m_nComPort = m_nPortIndex;
    RefreshPortDevices();
    Document()->Notify(this, HINT_EMULATOR_SETTINGS, nullptr);
}

// Brings the device paths up to date with the port settings. It runs on every tick, so each step
// compares first and an unchanged path costs no repaint.
void CKestromView::RefreshPortDevices() {
    bool bChanged = false;
    for (int i = 0; i < m_pPort->count(); ++i) {
        const QString strPath = ViewServices().PortPath(i);
        if (m_pPort->itemData(i, Qt::ToolTipRole).toString() == strPath) continue;
        m_pPort->setItemData(i, strPath, Qt::ToolTipRole);
        bChanged = true;
    }
    const QString strDevice = m_pPort->currentData(Qt::ToolTipRole).toString();
    // The middle is cut out when the path is too wide for the label, so its beginning and end stay
    // readable; the full path goes into the tool tips.
    const QString strElided = QFontMetrics(m_pPortDevice->font())
                                  .elidedText(strDevice, Qt::ElideMiddle, m_pPortDevice->width());
    if (m_pPortDevice->text() != strElided) m_pPortDevice->setText(strElided);
    if (!bChanged && m_pPortDevice->toolTip() == strDevice) return;
    m_pPortDevice->setToolTip(strDevice);
    m_pPort->setToolTip(strDevice);
    // The dropped list can be wider than the closed one. Its column width comes from the
    // delegate's sizeHint, which counts the path, so this has to follow the new item data.
    m_pPort->view()->setMinimumWidth(m_pPort->view()->sizeHintForColumn(0));
}

QString CKestromView::StatusText() const {
    return m_wndStatus->text();
}

// The poll comes first: it applies a finished transfer's result, and the text and the running
// state read below then belong to the same moment.
void CKestromView::RefreshStatus() {
    CEmulatorLink& link = Link();
    link.PollTransfer();
    const QString strText = QString::fromStdString(link.StatusText());
    if (m_wndStatus->text() != strText) m_wndStatus->setText(strText);
    // A transfer started from the panel that ends without an answer is also said in a
    // message box: the status line alone is easily missed.
    if (m_bWatchTransfer && !link.IsTransferRunning()) {
        // Cleared before the message is shown: if the box runs an event loop, the timer can enter
        // this method again while it is open, and the flag keeps a second box from appearing.
        m_bWatchTransfer = false;
        if (link.Status() == STATUS_TIMEOUT && Document()->Prompts())
            Document()->Prompts()->ShowMessage(
                "Timeout: the emulator on " + link.PortDevice() +
                " did not answer. Check that it is connected and switched on.");
    }
    m_wndStatus->setToolTip(ToQString(link.PortNotice()));
    RefreshPortDevices();
}

// --- Commands ----------------------------------------------------------------------------

const CViewCommandTable<CKestromView>& CKestromView::Commands() {
    // A transfer: its operation on the link of the chosen port, its result shown.
    static constexpr auto reset = [](CKestromView& v, int) {
        // The device is set before the operation begins, because the operation is called on the
        // link that LinkOnChosenPort returns. The other transfers below follow the same pattern.
        v.ShowResult(v.LinkOnChosenPort().ResetEmulator());
    };
    static constexpr auto test = [](CKestromView& v, int) {
        v.ShowResult(v.LinkOnChosenPort().TestEmulator());
    };
    static constexpr auto snapshot = [](CKestromView& v, int) {
        v.ShowResult(v.LinkOnChosenPort().SnapshotEmulator());
    };
    static constexpr auto write = [](CKestromView& v, int) {
        v.ShowResult(v.LinkOnChosenPort().WriteCalibration());
    };
    static constexpr auto read = [](CKestromView& v, int) {
        v.ShowResult(v.LinkOnChosenPort().ReadCalibration());
    };
    static constexpr auto verify = [](CKestromView& v, int) {
        v.ShowResult(v.LinkOnChosenPort().VerifyCalibration());
    };
    static constexpr auto clear = [](CKestromView& v, int) {
        v.ShowResult(v.LinkOnChosenPort().ClearCalibration());
    };
    static constexpr auto readRam = [](CKestromView& v, int) {
        v.ShowResult(v.LinkOnChosenPort().ReadEmulatorRam());
    };
    // Built on the first call and shared by all panels, so the handlers get the panel as an
    // argument and keep no state of their own. The button commands have a null text and appear in
    // no menu built below.
    static const CViewCommandTable<CKestromView> s_commands = {
        {{Cmd::kWriteEec, "&Write *.eec File...", {}},
         {{},
          {},
          [](CKestromView& v, int) {
              v.LinkOnChosenPort();
              v.WritePatchFile();
          }}},
        {{Cmd::kReadEec, "&Read *.eec File...", {}},
         {{},
          {},
          [](CKestromView& v, int) {
              v.LinkOnChosenPort();
              v.ReadPatchFile();
          }}},
        {{KestromCmd::kVerifyWrites, "&Verify Writes", {}},
         {nullptr, [](const CKestromView& v, int) { return v.Link().m_bVerifyWrites; },
          [](CKestromView& v, int) { v.LinkOnChosenPort().ToggleVerifyWrites(); }}},
        {{KestromCmd::kReset, "&Reset", {}}, {{}, {}, reset}},
        {{KestromCmd::kTest, "&Test", {}}, {{}, {}, test}},
        {{KestromCmd::kSnapshot, "&Snapshot", {}}, {{}, {}, snapshot}},
        // Shown and never enabled.
        {{KestromCmd::kAboutKestrom, "About Kes&trom...", {}},
         {[](const CKestromView&, int) { return false; }, nullptr, [](CKestromView&, int) {}}},
        // The panel's buttons.
        {{KestromCmd::kWriteCalibration, nullptr, {}}, {{}, {}, write}},
        {{KestromCmd::kReadCalibration, nullptr, {}}, {{}, {}, read}},
        {{KestromCmd::kVerifyCalibration, nullptr, {}}, {{}, {}, verify}},
        {{KestromCmd::kClearCalibration, nullptr, {}}, {{}, {}, clear}},
        {{KestromCmd::kReadKestromRam, nullptr, {}}, {{}, {}, readRam}},
    };
    return s_commands;
}

// The link opens the device the panel shows for the chosen port.
CEmulatorLink& CKestromView::LinkOnChosenPort() {
    // The path is looked up again for each command, so a device changed in the Options counts from
    // the next command on. encodeName turns it into the 8-bit form that the file system uses.
    CEmulatorLink& link = Link();
    link.m_strPortDevice =
        QFile::encodeName(ViewServices().PortPath(link.m_nComPort)).toStdString();
    return link;
}

void CKestromView::ShowResult(int nResult) {
    CEmulatorLink& link = Link();
    // A transfer this command started shows "Initializing" at once, whatever pass the worker
    // has reached meanwhile; the next tick shows where it is. (The operation's own result
    // says whether it started: asking the link whether it is busy would show "Communication
    // in progress".)
    if (nResult == LINK_STARTED) m_bWatchTransfer = true;
    // Both conditions matter. A transfer that has already ended falls through to RefreshStatus,
    // which polls it and, with m_bWatchTransfer set, can report a timeout. A refusal leaves the
    // flag alone, so a transfer started earlier is still watched.
    if (nResult == LINK_STARTED && link.IsTransferRunning()) {
        RefreshPortDevices();
        const std::string strText = FormatEmulatorStatus(STATUS_INITIALIZING, 0, 0);
        m_wndStatus->setText(QString::fromStdString(strText));
        return;
    }
    RefreshStatus();
}

void CKestromView::WritePatchFile() {
    COrvelDoc& doc = *Document();
    const int nReference = Link().m_nReferenceMemory;
    CChangePacket packet;
    // The packet is built before a file name is asked for, so a failure or refusal here ends the
    // command without a file dialog.
    if (BuildChangePacket(doc, nReference, doc.Prompts(), packet) != PACKET_BUILT) return;
    const std::optional<QString> strPath =
        ViewServices().FileDialogsFor().AskSaveFile(kPatchFilter, kPatchDefault, "eec", true);
    // An empty result means that no file was chosen; nothing has been written by then.
    if (!strPath) return;
    // The leading :: picks the global function; without it the name would find this method, which
    // takes no arguments. The status message appears just for PATCH_DONE.
    if (::WritePatchFile(doc, QFile::encodeName(*strPath).toStdString(), nReference, packet) ==
        PATCH_DONE)
        ViewServices().ShowStatusMessage(
            QString("Patch file written to %1").arg(QDir::toNativeSeparators(*strPath)));
}

void CKestromView::ReadPatchFile() {
    const std::optional<QString> strPath =
        ViewServices().FileDialogsFor().AskOpenFile(kPatchFilter);
    if (!strPath) return;
    // The document is touched only once a file has been chosen; its prompts go along for questions
    // during the read.
    COrvelDoc& doc = *Document();
    ::ReadPatchFile(doc, QFile::encodeName(*strPath).toStdString(), doc.Prompts());
}

// --- Registration ----------------------------------------------------------------------------

void CKestromView::PaintView(QPainter& painter, const QRect& rcArea) {
    // rcArea is both the part of the panel that is drawn and the place it is drawn at, so controls
    // outside it are left out.
    render(&painter, rcArea.topLeft(), QRegion(rcArea),
           QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

CViewKind KestromViewKind() {
    CViewKind kind;
    kind.nId = ViewKindId::kKestrom;
    kind.strCaption = "Kestrom";
    kind.nOpenCommand = Cmd::kKestrom;
    kind.factory = [](COrvelDoc& doc) -> CViewBase* { return new CKestromView(doc); };
    // Item() takes number and text from the command table, so a menu entry and its handler cannot
    // drift apart. The entries written out here are commands that the panel's table does not hold.
    const CViewCommands& c = CKestromView::Commands();
    kind.menu = {
        CMenuItem::Popup("&File", {c.Item(Cmd::kWriteEec),
                                   c.Item(Cmd::kReadEec),
                                   CMenuItem::Separator(),
                                   {"E&xit", Cmd::kAppExit, {}}}),
        CMenuItem::Popup("&View", {{"&Toolbar", Cmd::kViewToolbar, {}},
                                   {"&Status Bar", Cmd::kViewStatusBar, {}}}),
        CMenuItem::Popup("&Advanced", {c.Item(KestromCmd::kVerifyWrites), CMenuItem::Separator(),
                                       c.Item(KestromCmd::kReset), c.Item(KestromCmd::kTest),
                                       c.Item(KestromCmd::kSnapshot)}),
        CMenuItem::Popup("&Window", {{"&Cascade", Cmd::kWindowCascade, {}},
                                     {"&Tile", Cmd::kWindowTile, {}},
                                     {"&Arrange Icons", Cmd::kWindowArrange, {}}}),
        CMenuItem::Popup("&Help", {{"&About Tarvelo...", Cmd::kAppAbout, {}},
                                   c.Item(KestromCmd::kAboutKestrom)}),
    };
    return kind;
}

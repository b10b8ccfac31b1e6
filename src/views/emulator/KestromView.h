#pragma once

#include "views/common/CommandTableView.h"
#include "views/common/ViewKind.h"

#include <QTimer>

class CEmulatorLink;
class QComboBox;
class QLabel;
class QPushButton;

// Command numbers of the emulator panel's menu and the ids of its form controls.
namespace KestromCmd {
constexpr int kVerifyWrites = 32881;
constexpr int kReset = 32878;
constexpr int kTest = 32879;
constexpr int kSnapshot = 32883;
constexpr int kAboutKestrom = 32880;
constexpr int kWriteCalibration = 1074;
constexpr int kReadCalibration = 1079;
constexpr int kVerifyCalibration = 1083;
constexpr int kClearCalibration = 1080;
constexpr int kReadKestromRam = 1082;
} // namespace KestromCmd

// The emulator control panel: five buttons that start transfers on the project's emulator
// link, three lists bound to the link's settings and a status line that follows the running
// or last transfer. The panel keeps no link state: several panels on one project show the
// same settings (hint 1000) and the same status. Every transfer runs on the link's worker;
// the panel only polls it from its 250 ms timer, which also applies a finished transfer's
// result on this thread.
class CKestromView : public CCommandTableView<CKestromView> {
    Q_OBJECT
public:
    static constexpr int kStatusPeriodMs = 250;

    explicit CKestromView(COrvelDoc& doc, QWidget* pParent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(CDocView* pSender, int nHint, void* pObject) override;
    void OnFontChange(int nWhich) override;

    // The commands of the panel's menu and buttons: menu entries, enable and check rules and
    // handlers.
    static const CViewCommandTable<CKestromView>& Commands();
    // The panel is made of controls: its picture is the controls as the screen shows them.
    void PaintView(QPainter& painter, const QRect& rcArea) override;

    // The form's size in pixels: 192 x 115 dialog units of the panel's font.
    QSize FormSize() const;
    QString StatusText() const;
    QTimer& StatusTimer() { return m_Timer; }
    // Polls the link and shows its status; the timer calls this on every tick.
    void RefreshStatus();

    // Selected indexes of the three lists.
    int m_nReferenceIndex = 0;
    int m_nSizeIndex = 0;
    int m_nPortIndex = 0;
    bool m_bWatchTransfer = false; // a transfer the panel started has not been seen to end

private:
    CEmulatorLink& Link() const;
    void BuildForm();
    void PlaceControls();
    void LoadLists();
    void OnListChanged(QComboBox* pChanged);
    void RefreshPortDevices();
    void WritePatchFile();
    // The project's link, set to open the device the panel shows for the chosen port.
    CEmulatorLink& LinkOnChosenPort();
    // Shows what a transfer command's start gave (LINK_STARTED or a refusal).
    void ShowResult(int nResult);
    void ReadPatchFile();

    QTimer m_Timer;
    QLabel* m_wndStatus = nullptr;
    QComboBox* m_pReference = nullptr;
    QComboBox* m_pSize = nullptr;
    QComboBox* m_pPort = nullptr;
    QLabel* m_pPortDevice = nullptr;
    struct Button {
        int nId;
        QPushButton* pButton;
    };
    std::vector<Button> m_Buttons;
    std::vector<std::pair<QLabel*, QRect>>
        m_Labels; // fixed labels and their places in dialog units
};

CViewKind KestromViewKind();

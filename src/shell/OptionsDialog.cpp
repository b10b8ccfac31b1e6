/*
 * Edits a working copy of the display settings, m_values, and hands the result back through
 * Values. A chosen font goes into that copy at once, by way of ChooseFont and then SetTextFont or
 * SetGraphicFont, which also refresh the labels. The check boxes, radio groups and port fields
 * hold their own state until Values collects them. The settings passed in are never written, so
 * cancelling has no effect unless the caller takes Values anyway.
 */
#include "shell/OptionsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Both ends are allowed. The same limits clamp the size the font chooser opens with, test the
// chosen size and fill in the warning.
constexpr int kMinPoints = 6;
constexpr int kMaxPoints = 36;

// A button's id in the group is its position in texts, and that is the number Values returns, so
// reordering the texts changes what a stored setting selects. Object names count up from nFirstId:
// 1113 with two texts gives ctl1113 and ctl1114. An nChecked outside the list leaves no button
// checked.
QGroupBox* RadioGroup(const QString& strTitle, const QStringList& texts, QButtonGroup* pGroup,
                      int nChecked, int nFirstId, QWidget* pParent) {
    auto* pBox = new QGroupBox(strTitle, pParent);
    auto* pLayout = new QVBoxLayout(pBox);
    for (int i = 0; i < texts.size(); ++i) {
        auto* pRadio = new QRadioButton(texts[i], pBox);
        pRadio->setObjectName(QString("ctl%1").arg(nFirstId + i));
        pGroup->addButton(pRadio, i);
        pLayout->addWidget(pRadio);
        pRadio->setChecked(i == nChecked);
    }
    pLayout->addStretch();
    return pBox;
}
} // namespace

COptionsDialog::COptionsDialog(const CDisplaySettings& values, QWidget* pParent)
    : QDialog(pParent), m_values(values) {
    setWindowTitle("Options");
    auto* pTextButton = new QPushButton("&Text Font...", this);
    pTextButton->setObjectName("ctl1108");
    auto* pGraphicButton = new QPushButton("&Graphic Font...", this);
    pGraphicButton->setObjectName("ctl1120");
    m_pTextLabel = new QLabel(this);
    m_pTextLabel->setObjectName("ctl1119");
    m_pGraphicLabel = new QLabel(this);
    m_pGraphicLabel->setObjectName("ctl1121");
    // The chooser works on a copy of the record, and only an accepted choice is stored.
    connect(pTextButton, &QPushButton::clicked, this, [this] {
        CFontRecord record = m_values.m_TextFontRecord;
        if (ChooseFont(record, this)) SetTextFont(record);
    });
    connect(pGraphicButton, &QPushButton::clicked, this, [this] {
        CFontRecord record = m_values.m_GraphicFontRecord;
        if (ChooseFont(record, this)) SetGraphicFont(record);
    });

    m_pDoubleBuffer = new QCheckBox("&Double Buffer Graphics", this);
    m_pDoubleBuffer->setObjectName("ctl1109");
    m_pDoubleBuffer->setChecked(values.m_bDoubleBuffer);
    m_pNewProject = new QCheckBox("&New Project", this);
    m_pNewProject->setObjectName("ctl1118");
    m_pNewProject->setChecked(values.m_bNewProject);

    m_pMapGroup = new QButtonGroup(this);
    m_pFuncGroup = new QButtonGroup(this);
    m_pHexGroup = new QButtonGroup(this);
    // The name ranges of the three groups touch: 1110 to 1112, 1113 to 1114 and 1115 to 1117. A
    // fourth map choice would be named ctl1113, the same as the first function choice.
    auto* pMapBox = RadioGroup("Default &Map View", {"Numeric", "Graphic Mesh", "Graphic Solid"},
                               m_pMapGroup, values.m_nMapViewType, 1110, this);
    auto* pFuncBox = RadioGroup("Default &Function View", {"Numeric", "Graphic"}, m_pFuncGroup,
                                values.m_nFuncViewType, 1113, this);
    auto* pHexBox = RadioGroup("Default &Hex View", {"Byte", "Intel Word", "Motorola Word"},
                               m_pHexGroup, values.m_nHexViewType, 1115, this);

    auto* pPorts = new QGroupBox("Emulator &Ports", this);
    auto* pPortLayout = new QFormLayout(pPorts);
    for (int i = 0; i < 4; ++i) {
        m_pPort[i] = new QLineEdit(values.m_strPort[i], pPorts);
        m_pPort[i]->setObjectName(QString("port%1").arg(i + 1));
        pPortLayout->addRow(QString("COM%1").arg(i + 1), m_pPort[i]);
    }

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pFonts = new QGridLayout;
    pFonts->addWidget(pTextButton, 0, 0);
    pFonts->addWidget(m_pTextLabel, 0, 1);
    pFonts->addWidget(pGraphicButton, 1, 0);
    pFonts->addWidget(m_pGraphicLabel, 1, 1);
    pFonts->setColumnStretch(1, 1);
    auto* pChecks = new QHBoxLayout;
    pChecks->addWidget(m_pDoubleBuffer);
    pChecks->addWidget(m_pNewProject);
    pChecks->addStretch();
    auto* pModes = new QHBoxLayout;
    pModes->addWidget(pMapBox);
    pModes->addWidget(pFuncBox);
    pModes->addWidget(pHexBox);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pFonts);
    pLayout->addLayout(pChecks);
    pLayout->addLayout(pModes);
    pLayout->addWidget(pPorts);
    pLayout->addWidget(pButtons);
    // Fills both font labels, which have no text until now; it has to come after they are created.
    RefreshLabels();
}

CDisplaySettings COptionsDialog::Values() const {
    CDisplaySettings v = m_values;
    v.m_bDoubleBuffer = m_pDoubleBuffer->isChecked();
    v.m_bNewProject = m_pNewProject->isChecked();
    // checkedId gives -1 when no button is checked; max turns that into 0, the first choice. The
    // same holds for the next two groups.
    v.m_nMapViewType = std::max(0, m_pMapGroup->checkedId());
    v.m_nFuncViewType = std::max(0, m_pFuncGroup->checkedId());
    v.m_nHexViewType = std::max(0, m_pHexGroup->checkedId());
    // Surrounding blanks are cut, so a field holding only spaces comes back as an empty string.
    for (int i = 0; i < 4; ++i)
        v.m_strPort[i] = m_pPort[i]->text().trimmed();
    return v;
}

void COptionsDialog::SetTextFont(const CFontRecord& record) {
    m_values.SetTextFont(record);
    RefreshLabels();
}

void COptionsDialog::SetGraphicFont(const CFontRecord& record) {
    m_values.SetGraphicFont(record);
    RefreshLabels();
}

QString COptionsDialog::TextFontLabel() const {
    return m_pTextLabel->text();
}
QString COptionsDialog::GraphicFontLabel() const {
    return m_pGraphicLabel->text();
}

// The size in points depends on the screen's resolution; ChooseFont converts with the same
// ScreenDpiY, so label and chooser agree. A 10 point Arial record reads "10 pt  Arial".
QString COptionsDialog::FontLabel(const CFontRecord& record) {
    return QString("%1 pt  %2")
        .arg(record.PointSize(ScreenDpiY()))
        .arg(QString::fromStdString(record.m_strFace));
}

void COptionsDialog::RefreshLabels() {
    m_pTextLabel->setText(FontLabel(m_values.m_TextFontRecord));
    m_pGraphicLabel->setText(FontLabel(m_values.m_GraphicFontRecord));
}

// Asks until the user cancels or picks a size within the limits. The record is both the starting
// font and the result; it is written only just before returning true, so after a cancel it is
// unchanged.
bool COptionsDialog::ChooseFont(CFontRecord& record, QWidget* pParent) {
    const int nDpi = ScreenDpiY();
    QFont current = record.ToFont();
    // The chooser lists installed families only: open it on the family that really draws
    // the font (a face such as "Courier New" resolves to a metric-compatible one), so OK
    // without a change gives the same font back instead of the chooser's first entry.
    const QString strInUse = QFontInfo(current).family();
    current.setFamily(strInUse);
    // A stored size outside the limits opens at the nearest allowed one: 4 points opens as 6, 48
    // as 36. Pressing OK then stores the clamped size.
    current.setPointSize(std::clamp(record.PointSize(nDpi), kMinPoints, kMaxPoints));
    for (;;) {
        QFontDialog dialog(current, pParent);
        // Qt's own dialog is needed because the loop below finds the effects box among its child
        // widgets, as the group box that contains check boxes.
        dialog.setOption(QFontDialog::DontUseNativeDialog);
        dialog.setOption(QFontDialog::ScalableFonts);
        // No effects: underline and strike-out are not part of a view font. The sample
        // stays.
        for (QGroupBox* pBox : dialog.findChildren<QGroupBox*>())
            if (!pBox->findChildren<QCheckBox*>().isEmpty()) pBox->hide();
        if (dialog.exec() != QDialog::Accepted) return false;
        QFont chosen = dialog.selectedFont();
        // pointSize is -1 for a font sized in pixels, so such a font fails the range test as well
        // and the user is asked again.
        const int nPoints = chosen.pointSize();
        if (nPoints >= kMinPoints && nPoints <= kMaxPoints) {
            // Hiding the effects box does not clear effects the starting font already had, so they
            // are taken off here before the record is made.
            chosen.setUnderline(false);
            chosen.setStrikeOut(false);
            CFontRecord chosenRecord = CFontRecord::FromFont(chosen, nDpi);
            // The family the record's face resolved to keeps the record's own face name.
            if (chosen.family() == strInUse) chosenRecord.m_strFace = record.m_strFace;
            record = chosenRecord;
            return true;
        }
        QMessageBox::warning(
            pParent, "Options",
            QString("Please choose a size from %1 to %2 points.").arg(kMinPoints).arg(kMaxPoints));
        // The next round opens on the refused font, so the chosen family and style are kept and
        // only the size needs correcting.
        current = chosen;
    }
}

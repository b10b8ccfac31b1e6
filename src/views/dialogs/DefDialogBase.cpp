/*
 * Supplies the common machinery of the definition dialogs: making numbered controls, laying them
 * out as label and field pairs, and turning their contents back into stored values. A derived
 * constructor builds its fields with the helpers here and adds Buttons(). OK then runs accept(),
 * which repairs the plain texts and, if none had to change, calls the derived TakeFields. Number
 * fields carry a mark that keeps them out of the text repair. A combo shows a stored value outside
 * its list as blank, and TypeOf and IndexOf give the old value back for a blank one.
 */
#include "views/dialogs/DefDialogBase.h"

#include "base/TokenFile.h"
#include "base/UserPrompts.h"
#include "resources/Scaling.h"
#include "resources/ValueDef.h"
#include "views/common/NumberField.h"
#include "views/common/StatePictures.h"
#include "views/common/ViewServices.h"

#include <QCheckBox>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <string>

namespace {
// Shared by the control makers and Control(), so a control can be found by its number: id 1000 is
// named ctl1000.
QString Id(int nId) {
    return QString("ctl%1").arg(nId);
}
} // namespace

CDefDialogBase::CDefDialogBase(const QString& strCaption, int nDialogId, QWidget* pParent)
    : QDialog(pParent) {
    setWindowTitle(strCaption);
    setObjectName(QString("dialog%1").arg(nDialogId));
}

void CDefDialogBase::accept() {
    // Runs before TakeFields because that reads the same edits; a changed text ends this OK so
    // that the user sees it first.
    if (!MakeTextsStorable()) return;
    if (TakeFields()) QDialog::accept();
}

// Repairs the texts in place and returns true only when none had to change. A repaired text passes
// unaltered the next time, so a second OK gets through unless a new edit breaks a rule.
bool CDefDialogBase::MakeTextsStorable() {
    bool bChanged = false;
    for (QLineEdit* pEdit : findChildren<QLineEdit*>()) {
        if (pEdit->property(kNumberField).toBool()) continue;
        const QString strText = pEdit->text();
        QString strFixed = strText;
        strFixed.replace('"', '\'').replace('\r', ' ').replace('\n', ' ');
        // Stored as Latin-1 when every character fits (one byte each), else as UTF-8.
        const bool bLatin1 = std::all_of(strFixed.begin(), strFixed.end(),
                                         [](QChar c) { return c.unicode() <= 0xFF; });
        const auto bytes = [bLatin1](const QString& str) {
            return bLatin1 ? static_cast<size_t>(str.size())
                           : static_cast<size_t>(str.toUtf8().size());
        };
        // The limit counts bytes, not characters: "é€" takes 2 + 3 = 5, since the euro sign lies
        // above 0xFF and makes the whole text UTF-8, while "éa" fits Latin-1 and takes 2.
        // Characters go from the end until the text fits.
        while (!strFixed.isEmpty() && bytes(strFixed) > CTokenFile::kMaxTextLength)
            strFixed.chop(1);
        if (strFixed == strText) continue;
        pEdit->setText(strFixed);
        bChanged = true;
    }
    if (bChanged)
        ViewServices().Prompts().ShowMessage(
            "Some texts were changed so that the definition file can hold them: double "
            "quotes became apostrophes, line breaks blanks, and texts longer than " +
            std::to_string(CTokenFile::kMaxTextLength) +
            " bytes were shortened. Check them and press OK again.");
    return !bChanged;
}

// Gives nullptr for an id that no control of the dialog carries.
QWidget* CDefDialogBase::Control(int nId) const {
    return findChild<QWidget*>(Id(nId));
}

QLineEdit* CDefDialogBase::Edit(int nId, const QString& strText) {
    auto* pEdit = new QLineEdit(strText, this);
    pEdit->setObjectName(Id(nId));
    return pEdit;
}

QLineEdit* CDefDialogBase::NumberEdit(int nId, const QString& strText) {
    QLineEdit* pEdit = Edit(nId, strText);
    pEdit->setProperty(kNumberField, true);
    return pEdit;
}

QLineEdit* CDefDialogBase::AddressEdit(int nId, int nAddress) {
    return NumberEdit(nId, NumberField::FormatAddress(nAddress));
}

QLineEdit* CDefDialogBase::IntEdit(int nId, int nValue) {
    return NumberEdit(nId, QString::number(nValue));
}

QLineEdit* CDefDialogBase::RealEdit(int nId, double dValue) {
    return NumberEdit(nId, NumberField::FormatReal(dValue));
}

QComboBox* CDefDialogBase::Combo(int nId, const QStringList& items, int nIndex) {
    auto* pCombo = new QComboBox(this);
    pCombo->setObjectName(Id(nId));
    pCombo->addItems(items);
    // An index outside the list becomes -1, a blank combo: of three items, 2 selects the last and
    // 3 selects nothing.
    pCombo->setCurrentIndex(nIndex >= 0 && nIndex < items.size() ? nIndex : -1);
    return pCombo;
}

QComboBox* CDefDialogBase::TypeCombo(int nId, int nCode) {
    QStringList items;
    for (const char* pszText : DataTypeCodes::kTexts)
        items << pszText;
    // A code outside the table shows no selection.
    return Combo(nId, items, DataTypeCodes::IndexOf(nCode));
}

QComboBox* CDefDialogBase::FormulaCombo(int nId, int nFormula) {
    QStringList items;
    for (const char* pszText : kFormulaTexts)
        items << pszText;
    // The stored formula is itself the row number, unlike the type codes, which TypeCombo and
    // TypeOf translate through DataTypeCodes.
    return Combo(nId, items, nFormula);
}

QComboBox* CDefDialogBase::LevelCombo(int nId, int nLevel) {
    QStringList items;
    for (const char* pszText : kLevelNames)
        items << pszText;
    return Combo(nId, items, nLevel);
}

QCheckBox* CDefDialogBase::Check(int nId, const QString& strText, bool bChecked) {
    auto* pCheck = new QCheckBox(strText, this);
    pCheck->setObjectName(Id(nId));
    pCheck->setChecked(bChecked);
    return pCheck;
}

void CDefDialogBase::AddRow(QGridLayout* pGrid, int nRow, int nCol, const QString& strLabel,
                            QWidget* pField) {
    auto* pLabel = new QLabel(strLabel, this);
    pLabel->setBuddy(pField);
    pGrid->addWidget(pLabel, nRow, nCol);
    // A pair takes two columns, so a second pair in the same row starts at column 2.
    pGrid->addWidget(pField, nRow, nCol + 1);
}

void CDefDialogBase::AddWideRow(QGridLayout* pGrid, int nRow, int nCol, const QString& strLabel,
                                QWidget* pField, int nSpan) {
    auto* pLabel = new QLabel(strLabel, this);
    pLabel->setBuddy(pField);
    pGrid->addWidget(pLabel, nRow, nCol);
    // With nCol 0 and nSpan 3 the field covers columns 1 to 3, as wide as two ordinary pairs less
    // the first label.
    pGrid->addWidget(pField, nRow, nCol + 1, 1, nSpan);
}

void CDefDialogBase::TabChain(std::initializer_list<QWidget*> widgets) {
    QWidget* pPrevious = nullptr;
    for (QWidget* pWidget : widgets) {
        // Qt links two widgets at a time: {a, b, c} gives a to b, then b to c.
        if (pPrevious) setTabOrder(pPrevious, pWidget);
        pPrevious = pWidget;
    }
}

QDialogButtonBox* CDefDialogBase::Buttons() {
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The slot is virtual, so this reaches the accept() above with its checks and not the plain
    // QDialog one.
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    pButtons->button(QDialogButtonBox::Ok)->setDefault(true);
    return pButtons;
}

int CDefDialogBase::TypeOf(const QComboBox* pCombo, int nOld) {
    const int nCode = DataTypeCodes::CodeAt(pCombo->currentIndex());
    return nCode < 0 ? nOld : nCode;
}

int CDefDialogBase::IndexOf(const QComboBox* pCombo, int nOld) {
    return pCombo->currentIndex() < 0 ? nOld : pCombo->currentIndex();
}

// The dialog owns the controls; the returned struct only points at them, for TakeScaling to read
// later.
CValueDefFields CDefDialogBase::ScalingFields(const CValueDef& scaling,
                                              const ValueDefFieldIds& ids) {
    CValueDefFields f;
    f.pType = TypeCombo(ids.nType, scaling.m_nType);
    f.pUnits = Edit(ids.nUnits, DisplayText(scaling.m_strUnits));
    f.pFormat = Edit(ids.nFormat, DisplayText(scaling.m_strFormat));
    f.pAdjust = IntEdit(ids.nAdjust, scaling.m_nAdjust);
    f.pAltAdjust = IntEdit(ids.nAltAdjust, scaling.m_nAltAdjust);
    f.pFormula = FormulaCombo(ids.nFormula, scaling.m_nFormula);
    f.pScale = RealEdit(ids.nScale, scaling.m_dScale);
    f.pOffset = RealEdit(ids.nOffset, scaling.m_dOffset);
    return f;
}

CValueDefFields CDefDialogBase::ScalingFields(const CRangedValueDef& scaling,
                                              const ValueDefFieldIds& ids) {
    // The cast picks the plain overload; without it the call would choose this method again and
    // never end.
    CValueDefFields f = ScalingFields(static_cast<const CValueDef&>(scaling), ids);
    f.pMin = RealEdit(ids.nMin, scaling.m_dMin);
    f.pMax = RealEdit(ids.nMax, scaling.m_dMax);
    return f;
}

// Parses the four numbers before writing anything, so a false return leaves the definition
// untouched. A blank type or formula keeps its old value.
bool CDefDialogBase::TakeScaling(const CValueDefFields& f, CValueDef& out) {
    const auto adjust = NumberField::TakeIntD(f.pAdjust);
    if (!adjust) return false;
    const auto altAdjust = NumberField::TakeIntD(f.pAltAdjust);
    if (!altAdjust) return false;
    const auto scale = NumberField::TakeDefinitionReal(f.pScale);
    if (!scale) return false;
    const auto offset = NumberField::TakeDefinitionReal(f.pOffset);
    if (!offset) return false;
    out.m_nType = TypeOf(f.pType, out.m_nType);
    out.m_strUnits = DefinitionBytes(f.pUnits->text(), out.m_strUnits);
    out.m_strFormat = DefinitionBytes(f.pFormat->text(), out.m_strFormat);
    out.m_nAdjust = *adjust;
    out.m_nAltAdjust = *altAdjust;
    out.m_nFormula = IndexOf(f.pFormula, out.m_nFormula);
    out.m_dScale = *scale;
    out.m_dOffset = *offset;
    return true;
}

bool CDefDialogBase::TakeScaling(const CValueDefFields& f, CRangedValueDef& out) {
    // Works on a copy because the plain overload writes its fields before the limits are parsed; a
    // minimum or maximum that fails then leaves the caller's definition as it was.
    CRangedValueDef taken = out;
    if (!TakeScaling(f, static_cast<CValueDef&>(taken))) return false;
    const auto dMin = NumberField::TakeDefinitionReal(f.pMin);
    if (!dMin) return false;
    const auto dMax = NumberField::TakeDefinitionReal(f.pMax);
    if (!dMax) return false;
    taken.m_dMin = *dMin;
    taken.m_dMax = *dMax;
    out = taken;
    return true;
}

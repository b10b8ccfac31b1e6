#include "views/dialogs/ParamDefDialog.h"

#include "resources/ParamRes.h"
#include "views/common/NumberField.h"
#include "views/common/StatePictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace NumberField;

CParamDefDialog::CParamDefDialog(CParamRes& item, QWidget* pParent)
    : CDefDialogBase("Parameter Definition", 137, pParent), m_item(item) {
    m_pName = Edit(1000, DisplayText(item.m_strName));
    m_pAddress = AddressEdit(1001, item.m_nAddress);
    m_pUnits = Edit(1024, DisplayText(item.m_strUnits));
    m_pAdjust = IntEdit(1060, item.m_nAdjust);
    m_pAltAdjust = IntEdit(1061, item.m_nAltAdjust);
    m_pType = TypeCombo(1026, item.m_nType);
    QLineEdit* pStartBit = IntEdit(1058, 0);
    QLineEdit* pEndBit = IntEdit(1059, 0);
    pStartBit->setEnabled(false);
    pEndBit->setEnabled(false);
    m_pFormat = Edit(1030, DisplayText(item.m_strFormat));
    m_pFormula = FormulaCombo(1027, item.m_nFormula);
    m_pScale = RealEdit(1014, item.m_dScale);
    m_pOffset = RealEdit(1015, item.m_dOffset);
    auto* pEnumeration = new QPushButton("&Enumeration...", this);
    pEnumeration->setObjectName("ctl1056");
    pEnumeration->setEnabled(false);
    m_pId = Edit(1073, DisplayText(item.m_strId));
    m_pLevel = LevelCombo(1085, item.m_nLevel);
    m_pKestrom = Check(1086, "Kestrom", item.m_bKestrom);
    m_pKestrom->hide();

    auto* pGrid = new QGridLayout;
    AddWideRow(pGrid, 0, 0, "Name", m_pName, 3);
    AddRow(pGrid, 1, 0, "Address", m_pAddress);
    AddRow(pGrid, 1, 2, "ID", m_pId);
    AddRow(pGrid, 2, 0, "Units", m_pUnits);
    AddRow(pGrid, 2, 2, "Level", m_pLevel);
    AddRow(pGrid, 3, 0, "Adjust", m_pAdjust);
    AddRow(pGrid, 3, 2, "Alt Adjust", m_pAltAdjust);
    AddRow(pGrid, 4, 0, "Data Type", m_pType);
    AddRow(pGrid, 4, 2, "Format", m_pFormat);
    AddRow(pGrid, 5, 0, "Start Bit", pStartBit);
    AddRow(pGrid, 5, 2, "End Bit", pEndBit);

    auto* pMath = new QGroupBox("Formula", this);
    auto* pMathGrid = new QGridLayout(pMath);
    pMathGrid->addWidget(m_pFormula, 0, 0, 1, 4);
    AddRow(pMathGrid, 1, 0, "&Scale", m_pScale);
    AddRow(pMathGrid, 1, 2, "&Offset", m_pOffset);

    auto* pBottom = new QHBoxLayout;
    pBottom->addWidget(pEnumeration);
    pBottom->addStretch();
    pBottom->addWidget(Buttons());
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pGrid);
    pLayout->addWidget(pMath);
    pLayout->addWidget(m_pKestrom);
    pLayout->addLayout(pBottom);
    TabChain({m_pName, m_pAddress, m_pId, m_pUnits, m_pLevel, m_pAdjust, m_pAltAdjust, m_pType,
              m_pFormat, m_pFormula, m_pScale, m_pOffset});
}

bool CParamDefDialog::TakeFields() {
    const auto address = TakeIntI(m_pAddress);
    if (!address) return false;
    const auto adjust = TakeIntD(m_pAdjust);
    if (!adjust) return false;
    const auto altAdjust = TakeIntD(m_pAltAdjust);
    if (!altAdjust) return false;
    const auto scale = TakeDefinitionReal(m_pScale);
    if (!scale) return false;
    const auto offset = TakeDefinitionReal(m_pOffset);
    if (!offset) return false;
    m_item.m_strName = DefinitionBytes(m_pName->text(), m_item.m_strName);
    m_item.m_nAddress = *address;
    m_item.m_strUnits = DefinitionBytes(m_pUnits->text(), m_item.m_strUnits);
    m_item.m_nAdjust = *adjust;
    m_item.m_nAltAdjust = *altAdjust;
    m_item.m_nType = TypeOf(m_pType, m_item.m_nType);
    m_item.m_strFormat = DefinitionBytes(m_pFormat->text(), m_item.m_strFormat);
    m_item.m_nFormula = IndexOf(m_pFormula, m_item.m_nFormula);
    m_item.m_dScale = *scale;
    m_item.m_dOffset = *offset;
    m_item.m_strId = DefinitionBytes(m_pId->text(), m_item.m_strId);
    m_item.m_nLevel = IndexOf(m_pLevel, m_item.m_nLevel);
    m_item.m_bKestrom = m_pKestrom->isChecked();
    return true;
}

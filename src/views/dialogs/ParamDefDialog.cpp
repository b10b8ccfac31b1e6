/*
 * Builds the form for a parameter's address, scaling, ID and level, and writes the input back to
 * the caller's parameter. The constructor makes the controls, lays them out and sets the tab
 * order; the base class calls TakeFields on OK. There the address and the scaling, the inputs that
 * can be refused, are parsed first, and m_item is written only after both passed.
 */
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
    // nMin and nMax are left at their default 0, since a parameter has no display range;
    // m_scaling.pMin and pMax must therefore not be used here.
    m_scaling = ScalingFields(item, {.nType = 1026,
                                     .nUnits = 1024,
                                     .nFormat = 1030,
                                     .nAdjust = 1060,
                                     .nAltAdjust = 1061,
                                     .nFormula = 1027,
                                     .nScale = 1014,
                                     .nOffset = 1015});
    QLineEdit* pStartBit = IntEdit(1058, 0);
    QLineEdit* pEndBit = IntEdit(1059, 0);
    pStartBit->setEnabled(false);
    pEndBit->setEnabled(false);
    auto* pEnumeration = new QPushButton("&Enumeration...", this);
    // The button does not come from one of the base's helpers, so its control name is set by hand
    // in the same "ctl" form.
    pEnumeration->setObjectName("ctl1056");
    pEnumeration->setEnabled(false);
    m_pId = Edit(1073, DisplayText(item.m_strId));
    m_pLevel = LevelCombo(1085, item.m_nLevel);
    m_pKestrom = Check(1086, "Kestrom", item.m_bKestrom);
    // Hidden, yet read back in TakeFields, so the flag outlasts an OK without being shown.
    m_pKestrom->hide();

    auto* pGrid = new QGridLayout;
    AddWideRow(pGrid, 0, 0, "Name", m_pName, 3);
    AddRow(pGrid, 1, 0, "Address", m_pAddress);
    AddRow(pGrid, 1, 2, "ID", m_pId);
    AddRow(pGrid, 2, 0, "Units", m_scaling.pUnits);
    AddRow(pGrid, 2, 2, "Level", m_pLevel);
    AddRow(pGrid, 3, 0, "Adjust", m_scaling.pAdjust);
    AddRow(pGrid, 3, 2, "Alt Adjust", m_scaling.pAltAdjust);
    AddRow(pGrid, 4, 0, "Data Type", m_scaling.pType);
    AddRow(pGrid, 4, 2, "Format", m_scaling.pFormat);
    AddRow(pGrid, 5, 0, "Start Bit", pStartBit);
    AddRow(pGrid, 5, 2, "End Bit", pEndBit);

    auto* pMath = new QGroupBox("Formula", this);
    auto* pMathGrid = new QGridLayout(pMath);
    pMathGrid->addWidget(m_scaling.pFormula, 0, 0, 1, 4);
    AddRow(pMathGrid, 1, 0, "&Scale", m_scaling.pScale);
    AddRow(pMathGrid, 1, 2, "&Offset", m_scaling.pOffset);

    auto* pBottom = new QHBoxLayout;
    pBottom->addWidget(pEnumeration);
    pBottom->addStretch();
    pBottom->addWidget(Buttons());
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pGrid);
    pLayout->addWidget(pMath);
    pLayout->addWidget(m_pKestrom);
    pLayout->addLayout(pBottom);
    // Follows the rows on screen, not the order of creation: ScalingFields makes the data type
    // first, but it stands below Alt Adjust, and the ID is made after the scaling but shown beside
    // the address.
    TabChain({m_pName, m_pAddress, m_pId, m_scaling.pUnits, m_pLevel, m_scaling.pAdjust,
              m_scaling.pAltAdjust, m_scaling.pType, m_scaling.pFormat, m_scaling.pFormula,
              m_scaling.pScale, m_scaling.pOffset});
}

bool CParamDefDialog::TakeFields() {
    const auto address = TakeIntI(m_pAddress);
    if (!address) return false;
    // Works on a copy, so a scaling refused halfway leaves the parameter alone.
    CValueDef scaling = m_item;
    if (!TakeScaling(m_scaling, scaling)) return false;
    m_item.m_strName = DefinitionBytes(m_pName->text(), m_item.m_strName);
    m_item.m_nAddress = *address;
    // Replaces just the scaling part of the parameter; its name, address, ID and level are stored
    // one by one.
    static_cast<CValueDef&>(m_item) = scaling;
    m_item.m_strId = DefinitionBytes(m_pId->text(), m_item.m_strId);
    // Keeps the old level when nothing is chosen.
    m_item.m_nLevel = IndexOf(m_pLevel, m_item.m_nLevel);
    m_item.m_bKestrom = m_pKestrom->isChecked();
    return true;
}

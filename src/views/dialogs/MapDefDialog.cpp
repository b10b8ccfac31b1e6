/*
 * Builds the form for a map's address, scaling, columns, rows and display options, and writes the
 * input back to the caller's map. The constructor makes the controls, lays them out in two halves
 * and then fixes the tab order; MakeAxis builds the column and row groups alike and leaves their
 * controls in m_cols and m_rows. TakeFields parses every number into a local before it touches
 * m_item, so a refused field leaves the whole map unchanged. Texts, choices and check boxes cannot
 * be refused and are read during the final store.
 */
#include "views/dialogs/MapDefDialog.h"

#include "resources/MapRes.h"
#include "views/common/NumberField.h"
#include "views/common/StatePictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace NumberField;

namespace {
// Count, Step, Units, Name, Labels, Label Link, Label Spacing, picked by position in MakeAxis.
// Units comes before Name here although the form shows Name first: index 2 is Units (1017 for
// columns, 1019 for rows), index 3 is Name (1023 and 1022).
constexpr int kColumnIds[7] = {1002, 1028, 1017, 1023, 1016, 1069, 1070};
constexpr int kRowIds[7] = {1003, 1029, 1019, 1022, 1018, 1071, 1072};
} // namespace

// Fills axis for TakeFields and TabChain. The four texts have the same type, so a call that swaps
// two of them still compiles; they must come as units, name, labels, link. Of nOptions only the
// label spacing bit is shown.
QWidget* CMapDefDialog::MakeAxis(const QString& strTitle, Axis& axis, const int nIds[7], int nCount,
                                 int nStep, const std::string& strUnits, const std::string& strName,
                                 const std::string& strLabels, const std::string& strLink,
                                 int nOptions) {
    auto* pBox = new QGroupBox(strTitle, this);
    auto* pGrid = new QGridLayout(pBox);
    axis.pCount = IntEdit(nIds[0], nCount);
    axis.pStep = IntEdit(nIds[1], nStep);
    axis.pUnits = Edit(nIds[2], DisplayText(strUnits));
    axis.pName = Edit(nIds[3], DisplayText(strName));
    axis.pLabels = Edit(nIds[4], DisplayText(strLabels));
    axis.pLink = Edit(nIds[5], DisplayText(strLink));
    axis.pSpacing = Check(nIds[6], "Label Spacing", (nOptions & CMapRes::kOptionLabelSpacing) != 0);
    AddRow(pGrid, 0, 0, "Count", axis.pCount);
    AddRow(pGrid, 0, 2, "Step", axis.pStep);
    AddWideRow(pGrid, 1, 0, "Name", axis.pName, 3);
    AddWideRow(pGrid, 2, 0, "Units", axis.pUnits, 3);
    AddWideRow(pGrid, 3, 0, "Labels", axis.pLabels, 3);
    AddRow(pGrid, 4, 0, "Label Link", axis.pLink);
    pGrid->addWidget(axis.pSpacing, 4, 2, 1, 2);
    // The two field columns share the spare width equally; the label columns 0 and 2 keep their
    // natural size.
    pGrid->setColumnStretch(1, 1);
    pGrid->setColumnStretch(3, 1);
    // Keeps the field at least as wide as a list of eight short labels in the current font.
    axis.pLabels->setMinimumWidth(
        axis.pLabels->fontMetrics().horizontalAdvance("0|10|20|30|40|50|60|70"));
    return pBox;
}

CMapDefDialog::CMapDefDialog(CMapRes& item, QWidget* pParent)
    : CDefDialogBase("Map Definition", 130, pParent), m_item(item) {
    m_pName = Edit(1000, DisplayText(item.m_strName));
    m_pId = Edit(1073, DisplayText(item.m_strId));
    m_pAddress = AddressEdit(1001, item.m_nAddress);
    m_scaling = ScalingFields(item, {.nType = 1026,
                                     .nUnits = 1024,
                                     .nFormat = 1030,
                                     .nAdjust = 1060,
                                     .nAltAdjust = 1061,
                                     .nFormula = 1027,
                                     .nScale = 1014,
                                     .nOffset = 1015,
                                     .nMin = 1007,
                                     .nMax = 1008});
    m_pBrowse = Check(1025, "Browse", item.m_bBrowse);
    m_pRotate = IntEdit(1127, item.m_nRotateY);
    m_pLevel = LevelCombo(1085, item.m_nLevel);
    m_pKestrom = Check(1086, "Kestrom", item.m_bKestrom);
    // Kept out of sight and out of the tab chain, but TakeFields still reads it, so the flag
    // passes through an OK unchanged.
    m_pKestrom->hide();

    auto* pTop = new QGridLayout;
    AddWideRow(pTop, 0, 0, "&Name", m_pName, 3);
    AddRow(pTop, 1, 0, "&Address", m_pAddress);
    AddRow(pTop, 1, 2, "ID", m_pId);
    AddRow(pTop, 2, 0, "Data Type", m_scaling.pType);
    AddRow(pTop, 2, 2, "Units", m_scaling.pUnits);
    AddRow(pTop, 3, 0, "Format", m_scaling.pFormat);
    AddRow(pTop, 3, 2, "Level", m_pLevel);
    AddRow(pTop, 4, 0, "Adjust", m_scaling.pAdjust);
    AddRow(pTop, 4, 2, "Alt Adjust", m_scaling.pAltAdjust);

    auto* pMath = new QGroupBox("Formula", this);
    auto* pMathGrid = new QGridLayout(pMath);
    pMathGrid->addWidget(m_scaling.pFormula, 0, 0, 1, 4);
    AddRow(pMathGrid, 1, 0, "&Scale", m_scaling.pScale);
    AddRow(pMathGrid, 1, 2, "&Offset", m_scaling.pOffset);
    AddRow(pMathGrid, 2, 0, "Mi&n", m_scaling.pMin);
    AddRow(pMathGrid, 2, 2, "Ma&x", m_scaling.pMax);

    // Both MakeAxis calls must come before TabChain, which uses the pointers they store; until
    // then m_cols and m_rows hold only nulls.
    QWidget* pCols =
        MakeAxis("Columns", m_cols, kColumnIds, item.m_nCols, item.m_nColStep, item.m_strColUnits,
                 item.m_strColName, item.m_strColLabels, item.m_strColLink, item.m_nColOptions);
    QWidget* pRows =
        MakeAxis("Rows", m_rows, kRowIds, item.m_nRows, item.m_nRowStep, item.m_strRowUnits,
                 item.m_strRowName, item.m_strRowLabels, item.m_strRowLink, item.m_nRowOptions);

    auto* pOther = new QGridLayout;
    pOther->addWidget(m_pBrowse, 0, 0);
    AddRow(pOther, 0, 1, "Default Y Rotation", m_pRotate);
    // Column 3 is empty and takes the spare width, which keeps the check box and the rotation
    // field together on the left.
    pOther->setColumnStretch(3, 1);

    auto* pLeft = new QVBoxLayout;
    pLeft->addLayout(pTop);
    pLeft->addWidget(pMath);
    pLeft->addLayout(pOther);
    // Takes up the extra height when the axis groups on the right are taller, so the fields stay
    // at the top.
    pLeft->addStretch();
    auto* pRight = new QVBoxLayout;
    pRight->addWidget(pCols);
    pRight->addWidget(pRows);
    auto* pBody = new QHBoxLayout;
    pBody->addLayout(pLeft);
    pBody->addLayout(pRight);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pBody);
    pLayout->addWidget(m_pKestrom);
    pLayout->addWidget(Buttons());
    // Needed because Qt otherwise tabs in the order the controls were created, which differs from
    // the layout: m_pId is made before m_pAddress, and the units of an axis before its name. A
    // control added to the form needs a place here too.
    TabChain({m_pName,
              m_pAddress,
              m_pId,
              m_scaling.pType,
              m_scaling.pUnits,
              m_scaling.pFormat,
              m_pLevel,
              m_scaling.pAdjust,
              m_scaling.pAltAdjust,
              m_scaling.pFormula,
              m_scaling.pScale,
              m_scaling.pOffset,
              m_scaling.pMin,
              m_scaling.pMax,
              m_pBrowse,
              m_pRotate,
              m_cols.pCount,
              m_cols.pStep,
              m_cols.pName,
              m_cols.pUnits,
              m_cols.pLabels,
              m_cols.pLink,
              m_cols.pSpacing,
              m_rows.pCount,
              m_rows.pStep,
              m_rows.pName,
              m_rows.pUnits,
              m_rows.pLabels,
              m_rows.pLink,
              m_rows.pSpacing});
}

// Returns at the first number that does not parse, in the order of the reads below. The rotation
// comes last, so a bad column count is met before a bad rotation. New numeric fields belong in
// this first half, before anything is stored.
bool CMapDefDialog::TakeFields() {
    const auto address = TakeIntI(m_pAddress);
    if (!address) return false;
    // A copy of the map's present scaling: TakeScaling may change it freely, and what it does not
    // set keeps its old value.
    CRangedValueDef scaling = m_item;
    if (!TakeScaling(m_scaling, scaling)) return false;
    const auto cols = TakeIntD(m_cols.pCount);
    if (!cols) return false;
    const auto colStep = TakeIntD(m_cols.pStep);
    if (!colStep) return false;
    const auto rows = TakeIntD(m_rows.pCount);
    if (!rows) return false;
    const auto rowStep = TakeIntD(m_rows.pStep);
    if (!rowStep) return false;
    // The one number here with limits of its own; the others only have to parse.
    const auto rotate = TakeIntRange(m_pRotate, -180, 360);
    if (!rotate) return false;

    CMapRes& m = m_item;
    m.m_strName = DefinitionBytes(m_pName->text(), m.m_strName);
    m.m_strId = DefinitionBytes(m_pId->text(), m.m_strId);
    m.m_nAddress = *address;
    // Assigns only the scaling part of the map; without the cast to the base the other members
    // would be involved as well.
    static_cast<CRangedValueDef&>(m) = scaling;
    m.m_nCols = *cols;
    m.m_nColStep = *colStep;
    m.m_strColUnits = DefinitionBytes(m_cols.pUnits->text(), m.m_strColUnits);
    m.m_strColName = DefinitionBytes(m_cols.pName->text(), m.m_strColName);
    m.m_strColLabels = DefinitionBytes(m_cols.pLabels->text(), m.m_strColLabels);
    m.m_strColLink = DefinitionBytes(m_cols.pLink->text(), m.m_strColLink);
    // Only bit 0 is the dialog's; the other option bits are kept as they were.
    m.m_nColOptions = (m.m_nColOptions & ~CMapRes::kOptionLabelSpacing) |
                      (m_cols.pSpacing->isChecked() ? CMapRes::kOptionLabelSpacing : 0);
    m.m_nRows = *rows;
    m.m_nRowStep = *rowStep;
    m.m_strRowUnits = DefinitionBytes(m_rows.pUnits->text(), m.m_strRowUnits);
    m.m_strRowName = DefinitionBytes(m_rows.pName->text(), m.m_strRowName);
    m.m_strRowLabels = DefinitionBytes(m_rows.pLabels->text(), m.m_strRowLabels);
    m.m_strRowLink = DefinitionBytes(m_rows.pLink->text(), m.m_strRowLink);
    // The same masking as for the columns. With old options 5, a checked box gives (5 & ~1) | 1 =
    // 5 and a cleared one gives 4, so bit 2 survives both ways.
    m.m_nRowOptions = (m.m_nRowOptions & ~CMapRes::kOptionLabelSpacing) |
                      (m_rows.pSpacing->isChecked() ? CMapRes::kOptionLabelSpacing : 0);
    m.m_bBrowse = m_pBrowse->isChecked();
    m.m_nRotateY = *rotate;
    // Without a chosen entry the old level stays.
    m.m_nLevel = IndexOf(m_pLevel, m.m_nLevel);
    m.m_bKestrom = m_pKestrom->isChecked();
    return true;
}

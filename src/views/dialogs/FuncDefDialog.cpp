/*
 * Builds the form for a function's size, ID, level and two axes, and writes the input back to the
 * caller's function. The constructor fills both axis groups through MakeAxis, which leaves the
 * controls of each in an Axis struct; TakeFields later hands the same structs to TakeAxis. Reading
 * has two stages: the numbers are parsed into locals and copies first, and m_item changes only
 * when none was refused, so a false return leaves the function as it was.
 */
#include "views/dialogs/FuncDefDialog.h"

#include "resources/FuncRes.h"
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
// Label, Address, Step, Data Type, Units, Format, Adjust, Alt Adjust, Formula, Scale,
// Offset, Min, Max.
constexpr int kXIds[13] = {1033, 1034, 1055, 1036, 1037, 1038, 1060,
                           1061, 1039, 1040, 1041, 1042, 1043};
// Must keep the order of kXIds, because MakeAxis picks the numbers by position: index 3 is the
// data type (1036 for X, 1046 for Y) and index 11 the minimum (1042 and 1053).
constexpr int kYIds[13] = {1044, 1045, 1056, 1046, 1047, 1048, 1062,
                           1063, 1050, 1051, 1052, 1053, 1054};
} // namespace

// Serves both axes; the controls are stored in a, where TakeAxis finds them again after OK.
QWidget* CFuncDefDialog::MakeAxis(const QString& strTitle, Axis& a, const FuncAxis& v,
                                  const int nIds[13]) {
    auto* pBox = new QGroupBox(strTitle, this);
    auto* pGrid = new QGridLayout(pBox);
    a.pLabel = Edit(nIds[0], DisplayText(v.m_strLabel));
    a.pAddress = AddressEdit(nIds[1], v.m_nAddress);
    a.pStep = IntEdit(nIds[2], v.m_nStep);
    a.scaling = ScalingFields(v, {.nType = nIds[3],
                                  .nUnits = nIds[4],
                                  .nFormat = nIds[5],
                                  .nAdjust = nIds[6],
                                  .nAltAdjust = nIds[7],
                                  .nFormula = nIds[8],
                                  .nScale = nIds[9],
                                  .nOffset = nIds[10],
                                  .nMin = nIds[11],
                                  .nMax = nIds[12]});
    const CValueDefFields& f = a.scaling;
    int nRow = 0;
    AddRow(pGrid, nRow++, 0, "Label", a.pLabel);
    AddRow(pGrid, nRow++, 0, "Address", a.pAddress);
    AddRow(pGrid, nRow++, 0, "Step", a.pStep);
    AddRow(pGrid, nRow++, 0, "Data Type", f.pType);
    AddRow(pGrid, nRow++, 0, "Units", f.pUnits);
    AddRow(pGrid, nRow++, 0, "Format", f.pFormat);
    AddRow(pGrid, nRow++, 0, "Adjust", f.pAdjust);
    AddRow(pGrid, nRow++, 0, "Alt Adjust", f.pAltAdjust);
    AddRow(pGrid, nRow++, 0, "Formula", f.pFormula);
    AddRow(pGrid, nRow++, 0, "&Scale", f.pScale);
    AddRow(pGrid, nRow++, 0, "&Offset", f.pOffset);
    AddRow(pGrid, nRow++, 0, "Mi&n", f.pMin);
    AddRow(pGrid, nRow++, 0, "Ma&x", f.pMax);
    return pBox;
}

CFuncDefDialog::CFuncDefDialog(CFuncRes& item, QWidget* pParent)
    : CDefDialogBase("Fuction Definition", 135, pParent), m_item(item) {
    m_pName = Edit(1000, DisplayText(item.m_strName));
    m_pSize = IntEdit(1032, item.m_nSize);
    m_pId = Edit(1073, DisplayText(item.m_strId));
    m_pLevel = LevelCombo(1085, item.m_nLevel);
    m_pKestrom = Check(1086, "Kestrom", item.m_bKestrom);
    // Hidden explicitly, so showing the dialog does not bring it up. It still carries the flag:
    // TakeFields reads the box back, and the value survives an OK unchanged.
    m_pKestrom->hide();
    auto* pTop = new QGridLayout;
    AddWideRow(pTop, 0, 0, "Name", m_pName, 3);
    AddRow(pTop, 1, 0, "Size", m_pSize);
    AddRow(pTop, 1, 2, "ID", m_pId);
    AddRow(pTop, 2, 2, "Level", m_pLevel);
    auto* pAxes = new QHBoxLayout;
    pAxes->addWidget(MakeAxis("X Axis", m_x, item.m_X, kXIds));
    pAxes->addWidget(MakeAxis("Y Axis", m_y, item.m_Y, kYIds));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pTop);
    pLayout->addLayout(pAxes);
    pLayout->addWidget(m_pKestrom);
    pLayout->addWidget(Buttons());
}

// Parses address, step and scaling in that order and stops at the first refusal; out is written
// only after all three passed.
bool CFuncDefDialog::TakeAxis(Axis& a, FuncAxis& out) {
    const auto address = TakeIntI(a.pAddress);
    if (!address) return false;
    const auto step = TakeIntD(a.pStep);
    if (!step) return false;
    // Starts from the present scaling, so whatever TakeScaling does not set keeps its value.
    CRangedValueDef scaling = out;
    if (!TakeScaling(a.scaling, scaling)) return false;
    out.m_strLabel = DefinitionBytes(a.pLabel->text(), out.m_strLabel);
    out.m_nAddress = *address;
    out.m_nStep = *step;
    // The cast limits the assignment to the scaling part of the axis; label, address and step are
    // set separately above.
    static_cast<CRangedValueDef&>(out) = scaling;
    return true;
}

bool CFuncDefDialog::TakeFields() {
    const auto size = TakeIntD(m_pSize);
    if (!size) return false;
    // Both axes are read into copies first, so a refused Y field leaves X untouched too.
    FuncAxis x = m_item.m_X, y = m_item.m_Y;
    // When X is refused, || stops here and Y is not read, so the user deals with one field at a
    // time.
    if (!TakeAxis(m_x, x) || !TakeAxis(m_y, y)) return false;
    m_item.m_strName = DefinitionBytes(m_pName->text(), m_item.m_strName);
    m_item.m_nSize = *size;
    m_item.m_X = x;
    m_item.m_Y = y;
    m_item.m_strId = DefinitionBytes(m_pId->text(), m_item.m_strId);
    m_item.m_nLevel = IndexOf(m_pLevel, m_item.m_nLevel);
    m_item.m_bKestrom = m_pKestrom->isChecked();
    return true;
}

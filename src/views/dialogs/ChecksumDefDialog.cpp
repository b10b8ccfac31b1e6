/*
 * Edits one checksum definition through a grid of fields and writes it back only when OK succeeds.
 * The constructor fills the controls from the item; the base class's accept() first makes the
 * texts storable and then calls TakeFields. That reads the numbers, tests a balancing sum on a
 * scratch checksum and only then assigns to the item. The item is held by reference, so it must
 * outlive the dialog.
 */
#include "views/dialogs/ChecksumDefDialog.h"

#include "base/UserPrompts.h"
#include "resources/ChecksumRes.h"
#include "views/common/NumberField.h"
#include "views/common/StatePictures.h"
#include "views/common/ViewServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace NumberField;

namespace {
// The position in the list is the stored code, 0 to 2, so the order here must not change. Both
// data type combos use it.
QStringList TypeTexts() {
    return {CChecksumRes::TypeText(0), CChecksumRes::TypeText(1), CChecksumRes::TypeText(2)};
}
} // namespace

CChecksumDefDialog::CChecksumDefDialog(CChecksumRes& item, QWidget* pParent)
    : CDefDialogBase("Checksum Definition", 141, pParent), m_item(item) {
    m_pName = Edit(1000, DisplayText(item.m_strName));
    m_pAddress = AddressEdit(1001, item.m_nAddress);
    m_pChkType = Combo(1068, TypeTexts(), item.m_nChkType);
    // With a single entry, a stored operation other than 0 shows as no selection and is kept on OK
    // unless the user picks Sum.
    m_pOperation = Combo(1065, {"Sum"}, item.m_nOperation);
    m_pComplement = Combo(1066,
                          {CChecksumRes::ComplementText(0), CChecksumRes::ComplementText(1),
                           CChecksumRes::ComplementText(2)},
                          item.m_nComplement);
    m_pStart = AddressEdit(1063, item.m_nBegin);
    m_pEnd = AddressEdit(1064, item.m_nEnd);
    m_pElemType = Combo(1026, TypeTexts(), item.m_nElemType);
    m_pStepWords = Check(1090, "Words step by their size", item.m_bStepWords);
    m_pBalance = Check(1091, "Stored value balances the range", item.m_bBalance);
    m_pTarget = AddressEdit(1092, item.m_nTarget);
    // The toggled signal comes only on a change, so the starting state has to be set separately.
    m_pTarget->setEnabled(item.m_bBalance);
    connect(m_pBalance, &QCheckBox::toggled, m_pTarget, &QWidget::setEnabled);
    m_pLevel = LevelCombo(1085, item.m_nLevel);
    auto* pGrid = new QGridLayout;
    AddWideRow(pGrid, 0, 0, "Name", m_pName, 3);
    AddRow(pGrid, 1, 0, "Address", m_pAddress);
    AddRow(pGrid, 1, 2, "Data Type", m_pChkType);
    AddRow(pGrid, 2, 0, "Operation", m_pOperation);
    AddRow(pGrid, 2, 2, "Complement", m_pComplement);
    AddRow(pGrid, 3, 0, "Start", m_pStart);
    AddRow(pGrid, 3, 2, "Data Type", m_pElemType);
    AddRow(pGrid, 4, 0, "End", m_pEnd);
    pGrid->addWidget(m_pStepWords, 4, 2, 1, 2);
    pGrid->addWidget(m_pBalance, 5, 0, 1, 2);
    AddRow(pGrid, 5, 2, "Sums to", m_pTarget);
    AddRow(pGrid, 6, 0, "Level", m_pLevel);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pGrid);
    pLayout->addWidget(Buttons());
    // Follows the grid row by row, left to right, which is not the order the fields were created
    // in.
    TabChain({m_pName, m_pAddress, m_pChkType, m_pOperation, m_pComplement, m_pStart, m_pElemType,
              m_pEnd, m_pStepWords, m_pBalance, m_pTarget, m_pLevel});
}

bool CChecksumDefDialog::TakeFields() {
    const auto address = TakeIntI(m_pAddress);
    if (!address) return false;
    const auto begin = TakeIntI(m_pStart);
    if (!begin) return false;
    const auto end = TakeIntI(m_pEnd);
    if (!end) return false;
    // Read whether or not the balance box is ticked, so the target is stored also for a sum that
    // does not balance.
    const auto target = TakeIntI(m_pTarget);
    if (!target) return false;
    CChecksumRes shape(nullptr);
    shape.m_nAddress = *address;
    // A combo with no selection falls back to the old code: a stored type 5 shows as blank, is
    // tested as 5 and stays 5.
    shape.m_nChkType = IndexOf(m_pChkType, m_item.m_nChkType);
    shape.m_nBegin = *begin;
    shape.m_nEnd = *end;
    shape.m_nElemType = IndexOf(m_pElemType, m_item.m_nElemType);
    shape.m_bStepWords = m_pStepWords->isChecked();
    if (m_pBalance->isChecked() && !shape.StoredIsOneElement()) {
        // Only a stored value that is one element of the sum can be computed to balance it.
        ViewServices().Prompts().ShowMessage(
            "A balancing sum stores its value as one element of its range: the address must "
            "lie between Start and End, with the elements' data type, and words must step by "
            "their size from Start.");
        m_pAddress->setFocus();
        return false;
    }
    // Every refusal lies above this point, so the item gets all the fields or none of them.
    m_item.m_strName = DefinitionBytes(m_pName->text(), m_item.m_strName);
    m_item.m_nAddress = *address;
    m_item.m_nChkType = IndexOf(m_pChkType, m_item.m_nChkType);
    m_item.m_nOperation = IndexOf(m_pOperation, m_item.m_nOperation);
    m_item.m_nComplement = IndexOf(m_pComplement, m_item.m_nComplement);
    m_item.m_nBegin = *begin;
    m_item.m_nEnd = *end;
    m_item.m_nElemType = IndexOf(m_pElemType, m_item.m_nElemType);
    m_item.m_bStepWords = m_pStepWords->isChecked();
    m_item.m_bBalance = m_pBalance->isChecked();
    m_item.m_nTarget = *target;
    m_item.m_nLevel = IndexOf(m_pLevel, m_item.m_nLevel);
    return true;
}

#pragma once

#include "views/dialogs/DefDialogBase.h"

class CChecksumRes;
class QCheckBox;
class QComboBox;
class QLineEdit;

// "Checksum Definition", on a copy of the checksum; beside the plain sum's
// fields, whether words step by their size and whether the stored value balances the range
// to a target. OK refuses a balancing sum whose stored value is not one element of its sum.
class CChecksumDefDialog : public CDefDialogBase {
    Q_OBJECT
public:
    CChecksumDefDialog(CChecksumRes& item, QWidget* pParent = nullptr);

protected:
    bool TakeFields() override;

private:
    CChecksumRes& m_item;
    QLineEdit *m_pName, *m_pAddress, *m_pStart, *m_pEnd, *m_pTarget;
    QCheckBox *m_pStepWords, *m_pBalance;
    QComboBox *m_pChkType, *m_pOperation, *m_pComplement, *m_pElemType, *m_pLevel;
};

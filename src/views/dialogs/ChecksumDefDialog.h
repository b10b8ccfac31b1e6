#pragma once

#include "views/dialogs/DefDialogBase.h"

class CChecksumRes;
class QComboBox;
class QLineEdit;

// "Checksum Definition" (dialog 141), on a copy of the checksum.
class CChecksumDefDialog : public CDefDialogBase {
    Q_OBJECT
public:
    CChecksumDefDialog(CChecksumRes& item, QWidget* pParent = nullptr);

protected:
    bool TakeFields() override;

private:
    CChecksumRes& m_item;
    QLineEdit *m_pName, *m_pAddress, *m_pStart, *m_pEnd;
    QComboBox *m_pChkType, *m_pOperation, *m_pComplement, *m_pElemType, *m_pLevel;
};

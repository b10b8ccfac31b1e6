#pragma once

#include "views/dialogs/DefDialogBase.h"

class CParamRes;
class QCheckBox;
class QComboBox;
class QLineEdit;

// "Parameter Definition", on a copy of the parameter.
class CParamDefDialog : public CDefDialogBase {
    Q_OBJECT
public:
    CParamDefDialog(CParamRes& item, QWidget* pParent = nullptr);

protected:
    bool TakeFields() override;

private:
    CParamRes& m_item;
    QLineEdit *m_pName, *m_pAddress, *m_pUnits, *m_pAdjust, *m_pAltAdjust, *m_pFormat;
    QLineEdit *m_pScale, *m_pOffset, *m_pId;
    QComboBox *m_pType, *m_pFormula, *m_pLevel;
    QCheckBox* m_pKestrom;
};

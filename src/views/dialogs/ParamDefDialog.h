/*
 * Declares the parameter form, which keeps a reference to the caller's parameter and changes it
 * only in TakeFields, so that object must outlive the dialog.
 */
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
    QLineEdit *m_pName, *m_pAddress, *m_pId;
    CValueDefFields m_scaling;
    QComboBox* m_pLevel;
    QCheckBox* m_pKestrom;
};

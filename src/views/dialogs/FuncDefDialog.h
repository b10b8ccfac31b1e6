#pragma once

#include "views/dialogs/DefDialogBase.h"

class CFuncRes;
struct FuncAxis;
class QComboBox;
class QLineEdit;
class QCheckBox;

// "Fuction Definition", on a copy of the function: Size, the X and Y axes
// side by side, ID and level.
class CFuncDefDialog : public CDefDialogBase {
    Q_OBJECT
public:
    CFuncDefDialog(CFuncRes& item, QWidget* pParent = nullptr);

protected:
    bool TakeFields() override;

private:
    struct Axis {
        QLineEdit *pLabel, *pAddress, *pStep;
        CValueDefFields scaling;
    };
    QWidget* MakeAxis(const QString& strTitle, Axis& axis, const FuncAxis& values,
                      const int nIds[13]);
    bool TakeAxis(Axis& axis, FuncAxis& out);

    CFuncRes& m_item;
    QLineEdit *m_pName, *m_pSize, *m_pId;
    QComboBox* m_pLevel;
    QCheckBox* m_pKestrom;
    Axis m_x{};
    Axis m_y{};
};

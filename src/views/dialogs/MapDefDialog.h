/*
 * Declares the map form, whose controls the constructor creates and TakeFields reads back into the
 * caller's map on OK.
 */
#pragma once

#include "views/dialogs/DefDialogBase.h"

class CMapRes;
class QCheckBox;
class QComboBox;
class QLineEdit;

// "Map Definition", on a copy of the map.
class CMapDefDialog : public CDefDialogBase {
    Q_OBJECT
public:
    CMapDefDialog(CMapRes& item, QWidget* pParent = nullptr);

protected:
    bool TakeFields() override;

private:
    // The fields of one axis (columns or rows).
    struct Axis {
        QLineEdit *pCount, *pStep, *pUnits, *pName, *pLabels, *pLink;
        QCheckBox* pSpacing;
    };
    QWidget* MakeAxis(const QString& strTitle, Axis& axis, const int nIds[7], int nCount, int nStep,
                      const std::string& strUnits, const std::string& strName,
                      const std::string& strLabels, const std::string& strLink, int nOptions);

    // The caller's object, not a copy made here; it must outlive the dialog.
    CMapRes& m_item;
    // These have no initial value, so the constructor has to set each one.
    QLineEdit *m_pName, *m_pId, *m_pAddress, *m_pRotate;
    CValueDefFields m_scaling;
    QComboBox* m_pLevel;
    QCheckBox *m_pBrowse, *m_pKestrom;
    Axis m_cols{};
    Axis m_rows{};
};

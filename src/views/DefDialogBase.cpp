/*
 * Makes the labelled controls of definition dialogs and reads combo selections back. A control
 * made with an id is named "ctl" plus its number, and Control finds it again by that name. The
 * helpers parent widgets to the dialog, which so owns them, but a field gets its grid position
 * only through AddRow, AddWideRow or the caller's own layout. OK runs accept, which closes the
 * dialog only when TakeFields succeeds.
 */
#include "views/DefDialogBase.h"

#include "resources/Scaling.h"
#include "views/NumberField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
QString Id(int nId) {
    return QString("ctl%1").arg(nId);
}
} // namespace

CDefDialogBase::CDefDialogBase(const QString& strCaption, int nDialogId, QWidget* pParent)
    : QDialog(pParent) {
    setWindowTitle(strCaption);
    setObjectName(QString("dialog%1").arg(nDialogId));
}

void CDefDialogBase::accept() {
    if (TakeFields()) QDialog::accept();
}

// Searches nested children too; nullptr when no control has the id. Ids must be unique in a
// dialog, or one control hides the other.
QWidget* CDefDialogBase::Control(int nId) const {
    return findChild<QWidget*>(Id(nId));
}

QLineEdit* CDefDialogBase::Edit(int nId, const QString& strText) {
    auto* pEdit = new QLineEdit(strText, this);
    pEdit->setObjectName(Id(nId));
    return pEdit;
}

QLineEdit* CDefDialogBase::AddressEdit(int nId, int nAddress) {
    return Edit(nId, NumberField::FormatAddress(nAddress));
}

QLineEdit* CDefDialogBase::IntEdit(int nId, int nValue) {
    return Edit(nId, QString::number(nValue));
}

QLineEdit* CDefDialogBase::RealEdit(int nId, double dValue) {
    return Edit(nId, NumberField::FormatReal(dValue));
}

QComboBox* CDefDialogBase::Combo(int nId, const QStringList& items, int nIndex) {
    auto* pCombo = new QComboBox(this);
    pCombo->setObjectName(Id(nId));
    pCombo->addItems(items);
    // An index outside the list shows no selection: 5 with four items becomes -1, which IndexOf
    // later answers with nOld.
    pCombo->setCurrentIndex(nIndex >= 0 && nIndex < items.size() ? nIndex : -1);
    return pCombo;
}

QComboBox* CDefDialogBase::TypeCombo(int nId, int nCode) {
    QStringList items;
    for (const char* pszText : DataTypeCodes::kTexts)
        items << pszText;
    // A code outside the table shows no selection.
    return Combo(nId, items, DataTypeCodes::IndexOf(nCode));
}

QComboBox* CDefDialogBase::FormulaCombo(int nId, int nFormula) {
    QStringList items;
    for (const char* pszText : kFormulaTexts)
        items << pszText;
    return Combo(nId, items, nFormula);
}

QComboBox* CDefDialogBase::LevelCombo(int nId, int nLevel) {
    QStringList items;
    for (const char* pszText : kLevelNames)
        items << pszText;
    return Combo(nId, items, nLevel);
}

QCheckBox* CDefDialogBase::Check(int nId, const QString& strText, bool bChecked) {
    auto* pCheck = new QCheckBox(strText, this);
    pCheck->setObjectName(Id(nId));
    pCheck->setChecked(bChecked);
    return pCheck;
}

void CDefDialogBase::AddRow(QGridLayout* pGrid, int nRow, int nCol, const QString& strLabel,
                            QWidget* pField) {
    auto* pLabel = new QLabel(strLabel, this);
    // A mnemonic (&) in the label text then moves the focus to the field.
    pLabel->setBuddy(pField);
    pGrid->addWidget(pLabel, nRow, nCol);
    pGrid->addWidget(pField, nRow, nCol + 1);
}

// The field covers nSpan columns after the label: nCol 0 and nSpan 3 fill columns 1 to 3.
void CDefDialogBase::AddWideRow(QGridLayout* pGrid, int nRow, int nCol, const QString& strLabel,
                                QWidget* pField, int nSpan) {
    auto* pLabel = new QLabel(strLabel, this);
    pLabel->setBuddy(pField);
    pGrid->addWidget(pLabel, nRow, nCol);
    pGrid->addWidget(pField, nRow, nCol + 1, 1, nSpan);
}

void CDefDialogBase::TabChain(std::initializer_list<QWidget*> widgets) {
    QWidget* pPrevious = nullptr;
    for (QWidget* pWidget : widgets) {
        // Links neighbours in list order: for a, b, c first a to b, then b to c.
        if (pPrevious) setTabOrder(pPrevious, pWidget);
        pPrevious = pWidget;
    }
}

QDialogButtonBox* CDefDialogBase::Buttons() {
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept is virtual, so this connection reaches the override and its TakeFields check.
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    pButtons->button(QDialogButtonBox::Ok)->setDefault(true);
    return pButtons;
}

int CDefDialogBase::TypeOf(const QComboBox* pCombo, int nOld) {
    const int nCode = DataTypeCodes::CodeAt(pCombo->currentIndex());
    return nCode < 0 ? nOld : nCode;
}

// Keeps a stored value the combo could not show, so pressing OK without a choice does not change
// it.
int CDefDialogBase::IndexOf(const QComboBox* pCombo, int nOld) {
    return pCombo->currentIndex() < 0 ? nOld : pCombo->currentIndex();
}

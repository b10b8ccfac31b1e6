#pragma once

#include <QDialog>

#include <initializer_list>
#include <optional>

struct CValueDef;
struct CRangedValueDef;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGridLayout;
class QLineEdit;

// The control numbers of the scaling fields of one item or axis; Min and Max 0 for a
// scaling without a display range (a parameter).
struct ValueDefFieldIds {
    int nType, nUnits, nFormat, nAdjust, nAltAdjust, nFormula, nScale, nOffset;
    int nMin = 0, nMax = 0;
};

// The fields that edit a scaling (resources/ValueDef.h), the part the parameter, map
// and function dialogs share; pMin and pMax are null for a parameter.
struct CValueDefFields {
    QComboBox *pType = nullptr, *pFormula = nullptr;
    QLineEdit *pUnits = nullptr, *pFormat = nullptr, *pAdjust = nullptr, *pAltAdjust = nullptr;
    QLineEdit *pScale = nullptr, *pOffset = nullptr, *pMin = nullptr, *pMax = nullptr;
};

// What the four definition dialogs share: edit fields and combo boxes named by their
// control numbers, the combo tables of data types, formulas and levels, and an OK that
// first reads every field and keeps the dialog open on the first one that does not parse.
class CDefDialogBase : public QDialog {
    Q_OBJECT
public:
    explicit CDefDialogBase(const QString& strCaption, int nDialogId, QWidget* pParent);
    void accept() override;

    // The control of a number (objectName "ctl<id>"), for tests and tab order checks.
    QWidget* Control(int nId) const;

protected:
    // Reads every field; false (after the message) when one does not parse. Stores into
    // the item only when all of them parse.
    virtual bool TakeFields() = 0;

    // A text field; its text is made storable in a definition file before the fields are
    // read (MakeTextsStorable).
    QLineEdit* Edit(int nId, const QString& strText);
    QLineEdit* AddressEdit(int nId, int nAddress);
    QLineEdit* IntEdit(int nId, int nValue);
    QLineEdit* RealEdit(int nId, double dValue);
    QComboBox* Combo(int nId, const QStringList& items, int nIndex);
    QComboBox* TypeCombo(int nId, int nCode);
    QComboBox* FormulaCombo(int nId, int nFormula);
    QComboBox* LevelCombo(int nId, int nLevel);
    QCheckBox* Check(int nId, const QString& strText, bool bChecked);
    // The scaling fields, made in the order data type, units, format, adjust, alt adjust,
    // formula, scale, offset (then min and max for a ranged scaling).
    CValueDefFields ScalingFields(const CValueDef& scaling, const ValueDefFieldIds& ids);
    CValueDefFields ScalingFields(const CRangedValueDef& scaling, const ValueDefFieldIds& ids);
    // Reads the scaling fields into out: the numbers first (adjust, alt adjust, scale,
    // offset, min, max), false (after the message) at the first that does not parse, then
    // the texts and choices. The caller stores out once every other field parsed too.
    static bool TakeScaling(const CValueDefFields& fields, CValueDef& out);
    static bool TakeScaling(const CValueDefFields& fields, CRangedValueDef& out);
    // Adds "label | control" at row nRow, columns nCol and nCol + 1 of the grid.
    void AddRow(QGridLayout* pGrid, int nRow, int nCol, const QString& strLabel, QWidget* pField);
    // The same with the control spanning nSpan columns.
    void AddWideRow(QGridLayout* pGrid, int nRow, int nCol, const QString& strLabel,
                    QWidget* pField, int nSpan);
    // Tab order in reading order of the layout.
    void TabChain(std::initializer_list<QWidget*> widgets);
    // The OK / Cancel row.
    QDialogButtonBox* Buttons();

    // The code of the chosen data type; nOld when nothing is chosen.
    static int TypeOf(const QComboBox* pCombo, int nOld);
    // The chosen index; nOld when nothing is chosen.
    static int IndexOf(const QComboBox* pCombo, int nOld);

private:
    static constexpr const char* kNumberField = "numberField";
    QLineEdit* NumberEdit(int nId, const QString& strText);
    // Changes, visibly, every text a definition file could not hold as it is (a double
    // quote, a line break, too long) and says so once; false when something changed, so the
    // dialog stays open for the user to see it.
    bool MakeTextsStorable();
};

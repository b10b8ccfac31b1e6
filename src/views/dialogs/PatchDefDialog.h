#pragma once

#include "views/dialogs/DefDialogBase.h"

#include <string>
#include <vector>

class CPatchRes;
struct PatchEntry;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// "Patch Definition", on a copy of the patch: name, ID, level and its entries, one a line:
// the address as the unit sees it, the patch bytes, then the original bytes when known, in
// hexadecimal digits, and after a ";" what the entry does ("0x9E5E 9120 71DF ; mil off").
// OK refuses a line that is none of these, naming it.
class CPatchDefDialog : public CDefDialogBase {
    Q_OBJECT
public:
    CPatchDefDialog(CPatchRes& item, QWidget* pParent = nullptr);

    // The entries' text, and back; false with the line's number and what is wrong.
    static QString EntriesText(const std::vector<PatchEntry>& entries, int nAddressShift);
    static bool ParseEntries(const QString& strText, int nAddressShift,
                             std::vector<PatchEntry>& entries, QString& strWhy);

protected:
    bool TakeFields() override;

private:
    CPatchRes& m_item;
    int m_nShift = 0;
    QLineEdit *m_pName, *m_pId;
    QComboBox* m_pLevel;
    QPlainTextEdit* m_pEntries;
};

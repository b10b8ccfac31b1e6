#pragma once

#include "io/TextExport.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

// "Asm Export Settings": resources only or a range of addresses, the range's
// start and end, and whether to generate labels. Fresh for every export.
class CAsmExportDialog : public QDialog {
    Q_OBJECT
public:
    explicit CAsmExportDialog(QWidget* pParent = nullptr);
    AsmExportSettings Settings() const;
    // Runs the dialog; true with the settings on OK.
    static bool Ask(AsmExportSettings& settings);

private:
    QRadioButton* m_pResources;
    QRadioButton* m_pRange;
    QLineEdit* m_pStart;
    QLineEdit* m_pEnd;
    QCheckBox* m_pLabels;
};

/*
 * Builds a modal dialog in code and hands its choices back as plain settings. Ask is the way
 * through it: it creates the dialog, runs it and copies the settings out on OK. The address fields
 * follow the range button, so they can be edited just while a range is chosen.
 */
#include "shell/AsmExportDialog.h"

#include "shell/CaptionWidth.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

CAsmExportDialog::CAsmExportDialog(QWidget* pParent) : QDialog(pParent) {
    setWindowTitle("Asm Export Settings");
    setObjectName("dialog172");
    m_pResources = new QRadioButton("&Resources only", this);
    m_pResources->setObjectName("ctl1094");
    m_pRange = new QRadioButton("Range of &addresses", this);
    m_pRange->setObjectName("ctl1095");
    m_pStart = new QLineEdit("0x9000", this);
    m_pStart->setObjectName("ctl1063");
    m_pEnd = new QLineEdit("0xB000", this);
    m_pEnd->setObjectName("ctl1064");
    m_pLabels = new QCheckBox("Generate &Labels", this);
    m_pLabels->setObjectName("ctl1096");
    m_pResources->setChecked(true);
    auto updateRange = [this] {
        m_pStart->setEnabled(m_pRange->isChecked());
        m_pEnd->setEnabled(m_pRange->isChecked());
    };
    // Watching one button is enough: radio buttons with the same parent exclude each other, so
    // choosing "Resources only" switches this one off and sends its signal too.
    connect(m_pRange, &QRadioButton::toggled, this, updateRange);
    // No signal has come yet, so the fields are disabled here for the initial choice.
    updateRange();

    auto* pRange = new QFormLayout;
    pRange->addRow("&Start", m_pStart);
    pRange->addRow("&End", m_pEnd);
    pRange->setContentsMargins(24, 0, 0, 0);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pResources);
    pLayout->addWidget(m_pRange);
    pLayout->addLayout(pRange);
    pLayout->addWidget(m_pLabels);
    pLayout->addWidget(pButtons);
    setMinimumWidth(CaptionWidth(windowTitle()));
}

// The addresses are passed on as typed, without parsing or checking, and also when bRange is
// false.
AsmExportSettings CAsmExportDialog::Settings() const {
    AsmExportSettings s;
    s.bRange = m_pRange->isChecked();
    s.strStart = m_pStart->text().toStdString();
    s.strEnd = m_pEnd->text().toStdString();
    s.bGenerateLabels = m_pLabels->isChecked();
    return s;
}

bool CAsmExportDialog::Ask(AsmExportSettings& settings) {
    CAsmExportDialog dialog(QApplication::activeWindow());
    // On Cancel the caller's settings stay untouched.
    if (dialog.exec() != QDialog::Accepted) return false;
    settings = dialog.Settings();
    return true;
}

/*
 * Asks for a search text in a modal dialog built in code, and returns what was typed without
 * checking it.
 */
#include "views/hex/HexSearchDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

std::optional<QString> RunHexSearchDialog(QWidget* pParent) {
    QDialog dialog(pParent);
    dialog.setObjectName("HexSearchDialog");
    dialog.setWindowTitle("Hex Search");
    auto* pEdit = new QPlainTextEdit(&dialog);
    pEdit->setObjectName("SearchText"); // control 1130
    // Tab moves on to the buttons; otherwise it would be typed into the text.
    pEdit->setTabChangesFocus(true);
    const QFontMetrics fm(pEdit->font());
    pEdit->setMinimumSize(fm.averageCharWidth() * 56, fm.lineSpacing() * 4);
    auto* pButtons = new QDialogButtonBox(&dialog);
    QPushButton* pFind = pButtons->addButton("Find", QDialogButtonBox::AcceptRole);
    pButtons->addButton("Cancel", QDialogButtonBox::RejectRole);
    pFind->setDefault(true);
    QObject::connect(pButtons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(pButtons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* pLayout = new QHBoxLayout(&dialog);
    pLayout->addWidget(pEdit, 1);
    pButtons->setOrientation(Qt::Vertical);
    pLayout->addWidget(pButtons);
    pEdit->setFocus();
    // The edit belongs to the dialog, which lives on the stack, so its text is copied out before
    // returning. Find with an empty edit still returns a value, an empty string, unlike Cancel.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return pEdit->toPlainText();
}

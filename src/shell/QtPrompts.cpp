#include "shell/QtPrompts.h"

#include <QApplication>
#include <QMessageBox>

namespace {
QWidget* Owner() {
    return QApplication::activeWindow();
}
QString Caption() {
    return QStringLiteral("Tarvelo");
}
} // namespace

void CQtPrompts::ShowMessage(const std::string& strText) {
    QMessageBox::warning(Owner(), Caption(), QString::fromStdString(strText), QMessageBox::Ok);
}

bool CQtPrompts::AskOkCancel(const std::string& strText) {
    return QMessageBox::question(Owner(), Caption(), QString::fromStdString(strText),
                                 QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
}

bool CQtPrompts::AskYesNo(const std::string& strText) {
    return QMessageBox::question(Owner(), Caption(), QString::fromStdString(strText),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

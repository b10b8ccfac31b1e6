/*
 * Runs Qt's open and save dialogs and turns "name|patterns" filter strings into Qt's form; both
 * dialogs return nullopt when cancelled.
 */
#include "views/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>

// Takes the parts in pairs and stops at an empty name; an unpaired last part is ignored. "Images
// (*.bin)|*.bin;*.ori||" gives the one filter "Images (*.bin *.ori)".
QStringList CQtFileDialogs::NameFilters(const QString& strFilter) {
    const QStringList parts = strFilter.split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        // Qt reads the patterns from the parentheses of the name; give it the real ones.
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        QString name = parts[i];
        const int nParen = name.indexOf('(');
        if (nParen >= 0) name = name.left(nParen).trimmed();
        // Both values go into one arg call, so a "%1" inside the name is not replaced in turn.
        out << QString("%1 (%2)").arg(name, patterns);
    }
    return out;
}

std::optional<QString> CQtFileDialogs::AskOpenFile(const QString& strFilter) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(NameFilters(strFilter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> CQtFileDialogs::AskSaveFile(const QString& strFilter,
                                                   const QString& strDefault,
                                                   const QString& strDefaultExt,
                                                   bool bConfirmOverwrite) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(NameFilters(strFilter));
    // Qt adds this suffix to a name typed without one.
    if (!strDefaultExt.isEmpty()) dialog.setDefaultSuffix(strDefaultExt);
    // Qt asks before overwriting by default, so only the other case sets an option.
    if (!bConfirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!strDefault.isEmpty()) dialog.selectFile(strDefault);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

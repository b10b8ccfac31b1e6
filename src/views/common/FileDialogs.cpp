/*
 * Asks the user for a file to open or save and brings each kind of file back to its own folder.
 * Both questions turn the program's filter string into Qt name filters, start in the folder stored
 * for the filter's first pattern, and store the folder again only once a file is accepted.
 * Cancelling gives no value and leaves the stored folder as it was.
 */
#include "views/common/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

QStringList CQtFileDialogs::NameFilters(const QString& strFilter) {
    const QStringList parts = strFilter.split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // The pairs end at the first empty name: the closing "||" leaves two empty parts, which
        // must not become a filter.
        if (parts[i].isEmpty()) break;
        // Qt reads the patterns from the parentheses of the name; give it the real ones.
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        QString name = parts[i];
        const int nParen = name.indexOf('(');
        if (nParen >= 0) name = name.left(nParen).trimmed();
        // Both texts go into one arg call, so a "%2" inside a name is not replaced in turn.
        out << QString("%1 (%2)").arg(name, patterns);
    }
    return out;
}

QString CQtFileDialogs::KindOf(const QString& strFilter) {
    const QStringList parts = strFilter.split('|');
    if (parts.size() < 2) return "any";
    QString strKind = parts[1].section(';', 0, 0).trimmed();
    // "*.bin;*.dat" gives "bin"; "*.*" loses "*." and then "*", is empty, and becomes "any".
    strKind.remove("*.");
    strKind.remove('*');
    return strKind.isEmpty() ? QString("any") : strKind;
}

QString CQtFileDialogs::StartFolder(const QString& strFilter) {
    QSettings settings("ZOLK", "Tarvelo");
    const QString strFolder = settings.value("Folders/" + KindOf(strFilter)).toString();
    return !strFolder.isEmpty() && QFileInfo(strFolder).isDir() ? strFolder : QString();
}

void CQtFileDialogs::RememberFolder(const QString& strFilter, const QString& strPath) {
    QSettings settings("ZOLK", "Tarvelo");
    settings.setValue("Folders/" + KindOf(strFilter), QFileInfo(strPath).absolutePath());
}

std::optional<QString> CQtFileDialogs::AskOpenFile(const QString& strFilter) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(NameFilters(strFilter));
    if (const QString strFolder = StartFolder(strFilter); !strFolder.isEmpty())
        dialog.setDirectory(strFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    RememberFolder(strFilter, dialog.selectedFiles().first());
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
    if (!strDefaultExt.isEmpty()) dialog.setDefaultSuffix(strDefaultExt);
    if (!bConfirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A bare default name ("export.csv") goes into the folder last used for the kind; a
    // default with a folder of its own (the image's path) keeps that folder.
    if (const QString strFolder = StartFolder(strFilter);
        !strFolder.isEmpty() && (strDefault.isEmpty() || QFileInfo(strDefault).isRelative()))
        dialog.setDirectory(strFolder);
    // Follows setDirectory so that a bare name is taken relative to the folder just set.
    if (!strDefault.isEmpty()) dialog.selectFile(strDefault);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // Open and save share one entry per kind, so saving a "bin" file also moves where the next
    // open of that kind starts.
    RememberFolder(strFilter, dialog.selectedFiles().first());
    return dialog.selectedFiles().first();
}

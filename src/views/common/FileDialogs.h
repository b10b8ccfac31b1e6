#pragma once

#include <QString>

#include <optional>

// The standard open and save file dialogs, behind an interface so that tests can answer
// them. Filters are in the program's own form: "Binary Files (*.bin)|*.bin|All Files
// (*.*)|*.*||" (pairs of a name and its patterns, separated by "|").
class CFileDialogs {
public:
    virtual ~CFileDialogs() = default;
    virtual std::optional<QString> AskOpenFile(const QString& strFilter) = 0;
    // A save dialog; it asks before it overwrites an existing file unless bConfirmOverwrite
    // is false. strDefaultExt ("tvp", no dot) is added to a name typed without one.
    virtual std::optional<QString> AskSaveFile(const QString& strFilter, const QString& strDefault,
                                               const QString& strDefaultExt,
                                               bool bConfirmOverwrite = true) = 0;
};

class CQtFileDialogs : public CFileDialogs {
public:
    std::optional<QString> AskOpenFile(const QString& strFilter) override;
    std::optional<QString> AskSaveFile(const QString& strFilter, const QString& strDefault,
                                       const QString& strDefaultExt,
                                       bool bConfirmOverwrite = true) override;
    // "Name (*.a)|*.a|All (*.*)|*.*||" as Qt name filters ("Name (*.a)", "All (*.*)").
    static QStringList NameFilters(const QString& strFilter);
    // Each kind of file (the filter's first pattern: "bin" for "*.bin") opens in the folder
    // a file of that kind was last chosen in, kept in the settings group "Folders"; empty
    // while none was chosen or the folder is gone.
    static QString KindOf(const QString& strFilter);
    static QString StartFolder(const QString& strFilter);
    static void RememberFolder(const QString& strFilter, const QString& strPath);
};

#pragma once

#include "views/common/CommandTarget.h"

#include <QPointer>
#include <QStringList>

#include <string>

class COrvelDoc;
class CItemFindDialog;
class CProject;
class CProjectHost;
class CFrameOwner;

// The document's commands for one project: project file, memory, definition file,
// exports, tuner import, list-wide operations, the level and "Update Checksums". File
// names are asked with the standard dialogs; a file that cannot be written is reported
// with the system's reason and the old file stays as it was.
class CDocCommands : public CCommandTarget {
public:
    // The commands of the project's document doc (owner: the project, as its windows see it).
    CDocCommands(CProjectHost& app, CFrameOwner& owner, COrvelDoc& doc);
    ~CDocCommands() override;

    bool HandlesCommand(int nId) const override;
    bool IsCommandEnabled(int nId) const override;
    bool IsCommandChecked(int nId) const override;
    bool IsCommandRadio(int nId) const override;
    // "&Undo <step>\tCtrl+Z" and "&Redo <step>\tCtrl+Y".
    QString CommandText(int nId) const override;
    void ExecuteCommand(int nId) override;

    // File › Save: writes what differs from its file, memory 1 and the definition each to
    // its own file (asking for a name where there is none yet), then the project file when
    // the project has one and it no longer says what the project holds. Each file written
    // is added to *pWritten, or named in the status bar when pWritten is null. False when
    // a save failed (it was reported) or a name was not given: what follows is not written.
    bool SaveChanges(QStringList* pWritten = nullptr);
    // Something differs from its file: what Save would write.
    bool CanSave() const;
    // What Save would write, as the close question names it: "TUNE.bin (memory 1)",
    // "a new definition", "TUNE.tvp (project)".
    QStringList UnsavedParts() const;
    // "A", "A and B", "A, B and C".
    static QString JoinNames(const QStringList& names);

    // Loading as the File menu does, from a named file (or, for LoadMemory, one asked
    // for); a failure is reported. False when nothing was loaded.
    bool LoadMemory();
    bool LoadMemoryFrom(const QString& strPath);
    bool LoadResDefFrom(const QString& strPath);
    // Shows the import's summary, or the reason the file was refused.
    bool ImportXdfFrom(const QString& strPath);

    // Edit › "Find...": the project's Find window, made on first use; none before.
    CItemFindDialog* FindDialog() const;
    // Whether F3 and Shift+F3 step through Find's matches: the Find window is open and
    // no Differences window of the project is.
    bool StepsMatches() const;

private:
    bool HasDefinition() const;
    // Saves memory 1 / the definition to its file, or to a name asked for (bAsk, or no file
    // yet); the file written is added to written.
    bool SaveMemoryPart(bool bAsk, QStringList& written);
    bool SaveResDefPart(bool bAsk, QStringList& written);
    bool SaveProjectFilePart(QStringList& written);
    void SaveOnePart(bool bMemory, bool bAsk);
    // Each keeps the file's previous content first (the session's first save over it).
    bool SaveMemoryTo(const QString& strPath);
    bool SaveResDefTo(const QString& strPath);
    void LoadResDef();
    void Export(int nId);
    void ExportXdfDefinition();
    void ImportTuner();
    void ImportXdfDefinition();
    void StepDifference(int nDelta);
    void ShowFind();
    void ReportFailure(const char* pszWhat, const std::string& strPath, const std::string& strWhy);
    void ReportLoadFailure(const char* pszWhat, const std::string& strPath,
                           const std::string& strWhy);

    CProjectHost& m_app;
    CFrameOwner& m_owner;
    CProject& m_project; // only passed back to the application
    COrvelDoc& m_doc;
    QPointer<CItemFindDialog> m_pFind;
};

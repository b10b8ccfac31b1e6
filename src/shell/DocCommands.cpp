/*
 * Runs one project's menu commands: queries say which ids are handled, enabled or checked and how
 * they read, a dispatcher runs them, and helpers do the loading, saving, importing and exporting.
 * Save works part by part; the memory and definition steps settle a path, keep the previous copy
 * and then write, and the first failure or cancelled dialog stops the parts after it. The document
 * holds the data and the text of its last error, while the application host supplies dialogs,
 * prompts and the state of the project file. The difference keys are shared by the Find window and
 * the comparison.
 */
#include "shell/DocCommands.h"

#include "base/PreviousCopy.h"
#include "base/UserPrompts.h"
#include "document/Differences.h"
#include "document/OrvelDoc.h"
#include "io/TextExport.h"
#include "io/TunerImport.h"
#include "io/XdfExport.h"
#include "io/XdfImport.h"
#include "shell/AppHost.h"
#include "shell/AsmExportDialog.h"
#include "shell/FrameOwner.h"
#include "views/common/CommandIds.h"
#include "views/common/FileDialogs.h"
#include "views/common/ViewServices.h"
#include "views/overview/ItemFindDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <optional>

namespace {
// Each filter is a list of label and pattern pairs separated by bars, closed by a double bar.
const char* const kBinaryFilter = "Binary Files (*.bin)|*.bin|All Files (*.*)|*.*||";
const char* const kResDefFilter = "Resource Definition Files (*.rdt)|*.rdt|All Files (*.*)|*.*||";
const char* const kTunerFilter = "GUI Kestrom Configuration (*.dat)|*.dat|All Files (*.*)|*.*||";
const char* const kXdfFilter = "XDF Definitions (*.xdf)|*.xdf|All Files (*.*)|*.*||";

// The four level commands have consecutive ids, and the distance from kLevelBasic is the
// document's level: kLevelBasic + 2 stands for level 2. Checking and executing both subtract on
// that basis, so the ids must stay together and in order.
bool IsLevel(int nId) {
    return nId >= Cmd::kLevelBasic && nId <= Cmd::kLevelBasic + 3;
}
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
// A path that names an existing file: it is saved to without asking. Anything else (no
// path, a relative name such as the emulator image's "Kestrom.bin", a file that is not
// there yet) is asked for with the save dialog, preset with that path.
bool HasFile(const std::string& strPath) {
    const QFileInfo info(Q(strPath));
    return !strPath.empty() && info.isAbsolute() && info.isFile();
}
QString Native(const QString& strPath) {
    return QDir::toNativeSeparators(strPath);
}
} // namespace

// An id listed here also needs a case in ExecuteCommand, which silently ignores ids it does not
// know. Without a case in IsCommandEnabled the command counts as enabled at all times.
bool CDocCommands::HandlesCommand(int nId) const {
    if (IsLevel(nId)) return true;
    switch (nId) {
    case Cmd::kFileClose:
    case Cmd::kFileSave:
    case Cmd::kFileSaveAs:
    case Cmd::kLoadMemory:
    case Cmd::kSaveMemory:
    case Cmd::kSaveMemoryAs:
    case Cmd::kLoadResDef:
    case Cmd::kSaveResDef:
    case Cmd::kSaveResDefAs:
    case Cmd::kExportCsv:
    case Cmd::kExportAsm:
    case Cmd::kExportC:
    case Cmd::kExportXdf:
    case Cmd::kImportTuner:
    case Cmd::kImportXdf:
    case Cmd::kUpdateChecksums:
    case Cmd::kCorrectChecksums:
    case Cmd::kNextDifference:
    case Cmd::kPrevDifference:
    case Cmd::kFindItems:
    case Cmd::kSortByName:
    case Cmd::kSortByAddress:
    case Cmd::kDeleteDuplicates:
    case Cmd::kNormalizeAll:
    case Cmd::kAutoScaleAll:
    case Cmd::kEditUndo:
    case Cmd::kEditRedo:
        return true;
    default:
        return false;
    }
}

bool CDocCommands::IsCommandEnabled(int nId) const {
    const COrvelDoc& doc = m_doc;
    switch (nId) {
    case Cmd::kLoadMemory:
        return doc.m_nCount < CMemorySet::kMaxImages;
    case Cmd::kFileSave:
        return CanSave();
    case Cmd::kSaveMemory: // to its file: when it differs from it or has none
        return doc.m_nCount > 0 && (doc.IsMemoryModified() || !HasFile(doc.m_Image[0].m_strPath));
    case Cmd::kSaveMemoryAs:
        return doc.m_nCount > 0;
    case Cmd::kSaveResDef:
        return HasDefinition() && (doc.IsDefinitionModified() || !HasFile(doc.m_strResDefPath));
    case Cmd::kSaveResDefAs:
    case Cmd::kExportXdf:
        return HasDefinition();
    case Cmd::kLoadResDef:
    case Cmd::kImportTuner:
    case Cmd::kImportXdf:
        return doc.CanLoadResDef();
    case Cmd::kCorrectChecksums:
        return doc.m_nCount > 0 && !doc.m_Checksums.empty();
    case Cmd::kNextDifference:
    case Cmd::kPrevDifference:
        // The condition follows whatever F3 would step through at this moment. Matches need at
        // least one hit; differences need a second image to compare memory 1 with.
        return StepsMatches() ? m_pFind->MatchCount() > 0 : doc.m_nCount > 1;
    case Cmd::kEditUndo:
        return doc.Journal().CanUndo();
    case Cmd::kEditRedo:
        return doc.Journal().CanRedo();
    default:
        return true;
    }
}

bool CDocCommands::IsCommandChecked(int nId) const {
    return IsLevel(nId) && m_doc.m_nLevel == nId - Cmd::kLevelBasic;
}

bool CDocCommands::IsCommandRadio(int nId) const {
    return IsLevel(nId);
}

QString CDocCommands::CommandText(int nId) const {
    const CChangeJournal& journal = m_doc.Journal();
    // A step's name is shown as it is: an ampersand in it is no mnemonic.
    auto with = [](const char* pszVerb, const std::string& strStep, const char* pszKey) {
        QString strName = Q(strStep);
        strName.replace('&', "&&");
        // A step named "A & B" gives "&Undo A && B" before the tab and the key; with no step name
        // the verb stands alone, without a trailing space.
        return QString(pszVerb) + (strName.isEmpty() ? "" : " " + strName) + "\t" + pszKey;
    };
    // F3 says what it steps through: Find's matches, or the differences.
    if (nId == Cmd::kNextDifference || nId == Cmd::kPrevDifference) {
        if (!StepsMatches()) return {};
        return nId == Cmd::kNextDifference ? "Ne&xt Match\tF3" : "Pre&vious Match\tShift+F3";
    }
    if (nId == Cmd::kEditUndo) return with("&Undo", journal.UndoName(), "Ctrl+Z");
    if (nId == Cmd::kEditRedo) return with("&Redo", journal.RedoName(), "Ctrl+Y");
    return {};
}

// "Next Difference" / "Previous Difference": the next row of the shared comparison, shown
// in its item's window (or the hex view); a message when nothing differs.
void CDocCommands::StepDifference(int nDelta) {
    if (StepsMatches()) {
        // StepsMatches has just checked that m_pFind is set, so it can be used here without
        // another test.
        if (!m_pFind->StepMatch(nDelta) && m_doc.Prompts())
            m_doc.Prompts()->ShowMessage("No item holds \"" +
                                         m_pFind->Field()->text().toStdString() + "\"");
        return;
    }
    COrvelDoc& doc = m_doc;
    CDifferences& diff = doc.Differences();
    // With no usable comparison chosen yet, the second image becomes the reference. Slots count
    // from 0 here and from 1 in the message below, so this one is shown as slot 2.
    if (!diff.IsComparable() && doc.m_nCount > 1) diff.SetReferenceSlot(1);
    const std::optional<DifferenceRow> row = diff.StepCurrent(nDelta);
    if (!row) {
        if (doc.Prompts())
            doc.Prompts()->ShowMessage("No differences between memory 1 and slot " +
                                       std::to_string(diff.ReferenceSlot() + 1));
        return;
    }
    ViewServices().ShowDifference(doc, *row);
}

CDocCommands::CDocCommands(CProjectHost& app, CFrameOwner& owner, COrvelDoc& doc)
    : m_app(app), m_owner(owner), m_project(owner.OwningProject()), m_doc(doc) {}

CDocCommands::~CDocCommands() {
    // The pointer is null when the window was never made or its parent has already destroyed it,
    // and deleting null does nothing.
    delete m_pFind.data(); // it follows the document, which goes with the project
}

CItemFindDialog* CDocCommands::FindDialog() const {
    return m_pFind.data();
}

// An open Differences window takes F3 back even while Find is visible. Command state, menu text
// and stepping all ask this one method, so they agree on what the key does.
bool CDocCommands::StepsMatches() const {
    if (!m_pFind || !m_pFind->isVisible()) return false;
    return !m_owner.HasFrameOf(ViewKindId::kDifferences);
}

// One Find window per project, kept (hidden) when closed so that it opens again with its
// text; it opens with the text chosen, to be typed over.
void CDocCommands::ShowFind() {
    // The QPointer clears itself when the dialog is destroyed along with its parent window, so the
    // next Find makes a new one instead of using a dead pointer.
    if (!m_pFind) {
        // Owned by the main window (the one the command came from), above which it stays.
        m_pFind = new CItemFindDialog(m_doc, QApplication::activeWindow());
    }
    m_pFind->show();
    m_pFind->raise();
    m_pFind->activateWindow();
    m_pFind->Field()->setFocus();
    m_pFind->Field()->selectAll();
}

void CDocCommands::ExecuteCommand(int nId) {
    COrvelDoc& doc = m_doc;
    if (IsLevel(nId)) {
        doc.SetLevel(nId - Cmd::kLevelBasic);
        return;
    }
    switch (nId) {
    case Cmd::kFileClose:
        m_app.CloseProject(m_project);
        break;
    case Cmd::kFileSave:
        SaveChanges();
        break;
    case Cmd::kFileSaveAs:
        m_app.SaveProject(m_project, true);
        break;
    case Cmd::kLoadMemory:
        LoadMemory();
        break;
    case Cmd::kSaveMemory:
    case Cmd::kSaveMemoryAs:
        // Both ids share one path; the "As" variant differs in that it asks for a name even when
        // the file exists.
        SaveOnePart(true, nId == Cmd::kSaveMemoryAs);
        break;
    case Cmd::kLoadResDef:
        LoadResDef();
        break;
    case Cmd::kSaveResDef:
    case Cmd::kSaveResDefAs:
        SaveOnePart(false, nId == Cmd::kSaveResDefAs);
        break;
    case Cmd::kExportCsv:
    case Cmd::kExportAsm:
    case Cmd::kExportC:
        Export(nId);
        break;
    case Cmd::kExportXdf:
        ExportXdfDefinition();
        break;
    case Cmd::kImportTuner:
        ImportTuner();
        break;
    case Cmd::kImportXdf:
        ImportXdfDefinition();
        break;
    case Cmd::kUpdateChecksums:
        doc.UpdateChecksums();
        break;
    case Cmd::kCorrectChecksums:
        doc.CorrectChecksums();
        break;
    case Cmd::kNextDifference:
    case Cmd::kPrevDifference:
        StepDifference(nId == Cmd::kNextDifference ? 1 : -1);
        break;
    case Cmd::kFindItems:
        ShowFind();
        break;
    case Cmd::kSortByName:
        doc.SortByName();
        break;
    case Cmd::kSortByAddress:
    case Cmd::kDeleteDuplicates:
    // The braces limit the busy cursor to this case. They are also required by the language, as
    // the later case labels may not jump past the construction of busy.
    case Cmd::kNormalizeAll: {
        // Each asks first and shows the busy cursor while it runs.
        CBusyCursor busy;
        if (nId == Cmd::kSortByAddress)
            doc.CommandSortByAddress();
        else if (nId == Cmd::kDeleteDuplicates)
            doc.CommandDeleteDuplicates();
        else
            doc.CommandNormalizeAll();
        break;
    }
    case Cmd::kAutoScaleAll:
        doc.AutoScaleAll();
        break;
    case Cmd::kEditUndo:
        doc.Undo();
        break;
    case Cmd::kEditRedo:
        doc.Redo();
        break;
    default:
        break;
    }
}

// Tells the user about a save that did not happen. Both placeholders are filled by a single arg
// call, so a path that itself contains "%2" is shown as it is; two chained calls would replace it.
// The reason gets a line of its own when there is one.
void CDocCommands::ReportFailure(const char* pszWhat, const std::string& strPath,
                                 const std::string& strWhy) {
    QString strText =
        QString("Unable to save %1 to %2.").arg(pszWhat, QDir::toNativeSeparators(Q(strPath)));
    if (!strWhy.empty()) strText += "\n" + Q(strWhy);
    strText += "\nThe existing file was left unchanged.";
    m_app.Prompts().ShowMessage(strText.toStdString());
}

// A file that cannot be read is reported with the system's reason: silently loading
// nothing would leave the tuner believing the image or definition is in.
void CDocCommands::ReportLoadFailure(const char* pszWhat, const std::string& strPath,
                                     const std::string& strWhy) {
    QString strText =
        QString("Unable to load %1 from %2.").arg(pszWhat, QDir::toNativeSeparators(Q(strPath)));
    if (!strWhy.empty()) strText += "\n" + Q(strWhy);
    m_app.Prompts().ShowMessage(strText.toStdString());
}

bool CDocCommands::LoadMemory() {
    const auto path = m_app.FileDialogs().AskOpenFile(kBinaryFilter);
    // A cancelled dialog returns false without a message; failures of the load itself are reported
    // by LoadMemoryFrom.
    return path && LoadMemoryFrom(*path);
}

bool CDocCommands::LoadMemoryFrom(const QString& strPath) {
    COrvelDoc& doc = m_doc;
    // Emptied first, so that a failure which sets no reason is not reported with the text of an
    // earlier one.
    doc.m_strLastError.clear();
    if (doc.LoadMemory(strPath.toStdString()) == LOAD_MEMORY_DONE) return true;
    ReportLoadFailure("the memory image", strPath.toStdString(), doc.m_strLastError);
    return false;
}

bool CDocCommands::SaveMemoryTo(const QString& strPath) {
    COrvelDoc& doc = m_doc;
    std::string strWhy;
    // The copy of the old content has to be made before the document writes over the file. When it
    // cannot be made the save is given up, so no file is overwritten without its copy.
    if (!m_app.PreviousCopies().KeepBeforeSave(strPath.toStdString(), &strWhy)) {
        ReportFailure("the memory image", strPath.toStdString(), strWhy);
        return false;
    }
    if (doc.SaveMemory(strPath.toStdString()) == SAVE_MEMORY_DONE) return true;
    ReportFailure("the memory image", strPath.toStdString(), doc.m_strLastError);
    return false;
}

// Works as SaveMemoryTo does: copy first, then write, with a report for either failure. The reason
// comes from strWhy when the copy failed and from the document's last error when the write did.
bool CDocCommands::SaveResDefTo(const QString& strPath) {
    COrvelDoc& doc = m_doc;
    std::string strWhy;
    if (!m_app.PreviousCopies().KeepBeforeSave(strPath.toStdString(), &strWhy)) {
        ReportFailure("the resource definition", strPath.toStdString(), strWhy);
        return false;
    }
    if (doc.SaveResDef(strPath.toStdString()) == RESDEF_DONE) return true;
    ReportFailure("the resource definition", strPath.toStdString(), doc.m_strLastError);
    return false;
}

// Either a definition file is named or at least one item exists. The second test lets a definition
// built by hand be saved and exported before it has a file.
bool CDocCommands::HasDefinition() const {
    const COrvelDoc& doc = m_doc;
    if (!doc.m_strResDefPath.empty()) return true;
    for (int i = 0; i < kResourceKindCount; ++i)
        if (doc.ItemCount(static_cast<ResourceKind>(i)) > 0) return true;
    return false;
}

bool CDocCommands::CanSave() const {
    const COrvelDoc& doc = m_doc;
    // The project file can be out of date while memory and definition both match their files, and
    // Save must still be offered then.
    return doc.IsModified() || m_app.IsProjectFileStale(m_project);
}

// Lists the parts in the order SaveChanges writes them, and by the same tests. A change to what is
// saved there has to be made here as well, or the close question names the wrong files.
QStringList CDocCommands::UnsavedParts() const {
    const COrvelDoc& doc = m_doc;
    QStringList parts;
    bool bNewName = false; // a file asked for changes what the project file says
    if (doc.IsMemoryModified()) {
        const std::string& strPath = doc.m_Image[0].m_strPath;
        // Read before anything is saved: a missing file means Save will ask for a name, and the
        // project file will then have to be rewritten to hold it.
        bNewName |= !HasFile(strPath);
        parts << (HasFile(strPath) ? QFileInfo(Q(strPath)).fileName() + " (memory 1)"
                                   : QString("a new memory image"));
    }
    if (doc.IsDefinitionModified()) {
        bNewName |= !HasFile(doc.m_strResDefPath);
        parts << (HasFile(doc.m_strResDefPath)
                      ? QFileInfo(Q(doc.m_strResDefPath)).fileName() + " (definition)"
                      : QString("a new definition"));
    }
    // A project never saved to a file has no path and is left out. One that has a path is listed
    // when it is out of date already or will be once a new name is given: a new definition in an
    // up-to-date TUNE.tvp yields both "a new definition" and "TUNE.tvp (project)".
    if (!m_app.ProjectPath(m_project).isEmpty() &&
        (bNewName || m_app.IsProjectFileStale(m_project)))
        parts << QFileInfo(m_app.ProjectPath(m_project)).fileName() + " (project)";
    return parts;
}

QString CDocCommands::JoinNames(const QStringList& names) {
    // Covers none and one: value(0) returns an empty string for an empty list, where plain
    // indexing would be out of range.
    if (names.size() < 2) return names.value(0);
    return names.mid(0, names.size() - 1).join(", ") + " and " + names.back();
}

// Settles the path first: the image's own file when it exists and bAsk is false, otherwise the
// dialog's answer. A cancelled dialog returns false with no message, a failed write returns false
// after its report, and in both cases written stays as it was.
bool CDocCommands::SaveMemoryPart(bool bAsk, QStringList& written) {
    const std::string& strPath = m_doc.m_Image[0].m_strPath;
    const auto path = bAsk || !HasFile(strPath)
                          ? m_app.FileDialogs().AskSaveFile(kBinaryFilter, Q(strPath), "bin")
                          : std::optional<QString>(Q(strPath));
    if (!path || !SaveMemoryTo(*path)) return false;
    written << Native(*path) + " (memory 1)";
    return true;
}

// Same course as SaveMemoryPart, for the definition and its own path. Callers can't tell a
// cancelled dialog from a failed save by the result, and need not: either way the user already
// knows.
bool CDocCommands::SaveResDefPart(bool bAsk, QStringList& written) {
    const std::string& strPath = m_doc.m_strResDefPath;
    const auto path = bAsk || !HasFile(strPath)
                          ? m_app.FileDialogs().AskSaveFile(kResDefFilter, Q(strPath), "rdt")
                          : std::optional<QString>(Q(strPath));
    if (!path || !SaveResDefTo(*path)) return false;
    written << Native(*path) + " (definition)";
    return true;
}

// Needs a project that has a path, as no name is asked for here. The host is told of the save
// after the store succeeded, so a failed one is not noted as saved.
bool CDocCommands::SaveProjectFilePart(QStringList& written) {
    COrvelDoc& doc = m_doc;
    const QString strPath = m_app.ProjectPath(m_project);
    if (doc.StoreProject(strPath.toStdString()) != PROJECT_DONE) {
        ReportFailure("the project", strPath.toStdString(), doc.m_strLastError);
        return false;
    }
    m_app.NoteProjectFileSaved(m_project);
    written << Native(strPath) + " (project)";
    return true;
}

// Runs the parts in a fixed order, each one only if those before it succeeded. With both parts
// changed, a cancelled name for the definition gives false and leaves the project file alone, yet
// memory 1 is already on disk.
bool CDocCommands::SaveChanges(QStringList* pWritten) {
    COrvelDoc& doc = m_doc;
    QStringList written;
    bool bDone = true;
    if (doc.IsMemoryModified()) bDone = SaveMemoryPart(false, written);
    if (bDone && doc.IsDefinitionModified()) bDone = SaveResDefPart(false, written);
    // The project file comes last and its state is asked for at this point, not at the start,
    // because the saves above may have given a part a new name that it has to record.
    if (bDone && m_app.IsProjectFileStale(m_project)) bDone = SaveProjectFilePart(written);
    // Files already written are passed on or shown even when a later part failed, so the user
    // learns what did reach the disk.
    if (pWritten)
        *pWritten += written;
    else if (!written.isEmpty())
        m_app.ShowStatusMessage("Saved " + JoinNames(written));
    return bDone;
}

// Saves a single part and leaves the project file alone, even if the part got a new name; CanSave
// and SaveChanges look at the project file's state for themselves.
void CDocCommands::SaveOnePart(bool bMemory, bool bAsk) {
    QStringList written;
    if (bMemory ? SaveMemoryPart(bAsk, written) : SaveResDefPart(bAsk, written))
        m_app.ShowStatusMessage("Saved " + JoinNames(written));
}

void CDocCommands::LoadResDef() {
    // The result can be dropped, since LoadResDefFrom has already reported any failure.
    if (const auto path = m_app.FileDialogs().AskOpenFile(kResDefFilter)) LoadResDefFrom(*path);
}

bool CDocCommands::LoadResDefFrom(const QString& strPath) {
    COrvelDoc& doc = m_doc;
    doc.m_strLastError.clear();
    if (doc.LoadResDef(strPath.toStdString()) == RESDEF_DONE) return true;
    ReportLoadFailure("the resource definition", strPath.toStdString(), doc.m_strLastError);
    return false;
}

// Format numbers are those ExportDocument takes: 0 for assembly, 1 for C and 2 for CSV. Ids other
// than the CSV and assembly ones fall through to C, so a further export command needs its own
// branch here.
void CDocCommands::Export(int nId) {
    struct Kind {
        int nFormat;
        const char* pszDefault;
        const char* pszExt;
        const char* pszFilter;
    };
    const Kind kind =
        nId == Cmd::kExportCsv
            ? Kind{2, "export.csv", "csv",
                   "Comma Separated Variable (Excel) files (*.csv)|*.csv|All Files (*.*)|*.*||"}
        : nId == Cmd::kExportAsm
            ? Kind{0, "export.asm", "asm", "Assembly files (*.asm)|*.asm|All Files (*.*)|*.*||"}
            : Kind{1, "export.c", "c", "C files (*.c,*.cpp)|*.c;*.cpp|All Files (*.*)|*.*||"};
    // The assembly export's options come first: they decide what the file will hold.
    AsmExportSettings settings;
    // Cancelling the options ends the export before a file name is asked for. The other formats
    // skip the dialog and pass the settings on with their defaults.
    if (kind.nFormat == 0 && !CAsmExportDialog::Ask(settings)) return;
    const auto path = m_app.FileDialogs().AskSaveFile(kind.pszFilter, kind.pszDefault, kind.pszExt);
    if (!path) return;
    // Made after both dialogs, so that neither is shown under the busy cursor.
    CBusyCursor busy;
    // The exporter reports a file it cannot write, with the reason, through the prompts.
    if (ExportDocument(m_doc, path->toStdString(), kind.nFormat, settings) == EXPORT_DONE)
        m_app.ShowStatusMessage(QString("Exported to %1").arg(QDir::toNativeSeparators(*path)));
}

// The definition as an XDF file, named after the definition; the message names what the
// format could not hold, so nothing is left out silently.
void CDocCommands::ExportXdfDefinition() {
    // Just the last extension is dropped: "TUNE.v2.rdt" suggests "TUNE.v2.xdf". A definition
    // without a path has an empty base name and gets the fixed default instead.
    const QFileInfo definition(QString::fromStdString(m_doc.m_strResDefPath));
    const QString strDefault = definition.completeBaseName().isEmpty()
                                   ? "definition.xdf"
                                   : definition.completeBaseName() + ".xdf";
    const auto path = m_app.FileDialogs().AskSaveFile(kXdfFilter, strDefault, "xdf");
    if (!path) return;
    XdfExportReport report;
    // Declared outside the block so that the result outlives the busy cursor, which ends with the
    // inner braces, before any message waits for the user.
    bool bDone;
    {
        CBusyCursor busy;
        bDone = ExportXdf(m_doc, path->toStdString(), report);
    }
    if (!bDone) {
        m_app.Prompts().ShowMessage(report.strError);
        return;
    }
    m_app.ShowStatusMessage(QString("Exported to %1").arg(Native(*path)));
    // A successful export can still have lines to report, so this message comes in addition to the
    // status text and doesn't mean failure.
    if (!report.lines.empty()) m_app.Prompts().ShowMessage(XdfExportMessage(report));
}

void CDocCommands::ImportTuner() {
    if (const auto path = m_app.FileDialogs().AskOpenFile(kTunerFilter)) {
        // Starts once a file has been chosen and lasts until the import returns; a cancelled
        // dialog skips both.
        CBusyCursor busy;
        ImportTunerConfig(m_doc, path->toStdString());
    }
}

// The summary of what was imported, skipped and kept raw is shown once, after the busy
// cursor is gone; a refused file says why and changes nothing.
void CDocCommands::ImportXdfDefinition() {
    if (const auto path = m_app.FileDialogs().AskOpenFile(kXdfFilter)) ImportXdfFrom(*path);
}

// One report object serves both outcomes: a successful import fills the summary and details shown
// to the user, a refused one the error text. The result is compared with XDF_IMPORTED twice, so
// any other code counts as refused, for the message as well as for the caller.
bool CDocCommands::ImportXdfFrom(const QString& strPath) {
    XdfImportReport report;
    int nResult;
    {
        CBusyCursor busy;
        nResult = ImportXdf(m_doc, strPath.toStdString(), report);
    }
    if (nResult == XDF_IMPORTED)
        m_app.Prompts().ShowReport(report.SummaryLine(), report.DetailsText());
    else
        m_app.Prompts().ShowMessage(report.strError);
    return nResult == XDF_IMPORTED;
}

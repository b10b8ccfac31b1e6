/*
 * Loads the sources named on a command line into one document and stops at the first that fails;
 * what was loaded before it stays in the document. The level text is checked before any file is
 * read but applied last, after all loads have succeeded. Images go in before the definition, which
 * the document accepts only once it has an image.
 */
#include "document/ProjectSources.h"

#include "base/AtomicFile.h"
#include "document/OrvelDoc.h"
#include "document/ProjectFile.h"

#include <cstdint>

namespace {

// True unless the file reads and starts with something other than the project header
// (a damaged or unreadable file was already reported by LoadProject).
bool IsProjectFile(const std::string& strPath) {
    std::vector<uint8_t> bytes;
    // The limit equals the one LoadProject uses, so a file accepted there is not turned away here
    // for its size.
    if (!ReadWholeFile(strPath, bytes, 64u * 1024 * 1024, nullptr)) return true;
    ProjectFile::Content content;
    return ProjectFile::Parse(bytes, content) != ProjectFile::ParseResult::WrongFormat;
}

// The document's own reason wins; the fallback serves only when it left none.
int Fail(std::string& strError, const COrvelDoc& doc, const std::string& strFallback) {
    strError = doc.m_strLastError.empty() ? strFallback : doc.m_strLastError;
    return ProjectSources::kInputError;
}

} // namespace

namespace ProjectSources {

int ParseLevel(const CProjectSources& sources) {
    if (!sources.level) return -1;
    const std::string& text = *sources.level;
    // The length is tested too, so "02" and an empty text give -2 just as "4" does.
    if (text.size() != 1 || text[0] < '0' || text[0] > '3') return -2;
    return text[0] - '0';
}

int Load(const CProjectSources& sources, COrvelDoc& doc, std::string& strError) {
    strError.clear();
    const int nLevel = ParseLevel(sources);
    if (nLevel == -2) {
        strError = "--level takes 0, 1, 2 or 3";
        return kUsageError;
    }
    if (sources.project) {
        const std::string& path = *sources.project;
        const int rc = doc.LoadProject(path);
        if (rc == PROJECT_CANNOT_OPEN) return Fail(strError, doc, path + ": cannot be read");
        if (rc == PROJECT_DAMAGED)
            return kInputError; // the damage was reported through the prompts
        // LoadProject returns PROJECT_DONE for a foreign file too, so a document still empty calls
        // for a second look at the file. A genuine project that names nothing passes.
        if (doc.m_nCount == 0 && doc.m_strResDefPath.empty() && !IsProjectFile(path)) {
            strError = path + ": not a Tarvelo project file";
            return kInputError;
        }
    }
    for (const std::string& path : sources.images) {
        const int rc = doc.LoadMemory(path);
        if (rc == LOAD_MEMORY_SLOTS_FULL) {
            strError = path + ": all 8 memory slots are in use";
            return kInputError;
        }
        if (rc != LOAD_MEMORY_DONE) return Fail(strError, doc, path + ": cannot be read");
    }
    if (sources.resDef) {
        const std::string& path = *sources.resDef;
        const int rc = doc.LoadResDef(path);
        // LoadResDef sets no error text for this result, so Fail could pick up an older, unrelated
        // one.
        if (rc == RESDEF_NO_IMAGE) {
            strError = "No memory loaded";
            return kInputError;
        }
        if (rc != RESDEF_DONE) return Fail(strError, doc, path + ": cannot be read");
    }
    // -1 means no level was given and leaves the document's own setting.
    if (nLevel >= 0) doc.m_nLevel = nLevel;
    return kLoaded;
}

} // namespace ProjectSources

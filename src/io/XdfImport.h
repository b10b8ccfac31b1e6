#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class COrvelDoc;

enum XdfImportResult : int {
    XDF_IMPORTED = 0,
    XDF_CANNOT_OPEN = -1, // the file cannot be opened or read
    XDF_NO_IMAGE = -2,    // no image loaded
    XDF_REFUSED = -3,     // not an XDF definition this program reads (reason in the report)
};

// What an import did, for the one summary the user sees.
struct XdfImportReport {
    int nParams = 0;
    int nMaps = 0;
    int nFuncs = 0;
    int nChecksums = 0;
    int nFlags = 0; // of the parameters
    int nPatches = 0;
    int nSkipped = 0;
    int nRaw = 0;
    // In file order: `skipped KIND "TITLE": REASON`, `raw KIND "TITLE": EQUATION` and the
    // notices (the data region against the image, clamped values, changed names).
    std::vector<std::string> lines;
    std::string strError; // a refused or unreadable file: the path and the reason

    // "imported: P parameters, M maps, F functions, C checksums; skipped: S; raw: R", with
    // " (N flags)" after the parameters and ", N patches" after the checksums when there are.
    std::string SummaryLine() const;
    // The summary line and, below it, at most nMaxLines of the lines.
    std::string MessageText(size_t nMaxLines = 20) const;
    // Every line, one per line of text.
    std::string DetailsText() const;
};

// File > Import > "XDF Definition...": reads an XDF definition file into the project as the
// tuner import does: every item it can hold is added with its added hint (100, 110, 120,
// 130), then, when no definition file is named yet, the XDF file's path with the extension
// ".rdt" is named (hint 20). A file that is refused changes nothing.
int ImportXdf(COrvelDoc& doc, const std::string& strPath, XdfImportReport& report);

// The same from the file's bytes; strPath only names the file in messages and the path.
int ImportXdfBytes(COrvelDoc& doc, std::span<const uint8_t> bytes, const std::string& strPath,
                   XdfImportReport& report);

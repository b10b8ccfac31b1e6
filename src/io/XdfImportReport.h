#pragma once

#include <cstddef>
#include <string>
#include <vector>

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

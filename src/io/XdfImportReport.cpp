/*
 * Turns the counters and lines gathered by an import into text for the user: a one-line summary, a
 * message of limited length and the full details. The message starts from the summary, the details
 * leave it out, and none of them changes the report.
 */
#include "io/XdfImportReport.h"

#include <algorithm>

std::string XdfImportReport::SummaryLine() const {
    // Flags and patches are named only when the file has them.
    return "imported: " + std::to_string(nParams) + " parameters" +
           (nFlags > 0 ? " (" + std::to_string(nFlags) + " flags)" : std::string()) + ", " +
           std::to_string(nMaps) + " maps, " + std::to_string(nFuncs) + " functions, " +
           std::to_string(nChecksums) + " checksums" +
           (nPatches > 0 ? ", " + std::to_string(nPatches) + " patches" : std::string()) +
           "; skipped: " + std::to_string(nSkipped) + "; raw: " + std::to_string(nRaw);
}

std::string XdfImportReport::MessageText(size_t nMaxLines) const {
    std::string text = SummaryLine();
    const size_t shown = std::min(nMaxLines, lines.size());
    for (size_t i = 0; i < shown; ++i)
        text += "\n" + lines[i];
    // With 25 lines and a limit of 20 the text ends in "... and 5 more".
    if (shown < lines.size()) text += "\n... and " + std::to_string(lines.size() - shown) + " more";
    return text;
}

std::string XdfImportReport::DetailsText() const {
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

#include "io/XdfImportReport.h"

#include <algorithm>

std::string XdfImportReport::SummaryLine() const {
    return "imported: " + std::to_string(nParams) + " parameters, " + std::to_string(nMaps) +
           " maps, " + std::to_string(nFuncs) + " functions, " + std::to_string(nChecksums) +
           " checksums; skipped: " + std::to_string(nSkipped) + "; raw: " + std::to_string(nRaw);
}

std::string XdfImportReport::MessageText(size_t nMaxLines) const {
    std::string text = SummaryLine();
    const size_t shown = std::min(nMaxLines, lines.size());
    for (size_t i = 0; i < shown; ++i)
        text += "\n" + lines[i];
    if (shown < lines.size()) text += "\n... and " + std::to_string(lines.size() - shown) + " more";
    return text;
}

std::string XdfImportReport::DetailsText() const {
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

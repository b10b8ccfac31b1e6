#pragma once

#include <string>
#include <vector>

class COrvelDoc;

// What an XDF export left out: one line per item or field the format cannot hold.
struct XdfExportReport {
    int nWritten = 0;
    std::vector<std::string> lines;
    std::string strError;
};

// The message after an export that left something out: the count, then every line.
std::string XdfExportMessage(const XdfExportReport& report);

// The project's definition as an XDF definition file (UTF-8): parameters as constants, maps
// as tables, functions, checksums; addresses as the unit sees them over the definition's base
// offset; each
// formula as the equation the import turns back into the same formula, Scale and Offset.
std::string XdfDefinitionText(const COrvelDoc& doc, XdfExportReport& report);

// The same written to strPath through a temporary file; false (strError set) when it cannot
// be written.
bool ExportXdf(const COrvelDoc& doc, const std::string& strPath, XdfExportReport& report);

#pragma once

#include "io/ResourceExport.h"

#include <string>

class COrvelDoc;

// The settings of one assembly export, as the "Asm Export Settings" dialog gives them.
struct AsmExportSettings {
    bool bRange = false;             // "Range of addresses" instead of "Resources only"
    std::string strStart = "0x9000"; // first offset, "%i" notation
    std::string strEnd = "0xB000";   // last offset (inclusive)
    bool bGenerateLabels = false;
};

enum ExportResult : int {
    EXPORT_DONE = 0,
    EXPORT_CANNOT_WRITE = -1, // the file could not be written; the old file is untouched
    EXPORT_BAD_RANGE = -2,    // Start or End of the range is not a number
};

// The whole export text: every parameter, then every map, then every function in list
// order (the assembly range mode walks the image instead). The assembly export stores the
// labels choice in the document's m_bGenerateLabels. Returns EXPORT_DONE or
// EXPORT_BAD_RANGE (out then empty).
int BuildExportText(COrvelDoc& doc, int nFormat, const AsmExportSettings& settings,
                    std::string& out);

// Builds the text and writes it through a temporary file renamed into place. A failure is
// shown through the document's prompts ("Invalid address range", "Unable to write ...")
// and nothing is written.
int ExportDocument(COrvelDoc& doc, const std::string& strPath, int nFormat,
                   const AsmExportSettings& settings = {});

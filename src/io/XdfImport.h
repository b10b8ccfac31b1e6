#pragma once

#include "io/XdfImportReport.h"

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

// File > Import > "XDF Definition...": reads an XDF definition file into the project as the
// tuner import does: every item it can hold is added with its added hint (100, 110, 120,
// 130), then, when no definition file is named yet, the XDF file's path with the extension
// ".rdt" is named (hint 20). A file that is refused changes nothing.
int ImportXdf(COrvelDoc& doc, const std::string& strPath, XdfImportReport& report);

// The same from the file's bytes; strPath only names the file in messages and the path.
int ImportXdfBytes(COrvelDoc& doc, std::span<const uint8_t> bytes, const std::string& strPath,
                   XdfImportReport& report);

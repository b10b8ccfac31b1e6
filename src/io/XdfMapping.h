#pragma once

#include "io/XdfImport.h"
#include "io/XdfModel.h"
#include "io/XdfReader.h"
#include "resources/ChecksumRes.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "resources/PatchRes.h"

#include <string>
#include <vector>

class CMemorySet;

// The items an XDF definition becomes, each list in file order, not yet in the document:
// an import that is refused halfway leaves the project as it was.
struct XdfStagedItems {
    std::vector<CParamRes> params;
    std::vector<CMapRes> maps;
    std::vector<CFuncRes> funcs;
    std::vector<CChecksumRes> checksums;
    std::vector<CPatchRes> patches;
    // The definition's texts from the file's title, description and author.
    std::string strVersion;
    std::string strCopyright;
    // The unit's address of file offset 0 (the file's base offset); 0 when the file has none
    // or it does not fit an int.
    int nAddressBase = 0;
};

// Turns every item of def that the definition model can hold into a staged item over mem
// (whose working image supplies axis labels kept in memory); counts and report lines go to
// report.
void MapXdfDefinition(const XdfDefinition& def, CMemorySet& mem, XdfStagedItems& staged,
                      XdfImportReport& report);

// The same over a parsed file, reading its items one at a time.
void MapXdfFile(const CXdfFile& file, CMemorySet& mem, XdfStagedItems& staged,
                XdfImportReport& report);

using XdfItemVisit = std::function<void(const XdfItem&, size_t)>;
using XdfItemSource = std::function<void(XdfItemFilter, const XdfItemVisit&)>;

#pragma once

#include "io/TunerConfig.h"

#include <string>
#include <vector>

class COrvelDoc;

enum TunerImportResult : int {
    TUNER_IMPORTED = 0,
    TUNER_CANNOT_OPEN = -1, // the file cannot be opened or read
    TUNER_NO_IMAGE = -2,    // no image loaded
    TUNER_UNREADABLE = -3,  // the body gives no positive item count
};

// "GUI Kestrom *.dat": turns every item record of the emulator tool's configuration file,
// except the last one read, into a map, function or parameter (hints 110 / 120 / 100),
// then, when no definition file is named yet, names one beside the imported file (hint 20),
// and shows its report through the document's prompts. A file that cannot be opened or
// whose body does not parse changes nothing and is reported through the prompts.
int ImportTunerConfig(COrvelDoc& doc, const std::string& strPath,
                      ConfigUnscrambler unscramble = UnscrambleConfigByte);

// What an import did: "imported: P parameters, M maps, F functions", and one line per kind
// of text or scale changed so that the definition file can hold it.
struct TunerImportReport {
    std::string strSummary;
    std::string strDetails;
};

// Converts parsed records (all but the last) into the document's lists, with their hints.
TunerImportReport ConvertTunerRecords(COrvelDoc& doc, const std::vector<TunerItemRecord>& records);

// The definition path named after an import: the extension after the last path separator
// replaced by ".rdt", or the path itself when it has none.
std::string TunerDefinitionPath(const std::string& strPath);

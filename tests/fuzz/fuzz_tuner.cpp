// libFuzzer target of the tuner configuration reader: any file body, decoded, parsed and
// converted into items that are then used, must neither crash nor hang.
#include "../support/ExerciseDocument.h"
#include "FuzzSupport.h"
#include "io/TunerConfig.h"
#include "io/TunerImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    std::vector<TunerItemRecord> records;
    // Both as a whole file (header, reversed, unscrambled) and as a body already decoded.
    const std::vector<uint8_t> file(pData, pData + nSize);
    ParseTunerBody(DecodeTunerBody(file, UnscrambleConfigByte), records);
    std::vector<TunerItemRecord> more;
    ParseTunerBody(std::string(reinterpret_cast<const char*>(pData), nSize), more);
    records.insert(records.end(), more.begin(), more.end());
    COrvelDoc doc;
    AddPatternImage(doc, 0xE000);
    ConvertTunerRecords(doc, records);
    ExerciseDocument(doc);
    return 0;
}

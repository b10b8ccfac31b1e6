// libFuzzer target of the definition file reader: any bytes, loaded as a definition and then
// put through every item operation, must neither crash nor hang nor read outside a buffer.
#include "../support/ExerciseDocument.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    CMemoryFile file(pData, nSize);
    if (!file.IsOpen()) return 0;
    COrvelDoc doc;
    AddPatternImage(doc, 0x2000);
    if (doc.LoadResDef(file.Path()) == 0) ExerciseDocument(doc);
    return 0;
}

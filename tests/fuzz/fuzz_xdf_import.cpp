// libFuzzer entry point of the XDF import: any bytes, imported into a project with a
// 56 KiB image, must neither crash nor hang nor read outside a buffer.
#include "document/OrvelDoc.h"
#include "io/XdfImport.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    COrvelDoc doc;
    uint8_t* image = doc.AddImage(0xE000);
    if (!image) return 0;
    for (int i = 0; i < 0xE000; ++i)
        image[i] = static_cast<uint8_t>(i * 7);
    XdfImportReport report;
    ImportXdfBytes(doc, std::span<const uint8_t>(pData, nSize), "fuzz.xdf", report);
    return 0;
}

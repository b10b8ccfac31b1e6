// libFuzzer target of the patch file reader: any text gives writes inside the image only.
#include "io/PatchFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    const std::string_view text(reinterpret_cast<const char*>(pData), nSize);
    for (int nImageSize : {0x8000, 0xE000, 0x1C000}) {
        for (const PatchWrite& write : ParsePatchText(text, nImageSize))
            if (write.nOffset < 0 || write.nOffset >= nImageSize) __builtin_trap();
    }
    return 0;
}

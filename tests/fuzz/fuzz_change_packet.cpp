// libFuzzer target of the change packet read back from the emulator: any bytes are checked,
// and only a valid packet is applied, inside the image.
#include "FuzzSupport.h"
#include "emulator/ChangePacket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    COrvelDoc doc;
    AddPatternImage(doc, 0xE000);
    if (CheckChangePacket(pData, nSize) == PACKET_VALID) ApplyChangePacket(doc, pData, nSize);
    return 0;
}

#pragma once

// The control unit's own addresses of image offsets, as its tools and listings use them:
// offsets below 0xE000 (bank 8) sit at offset + 0x2000, the offsets from 0xE000 on (bank 1)
// at offset + 0x4000, that is 0x12000 + (offset - 0xE000). Both in 64 bits, so no offset
// or address taken from a file can overflow.

inline long long UnitAddressOfOffset(long long nOffset) {
    return nOffset + (nOffset >= 0xE000 ? 0x4000 : 0x2000);
}

// The inverse: an address from 0x10000 on is one of bank 1.
inline long long OffsetOfUnitAddress(long long nAddress) {
    return nAddress - (nAddress >= 0x10000 ? 0x4000 : 0x2000);
}

#pragma once

#include <climits>
#include <cstdint>

// Address arithmetic of items whose geometry comes from outside input: computed in 64 bits
// (128 where products of two 32-bit values are summed), never overflowing.
namespace Geometry {

// An address as the memory interface takes it; -1 (never inside an image) when the value
// does not fit an int.
inline int ToAddress(__int128 nAddr) {
    return nAddr >= INT_MIN && nAddr <= INT_MAX ? static_cast<int>(nAddr) : -1;
}
inline long long Abs(int n) {
    return n < 0 ? -static_cast<long long>(n) : n;
}
// -n with the 32-bit wrap of two's complement (INT_MIN stays INT_MIN) instead of overflow.
inline int Negate(int n) {
    return static_cast<int>(0u - static_cast<unsigned>(n));
}
// a * b keeping the low 32 bits, as the 32-bit arithmetic of the definition format does.
inline int WrapMul(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(static_cast<int64_t>(a) * b));
}
inline int ClampInt(long long n) {
    return n < INT_MIN ? INT_MIN : n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

} // namespace Geometry

/*
 * Implements a checksum item: it reads and writes the definition section, sums a range of the
 * first memory image, and checks or writes the stored value. Compute passes that image through
 * ComputeOver and SumElements and keeps the result in m_nCalc. ExpectedStored, Matches and
 * WriteExpected work from that kept number, so Compute must run first, and again after the bytes
 * or settings change. ComputeOver, HoldsOver, ReadStoredFrom and StoreInto take the caller's bytes
 * instead and leave the item's fields alone.
 */
#include "resources/ChecksumRes.h"

#include "base/MemorySet.h"
#include "base/TokenFile.h"
#include "resources/ItemMakers.h"
#include "resources/ResourceDialogs.h"
#include "resources/Scaling.h"
#include "resources/SectionReader.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

enum ChecksumKey {
    kAddress,
    kChkType,
    kBegin,
    kEnd,
    kType,
    kOperation,
    kComplement,
    kStep,
    kBalance,
    kTarget,
    kId,
    kLevel,
    kEndKey
};
// The order must follow ChecksumKey, since a key's position is its enumerator: kStep is 7 and the
// eighth text is "STEP". A new key goes into both at the same place.
constexpr std::array<std::string_view, 13> kKeys = {
    "ADDRESS", "CHKTYPE", "BEGIN_ADR", "END_ADR", "TYPE",  "OPERATION", "COMPLIMENT",
    "STEP",    "BALANCE", "TARGET",    "ID",      "LEVEL", "END"};

} // namespace

CChecksumRes::CChecksumRes(CMemorySet* pMem) : CResource(pMem) {
    Reset();
}

void CChecksumRes::SetLevel(int nLevel) {
    // The base sets the level before the hint goes out, so whoever handles the hint sees the new
    // level.
    CResource::SetLevel(nLevel);
    SendHint(HINT_CHECKSUM_CHANGED, this);
}

// These defaults repeat the member initialisers in the class; change both together.
void CChecksumRes::Reset() {
    CResource::Reset();
    m_nAddress = 0;
    m_nChkType = 0;
    m_nOperation = 0;
    m_nComplement = 0;
    m_nBegin = 2;
    m_nEnd = 3;
    m_nElemType = 0;
    m_bStepWords = false;
    m_bBalance = false;
    m_nTarget = 0;
    m_nCalc = 0;
    m_bComputed = false;
}

// WriteDef leaves out STEP, BALANCE and TARGET at their defaults, so the fields must hold Reset's
// values when the keys are read, or an older setting would survive. The numbers are stored without
// a range check here, so the methods below have to cope with unknown codes and reversed ranges.
void CChecksumRes::ReadDef(CTokenFile& file) {
    ReadSection(file, kKeys, *this, [&](int key) {
        switch (key) {
        case kAddress:
            file.ReadInt(m_nAddress);
            break;
        case kChkType:
            file.ReadInt(m_nChkType);
            break;
        case kBegin:
            file.ReadInt(m_nBegin);
            break;
        case kEnd:
            file.ReadInt(m_nEnd);
            break;
        case kType:
            file.ReadInt(m_nElemType);
            break;
        case kOperation:
            file.ReadInt(m_nOperation);
            break;
        case kComplement:
            file.ReadInt(m_nComplement);
            break;
        case kStep:
            file.ReadFlag(m_bStepWords);
            break;
        case kBalance:
            file.ReadFlag(m_bBalance);
            break;
        case kTarget:
            file.ReadInt(m_nTarget);
            break;
        }
    });
    // The fallback id is built from the address, so it has to wait until the whole section has
    // been read.
    if (m_strId.empty()) m_strId = DefaultId(ResourceKind::Checksum, m_nAddress);
}

void CChecksumRes::WriteDef(CTokenFile& file) const {
    WriteSectionBegin(file);
    file.WriteText("ID", m_strId);
    if (m_nLevel != 0) file.WriteInt("LEVEL", m_nLevel);
    file.WriteHex("ADDRESS", m_nAddress);
    file.WriteHex("CHKTYPE", m_nChkType);
    file.WriteHex("BEGIN_ADR", m_nBegin);
    file.WriteHex("END_ADR", m_nEnd);
    file.WriteHex("TYPE", m_nElemType);
    file.WriteInt("OPERATION", m_nOperation);
    file.WriteInt("COMPLIMENT", m_nComplement);
    // Written only when not the plain form, so a plain checksum's section stays as it was.
    if (m_bStepWords) file.WriteInt("STEP", 1);
    if (m_bBalance) file.WriteInt("BALANCE", 1);
    if (m_nTarget != 0) file.WriteHex("TARGET", m_nTarget);
    WriteSharedKeys(file);
    file.WriteSectionEnd();
}

int CChecksumRes::EditDefinition(DefinitionDialogs& dialogs) {
    // The dialog is given a copy, so its edits don't touch this item while it is open.
    return EditAsCopy(
        *this, [&](CChecksumRes& copy) { return dialogs.EditChecksumDefinition(copy); },
        HINT_CHECKSUM_CHANGED);
}

namespace {

// The sum of the elements of [nBegin, nEnd] (a word reads one byte past a position), each
// position one byte on from the last, or one word with bStep; bytes outside the data count 0.
uint32_t SumElements(const uint8_t* p, long long size, long long nBegin, long long nEnd, int nElem,
                     bool bStep) {
    // A reversed range or an unknown element code sums to 0. The sum itself is unsigned and wraps
    // at 32 bits.
    if (nEnd < nBegin || nElem < 0 || nElem > 2) return 0;
    uint32_t sum = 0;
    auto byte = [p, size](long long i) -> uint32_t { return i >= 0 && i < size ? p[i] : 0; };
    auto word = [&](long long i) -> uint32_t {
        // Code 1 takes the high byte first, code 2 the low byte first: bytes 12 34 (hex) give
        // 0x1234 and 0x3412.
        return nElem == 1 ? byte(i) * 256 + byte(i + 1) : byte(i + 1) * 256 + byte(i);
    };
    if (nElem != 0 && bStep) {
        // Words wholly before the data add 0: start at the first one that touches it.
        long long first = nBegin;
        // Moves by an even distance so the words stay on the grid set by nBegin: -5 becomes -1,
        // whose word still reads byte 0, and -4 becomes 0.
        if (first < -1) first += (-1 - first + 1) / 2 * 2;
        const long long last = std::min<long long>(nEnd, size - 1);
        for (long long i = first; i <= last; i += 2) {
            // A word at -1 or at size - 1 has one byte outside the data and goes through the
            // checked read, which counts that byte as 0.
            if (i >= 0 && i + 1 < size)
                sum += nElem == 1 ? p[i] * 256u + p[i + 1] : p[i + 1] * 256u + p[i];
            else
                sum += word(i);
        }
        return sum;
    }
    // Positions whose element lies wholly outside the data add 0, so only those that touch
    // it are visited: a range of 0..0x7FFFFFFF costs no more than the image.
    const long long first = std::max<long long>(nBegin, nElem == 0 ? 0 : -1);
    const long long last = std::min<long long>(nEnd, size - 1);
    // The inner positions read inside the data without checks.
    const long long innerFirst = std::max<long long>(first, 0);
    // A word also reads the byte after its position, so the last unchecked position is size - 2
    // for words and size - 1 for bytes.
    const long long innerLast = std::min<long long>(last, nElem == 0 ? size - 1 : size - 2);
    auto add = [&](long long i) { sum += nElem == 0 ? byte(i) : word(i); };
    // With no inner positions the split below would go wrong: for words from 20 on in 10 bytes,
    // the closing loop would start at 9 and add a position outside the range. Here first is 20 and
    // last is 9, so nothing is added. Empty data also ends here, so a null pointer is never read.
    if (innerFirst > innerLast) {
        for (long long i = first; i <= last; ++i)
            add(i);
        return sum;
    }
    for (long long i = first; i < innerFirst; ++i)
        add(i);
    if (nElem == 0)
        for (long long i = innerFirst; i <= innerLast; ++i)
            sum += p[i];
    else if (nElem == 1)
        for (long long i = innerFirst; i <= innerLast; ++i)
            sum += p[i] * 256u + p[i + 1];
    else
        for (long long i = innerFirst; i <= innerLast; ++i)
            sum += p[i + 1] * 256u + p[i];
    for (long long i = innerLast + 1; i <= last; ++i)
        add(i);
    return sum;
}

uint32_t StoredMask(int nChkType) {
    return nChkType == CChecksumRes::kChkMotorolaWord || nChkType == CChecksumRes::kChkIntelWord
               ? 0xFFFFu
               : 0xFFu;
}

// A plain sum's stored value for the sum nCalc: after the complement, at the stored width.
int ExpectedFor(int nCalc, int nComplement, int nChkType) {
    // Unsigned arithmetic makes the complement and the negation wrap; the mask then drops the high
    // bits they set. For a byte and the sum 0x12F0, None gives 0xF0, Ones 0x0F and Twos 0x10.
    // Other complement codes act as None.
    const uint32_t nSum = static_cast<uint32_t>(nCalc);
    uint32_t nExpected = nSum;
    if (nComplement == 1) nExpected = ~nSum;
    if (nComplement == 2) nExpected = 0u - nSum;
    return static_cast<int>(nExpected & StoredMask(nChkType));
}

// Null when there is no memory set or it holds no image; callers then pass a null pointer with
// size 0, and each byte counts as 0.
const std::vector<uint8_t>* FirstImage(const CMemorySet* pMem) {
    return pMem && pMem->m_nCount > 0 ? &pMem->m_Image[0].m_pData : nullptr;
}

} // namespace

int CChecksumRes::ComputeOver(const uint8_t* pData, size_t nSize) const {
    const long long size = static_cast<long long>(nSize);
    const uint32_t sum = SumElements(pData, size, m_nBegin, m_nEnd, m_nElemType, m_bStepWords);
    if (m_bBalance) {
        const uint32_t nMask = StoredMask(m_nChkType);
        // The stored value can't be taken out of the sum here, so the result is the masked sum of
        // the whole range, which HoldsOver compares with the target.
        if (!StoredIsOneElement()) return static_cast<int>(sum & nMask);
        // Subtracting is right only because StoredIsOneElement ensures the stored value was
        // counted exactly once. With target 0, bytes 0x10 and 0x20 and a stored 0x05, the sum is
        // 0x35, the others make 0x30 and the result is 0xD0; the range then adds up to 0x100,
        // which is 0 in 8 bits. The old stored value has no effect on the result.
        const uint32_t nOthers = sum - static_cast<uint32_t>(ReadStoredFrom(pData, nSize));
        return static_cast<int>((static_cast<uint32_t>(m_nTarget) - nOthers) & nMask);
    }
    if (m_nChkType == kChkByte) return static_cast<int>(sum & 0xFF);
    if (m_nChkType == kChkMotorolaWord || m_nChkType == kChkIntelWord)
        return static_cast<int>(sum & 0xFFFF);
    return static_cast<int>(sum);
}

bool CChecksumRes::HoldsOver(const uint8_t* pData, size_t nSize, int nCalc) const {
    // Must use the same test as ComputeOver, since it decides what nCalc means: a sum to hold
    // against the target, or a value to hold against the stored one. The target is masked because
    // nCalc already is.
    if (m_bBalance && !StoredIsOneElement())
        return static_cast<uint32_t>(nCalc) ==
               (static_cast<uint32_t>(m_nTarget) & StoredMask(m_nChkType));
    return ReadStoredFrom(pData, nSize) == StoredValueFor(nCalc);
}

void CChecksumRes::Compute() {
    const std::vector<uint8_t>* pData = FirstImage(m_pMem);
    m_nCalc = pData ? ComputeOver(pData->data(), pData->size()) : ComputeOver(nullptr, 0);
    m_bComputed = true;
}

int CChecksumRes::StoredBytes() const {
    return StoredMask(m_nChkType) == 0xFFFFu ? 2 : 1;
}

int CChecksumRes::StoredDataType() const {
    return m_nChkType == kChkMotorolaWord ? 0x02 : m_nChkType == kChkIntelWord ? 0x22 : 0x01;
}

int CChecksumRes::ReadStoredFrom(const uint8_t* pData, size_t nSize) const {
    auto byte = [&](long long i) -> int {
        return i >= 0 && i < static_cast<long long>(nSize) ? pData[i] : 0;
    };
    const long long a = m_nAddress;
    if (m_nChkType == kChkMotorolaWord) return byte(a) * 256 + byte(a + 1);
    if (m_nChkType == kChkIntelWord) return byte(a + 1) * 256 + byte(a);
    return byte(a);
}

void CChecksumRes::StoreInto(uint8_t* pData, size_t nSize, int nValue) const {
    auto put = [&](long long i, int v) {
        // Each byte is checked by itself, so a word at the last position has only its first byte
        // written.
        if (i >= 0 && i < static_cast<long long>(nSize)) pData[i] = static_cast<uint8_t>(v);
    };
    const long long a = m_nAddress;
    if (m_nChkType == kChkMotorolaWord) {
        put(a, nValue >> 8);
        put(a + 1, nValue);
    } else if (m_nChkType == kChkIntelWord) {
        put(a, nValue);
        put(a + 1, nValue >> 8);
    } else {
        put(a, nValue);
    }
}

int CChecksumRes::ReadStored() const {
    if (!m_pMem) return 0;
    return m_pMem->ReadValue(m_nAddress, StoredDataType(), 0);
}

int CChecksumRes::StoredValueFor(int nCalc) const {
    // A balancing result is already the value to store, so the complement setting is not applied.
    if (m_bBalance) return static_cast<int>(static_cast<uint32_t>(nCalc) & StoredMask(m_nChkType));
    return ExpectedFor(nCalc, m_nComplement, m_nChkType);
}

int CChecksumRes::ExpectedStored() const {
    return StoredValueFor(m_nCalc);
}

bool CChecksumRes::Matches() const {
    const std::vector<uint8_t>* pData = FirstImage(m_pMem);
    return pData ? HoldsOver(pData->data(), pData->size(), m_nCalc)
                 : HoldsOver(nullptr, 0, m_nCalc);
}

bool CChecksumRes::StoredInsideRange() const {
    if (m_nEnd < m_nBegin) return false;
    const long long nFirst = m_nAddress;
    const long long nLast = nFirst + StoredBytes() - 1;
    // The widening to long long keeps the added byte from overflowing when m_nEnd is the largest
    // int. With word elements and an end of 0x1FF the range reaches 0x200, so a value stored at
    // 0x200 is inside; with byte elements it is not.
    const long long nRangeLast = static_cast<long long>(m_nEnd) + (m_nElemType == 0 ? 0 : 1);
    return nLast >= m_nBegin && nFirst <= nRangeLast;
}

bool CChecksumRes::StoredIsOneElement() const {
    if (m_nAddress < m_nBegin || m_nAddress > m_nEnd) return false;
    if (m_nElemType == 0) return m_nChkType == kChkByte;
    const bool bSameWord = (m_nElemType == 1 && m_nChkType == kChkMotorolaWord) ||
                           (m_nElemType == 2 && m_nChkType == kChkIntelWord);
    // Overlapping words read every stored byte twice.
    return bSameWord && m_bStepWords && (static_cast<long long>(m_nAddress) - m_nBegin) % 2 == 0;
}

bool CChecksumRes::StoredInsideImage() const {
    const std::vector<uint8_t>* pData = FirstImage(m_pMem);
    if (!pData || m_nAddress < 0) return false;
    // In an image of 1000 bytes, address 999 can hold a byte but not a word.
    const long long nLast = static_cast<long long>(m_nAddress) + StoredBytes() - 1;
    return nLast < static_cast<long long>(pData->size());
}

// Writes what the last Compute led to without computing again, and does nothing without a memory
// set.
void CChecksumRes::WriteExpected() {
    if (m_pMem) m_pMem->WriteValue(m_nAddress, StoredDataType(), ExpectedStored());
}

const char* CChecksumRes::ShortTypeText(int nCode) {
    static const char* const kTexts[] = {"BYTE", "M_WD", "I_WD"};
    // The range test protects the table lookup, as a definition can carry any number as its code.
    return nCode >= 0 && nCode <= 2 ? kTexts[nCode] : "?";
}

const char* CChecksumRes::TypeText(int nCode) {
    static const char* const kTexts[] = {"BYTE", "Motorola WORD", "Intel WORD"};
    return nCode >= 0 && nCode <= 2 ? kTexts[nCode] : "?";
}

const char* CChecksumRes::ComplementText(int nCode) {
    static const char* const kTexts[] = {"None", "Ones", "Twos"};
    return nCode >= 0 && nCode <= 2 ? kTexts[nCode] : "?";
}

std::unique_ptr<CResource> MakeChecksum(CMemorySet* pMem) {
    return std::make_unique<CChecksumRes>(pMem);
}

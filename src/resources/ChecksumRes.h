#pragma once

#include "resources/Resource.h"

#include <cstddef>
#include <cstdint>
#include <string>

// One checksum of the working image. Two forms:
// - a plain sum: the masked sum of a range, stored (after the complement setting) at an
//   address outside that range;
// - a balancing sum: the stored value is one element of the range, chosen so that the sum of
//   the whole range, the stored value included, equals m_nTarget.
// Elements are bytes or words; words either start at every byte position (they overlap) or
// step by their size. Only "Correct Checksums" writes a checksum.
class CChecksumRes : public CResource {
public:
    // Codes of m_nChkType and m_nElemType (their own small table, not data type codes).
    static constexpr int kChkByte = 0, kChkMotorolaWord = 1, kChkIntelWord = 2;

    explicit CChecksumRes(CMemorySet* pMem);

    void SetLevel(int nLevel) override; // then hint 131
    void Reset() override;
    void ReadDef(CTokenFile& file) override;
    void WriteDef(CTokenFile& file) const override;
    int EditDefinition(DefinitionDialogs& dialogs) override; // hint 131 on OK
    ResourceKind Kind() const override { return ResourceKind::Checksum; }
    int SortAddress() const override { return m_nAddress; }
    std::unique_ptr<CResource> Clone() const override { return CloneOf(*this); }
    bool SameAs(const CResource& other) const override { return SameItems(*this, other); }
    void TakeFrom(const CResource& other) override { TakeItem(*this, other); }
    bool operator==(const CChecksumRes&) const = default;

    // Computes over memory 1 and stores the result in m_nCalc; no hint. Bytes outside the
    // image count 0, so a range reaching past the image sums only what lies inside.
    void Compute();
    // The result of a computation over the given bytes: a plain sum's masked sum (8 bits for
    // CHKTYPE 0, 16 for 1 and 2, all 32 otherwise); a balancing sum's value to store, the
    // target less the sum of every other element, masked to the stored width.
    int ComputeOver(const uint8_t* pData, size_t nSize) const;
    // The value a correct image stores for the result nCalc (see ExpectedStored).
    int StoredValueFor(int nCalc) const;
    // Whether the checksum holds over the given bytes, nCalc being ComputeOver of them.
    bool HoldsOver(const uint8_t* pData, size_t nSize, int nCalc) const;
    // The value stored at m_nAddress (byte, Motorola or Intel word); 0 past the end.
    int ReadStoredFrom(const uint8_t* pData, size_t nSize) const;
    // Writes nValue as the stored value at m_nAddress (inside the bytes only).
    void StoreInto(uint8_t* pData, size_t nSize, int nValue) const;
    // The value stored at m_nAddress of memory 1.
    int ReadStored() const;

    // The value a correct image stores, from the last Compute: a balancing sum's m_nCalc; a
    // plain sum after the complement setting (None: the sum; Ones: its ones' complement;
    // Twos: its two's complement). Masked to the stored width (16 bits for words, else 8).
    int ExpectedStored() const;
    // The verdict of the last Compute against memory 1 as it is now (before the first
    // Compute it is no verdict: see m_bComputed).
    bool Matches() const;
    // Number of stored bytes: 2 for the word types, else 1.
    int StoredBytes() const;
    // Whether a stored byte lies inside the summed range (with a word element's last byte):
    // writing it changes the sum itself, so only a balancing sum may store there.
    bool StoredInsideRange() const;
    // Whether a balancing sum's stored value is exactly one element of its sum (same width
    // and byte order, on the elements' grid), which is what lets it be computed.
    bool StoredIsOneElement() const;
    // Whether every byte of the stored value lies inside memory 1.
    bool StoredInsideImage() const;
    // Writes ExpectedStored at m_nAddress of memory 1 through WriteValue.
    void WriteExpected();
    // The data type code of the stored value (for ReadValue / WriteValue).
    int StoredDataType() const;
    // "BYTE", "M_WD", "I_WD" for the checksum view; "?" for other codes.
    static const char* ShortTypeText(int nCode);
    // "BYTE", "Motorola WORD", "Intel WORD" for the dialog combos.
    static const char* TypeText(int nCode);
    // "None", "Ones", "Twos".
    static const char* ComplementText(int nCode);

    int m_nAddress = 0;
    int m_nChkType = 0;
    int m_nOperation = 0;
    int m_nComplement = 0;
    int m_nBegin = 2;
    int m_nEnd = 3;
    int m_nElemType = 0;
    bool m_bStepWords = false; // STEP 1: words step by their size instead of by one byte
    bool m_bBalance = false;   // BALANCE 1: the stored value balances the range to m_nTarget
    int m_nTarget = 0;         // TARGET: what a balancing range sums to
    int m_nCalc = 0;
    bool m_bComputed = false; // m_nCalc holds a computation (not saved)
};

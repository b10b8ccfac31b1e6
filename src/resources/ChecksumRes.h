#pragma once

#include "resources/Resource.h"

#include <string>

// One checksum of the working image: the masked sum of a byte range, and the address
// where the image stores the expected value. Only "Correct Checksums" writes a checksum,
// and only where its stored value lies outside its own range.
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

    // Sums memory 1 from m_nBegin to m_nEnd inclusive, one element per byte position
    // (words overlap); bytes outside the image count 0, so a range reaching past the
    // image sums only what lies inside. Stores the masked sum in m_nCalc; no hint.
    void Compute();
    // The stored value at m_nAddress of memory 1 (byte, Motorola or Intel word).
    int ReadStored() const;

    // The value a correct image stores, from the last Compute: the sum after the
    // complement setting (None: the sum; Ones: its ones' complement; Twos: its two's
    // complement), masked to the stored width (16 bits for words, else 8).
    int ExpectedStored() const;
    // The verdict of the last Compute: the stored value equals ExpectedStored (false before
    // the first Compute is not a verdict: see m_bComputed).
    bool Matches() const { return ReadStored() == ExpectedStored(); }
    // Whether a stored byte lies inside the summed range (with a word element's last byte):
    // writing it would change the sum itself.
    bool StoredInsideRange() const;
    // Whether every byte of the stored value lies inside memory 1.
    bool StoredInsideImage() const;
    // Writes ExpectedStored at m_nAddress of memory 1 through WriteValue.
    void WriteExpected();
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
    int m_nCalc = 0;
    bool m_bComputed = false; // m_nCalc holds a computation (not saved)
};

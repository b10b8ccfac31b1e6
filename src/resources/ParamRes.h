#pragma once

#include "resources/Resource.h"
#include "resources/ValueWrite.h"

#include <string>

class ValueDialogs;

// One calibration value: a byte or a word at m_nAddress, shown through one formula.
class CParamRes : public CResource {
public:
    explicit CParamRes(CMemorySet* pMem);

    void SetLevel(int nLevel) override; // then hint 101
    void Reset() override;              // keeps m_strUnits
    void ReadDef(CTokenFile& file) override;
    void WriteDef(CTokenFile& file) const override;
    int EditDefinition(DefinitionDialogs& dialogs) override; // hint 101 on OK
    ResourceKind Kind() const override { return ResourceKind::Param; }
    int SortAddress() const override { return m_nAddress; }

    int ReadRaw(int nSlot) const;
    void WriteRaw(int nRaw); // memory 1, hints 1 and 2 per byte
    double GetEng(int nSlot) const;
    ValueScaling Scaling() const { return {m_nType, m_nFormula, m_dScale, m_dOffset}; }
    // Writes the raw value nearest to dEng into memory 1, or refuses a value the type
    // cannot hold and writes nothing.
    ValueWrite SetValue(double dEng);
    // Value dialog 170 preset with GetEng(0); on OK SetValue of the answer.
    // Result 0 written, 1 cancelled, kValueRefused.
    ValueWrite EnterValue(ValueDialogs& dialogs);
    // Moves the raw value by nDelta, stopping at the type's limits.
    void StepValue(long long nDelta);
    // The parameter list's display text: FORMAT applied to GetEng when it ends in "f",
    // else to the raw value (FORMAT "%04X" shows the raw word). Never the units.
    std::string DisplayText(int nSlot) const;
    // ORs 0x01 into the usage map at the address (and the next byte for a word).
    void MarkUsage() const override;
    // The low four bits of the type code (export widths; 2 marks a second usage byte).
    int ElementSize() const { return m_nType & 0x0F; }

    std::string m_strUnits;
    int m_nAddress = 0;
    int m_nType = 0x01;
    double m_dScale = 1.0;
    double m_dOffset = 0.0;
    int m_nFormula = 0;
    std::string m_strFormat = "%3.2f";
    int m_nAdjust = 1;
    int m_nAltAdjust = 1;
};

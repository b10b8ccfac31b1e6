#pragma once

#include "resources/Resource.h"
#include "resources/ValueDef.h"
#include "resources/ValueWrite.h"

#include <string>

class ValueDialogs;

// One calibration value: a byte, a word or a long (or float) at m_nAddress, shown through its
// scaling.
class CParamRes : public CResource, public CValueDef {
public:
    explicit CParamRes(CMemorySet* pMem);

    void SetLevel(int nLevel) override; // then hint 101
    void Reset() override;              // keeps m_strUnits
    void ReadDef(CTokenFile& file) override;
    void WriteDef(CTokenFile& file) const override;
    int EditDefinition(DefinitionDialogs& dialogs) override; // hint 101 on OK
    ResourceKind Kind() const override { return ResourceKind::Param; }
    int SortAddress() const override { return m_nAddress; }
    std::unique_ptr<CResource> Clone() const override { return CloneOf(*this); }
    bool SameAs(const CResource& other) const override { return SameItems(*this, other); }
    void TakeFrom(const CResource& other) override { TakeItem(*this, other); }
    bool operator==(const CParamRes&) const = default;

    int64_t ReadRaw(int nSlot) const;
    void WriteRaw(int64_t nRaw); // memory 1, hints 1 and 2 per byte
    double GetEng(int nSlot) const;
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
    using CResource::ValueDefs;
    std::vector<ValueDefEntry> ValueDefs() override { return {{"", this}}; }
    int m_nAddress = 0;
};

#pragma once

#include "resources/Resource.h"
#include "resources/ValueDef.h"
#include "resources/ValueWrite.h"

#include <string>

class ValueDialogs;

// One calibration value: a byte, a word or a long (or float) at m_nAddress, shown through its
// scaling. With a mask it is a flag: a switch made of the masked bits of the value, shown
// "on" when all of them are set and "off" otherwise, whose commands set or clear exactly
// those bits and leave the other bits of the value as they are.
class CParamRes : public CResource, public CValueDef {
public:
    explicit CParamRes(CMemorySet* pMem);

    void SetLevel(int nLevel) override; // then HINT_PARAM_CHANGED
    void Reset() override;              // keeps m_strUnits
    void ReadDef(CTokenFile& file) override;
    void WriteDef(CTokenFile& file) const override;
    int EditDefinition(DefinitionDialogs& dialogs) override; // HINT_PARAM_CHANGED on OK
    ResourceKind Kind() const override { return ResourceKind::Param; }
    int SortAddress() const override { return m_nAddress; }
    std::unique_ptr<CResource> Clone() const override { return CloneOf(*this); }
    bool SameAs(const CResource& other) const override { return SameItems(*this, other); }
    void TakeFrom(const CResource& other) override { TakeItem(*this, other); }
    bool operator==(const CParamRes&) const = default;
    // Same address and, for flags, the same mask: flags of other bits are no duplicates.
    bool IsDuplicateOf(const CResource& other) const override;

    int64_t ReadRaw(int nSlot) const;
    void WriteRaw(int64_t nRaw); // memory 1, hints 1 and 2 per byte
    // A flag's is 1 when on, else 0.
    double GetEng(int nSlot) const;
    // Writes the raw value nearest to dEng into memory 1, or refuses a value the type
    // cannot hold and writes nothing. A flag stores 1 (on) or 0 (off), the nearest of them.
    ValueWrite SetValue(double dEng);
    // The parameter's "Enter New Value" preset with GetEng(0); on OK SetValue of the answer.
    // A flag asks nothing: it is toggled.
    // Result 0 written, 1 cancelled, kValueRefused.
    ValueWrite EnterValue(ValueDialogs& dialogs);
    // Moves the raw value by nDelta, stopping at the type's limits; a flag is set by a
    // step up and cleared by a step down.
    void StepValue(long long nDelta);
    // The parameter list's display text: FORMAT applied to GetEng when it ends in "f",
    // else to the raw value (FORMAT "%04X" shows the raw word). Never the units. A flag
    // shows its state and its masked bits: "on (0x01)", "off (0x0000)".
    std::string DisplayText(int nSlot) const;
    // ORs 0x01 into the usage map at the address (and the next byte for a word).
    void MarkUsage() const override;
    using CResource::ValueDefs;
    std::vector<ValueDefEntry> ValueDefs() override { return {{"", this}}; }

    // A flag's mask within the element's width; 0 for a value (no mask, or none of its
    // bits inside the element).
    unsigned FlagMask() const;
    bool IsFlag() const { return FlagMask() != 0; }
    // The masked bits of the value in a slot.
    unsigned FlagBits(int nSlot) const;
    bool IsFlagOn(int nSlot) const { return IsFlag() && FlagBits(nSlot) == FlagMask(); }
    // Sets (bOn) or clears the masked bits in memory 1, keeping every other bit.
    void SetFlag(bool bOn);
    void ToggleFlag() { SetFlag(!IsFlagOn(0)); }

    int m_nAddress = 0;
    // The definition's MASK, written only when not 0.
    int m_nMask = 0;
};

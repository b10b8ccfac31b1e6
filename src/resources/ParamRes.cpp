/*
 * Reads, shows and changes one value in a memory set, or a flag made of some of its bits. Whether
 * it is a flag is worked out from mask and type at each call, and the value commands branch on
 * that first. Plain values go from raw to engineering units for display and come back through a
 * conversion that may refuse them; flags bypass the scaling and go through SetFlag, which changes
 * just the masked bits. Both kinds reach the stored value through ReadRaw and WriteRaw, which put
 * up with a null memory set.
 */
#include "resources/ParamRes.h"

#include "base/MemorySet.h"
#include "base/TokenFile.h"
#include "resources/ItemMakers.h"
#include "resources/ResourceDialogs.h"
#include "resources/Scaling.h"
#include "resources/SectionReader.h"
#include "resources/ValueFormat.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// The order must match kKeys, which ReadDef indexes with these numbers. It differs from the order
// of the map's keys, so the two lists cannot be exchanged.
enum ParamKey {
    kUnits,
    kAddress,
    kType,
    kScale,
    kOffset,
    kMath,
    kFormat,
    kAdjust,
    kAltAdjust,
    kId,
    kLevel,
    kKestrom,
    kMask,
    kEnd
};
constexpr std::array<std::string_view, 14> kKeys = {
    "UNITS",  "ADDRESS",   "TYPE", "SCALE", "OFFSET",  "MATH", "FORMAT",
    "ADJUST", "ALTADJUST", "ID",   "LEVEL", "KESTROM", "MASK", "END"};

// Every bit of an element of nBytes bytes.
unsigned WidthMask(int nBytes) {
    // Four bytes are handled apart because shifting a 32-bit value by 32 is undefined. One byte
    // gives 0xFF, two give 0xFFFF.
    if (nBytes <= 0) return 0;
    return nBytes >= 4 ? 0xFFFFFFFFu : (1u << (8 * nBytes)) - 1;
}

} // namespace

CParamRes::CParamRes(CMemorySet* pMem) : CResource(pMem) {
    Reset();
}

void CParamRes::SetLevel(int nLevel) {
    CResource::SetLevel(nLevel);
    SendHint(HINT_PARAM_CHANGED, this);
}

void CParamRes::Reset() {
    CResource::Reset();
    ClearEquation();
    m_nAddress = 0;
    m_nMask = 0;
    m_nType = 0x01;
    m_dScale = 1.0;
    m_dOffset = 0.0;
    m_nFormula = 0;
    m_strFormat = "%3.2f";
    m_nAdjust = 1;
    m_nAltAdjust = 1;
}

void CParamRes::ReadDef(CTokenFile& file) {
    ReadSection(file, kKeys, *this, [&](int key) {
        // Address and mask belong to this class; the other keys are offered to the value
        // definition, and its answer is not needed.
        if (key == kAddress)
            file.ReadInt(m_nAddress);
        else if (key == kMask)
            file.ReadInt(m_nMask);
        else
            ReadValueDefKey(file, kKeys[static_cast<size_t>(key)]);
    });
    if (m_strId.empty()) m_strId = DefaultId(ResourceKind::Param, m_nAddress);
}

void CParamRes::WriteDef(CTokenFile& file) const {
    WriteSectionBegin(file);
    file.WriteText("ID", m_strId);
    if (m_nLevel != 0) file.WriteInt("LEVEL", m_nLevel);
    file.WriteText("UNITS", m_strUnits);
    file.WriteHex("ADDRESS", m_nAddress);
    file.WriteHex("TYPE", m_nType);
    // Left out at 0, which is what Reset sets and what makes the parameter a plain value.
    if (m_nMask != 0) file.WriteHex("MASK", m_nMask);
    file.WriteReal("SCALE", m_dScale);
    file.WriteReal("OFFSET", m_dOffset);
    if (m_nFormula != 0) file.WriteInt("MATH", m_nFormula);
    file.WriteText("FORMAT", m_strFormat);
    file.WriteInt("ADJUST", m_nAdjust);
    file.WriteInt("ALTADJUST", m_nAltAdjust);
    if (m_bKestrom) file.WriteInt("KESTROM", 1);
    WriteSharedKeys(file);
    file.WriteSectionEnd();
}

int CParamRes::EditDefinition(DefinitionDialogs& dialogs) {
    return EditAsCopy(
        *this, [&](CParamRes& copy) { return dialogs.EditParamDefinition(copy); },
        HINT_PARAM_CHANGED);
}

int64_t CParamRes::ReadRaw(int nSlot) const {
    // Without a memory set the raw value counts as 0.
    return m_pMem ? m_pMem->ReadValue(m_nAddress, m_nType, nSlot) : 0;
}

void CParamRes::WriteRaw(int64_t nRaw) {
    if (m_pMem) m_pMem->WriteValue(m_nAddress, m_nType, nRaw);
}

double CParamRes::GetEng(int nSlot) const {
    if (IsFlag()) return IsFlagOn(nSlot) ? 1.0 : 0.0;
    return ToEng(ReadRaw(nSlot), nSlot);
}

ValueWrite CParamRes::SetValue(double dEng) {
    if (IsFlag()) {
        // Two steps, 0 and 1: the nearer one, and nothing beyond half a step past them.
        ValueWrite outcome;
        // The test is written as a negated range so that NaN, for which every comparison is false,
        // is refused too. -0.5 still stores off, 0.5 and 1.4 store on, and 1.5 is refused.
        if (!(dEng >= -0.5 && dEng < 1.5)) {
            char text[48];
            std::snprintf(text, sizeof text, "%.10g", dEng);
            outcome.nResult = kValueRefused;
            outcome.refusal.m_strItem = RefusalName(*this);
            outcome.refusal.m_strReason = std::string("Cannot store ") + text + " in \"" +
                                          outcome.refusal.m_strItem +
                                          "\": it is a flag, 1 (on) or 0 (off). Nothing was "
                                          "written.";
            return outcome;
        }
        SetFlag(dEng >= 0.5);
        return outcome;
    }
    // A conversion of one value. It is written only if it was accepted; otherwise the outcome
    // carries the refusal to the caller.
    CBlockConversion block(*this);
    block.Add(Scaling(), m_strFormat, dEng);
    if (block.Ok()) WriteRaw(block.Raw(0));
    return block.Outcome();
}

ValueWrite CParamRes::EnterValue(ValueDialogs& dialogs) {
    if (IsFlag()) {
        ToggleFlag();
        return {};
    }
    // The variable serves as the dialog's preset and then holds its answer.
    double value = GetEng(0);
    if (!dialogs.EnterValue(ValueDialogs::kParamValueDialog, value,
                            ValueLabel(*this, "", m_strUnits, Scaling(), m_strFormat)))
        return {1, {}};
    return SetValue(value);
}

void CParamRes::StepValue(long long nDelta) {
    if (IsFlag()) {
        // A delta of 0 must not count as a step down, which would clear the flag.
        if (nDelta != 0) SetFlag(nDelta > 0);
        return;
    }
    WriteRaw(StepRaw(m_nType, ReadRaw(0), nDelta));
}

std::string CParamRes::DisplayText(int nSlot) const {
    if (IsFlag()) {
        char text[32];
        // Two hex digits per byte, so a word shows four. The width stops at eight digits because
        // FlagBits returns 32 bits.
        std::snprintf(text, sizeof text, "%s (0x%0*X)", IsFlagOn(nSlot) ? "on" : "off",
                      2 * std::min(ElementSize(), 4), FlagBits(nSlot));
        return text;
    }
    // The test for an empty format has to come first, since back() on an empty string is
    // undefined. An empty format takes the raw path.
    if (!m_strFormat.empty() && m_strFormat.back() == 'f')
        return FormatValue(m_strFormat, GetEng(nSlot));
    return FormatRawValue(m_strFormat, ReadRaw(nSlot));
}

void CParamRes::MarkUsage() const {
    if (!m_pMem) return;
    std::vector<uint8_t>& usage = m_pMem->m_pUsage;
    for (int i = 0; i < DataTypeCodes::AccessWidth(m_nType); ++i) {
        // Added in 64 bits so that an address near the top of the int range does not overflow.
        // Each byte is checked alone, so a value that crosses the end of the map still marks its
        // part inside.
        const long long p = static_cast<long long>(m_nAddress) + i;
        if (p >= 0 && p < static_cast<long long>(usage.size()))
            usage[static_cast<size_t>(p)] |= USAGE_PARAM;
    }
}

unsigned CParamRes::FlagMask() const {
    // Mask bits above the element are dropped. A mask of 0x0100 on a byte leaves 0, and the
    // parameter is then treated as a plain value.
    return static_cast<unsigned>(m_nMask) & WidthMask(ElementSize());
}

unsigned CParamRes::FlagBits(int nSlot) const {
    return static_cast<unsigned>(ReadRaw(nSlot)) & FlagMask();
}

void CParamRes::SetFlag(bool bOn) {
    const unsigned nMask = FlagMask();
    if (nMask == 0) return;
    // Cut to the element's width because the raw value of a signed type may be negative and bring
    // extra high bits into the comparison below.
    const unsigned nOld = static_cast<unsigned>(ReadRaw(0)) & WidthMask(ElementSize());
    // With mask 0x06, a value of 0x81 becomes 0x87 when set, and 0x87 returns to 0x81 when
    // cleared.
    const unsigned nNew = bOn ? nOld | nMask : nOld & ~nMask;
    if (nNew != nOld) WriteRaw(static_cast<int64_t>(nNew));
}

bool CParamRes::IsDuplicateOf(const CResource& other) const {
    const auto* p = dynamic_cast<const CParamRes*>(&other);
    // The effective masks are compared, not the stored ones. Two plain values at one address match
    // even when their types differ, since both masks are 0.
    return p && p->m_nAddress == m_nAddress && p->FlagMask() == FlagMask();
}

std::unique_ptr<CResource> MakeParam(CMemorySet* pMem) {
    return std::make_unique<CParamRes>(pMem);
}

#include "resources/ChecksumRes.h"

#include "base/MemorySet.h"
#include "base/TokenFile.h"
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
    kId,
    kLevel,
    kEndKey
};
constexpr std::array<std::string_view, 10> kKeys = {"ADDRESS", "CHKTYPE",   "BEGIN_ADR",  "END_ADR",
                                                    "TYPE",    "OPERATION", "COMPLIMENT", "ID",
                                                    "LEVEL",   "END"};

} // namespace

CChecksumRes::CChecksumRes(CMemorySet* pMem) : CResource(pMem) {
    Reset();
}

void CChecksumRes::SetLevel(int nLevel) {
    CResource::SetLevel(nLevel);
    SendHint(HINT_CHECKSUM_CHANGED, this);
}

void CChecksumRes::Reset() {
    CResource::Reset();
    m_nAddress = 0;
    m_nChkType = 0;
    m_nOperation = 0;
    m_nComplement = 0;
    m_nBegin = 2;
    m_nEnd = 3;
    m_nElemType = 0;
    m_nCalc = 0;
    m_bComputed = false;
}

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
        }
    });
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
    file.WriteSectionEnd();
}

int CChecksumRes::EditDefinition(DefinitionDialogs& dialogs) {
    return EditAsCopy(
        *this, [&](CChecksumRes& copy) { return dialogs.EditChecksumDefinition(copy); },
        HINT_CHECKSUM_CHANGED);
}

void CChecksumRes::Compute() {
    uint32_t sum = 0;
    const std::vector<uint8_t>* pData =
        m_pMem && m_pMem->m_nCount > 0 ? &m_pMem->m_Image[0].m_pData : nullptr;
    if (pData != nullptr && m_nEnd >= m_nBegin && m_nElemType >= 0 && m_nElemType <= 2) {
        const uint8_t* p = pData->data();
        const long long size = static_cast<long long>(pData->size());
        auto byte = [p, size](long long i) -> uint32_t { return i >= 0 && i < size ? p[i] : 0; };
        // Positions whose element lies wholly outside the image add 0, so only those that
        // touch it are visited: a range of 0..0x7FFFFFFF costs no more than the image.
        const long long first = std::max<long long>(m_nBegin, m_nElemType == 0 ? 0 : -1);
        const long long last = std::min<long long>(m_nEnd, size - 1);
        // The inner positions read inside the image without checks.
        const long long innerFirst = std::max<long long>(first, 0);
        const long long innerLast =
            std::min<long long>(last, m_nElemType == 0 ? size - 1 : size - 2);
        auto add = [&](long long i) {
            switch (m_nElemType) {
            case 0:
                sum += byte(i);
                break;
            case 1:
                sum += byte(i) * 256 + byte(i + 1);
                break;
            default:
                sum += byte(i + 1) * 256 + byte(i);
                break;
            }
        };
        if (innerFirst > innerLast) {
            for (long long i = first; i <= last; ++i)
                add(i);
        } else {
            for (long long i = first; i < innerFirst; ++i)
                add(i);
            if (m_nElemType == 0)
                for (long long i = innerFirst; i <= innerLast; ++i)
                    sum += p[i];
            else if (m_nElemType == 1)
                for (long long i = innerFirst; i <= innerLast; ++i)
                    sum += p[i] * 256u + p[i + 1];
            else
                for (long long i = innerFirst; i <= innerLast; ++i)
                    sum += p[i + 1] * 256u + p[i];
            for (long long i = innerLast + 1; i <= last; ++i)
                add(i);
        }
    }
    if (m_nChkType == kChkByte)
        sum &= 0xFF;
    else if (m_nChkType == kChkMotorolaWord || m_nChkType == kChkIntelWord)
        sum &= 0xFFFF;
    m_nCalc = static_cast<int>(sum);
    m_bComputed = true;
}

namespace {

// The data type code of the stored value.
int StoredType(int nChkType) {
    return nChkType == CChecksumRes::kChkMotorolaWord ? 0x02
           : nChkType == CChecksumRes::kChkIntelWord  ? 0x22
                                                      : 0x01;
}

int StoredBytes(int nChkType) {
    return StoredType(nChkType) == 0x01 ? 1 : 2;
}

} // namespace

int CChecksumRes::ReadStored() const {
    if (!m_pMem) return 0;
    return m_pMem->ReadValue(m_nAddress, StoredType(m_nChkType), 0);
}

int CChecksumRes::ExpectedStored() const {
    const uint32_t nMask = StoredBytes(m_nChkType) == 2 ? 0xFFFFu : 0xFFu;
    const uint32_t nSum = static_cast<uint32_t>(m_nCalc);
    uint32_t nExpected = nSum;
    if (m_nComplement == 1) nExpected = ~nSum;
    if (m_nComplement == 2) nExpected = 0u - nSum;
    return static_cast<int>(nExpected & nMask);
}

bool CChecksumRes::StoredInsideRange() const {
    if (m_nEnd < m_nBegin) return false;
    const long long nFirst = m_nAddress;
    const long long nLast = nFirst + StoredBytes(m_nChkType) - 1;
    const long long nRangeLast = static_cast<long long>(m_nEnd) + (m_nElemType == 0 ? 0 : 1);
    return nLast >= m_nBegin && nFirst <= nRangeLast;
}

bool CChecksumRes::StoredInsideImage() const {
    if (!m_pMem || m_pMem->m_nCount < 1 || m_nAddress < 0) return false;
    const long long nLast = static_cast<long long>(m_nAddress) + StoredBytes(m_nChkType) - 1;
    return nLast < static_cast<long long>(m_pMem->m_Image[0].m_pData.size());
}

void CChecksumRes::WriteExpected() {
    if (m_pMem) m_pMem->WriteValue(m_nAddress, StoredType(m_nChkType), ExpectedStored());
}

const char* CChecksumRes::ShortTypeText(int nCode) {
    static const char* const kTexts[] = {"BYTE", "M_WD", "I_WD"};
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

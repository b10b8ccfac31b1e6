/*
 * Keeps a list of byte changes to a memory image, each with an address, the patch bytes and the
 * original bytes, and switches the image between the two. The definition file holds the bytes as
 * hex text, which is decoded after a section has been read and encoded again on writing. StateIn
 * compares a memory slot with both sets of bytes. Apply and Remove share Write, which first has
 * RefusalOf check the whole list, so a patch that cannot be written in full changes nothing.
 */
#include "resources/PatchRes.h"

#include "base/ChangeRecorder.h"
#include "base/MemorySet.h"
#include "base/TokenFile.h"
#include "resources/ResourceDialogs.h"
#include "resources/Scaling.h"
#include "resources/SectionReader.h"

#include <array>
#include <cstdio>

namespace {

// The numbers are positions in kKeys, so both lists must keep the same order.
enum PatchKey { kName, kEntry, kPatch, kOriginal, kLabel, kId, kLevel, kEnd };
constexpr std::array<std::string_view, 8> kKeys = {"NAME",  "ENTRY", "PATCH", "ORIGINAL",
                                                   "LABEL", "ID",    "LEVEL", "END"};

// Takes both cases; -1 marks a character that is no hex digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

// Two digits per byte, the high half first: the bytes 0x0A and 0xFF give "0AFF". No bytes give an
// empty text, which decodes to no bytes again.
std::string EncodePatchBytes(const std::vector<uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

// The result is collected in a local vector and handed over at the end, so on failure the caller's
// bytes stay as they were and no half-decoded list gets out.
bool DecodePatchBytes(std::string_view text, std::vector<uint8_t>& bytes) {
    if (text.size() % 2 != 0) return false;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // For "4E" the digits are 4 and 14, which gives 4 * 16 + 14 = 78, or 0x4E.
        out.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    bytes = std::move(out);
    return true;
}

CPatchRes::CPatchRes(CMemorySet* pMem) : CResource(pMem) {
    Reset();
}

void CPatchRes::SetLevel(int nLevel) {
    CResource::SetLevel(nLevel);
    SendHint(HINT_PATCH_CHANGED, this);
}

void CPatchRes::Reset() {
    CResource::Reset();
    m_entries.clear();
}

void CPatchRes::ReadDef(CTokenFile& file) {
    // The bytes of an entry may span several lines of its key: the texts are joined and
    // decoded at the end, so that a damaged text leaves that entry without those bytes.
    struct Texts {
        std::string patch, original;
    };
    // Grows in step with m_entries, so texts[i] belongs to m_entries[i]. This needs m_entries to
    // be empty when the first key is read.
    std::vector<Texts> texts;
    std::string strName;
    ReadSection(file, kKeys, *this, [&](int key) {
        switch (key) {
        case kName:
            file.ReadWordText(strName);
            break;
        case kEntry: {
            PatchEntry entry;
            file.ReadInt(entry.nAddress);
            m_entries.push_back(std::move(entry));
            texts.emplace_back();
            break;
        }
        case kPatch:
        case kOriginal:
        case kLabel: {
            std::string part;
            file.ReadWordText(part);
            if (m_entries.empty()) break; // bytes before any entry belong to none
            // Repeated LABEL lines are joined like the byte texts, with nothing put between the
            // parts.
            if (key == kLabel)
                m_entries.back().strLabel += part;
            else
                (key == kPatch ? texts.back().patch : texts.back().original) += part;
            break;
        }
        default:
            break;
        }
    });
    // A section without a name leaves the present one in place.
    if (!strName.empty()) m_strName = strName;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // The result can be ignored: a text that fails to decode, such as "4E7" with its odd
        // length, leaves the vector empty, and RefusalOf later refuses an entry without bytes.
        DecodePatchBytes(texts[i].patch, m_entries[i].patch);
        DecodePatchBytes(texts[i].original, m_entries[i].original);
    }
    // Has to wait until the entries are known, because the address in the id is that of the first
    // one.
    if (m_strId.empty()) m_strId = DefaultId(ResourceKind::Patch, SortAddress());
}

void CPatchRes::WriteDef(CTokenFile& file) const {
    file.WriteText("BEGIN PATCH", "");
    file.WriteWordText("NAME", m_strName);
    file.WriteText("ID", m_strId);
    if (m_nLevel != 0) file.WriteInt("LEVEL", m_nLevel);
    for (const PatchEntry& entry : m_entries) {
        // ENTRY must come before its other keys, since the reader adds bytes and labels to the
        // latest entry.
        file.WriteHex("ENTRY", entry.nAddress);
        file.WriteWordText("PATCH", EncodePatchBytes(entry.patch));
        file.WriteWordText("ORIGINAL", EncodePatchBytes(entry.original));
        file.WriteWordText("LABEL", entry.strLabel);
    }
    WriteSharedKeys(file);
    file.WriteSectionEnd();
}

int CPatchRes::EditDefinition(DefinitionDialogs& dialogs) {
    return EditAsCopy(
        *this, [&](CPatchRes& copy) { return dialogs.EditPatchDefinition(copy); },
        HINT_PATCH_CHANGED);
}

int CPatchRes::SortAddress() const {
    // The first entry in list order counts, even if a later one has a lower address; an empty list
    // gives 0.
    return m_entries.empty() ? 0 : m_entries.front().nAddress;
}

bool CPatchRes::IsDuplicateOf(const CResource& other) const {
    const auto* p = dynamic_cast<const CPatchRes*>(&other);
    // Only the entries are compared, so a patch with another name or id but equal entries is a
    // duplicate.
    return p && p->m_entries == m_entries;
}

CPatchRes::State CPatchRes::StateIn(int nSlot) const {
    if (!m_pMem || m_entries.empty()) return State::Indeterminate;
    auto holds = [&](const PatchEntry& e, const std::vector<uint8_t>& bytes) {
        // An entry without bytes proves nothing. If it counted as a match, a patch lacking its
        // original bytes could be shown as not applied.
        if (bytes.empty()) return false;
        for (size_t i = 0; i < bytes.size(); ++i) {
            // The sum is made in 64 bits and checked against the image before it is cut back to
            // int for ReadByte.
            const long long at = static_cast<long long>(e.nAddress) + static_cast<long long>(i);
            if (at < 0 || at >= m_pMem->m_nSize || nSlot < 0 || nSlot >= m_pMem->m_nCount)
                return false;
            if (m_pMem->ReadByte(static_cast<int>(at), nSlot) != bytes[i]) return false;
        }
        return true;
    };
    // Each flag survives only if all entries agree. If one entry holds its patch bytes and another
    // its original ones, both flags fall and the state is indeterminate.
    bool bApplied = true, bOriginal = true;
    for (const PatchEntry& e : m_entries) {
        bApplied = bApplied && holds(e, e.patch);
        bOriginal = bOriginal && holds(e, e.original);
    }
    // Tested first, so a patch whose two sets of bytes are equal counts as applied.
    if (bApplied) return State::Applied;
    return bOriginal ? State::NotApplied : State::Indeterminate;
}

const char* CPatchRes::StateText(State state) {
    switch (state) {
    case State::Applied:
        return "applied";
    case State::NotApplied:
        return "not applied";
    case State::Indeterminate:
        break;
    }
    return "indeterminate";
}

// Gives the first reason found, or an empty string when the whole patch can be written. It writes
// nothing itself.
std::string CPatchRes::RefusalOf(bool bRemove) const {
    const std::string head = std::string("Cannot ") + (bRemove ? "remove" : "apply") + " patch \"" +
                             (m_strName.empty() ? m_strId : m_strName) + "\": ";
    const std::string tail = " Nothing was written.";
    if (!m_pMem || m_pMem->m_nCount < 1) return head + "no image is loaded." + tail;
    if (m_entries.empty()) return head + "it has no entries." + tail;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const PatchEntry& e = m_entries[i];
        const std::vector<uint8_t>& bytes = bRemove ? e.original : e.patch;
        char where[64];
        // Entries are counted from 1 in the message, and the address is the one ShownAddress
        // gives; the range check below uses the stored address.
        std::snprintf(where, sizeof where, "entry %zu (0x%04llX)", i + 1,
                      static_cast<unsigned long long>(m_pMem->ShownAddress(e.nAddress)));
        if (bytes.empty())
            return head + where +
                   (bRemove ? " gives no original bytes." : " gives no patch bytes.") + tail;
        // The end may equal the image size. In an image of 0x100 bytes, two bytes at 0xFE fit and
        // three are refused. The 64-bit sum cannot overflow for an address near the int limit.
        if (e.nAddress < 0 ||
            static_cast<long long>(e.nAddress) + static_cast<long long>(bytes.size()) >
                m_pMem->m_nSize)
            return head + where + " lies outside the image." + tail;
    }
    return {};
}

std::string CPatchRes::Apply() {
    return Write(false);
}

std::string CPatchRes::Remove() {
    return Write(true);
}

std::string CPatchRes::Write(bool bRemove) {
    // Everything after this relies on the check: the memory set exists, and all entries have bytes
    // that lie inside the image. It covers the whole list before the first write, so no entry can
    // fail halfway through.
    std::string why = RefusalOf(bRemove);
    if (!why.empty()) return why;
    // Created before the first write and alive until the function returns, so the step spans all
    // writes of the loop.
    CChangeStep step(*m_pMem, bRemove ? "Remove Patch" : "Apply Patch");
    // Entries are written in list order, for removal too; where two overlap, the bytes of the
    // later one remain.
    for (const PatchEntry& e : m_entries) {
        const std::vector<uint8_t>& bytes = bRemove ? e.original : e.patch;
        for (size_t i = 0; i < bytes.size(); ++i) {
            const int at = e.nAddress + static_cast<int>(i);
            // Only the bytes that change are written (and recorded).
            if (m_pMem->ReadByte(at, 0) != bytes[i]) m_pMem->WriteValue(at, 0x01, bytes[i]);
        }
    }
    return {};
}

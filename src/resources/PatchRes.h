#pragma once

#include "resources/Resource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One entry of a patch: bytes to write at an image offset, and the bytes found there before
// the patch when the definition gives them (empty otherwise).
struct PatchEntry {
    int nAddress = 0;
    std::vector<uint8_t> patch;
    std::vector<uint8_t> original;
    std::string strLabel; // what the entry does, in the definition's words; may be empty

    bool HasOriginal() const { return !original.empty(); }
    bool operator==(const PatchEntry&) const = default;
};

// Patch bytes as text: two hexadecimal digits a byte ("71DF"), and back; false (and nothing
// decoded) for a text that is not an even number of hexadecimal digits.
std::string EncodePatchBytes(const std::vector<uint8_t>& bytes);
bool DecodePatchBytes(std::string_view text, std::vector<uint8_t>& bytes);

// A change of the program in the image, applied or removed as a whole: a list of entries,
// each a run of bytes to write. On memory 1 it is applied (every entry's patch bytes are
// there), not applied (every entry gives its original bytes and they are there) or
// indeterminate (anything else). Apply and Remove write every entry as one step of the
// history; a patch is written only when every entry lies inside the image and, to be
// removed, gives its original bytes.
class CPatchRes : public CResource {
public:
    enum class State { Applied, NotApplied, Indeterminate };

    explicit CPatchRes(CMemorySet* pMem);

    void SetLevel(int nLevel) override; // then hint 161
    void Reset() override;
    // Every text of the section is one word (a reader that does not know patches skips the
    // section word by word): the name in NAME lines after an empty name on the BEGIN line.
    void ReadDef(CTokenFile& file) override;
    void WriteDef(CTokenFile& file) const override;
    int EditDefinition(DefinitionDialogs& dialogs) override; // hint 161 on OK
    ResourceKind Kind() const override { return ResourceKind::Patch; }
    std::unique_ptr<CResource> Clone() const override { return CloneOf(*this); }
    bool SameAs(const CResource& other) const override { return SameItems(*this, other); }
    void TakeFrom(const CResource& other) override { TakeItem(*this, other); }
    bool operator==(const CPatchRes&) const = default;
    // The first entry's address (0 without entries).
    int SortAddress() const override;
    // A duplicate has the same entries.
    bool IsDuplicateOf(const CResource& other) const override;

    // The state on memory 1 (nSlot 0) or on any other loaded slot.
    State StateIn(int nSlot = 0) const;
    // "applied", "not applied" or "indeterminate".
    static const char* StateText(State state);

    // Writes every entry's patch bytes (Apply) or original bytes (Remove) into memory 1 as one
    // step named "Apply Patch" / "Remove Patch". Empty when written; else the message that says
    // why nothing was written.
    std::string Apply();
    std::string Remove();
    // Why the patch cannot be applied (bRemove: removed) now; empty when it can.
    std::string RefusalOf(bool bRemove) const;

    std::vector<PatchEntry> m_entries;

private:
    std::string Write(bool bRemove);
};

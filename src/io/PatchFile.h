#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class COrvelDoc;
class CMemorySet;
class CUserPrompts;
struct CChangePacket;

// The .eec patch file: every byte in which memory 1 differs from a reference image, by the
// control unit's address (offset + 0x2000 below 0xE000, offset + 0x4000 from there on),
// with the new and the reference value.

enum PatchResult : int {
    PATCH_DONE = 0,
    PATCH_NO_PACKET = -1,    // the change packet could not be built (its builder told why)
    PATCH_CANNOT_WRITE = -2, // the file could not be written; the old file is untouched
    PATCH_CANNOT_READ = -3,  // the file could not be opened or read; memory 1 unchanged
    PATCH_NO_MEMORY = -4,    // no image loaded
};

// The file text (CR LF lines) for a built packet against memory nReferenceMemory + 2.
std::string BuildPatchText(const COrvelDoc& doc, int nReferenceMemory, const CChangePacket& packet);

// Writes a built packet through a temporary file; a failure is shown through the prompts.
int WritePatchFile(COrvelDoc& doc, const std::string& strPath, int nReferenceMemory,
                   const CChangePacket& packet);
// Builds the packet (its builder shows "Reference memory does not exist" / "Too many
// changes"), then writes it.
int WritePatchFile(COrvelDoc& doc, const std::string& strPath, int nReferenceMemory);

// One byte a patch file stores: image offset and value.
struct PatchWrite {
    int nOffset;
    uint8_t nValue;
};

// The stores a patch file asks for in an image of nImageSize bytes, in file order:
// comments cut at "#", "ALL" and empty lines skipped, reading ends at a line that is
// exactly "END"; a line gives an address and a value ("%i %i") or is skipped, as is an
// address outside the image.
std::vector<PatchWrite> ParsePatchText(std::string_view text, int nImageSize);

// Reads the whole file first and only then stores its bytes into memory 1 through
// WriteValue, so views hear of every changed byte (hints 1 and 2); a file that cannot be
// read changes nothing and is reported through pPrompts. *pChanged gets the number of
// stores that changed a byte (an unchanged byte sends no hints).
int ReadPatchFile(CMemorySet& memory, const std::string& strPath, CUserPrompts* pPrompts,
                  int* pChanged = nullptr);

/*
 * Turns a built change packet into patch text and writes it, and reads such text back into memory
 * 1. On the way out, BuildPatchText lays down a header and both bank sections, and WritePatchFile
 * hands the finished text to the atomic writer in one piece. On the way in, ReadPatchFile loads
 * the file, ParsePatchText reduces it to offset and value pairs, and the pairs are then stored
 * inside one undo step. The two directions meet in the line format: the writer puts everything
 * informative behind "#", which is where the parser cuts.
 */
#include "io/PatchFile.h"

#include "base/AtomicFile.h"
#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "emulator/ChangePacket.h"
#include "io/ScanText.h"
#include "io/UnitAddress.h"

#include <cstdio>

namespace {

// Passed to ReadWholeFile as the size limit, so a wrongly chosen huge file is not loaded whole.
constexpr size_t kMaxPatchFileBytes = 16u * 1024 * 1024;
// Control-unit address of section address a: a + 0x2000 in bank 8, a + 0x12000 in bank 1.
constexpr unsigned kBankBase[2] = {0x2000, 0x12000};
// Indexed by section like kBankBase; the two tables must keep the same order.
constexpr int kBankNumber[2] = {8, 1};

void AppendLine(std::string& out, const char* pText) {
    out += pText;
    out += "\r\n";
}

// A path on a comment line: a line break inside it would start a line that reads as data.
std::string CommentText(const std::string& strText) {
    std::string s = strText;
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 paths, would compare
    // as negative and turn into "?".
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 32) c = '?';
    return s;
}

// The short form leaves out the bank line and prints four address digits, enough for section 0,
// whose addresses end at 0xFFFF. The long form needs five, because section 1 starts at 0x12000.
void AppendSection(std::string& out, int nSection, const CPacketSection& section, bool bLongForm) {
    char buf[64];
    if (bLongForm) {
        AppendLine(out, "");
        std::snprintf(buf, sizeof buf, "# Bank: %i", kBankNumber[nSection]);
        AppendLine(out, buf);
    }
    std::snprintf(buf, sizeof buf, "# Checksum: 0x%04X", static_cast<unsigned>(section.nChecksum));
    AppendLine(out, buf);
    std::snprintf(buf, sizeof buf, "# Patches: %u",
                  static_cast<unsigned>(section.m_Entries.size()));
    AppendLine(out, buf);
    AppendLine(out, "#");
    AppendLine(out, "# Address Data # Stock");
    AppendLine(out, "");
    const char* pFormat = bLongForm ? "0x%05X 0x%02X # 0x%02X" : "0x%04X 0x%02X # 0x%02X";
    for (const CPacketEntry& e : section.m_Entries) {
        // Example: section 1, address 0x0010, new 0x3F, old 0x40 gives "0x12010 0x3F # 0x40". The
        // old value sits behind "#", so reading the file back never checks it.
        std::snprintf(buf, sizeof buf, pFormat, e.nAddress + kBankBase[nSection],
                      static_cast<unsigned>(e.nNew), static_cast<unsigned>(e.nOld));
        AppendLine(out, buf);
    }
}

void Tell(CUserPrompts* pPrompts, const std::string& strText) {
    if (pPrompts) pPrompts->ShowMessage(strText);
}

} // namespace

std::string BuildPatchText(const COrvelDoc& doc, int nReferenceMemory,
                           const CChangePacket& packet) {
    std::string out;
    out.reserve(256 + 32 * static_cast<size_t>(packet.EntryCount()));
    AppendLine(out, "ALL");
    AppendLine(out, "");
    AppendLine(out, "# Tarvelo generated file");
    // Image 0 is memory 1, so nReferenceMemory 0 means image 1. An index outside the loaded images
    // leaves the stock path blank instead of failing.
    const int reference = nReferenceMemory + 1;
    const std::string tuned = doc.m_nCount > 0 ? doc.m_Image[0].m_strPath : std::string();
    const std::string stock = reference >= 1 && reference < doc.m_nCount
                                  ? doc.m_Image[reference].m_strPath
                                  : std::string();
    AppendLine(out, ("# Tuned file: " + CommentText(tuned)).c_str());
    AppendLine(out, ("# Stock (reference) file: " + CommentText(stock)).c_str());
    AppendLine(out, ("# Resource Definition file: " + CommentText(doc.m_strResDefPath)).c_str());
    // One entry in section 1 switches both sections to the long form, so the address width is the
    // same throughout the file.
    const bool bLongForm = !packet.m_Section[1].m_Entries.empty();
    // An empty section still gets its checksum and "# Patches: 0" lines.
    for (int s = 0; s < 2; ++s)
        AppendSection(out, s, packet.m_Section[s], bLongForm);
    AppendLine(out, "");
    AppendLine(out, "END");
    return out;
}

int WritePatchFile(COrvelDoc& doc, const std::string& strPath, int nReferenceMemory,
                   const CChangePacket& packet) {
    const std::string text = BuildPatchText(doc, nReferenceMemory, packet);
    std::string error;
    if (!WriteFileAtomic(strPath, text.data(), text.size(), &error)) {
        Tell(doc.Prompts(), "Unable to write file " + error);
        return PATCH_CANNOT_WRITE;
    }
    return PATCH_DONE;
}

int WritePatchFile(COrvelDoc& doc, const std::string& strPath, int nReferenceMemory) {
    CChangePacket packet;
    // No message here: the builder was given the prompts and has already reported the reason.
    if (BuildChangePacket(doc, nReferenceMemory, doc.Prompts(), packet) != PACKET_BUILT)
        return PATCH_NO_PACKET;
    return WritePatchFile(doc, strPath, nReferenceMemory, packet);
}

std::vector<PatchWrite> ParsePatchText(std::string_view text, int nImageSize) {
    std::vector<PatchWrite> writes;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        // For a last line without a line feed this passes the end of the text, which ends the
        // loop.
        pos = eol + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A line is C text to the reader: it ends at a zero byte, and "#" starts a comment.
        line = line.substr(0, line.find('\0'));
        // Cut before the keyword tests, so blanks left in front of a comment count: "END # x"
        // becomes "END ", which is not the end mark and is skipped as a line without numbers.
        line = line.substr(0, line.find('#'));
        if (line.empty() || line == "ALL") continue;
        if (line == "END") break;
        CScanText scan(line);
        long long address = 0, value = 0;
        if (!scan.ReadInt(address) || !scan.ReadInt(value)) continue;
        const long long offset = OffsetOfUnitAddress(address);
        if (offset < 0 || offset >= nImageSize) continue;
        // The range check above makes the cast to int lossless. The value keeps its low 8 bits, so
        // 0x1FF and -1 both store 0xFF. Repeated addresses stay in file order, and the last one
        // wins.
        writes.push_back({static_cast<int>(offset), static_cast<uint8_t>(value & 0xFF)});
    }
    return writes;
}

int ReadPatchFile(CMemorySet& memory, const std::string& strPath, CUserPrompts* pPrompts,
                  int* pChanged) {
    // Cleared first, so the early returns report 0 changes.
    if (pChanged) *pChanged = 0;
    if (memory.m_nCount < 1) {
        Tell(pPrompts, "No memory loaded");
        return PATCH_NO_MEMORY;
    }
    std::string text, error;
    if (!ReadWholeFile(strPath, text, kMaxPatchFileBytes, &error)) {
        Tell(pPrompts, "Unable to read file " + error);
        return PATCH_CANNOT_READ;
    }
    int changed = 0;
    CChangeStep step(memory, "Read Patch File"); // taken back as a whole
    for (const PatchWrite& w : ParsePatchText(text, memory.m_nSize)) {
        // Compared with the current content, which includes stores made earlier in this loop: two
        // lines that give one address two new values count as two changes.
        if (memory.ReadByte(w.nOffset, 0) == w.nValue) continue;
        memory.WriteValue(w.nOffset, 0x01, w.nValue);
        ++changed;
    }
    if (pChanged) *pChanged = changed;
    return PATCH_DONE;
}

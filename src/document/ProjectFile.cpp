/*
 * Turns the paths a document holds into the bytes of a project file and back. Build and Parse deal
 * only in bytes and a Content, while the COrvelDoc methods fill that Content or act on it, so
 * damage is found before any image is loaded. AppendString and Reader are two halves of one string
 * encoding and must change together. Storing runs from ProjectFileBytes to WriteFileAtomic;
 * loading runs from ReadWholeFile through Parse to LoadMemory and then LoadResDef.
 */
#include "document/ProjectFile.h"

#include "base/AtomicFile.h"
#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"

namespace ProjectFile {

namespace {

// Low byte first: n = 0x0129 with nBytes = 2 appends 0x29, 0x01. Bits that do not fit in nBytes
// are dropped, so the caller has to choose a width that holds n.
void AppendLE(std::vector<uint8_t>& out, uint32_t n, int nBytes) {
    for (int i = 0; i < nBytes; ++i)
        out.push_back(static_cast<uint8_t>(n >> (8 * i)));
}

// A cursor over the file's bytes; every read fails once the bytes run out.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}

    bool ReadLE(uint32_t& n, int nBytes) {
        // m_nPos stays at or below the size, so this unsigned subtraction cannot wrap. A failed
        // read leaves both n and the position as they were.
        if (m_bytes.size() - m_nPos < static_cast<size_t>(nBytes)) return false;
        n = 0;
        // Each byte is widened to uint32_t before the shift; as a plain int, a byte of 0x80 or
        // more shifted by 24 would run into the sign bit.
        for (int i = 0; i < nBytes; ++i)
            n |= static_cast<uint32_t>(m_bytes[m_nPos++]) << (8 * i);
        return true;
    }

    // A length prefix: false when the bytes end inside it. bWide is set by the 0xFFFE marker.
    bool ReadLength(uint32_t& n, bool& bWide) {
        bWide = false;
        if (!ReadLE(n, 1)) return false;
        if (n < 0xFF) return true;
        if (!ReadLE(n, 2)) return false;
        if (n == 0xFFFE) {
            bWide = true;
            bool bAgain = false;
            // The marker is followed by an ordinary prefix; a second marker is damage.
            return ReadLength(n, bAgain) && !bAgain;
        }
        // 65534 cannot arrive in the 16-bit form, because 0xFFFE was taken above as the marker.
        // Only 0xFFFF gets past this line, and it announces a 32-bit length.
        if (n < 0xFFFF) return true;
        return ReadLE(n, 4);
    }

    bool ReadString(std::string& str) {
        uint32_t n = 0;
        bool bWide = false;
        if (!ReadLength(n, bWide)) return false;
        // Computed in 64 bits: a wide string of 0x80000000 characters would come to 0 bytes in 32
        // bits and slip through the check below.
        const uint64_t nBytes = bWide ? 2ull * n : n;
        if (m_bytes.size() - m_nPos < nBytes) return false; // checked before allocating
        str.clear();
        // One byte is stored per character in both forms, so n is enough for wide strings too.
        str.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            if (!bWide) {
                str.push_back(static_cast<char>(m_bytes[m_nPos++]));
                continue;
            }
            const unsigned c = m_bytes[m_nPos] | m_bytes[m_nPos + 1] << 8;
            m_nPos += 2;
            // 16-bit characters become single bytes; those beyond one byte cannot.
            str.push_back(c < 0x100 ? static_cast<char>(c) : '?');
        }
        return true;
    }

private:
    // A reference, not a copy: the vector must outlive the reader and keep its size meanwhile.
    const std::vector<uint8_t>& m_bytes;
    size_t m_nPos = 0;
};

} // namespace

// The prefix grows with the length: 254 is written as FE, 255 as FF FF 00, and 65534 as FF FF FF
// FE FF 00 00. The last step comes at 65534 and not 65535 because FF FE FF would be read back as
// the 16-bit character marker.
void AppendString(std::vector<uint8_t>& out, const std::string& str) {
    const size_t n = str.size();
    if (n < 0xFF) {
        AppendLE(out, static_cast<uint32_t>(n), 1);
    } else if (n < 0xFFFE) {
        out.push_back(0xFF);
        AppendLE(out, static_cast<uint32_t>(n), 2);
    } else {
        out.push_back(0xFF);
        AppendLE(out, 0xFFFF, 2);
        AppendLE(out, static_cast<uint32_t>(n), 4);
    }
    out.insert(out.end(), str.begin(), str.end());
}

// All eight slots are written, with no count before them, and an empty path costs one zero byte.
// That keeps each path at its slot's position; with no paths at all the file is 4 + 13 + 1 + 8 =
// 26 bytes.
std::vector<uint8_t> Build(const Content& content) {
    std::vector<uint8_t> out;
    AppendLE(out, kFormatNumber, 4);
    AppendString(out, kHeader);
    AppendString(out, content.strResDefPath);
    for (const std::string& path : content.strImagePaths)
        AppendString(out, path);
    return out;
}

// Fills content as it goes, so after Damaged it may hold the paths read so far; use it only after
// Ok. Bytes after the eighth path are ignored.
ParseResult Parse(const std::vector<uint8_t>& bytes, Content& content) {
    Reader in(bytes);
    uint32_t nFormat = 0;
    // Fewer than four bytes, an empty file included, count as Damaged and not as WrongFormat.
    if (!in.ReadLE(nFormat, 4)) return ParseResult::Damaged;
    if (nFormat != static_cast<uint32_t>(kFormatNumber)) return ParseResult::WrongFormat;
    std::string header;
    if (!in.ReadString(header)) return ParseResult::Damaged;
    if (header != kHeader) return ParseResult::WrongFormat;
    if (!in.ReadString(content.strResDefPath)) return ParseResult::Damaged;
    for (std::string& path : content.strImagePaths)
        if (!in.ReadString(path)) return ParseResult::Damaged;
    return ParseResult::Ok;
}

} // namespace ProjectFile

namespace {
// Paths only: no honest project file comes near this.
constexpr size_t kMaxProjectFileBytes = 64u * 1024 * 1024;
} // namespace

std::vector<uint8_t> COrvelDoc::ProjectFileBytes() const {
    ProjectFile::Content content;
    content.strResDefPath = m_strResDefPath;
    for (int i = 0; i < ProjectFile::kSlotCount; ++i)
        content.strImagePaths[i] = m_Image[i].m_strPath;
    return ProjectFile::Build(content);
}

// Stores paths only: edits to the definition are not saved here, and its modified state is not
// cleared.
int COrvelDoc::StoreProject(const std::string& strPath) {
    const std::vector<uint8_t> bytes = ProjectFileBytes();
    return WriteFileAtomic(strPath, bytes.data(), bytes.size(), &m_strLastError)
               ? PROJECT_DONE
               : PROJECT_CANNOT_WRITE;
}

// PROJECT_DONE covers more than a full load: it is also returned for a file of another format and
// when some of the named files could not be opened.
int COrvelDoc::LoadProject(const std::string& strPath) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(strPath, bytes, kMaxProjectFileBytes, &m_strLastError))
        return PROJECT_CANNOT_OPEN;
    ProjectFile::Content content;
    switch (ProjectFile::Parse(bytes, content)) {
    case ProjectFile::ParseResult::WrongFormat:
        return PROJECT_DONE; // opens empty, without a message
    case ProjectFile::ParseResult::Damaged:
        m_strLastError = "Unable to open the project " + strPath +
                         ": the file is damaged (it ends inside an entry)";
        if (m_pPrompts) m_pPrompts->ShowMessage(m_strLastError);
        return PROJECT_DAMAGED;
    case ProjectFile::ParseResult::Ok:
        break;
    }
    // Missing images and definitions are skipped; each image that loads takes the next slot.
    // What could not be opened is said in one message, since a reference image that moved
    // up into slot 1 would otherwise be taken for the working image.
    std::vector<std::string> missing;
    // With paths A, B and C where A fails, B loads while missing holds A, which sets the flag. If
    // only C fails, nothing loads after it and the flag stays false.
    bool bMovedUp = false;
    for (const std::string& path : content.strImagePaths) {
        // An empty slot is not a missing file: it adds no line to the message and does not set
        // bMovedUp.
        if (path.empty()) continue;
        if (LoadMemory(path) == LOAD_MEMORY_DONE)
            bMovedUp = bMovedUp || !missing.empty();
        else
            missing.push_back(path + (m_strLastError.empty() ? "" : " (" + m_strLastError + ")"));
    }
    // The definition comes after the images because LoadResDef refuses to read while no image is
    // loaded.
    if (!content.strResDefPath.empty()) {
        const int rc = LoadResDef(content.strResDefPath);
        if (rc == RESDEF_CANNOT_OPEN || rc == RESDEF_NOT_DEFINITION)
            missing.push_back(content.strResDefPath +
                              (m_strLastError.empty() ? "" : " (" + m_strLastError + ")"));
        else if (rc == RESDEF_NO_IMAGE)
            missing.push_back(content.strResDefPath + " (not read: no image could be opened)");
    }
    m_Journal.MemoryReplaced();
    // LoadResDef marks the definition clean only for a fresh read, so a project loaded over
    // existing items needs it done here.
    MarkDefinitionClean();
    if (!missing.empty() && m_pPrompts) {
        std::string strText = "Some files of the project " + strPath + " could not be opened:";
        for (const std::string& line : missing)
            strText += "\n" + line;
        if (bMovedUp)
            strText += "\nThe images after a missing one moved up a slot: slot 1 now holds " +
                       m_Image[0].m_strPath + ".";
        m_pPrompts->ShowMessage(strText);
    }
    return PROJECT_DONE;
}

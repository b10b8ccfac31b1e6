/*
 * Formats resources as assembly, C or CSV text, appending to a string that the caller owns and
 * that is never cleared here. ExportItem picks the exporter by the item's kind, and that exporter
 * branches on the format; a format it has no branch for adds nothing, as with C for parameters and
 * functions. CSV takes converted values from the item and formats them through the optional cache.
 * Assembly and C read raw bytes through ByteAt and WordAt, walking forward from the item's first
 * address.
 */
#include "io/ResourceExport.h"

#include "base/MemorySet.h"
#include "io/UnitAddress.h"
#include "io/ValueTextCache.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "resources/Scaling.h"
#include "resources/ValueFormat.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace {

constexpr const char* kEol = "\r\n";

// The fixed number formats of the listings, written without printf (a listing formats
// every byte of every item): "%02X" / "%04X" (at least that many upper-case hex digits)
// and "%i".
void AppendHex(std::string& out, unsigned nValue, int nMinDigits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Eight places hold any 32-bit value; nMinDigits must not exceed 8 either.
    char buf[8];
    int n = 0;
    // Digits are collected lowest first, padded, then emitted backwards: 0x1A3 with four digits
    // collects 3, A, 1, adds 0 and prints "01A3". Testing at the end of the loop gives zero its
    // one digit.
    do {
        buf[n++] = kDigits[nValue & 0x0F];
        nValue >>= 4;
    } while (nValue != 0);
    while (n < nMinDigits)
        buf[n++] = '0';
    while (n > 0)
        out.push_back(buf[--n]);
}

void AppendInt(std::string& out, int nValue) {
    // The longest int, -2147483648, takes 11 characters, so to_chars cannot run out of room and
    // its error code needs no check.
    char buf[16];
    const auto result = std::to_chars(buf, buf + sizeof buf, nValue);
    out.append(buf, result.ptr);
}

// One listed byte: cPrefix, two hex digits, then pSuffix ("0%02Xh," and the like).
void AppendByte(std::string& out, const char* pPrefix, int nByte, const char* pSuffix) {
    out += pPrefix;
    AppendHex(out, static_cast<unsigned>(nByte) & 0xFFu, 2);
    out += pSuffix;
}

// Byte of memory 1; 0 outside the image (also past the int range).
int ByteAt(const CMemorySet* pMem, long long nOffset) {
    // The range is tested while the offset is still 64 bits wide; after the cast, a large offset
    // could wrap to a valid one.
    if (pMem == nullptr || nOffset < 0 || nOffset > INT_MAX) return 0;
    return pMem->ReadByte(static_cast<int>(nOffset), 0);
}

// A low-byte-first word of memory 1.
int WordAt(const CMemorySet* pMem, long long nOffset) {
    // The shift binds tighter than the "|": bytes 0x34, 0x12 give 0x1234.
    return ByteAt(pMem, nOffset) | ByteAt(pMem, nOffset + 1) << 8;
}

// The counts of a map's byte listing: Cols x Rows, cut as the map's own cell limits cut
// its cells, so a damaged definition cannot make a listing of billions of lines.
void ListingSize(const CMapRes& map, int& nCols, int& nRows) {
    nCols = std::clamp(map.m_nCols, 0, CMapRes::kMaxAxisCells);
    nRows = std::clamp(map.m_nRows, 0, CMapRes::kMaxAxisCells);
    // The test also keeps a map without columns from dividing by zero.
    if (nCols > 0) nRows = std::min(nRows, CMapRes::kMaxCells / nCols);
}

void AppendValue(std::string& out, const std::string& strFormat, double dValue,
                 CValueTextCache* pCache) {
    if (pCache)
        out += pCache->Get(strFormat, dValue);
    else
        out += FormatValue(strFormat, dValue);
}

// Labels name the control unit's address of the item's first byte.
void AppendLabel(std::string& out, char cPrefix, int nAddress) {
    out += cPrefix;
    // Four digits are a minimum: a unit address above 0xFFFF prints five.
    AppendHex(out, static_cast<unsigned>(UnitAddressOfOffset(nAddress)), 4);
    out += ':';
}

} // namespace

void ExportParam(const CParamRes& param, int nFormat, bool bLabels, std::string& out,
                 CValueTextCache* pCache) {
    if (nFormat == EXPORT_CSV) {
        out += param.m_strName;
        out += ',';
        AppendValue(out, param.m_strFormat, param.GetEng(0), pCache);
        out += kEol;
    } else if (nFormat == EXPORT_ASSEMBLY) {
        if (bLabels) AppendLabel(out, 'V', param.m_nAddress);
        // Type 0x01 lists as a single byte; other types list as one word, or two when the access
        // width is 4.
        if (param.m_nType == 0x01) {
            out += "\tDB\t0";
            AppendHex(out, static_cast<unsigned>(ByteAt(param.m_pMem, param.m_nAddress)), 2);
        } else {
            // The leading 0 lets an assembler read a constant such as 0FFh as a number and not as
            // a name. The "h" that closes the last constant is added after the branches.
            out += "\tDW\t0";
            AppendHex(out, static_cast<unsigned>(WordAt(param.m_pMem, param.m_nAddress)), 4);
            // A long or a float: its second word in memory order.
            if (DataTypeCodes::AccessWidth(param.m_nType) == 4) {
                // Closes the first word and opens the second: bytes 78 56 34 12 list as
                // "05678h,01234h". The 2LL makes the sum 64 bits wide, so an address near the int
                // limit does not overflow.
                out += "h,0";
                AppendHex(out, static_cast<unsigned>(WordAt(param.m_pMem, param.m_nAddress + 2LL)),
                          4);
            }
        }
        out += 'h';
        out += "\t;";
        out += param.m_strName;
        out += kEol;
    }
}

void ExportMap(const CMapRes& map, int nFormat, bool bLabels, std::string& out,
               CValueTextCache* pCache) {
    if (nFormat == EXPORT_CSV) {
        out += map.m_strName;
        out += kEol;
        // CSV follows the map as displayed, asking CellAddress for the place of every cell, unlike
        // the byte listings below, which ignore the cell layout.
        const int cols = map.ShownCols();
        const int rows = map.ShownRows();
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                if (c > 0) out += ',';
                AppendValue(out, map.m_strFormat, map.GetEng(map.CellAddress(c, r), 0), pCache);
            }
            out += kEol;
        }
        out += kEol;
        return;
    }
    int cols = 0, rows = 0;
    ListingSize(map, cols, rows);
    // One running position serves all rows, so a row continues where the previous one stopped. It
    // is 64 bits wide so that stepping past the int range stays defined.
    long long pos = map.m_nAddress;
    if (nFormat == EXPORT_C) {
        out += "BYTE ";
        out += map.m_strId;
        out += '[';
        AppendInt(out, rows);
        out += "][";
        AppendInt(out, cols);
        out += "]={";
        out += kEol;
        // The test on cols matters because the last byte of a row also writes the row's end; with
        // no columns a row would be opened and never closed.
        for (int r = 0; r < rows && cols > 0; ++r) {
            out += "\t{ ";
            // Two columns holding 0x12 and 0x34 give "{ 0x12,0x34 },". The comma after the last
            // row is allowed in a C initializer.
            for (int c = 0; c < cols; ++c)
                AppendByte(out, "0x", ByteAt(map.m_pMem, pos++), c + 1 < cols ? "," : " },\r\n");
        }
        out += "}";
        out += kEol;
    } else if (nFormat == EXPORT_ASSEMBLY) {
        out += "\t;Map: ";
        out += map.m_strName;
        if (!map.m_strUnits.empty()) {
            out += " [";
            out += map.m_strUnits;
            out += "]";
        }
        out += kEol;
        out += "\t; ";
        // These are the counts from the definition, before ListingSize cut them, so they can be
        // larger than what is listed.
        AppendInt(out, map.m_nCols);
        out += " x ";
        AppendInt(out, map.m_nRows);
        out += kEol;
        if (bLabels) AppendLabel(out, 'T', map.m_nAddress);
        for (int r = 0; r < rows && cols > 0; ++r) {
            out += "\tDB\t";
            for (int c = 0; c < cols; ++c)
                AppendByte(out, "0", ByteAt(map.m_pMem, pos++), c + 1 < cols ? "h," : "h\r\n");
        }
        out += kEol;
    }
}

void ExportFunc(const CFuncRes& func, int nFormat, bool bLabels, std::string& out,
                CValueTextCache* pCache) {
    const int points = func.PointCount();
    if (nFormat == EXPORT_CSV) {
        out += func.m_strName;
        out += kEol;
        for (int i = 0; i < points; ++i) {
            // X and Y have their own scaling and format, so each raw value goes through its own
            // axis.
            AppendValue(out, func.m_X.m_strFormat,
                        func.m_X.ToEng(func.ReadRaw(i, CFuncRes::kAxisX, 0)), pCache);
            out += ',';
            AppendValue(out, func.m_Y.m_strFormat,
                        func.m_Y.ToEng(func.ReadRaw(i, CFuncRes::kAxisY, 0)), pCache);
            out += kEol;
        }
        out += kEol;
    } else if (nFormat == EXPORT_ASSEMBLY) {
        out += "\t;Func: ";
        out += func.m_strName;
        out += kEol;
        if (bLabels) AppendLabel(out, 'T', func.m_X.m_nAddress);
        long long pos = func.m_X.m_nAddress;
        // Bytes (DB), else words (DW); a long or a float lists as its two words.
        const int nWidth = DataTypeCodes::AccessWidth(func.m_X.m_nType);
        const bool bWords = nWidth > 1;
        const int nUnit = bWords ? 2 : 1;
        for (int i = 0; i < points; ++i) {
            const auto value = [&](long long nAt) {
                return static_cast<unsigned>(bWords ? WordAt(func.m_pMem, nAt)
                                                    : ByteAt(func.m_pMem, nAt));
            };
            out += bWords ? "\tDW\t" : "\tDB\t";
            // A line covers 2 * nWidth bytes, room for two values of the X type: width 1 gives two
            // bytes, width 2 two words, width 4 four words.
            for (int k = 0; k < 2 * nWidth / nUnit; ++k) {
                out += k == 0 ? "0" : "h,0";
                AppendHex(out, value(pos + static_cast<long long>(k) * nUnit), 2 * nUnit);
            }
            out += "h\r\n";
            pos += 2 * nWidth;
        }
        out += kEol;
    }
}

void ExportItem(const CResource& item, int nFormat, bool bLabels, std::string& out,
                CValueTextCache* pCache) {
    // The casts rely on Kind() naming the object's real class. With no default case, a compiler
    // can warn when a new kind is not handled here.
    switch (item.Kind()) {
    case ResourceKind::Param:
        ExportParam(static_cast<const CParamRes&>(item), nFormat, bLabels, out, pCache);
        break;
    case ResourceKind::Map:
        ExportMap(static_cast<const CMapRes&>(item), nFormat, bLabels, out, pCache);
        break;
    case ResourceKind::Func:
        ExportFunc(static_cast<const CFuncRes&>(item), nFormat, bLabels, out, pCache);
        break;
    case ResourceKind::Checksum:
    case ResourceKind::Patch:
        break;
    }
}

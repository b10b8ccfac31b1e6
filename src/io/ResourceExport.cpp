#include "io/ResourceExport.h"

#include "base/MemorySet.h"
#include "io/UnitAddress.h"
#include "io/ValueTextCache.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "resources/ValueFormat.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>

namespace {

constexpr const char* kEol = "\r\n";

// Appends one of this file's own fixed formats (never a definition's FORMAT).
__attribute__((format(printf, 2, 3))) void AppendF(std::string& out, const char* pFormat, ...) {
    char buf[64];
    va_list args;
    va_start(args, pFormat);
    int n = std::vsnprintf(buf, sizeof buf, pFormat, args);
    va_end(args);
    if (n > 0) out.append(buf, std::min(static_cast<size_t>(n), sizeof buf - 1));
}

// Byte of memory 1; 0 outside the image (also past the int range).
int ByteAt(const CMemorySet* pMem, long long nOffset) {
    if (pMem == nullptr || nOffset < 0 || nOffset > INT_MAX) return 0;
    return pMem->ReadByte(static_cast<int>(nOffset), 0);
}

// A low-byte-first word of memory 1.
int WordAt(const CMemorySet* pMem, long long nOffset) {
    return ByteAt(pMem, nOffset) | ByteAt(pMem, nOffset + 1) << 8;
}

// The counts of a map's byte listing: Cols x Rows, cut as the map's own cell limits cut
// its cells, so a damaged definition cannot make a listing of billions of lines.
void ListingSize(const CMapRes& map, int& nCols, int& nRows) {
    nCols = std::clamp(map.m_nCols, 0, CMapRes::kMaxAxisCells);
    nRows = std::clamp(map.m_nRows, 0, CMapRes::kMaxAxisCells);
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
    AppendF(out, "%c%04X:", cPrefix, static_cast<unsigned>(UnitAddressOfOffset(nAddress)));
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
        if (param.m_nType == 0x01)
            AppendF(out, "\tDB\t0%02Xh", ByteAt(param.m_pMem, param.m_nAddress));
        else
            AppendF(out, "\tDW\t0%04Xh", WordAt(param.m_pMem, param.m_nAddress));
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
    long long pos = map.m_nAddress;
    if (nFormat == EXPORT_C) {
        out += "BYTE ";
        out += map.m_strId;
        AppendF(out, "[%i][%i]={%s", rows, cols, kEol);
        for (int r = 0; r < rows && cols > 0; ++r) {
            out += "\t{ ";
            for (int c = 0; c < cols; ++c)
                AppendF(out, c + 1 < cols ? "0x%02X," : "0x%02X },\r\n", ByteAt(map.m_pMem, pos++));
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
        AppendF(out, "\t; %i x %i%s", map.m_nCols, map.m_nRows, kEol);
        if (bLabels) AppendLabel(out, 'T', map.m_nAddress);
        for (int r = 0; r < rows && cols > 0; ++r) {
            out += "\tDB\t";
            for (int c = 0; c < cols; ++c)
                AppendF(out, c + 1 < cols ? "0%02Xh," : "0%02Xh\r\n", ByteAt(map.m_pMem, pos++));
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
        const bool bWords = func.m_X.ElementSize() == 2;
        for (int i = 0; i < points; ++i) {
            if (bWords) {
                AppendF(out, "\tDW\t0%04Xh,0%04Xh\r\n", WordAt(func.m_pMem, pos),
                        WordAt(func.m_pMem, pos + 2));
                pos += 4;
            } else {
                AppendF(out, "\tDB\t0%02Xh,0%02Xh\r\n", ByteAt(func.m_pMem, pos),
                        ByteAt(func.m_pMem, pos + 1));
                pos += 2;
            }
        }
        out += kEol;
    }
}

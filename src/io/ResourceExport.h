#pragma once

#include <string>

class CResource;
class CParamRes;
class CMapRes;
class CFuncRes;
class CValueTextCache;

// The format selector of the text exports.
enum ExportFormat : int { EXPORT_ASSEMBLY = 0, EXPORT_C = 1, EXPORT_CSV = 2 };

// Each item kind's lines of the text exports, appended to out with CR LF line ends; all
// values come from memory 1. bLabels puts a label with the control unit's address
// (io/UnitAddress.h) before the assembly lines.
// Checksums take no part in the exports.
//
// Map and function listings (assembly and C) show the bytes one after another from the
// item's first address, whatever its type and strides; values shown in engineering units
// go through the item's FORMAT by FormatValue, never through printf. A cache shared by the
// items of one export saves formatting repeated values.
void ExportParam(const CParamRes& param, int nFormat, bool bLabels, std::string& out,
                 CValueTextCache* pCache = nullptr);
void ExportMap(const CMapRes& map, int nFormat, bool bLabels, std::string& out,
               CValueTextCache* pCache = nullptr);
void ExportFunc(const CFuncRes& func, int nFormat, bool bLabels, std::string& out,
                CValueTextCache* pCache = nullptr);
// Any kind's lines: the item's own export above, nothing for a kind that takes no part in
// the exports.
void ExportItem(const CResource& item, int nFormat, bool bLabels, std::string& out,
                CValueTextCache* pCache = nullptr);

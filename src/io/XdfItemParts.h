#pragma once

#include "base/TokenFile.h"
#include "io/XdfEquation.h"
#include "io/XdfModel.h"
#include "resources/MapRes.h"

#include <optional>
#include <string>
#include <vector>

class CMemorySet;

// The pieces every XDF item is built from: image offsets, element types, strides, scaling,
// display formats and ranges, and texts that a definition file keeps as they are.

// The longest text a definition file reads back whole.
constexpr size_t kMaxDefinitionText = CTokenFile::kMaxTextLength;
// The most rows or columns and cells a map holds: a larger table is skipped, never cut.
constexpr long long kMaxAxisCount = CMapRes::kMaxAxisCells;
constexpr long long kMaxCells = CMapRes::kMaxCells;

// An XDF address as an image offset (the header's base offset added or subtracted); none
// when the arithmetic leaves 64 bits.
std::optional<long long> ImageOffset(long long nAddress, const XdfHeader& header);

// Element size, signedness, byte order and layout of an embedded data block, the header's
// defaults filling what the block leaves out.
struct XdfElement {
    int nBytes = 1;
    int nType = 0x01; // a data type code
    bool bColumnMajor = false;
};
bool ResolveElement(const XdfEmbedded& data, const XdfHeader& header, XdfElement& element,
                    std::string& strWhy);

// A stride in bits as bytes: nDefault for 0; false for a stride that is not whole bytes or
// that reaches beyond an image of nImageSize bytes.
bool StrideBytes(long long nBits, int nDefault, int nImageSize, int& nBytes, std::string& strWhy);

// The engineering conversion of an axis; a raw axis shows the raw value.
XdfScaling AxisScaling(const XdfAxis& axis);

// The display format: the decimal places (or the header's) as "%.Nf"; hexadecimal output
// of an unconverted value as "%02X" / "%04X"; "%.0f" for a value shown raw.
std::string AxisFormat(const XdfAxis& axis, const XdfHeader& header, const XdfScaling& scaling,
                       int nBytes);

// The engineering values the type's raw range covers, as [lo, hi].
void EngineeringRange(int nType, const XdfScaling& scaling, double& dLo, double& dHi);

// A definition file text that the file writes and reads back as it stands (the rules of
// CTokenFile::StorableText): double quotes become apostrophes, line breaks and other control
// characters blanks, and a text longer than kMaxDefinitionText bytes is shortened to end in
// "...". True when the text was changed.
bool FitDefinitionText(std::string& strText);

// Labels joined with "|" (a "|" inside a label becomes "/"), as many whole labels as fit
// one definition-file text. nKept tells how many did.
std::string JoinLabels(const std::vector<std::string>& labels, size_t& nKept);

// Labels of an axis whose values lie in memory: nCount values read from memory 1, converted
// and formatted as the axis says. Empty when the axis has no address or lies outside.
std::vector<std::string> LabelsFromMemory(const XdfAxis& axis, const XdfHeader& header,
                                          const CMemorySet& mem, long long nCount);

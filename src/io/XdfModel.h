#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// What an XDF definition file says, before it is turned into items: numbers as the file
// gives them (64 bits, addresses before the base offset), absent attributes as empty
// optionals so that the header's defaults can fill them.

struct XdfEmbedded {
    bool bPresent = false;
    std::optional<long long> nAddress;
    std::optional<long long> nFlags;    // bit 0 signed, bit 1 low byte first, 2 column-major
    std::optional<long long> nSizeBits; // element size in bits
    std::optional<long long> nRows;
    std::optional<long long> nCols;
    long long nMajorStrideBits = 0; // 0: the default layout
    long long nMinorStrideBits = 0;
};

// A VAR of an equation that names another value: an item's (by its unique ID) or the
// value stored at an address.
struct XdfVarLink {
    std::string strId;
    std::string strLinkId;             // type "link": the linked item's unique ID
    std::optional<long long> nAddress; // type "address" with an address
    std::optional<long long> nSizeBits;
    std::optional<long long> nFlags;
};

struct XdfMath {
    std::string strEquation = "X";
    std::vector<std::string> valueVars; // VAR ids that stand for the item's own raw value
    bool bLinksOtherItems = false;      // a VAR that names another item's value
    std::vector<XdfVarLink> links;
};

struct XdfAxis {
    bool bPresent = false;
    XdfEmbedded data;
    std::string strUnits;
    std::optional<long long> nIndexCount;
    std::optional<long long> nDecimals;
    std::optional<long long> nOutputType; // 1 float, 2 integer, 3 hex, 4 text
    std::optional<long long> nEmbedType;  // 1 values in memory, 2 from a linked function
    std::string strLinkId;
    std::vector<std::pair<long long, std::string>> labels; // index, text
    XdfMath math;
    std::optional<double> dMin;
    std::optional<double> dMax;
};

// One entry of a patch: its bytes as the file gives them, in hexadecimal digits (the
// original bytes empty when the file has none).
struct XdfPatchEntry {
    std::string strName;
    std::optional<long long> nAddress;
    std::optional<long long> nSize; // datasize: bytes
    std::string strPatch;
    std::string strBase;
};

enum class XdfKind { Constant, Table, Function, Checksum, Flag, Patch };
constexpr size_t kXdfKindCount = 6;

struct XdfItem {
    XdfKind kind = XdfKind::Constant;
    std::string strTitle;
    std::string strDescription;
    std::vector<long long> categories; // CATEGORYMEM numbers: 1 names the header's index 0
    std::optional<long long> nUniqueId;
    XdfAxis value;                  // a constant's value, a table's z axis
    XdfAxis x;                      // table columns, function inputs
    XdfAxis y;                      // table rows, function outputs
    std::optional<long long> nMask; // a flag's bits
    std::vector<XdfPatchEntry> patchEntries;
    // Checksum region.
    std::optional<long long> nDataStart;
    std::optional<long long> nDataEnd;
    std::optional<long long> nDataSizeBits;
    std::optional<long long> nStoreAddress;
    std::optional<long long> nMethod;
    // The first number of the item that is none of its field ("address '12abc' is not a
    // number"); the item is skipped with it.
    std::string strBadNumber;
};

struct XdfHeader {
    std::string strTitle;
    std::string strDescription;
    std::string strAuthor;
    std::vector<std::pair<long long, std::string>> categories; // index, name
    long long nBaseOffset = 0;
    bool bSubtract = false;
    std::optional<long long> nDefaultSizeBits;
    std::optional<long long> nDefaultDecimals;
    std::optional<long long> nDefaultOutputType;
    std::optional<bool> bDefaultSigned;
    std::optional<bool> bDefaultLsbFirst;
    std::optional<bool> bDefaultFloat;
    std::optional<long long> nRegionSize;
    std::string strBadNumber; // as an item's: no item is read against a header in doubt
};

struct XdfDefinition {
    XdfHeader header;
    std::vector<XdfItem> items;
};

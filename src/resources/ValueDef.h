#pragma once

#include "resources/RawConversion.h"

#include <string>
#include <string_view>

class CTokenFile;

// The definition of an item's stored values, the part parameters, maps and each function
// axis share: the data type, the formula with its scale and offset (Scaling.h), the units,
// the display format and the steps of Inc / Dec (Adjust, Alt Adjust).
struct CValueDef {
    int m_nType = 0x01;
    std::string m_strUnits;
    std::string m_strFormat = "%3.2f";
    int m_nFormula = 0;
    double m_dScale = 1.0;
    double m_dOffset = 0.0;
    int m_nAdjust = 1;
    int m_nAltAdjust = 1;

    // The low four bits of the type code: the element's size in bytes.
    int ElementSize() const { return m_nType & 0x0F; }
    // How one value converts (RawConversion.h).
    ValueScaling Scaling() const { return {m_nType, m_nFormula, m_dScale, m_dOffset}; }
    // The engineering value of a raw value.
    double ToEng(int64_t nRaw) const { return Scaling().ToEng(nRaw); }

    // Reads the value of a scaling key of a definition section (TYPE, UNITS, FORMAT, MATH,
    // SCALE, OFFSET, ADJUST, ALTADJUST; a function axis's keys without their X or Y); false
    // for any other key, whose value is then left unread.
    bool ReadValueDefKey(CTokenFile& file, std::string_view key);

    bool operator==(const CValueDef&) const = default;
};

// A value definition with the display range of a map or a function axis: the graph's and the map
// display clamp's Min and Max.
struct CRangedValueDef : CValueDef {
    double m_dMin = 0.0;
    double m_dMax = 255.0;

    // The keys above and MIN, MAX.
    bool ReadValueDefKey(CTokenFile& file, std::string_view key);
    // MATH (when not 0), SCALE, OFFSET, MIN, MAX, ADJUST and ALTADJUST, each key after
    // strPrefix ("X", "Y" or nothing): the order maps and function axes write them in.
    void WriteRangeKeys(CTokenFile& file, std::string_view strPrefix) const;

    bool operator==(const CRangedValueDef&) const = default;
};

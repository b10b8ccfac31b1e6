#pragma once

#include "resources/RawConversion.h"
#include "resources/ValueEquation.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    // A general equation of X and linked values, for a conversion none of the formulas
    // expresses (empty: the formula converts). It converts only once the document has
    // checked its links and bound it (m_pEquation); until then, and when refused, the item
    // shows its values through the formula fields (raw, as the import leaves them).
    std::string m_strEquation;
    std::vector<EquationLink> m_links;
    std::shared_ptr<const CEquationBinding> m_pEquation;

    // The low four bits of the type code: the element's size in bytes.
    int ElementSize() const { return m_nType & 0x0F; }
    // How one value of slot nSlot converts (RawConversion.h).
    ValueScaling Scaling(int nSlot = 0) const {
        return {m_nType, m_nFormula, m_dScale, m_dOffset, m_pEquation.get(), nSlot};
    }
    // The engineering value of a raw value of slot nSlot.
    double ToEng(int64_t nRaw, int nSlot = 0) const { return Scaling(nSlot).ToEng(nRaw); }
    bool HasEquation() const { return !m_strEquation.empty(); }
    void ClearEquation() {
        m_strEquation.clear();
        m_links.clear();
        m_pEquation.reset();
    }

    // The equation keys after strPrefix ("X", "Y" or nothing), written only when there is
    // an equation: EQUATION (as word text) and one EQUATION_LINK per link.
    void WriteEquationKeys(CTokenFile& file, std::string_view strPrefix) const;
    // Reads the value of EQUATION or EQUATION_LINK (the key without its prefix); false for
    // any other key.
    bool ReadEquationKey(CTokenFile& file, std::string_view key);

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

#pragma once

#include "resources/RawConversion.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CResource;

// One value an item refused: where it was meant to go, what was asked and why.
struct RefusedValue {
    int nCol = -1; // map cell, or -1
    int nRow = -1;
    int nPoint = -1; // function point, or -1
    int nAxis = 0;   // of the point: 0 x, 1 y
    double dValue = 0.0;
    RawConversion conversion;
    ValueScaling scaling;
    std::string strFormat; // the item's FORMAT, for the storable range
};

// Why a command wrote nothing: the item, the first few values it cannot store (in the
// order the command met them) and how many there were in all.
class CValueRefusal {
public:
    static constexpr size_t kNamed = 3;

    void Add(const RefusedValue& value);
    bool Empty() const { return m_nCount == 0 && m_strReason.empty(); }
    size_t Count() const { return m_nCount; }
    const std::vector<RefusedValue>& Named() const { return m_named; }
    // The one message: item, places, values asked for, the range that can be stored.
    // Cells and points are numbered from nIndexBase (1 where the views number them, 0
    // for the batch front end's --cell and --point).
    std::string Text(int nIndexBase = 1) const;

    std::string m_strItem; // the item's name, or its ID when it has none
    // A whole command refused for a reason other than its values (a block too large for
    // the place it goes to); Text() gives it as it stands.
    std::string m_strReason;
    // The block was refused only for being larger than the room to the item's edge: the
    // part that fits can be written (the commands' bCut).
    bool m_bCutFits = false;

private:
    std::vector<RefusedValue> m_named;
    size_t m_nCount = 0;
};

// The outcome of a command that writes values: its result code (0 written, 1 cancelled,
// kValueRefused when nothing was written because a value cannot be stored; some commands
// have negative codes of their own) and, when refused, why.
inline constexpr int kValueRefused = 2;
struct ValueWrite {
    int nResult = 0;
    CValueRefusal refusal;

    bool Refused() const { return nResult == kValueRefused; }
};

// The name a refusal gives an item.
std::string RefusalName(const CResource& item);

// "stores 0.00 to 255.00": the values a scaling can store, shown through the FORMAT.
std::string StorableText(const ValueScaling& scaling, const std::string& strFormat);
// A value dialog's label: the item and the place on its first line ("\"Spark\", column 3,
// row 2 (deg)"), then "Stores ... to ...". strPlace starts with ", " or is empty.
std::string ValueLabel(const CResource& item, const std::string& strPlace,
                       const std::string& strUnits, const ValueScaling& scaling,
                       const std::string& strFormat);
// " (units)", or nothing without units.
std::string UnitsSuffix(const std::string& strUnits);

// Values of one block converted all or nothing: Add each value with where it goes, then
// write Raw(i) for each only when Refusal() is empty.
class CBlockConversion {
public:
    explicit CBlockConversion(const CResource& item);
    // Converts dEng through the scaling; keeps the raw value or the refusal.
    void Add(const ValueScaling& scaling, const std::string& strFormat, double dEng,
             RefusedValue where = {});
    // A raw value (from the value clipboard) checked against the type.
    void AddRaw(const ValueScaling& scaling, const std::string& strFormat, int64_t nRaw,
                RefusedValue where = {});
    bool Ok() const { return m_refusal.Empty(); }
    int64_t Raw(size_t i) const { return m_raws[i]; }
    size_t Size() const { return m_raws.size(); }
    // The outcome: written when Ok(), else refused with the reasons.
    ValueWrite Outcome() const;

private:
    void Keep(const RawConversion& conversion, const ValueScaling& scaling,
              const std::string& strFormat, double dValue, RefusedValue where);

    std::vector<int64_t> m_raws;
    CValueRefusal m_refusal;
};

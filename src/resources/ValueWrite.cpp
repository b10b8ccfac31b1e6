#include "resources/ValueWrite.h"

#include "resources/Resource.h"
#include "resources/ValueFormat.h"

#include <cstdio>

namespace {

std::string Number(double d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.10g", d);
    return buf;
}

// A storable end as the item shows its values: through FORMAT when it shows real numbers.
std::string Shown(const std::string& strFormat, double d) {
    std::string s =
        !strFormat.empty() && strFormat.back() == 'f' ? FormatValue(strFormat, d) : Number(d);
    const size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? s : s.substr(first);
}

std::string Place(const RefusedValue& v, int nBase) {
    if (v.nCol >= 0)
        return " at column " + std::to_string(v.nCol + nBase) + ", row " +
               std::to_string(v.nRow + nBase);
    if (v.nPoint >= 0)
        return std::string(" at ") + (v.nAxis == 0 ? "x" : "y") + " of point " +
               std::to_string(v.nPoint + nBase);
    return "";
}

std::string Holds(const RefusedValue& v) {
    const StorableRange& r = v.conversion.range;
    return Shown(v.strFormat, r.dLowest) + " to " + Shown(v.strFormat, r.dHighest);
}

} // namespace

void CValueRefusal::Add(const RefusedValue& value) {
    if (m_named.size() < kNamed) m_named.push_back(value);
    ++m_nCount;
}

std::string CValueRefusal::Text(int nIndexBase) const {
    if (!m_strReason.empty()) return m_strReason;
    if (m_named.empty()) return "";
    const std::string item = "\"" + m_strItem + "\"";
    for (const RefusedValue& v : m_named)
        if (v.conversion.status == RawConversion::kNoScaling)
            return "Cannot store values in " + item + Place(v, nIndexBase) + ": its formula " +
                   std::to_string(v.scaling.nFormula) + " with Scale " + Number(v.scaling.dScale) +
                   " gives no distinct engineering values. Nothing was written.";
    bool bOneRange = true;
    for (const RefusedValue& v : m_named)
        bOneRange = bOneRange && Holds(v) == Holds(m_named.front());
    std::string text;
    if (m_nCount == 1) {
        const RefusedValue& v = m_named.front();
        text = "Cannot store " + Number(v.dValue) + " in " + item + Place(v, nIndexBase) +
               ": it holds " + Holds(v) + ".";
    } else {
        text = "Cannot store " + std::to_string(m_nCount) + " values in " + item + ":";
        for (size_t i = 0; i < m_named.size(); ++i) {
            const RefusedValue& v = m_named[i];
            text += (i == 0 ? " " : "; ") + Number(v.dValue) + Place(v, nIndexBase);
            if (!bOneRange) text += " (it holds " + Holds(v) + ")";
        }
        if (m_nCount > m_named.size())
            text += " and " + std::to_string(m_nCount - m_named.size()) + " more";
        text += ".";
        if (bOneRange) text += " It holds " + Holds(m_named.front()) + ".";
    }
    return text + " Nothing was written.";
}

std::string RefusalName(const CResource& item) {
    return item.m_strName.empty() ? item.m_strId : item.m_strName;
}

std::string StorableText(const ValueScaling& scaling, const std::string& strFormat) {
    const StorableRange r = StorableRangeOf(scaling);
    if (!r.bValid) return "stores no distinct values";
    return "stores " + Shown(strFormat, r.dLowest) + " to " + Shown(strFormat, r.dHighest);
}

std::string UnitsSuffix(const std::string& strUnits) {
    return strUnits.empty() ? std::string() : " (" + strUnits + ")";
}

std::string ValueLabel(const CResource& item, const std::string& strPlace,
                       const std::string& strUnits, const ValueScaling& scaling,
                       const std::string& strFormat) {
    std::string range = StorableText(scaling, strFormat);
    range[0] = 'S';
    return "\"" + RefusalName(item) + "\"" + strPlace + UnitsSuffix(strUnits) + "\n" + range;
}

CBlockConversion::CBlockConversion(const CResource& item) {
    m_refusal.m_strItem = RefusalName(item);
}

void CBlockConversion::Add(const ValueScaling& scaling, const std::string& strFormat, double dEng,
                           RefusedValue where) {
    Keep(ConvertToRaw(scaling, dEng), scaling, strFormat, dEng, std::move(where));
}

void CBlockConversion::AddRaw(const ValueScaling& scaling, const std::string& strFormat,
                              int64_t nRaw, RefusedValue where) {
    Keep(CheckRaw(scaling, nRaw), scaling, strFormat, scaling.ToEng(nRaw), std::move(where));
}

void CBlockConversion::Keep(const RawConversion& conversion, const ValueScaling& scaling,
                            const std::string& strFormat, double dValue, RefusedValue where) {
    m_raws.push_back(conversion.nRaw);
    if (conversion.Stored()) return;
    where.dValue = dValue;
    where.conversion = conversion;
    where.scaling = scaling;
    where.strFormat = strFormat;
    m_refusal.Add(where);
}

ValueWrite CBlockConversion::Outcome() const {
    ValueWrite outcome;
    if (!Ok()) {
        outcome.nResult = kValueRefused;
        outcome.refusal = m_refusal;
    }
    return outcome;
}

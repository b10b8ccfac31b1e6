/*
 * Moves value definitions between memory and the keyed text of a definition file. The readers
 * handle one key per call and return false for a key they don't know, so a caller can offer it to
 * the next reader. Equation keys have their own reader, which the scaling readers never call. The
 * writers put a prefix before each key, while the readers expect it already removed.
 */
#include "resources/ValueDef.h"

#include "base/TokenFile.h"

bool CValueDef::ReadValueDefKey(CTokenFile& file, std::string_view key) {
    if (key == "TYPE")
        file.ReadInt(m_nType);
    else if (key == "UNITS")
        file.ReadText(m_strUnits);
    else if (key == "FORMAT")
        file.ReadText(m_strFormat);
    else if (key == "MATH")
        file.ReadInt(m_nFormula);
    else if (key == "SCALE")
        file.ReadReal(m_dScale);
    else if (key == "OFFSET")
        file.ReadReal(m_dOffset);
    else if (key == "ADJUST")
        file.ReadInt(m_nAdjust);
    else if (key == "ALTADJUST")
        file.ReadInt(m_nAltAdjust);
    else
        return false;
    return true;
}

// Hides the base method rather than overriding it: a call through CValueDef would not recognise
// MIN and MAX.
bool CRangedValueDef::ReadValueDefKey(CTokenFile& file, std::string_view key) {
    if (key == "MIN")
        file.ReadReal(m_dMin);
    else if (key == "MAX")
        file.ReadReal(m_dMax);
    else
        return CValueDef::ReadValueDefKey(file, key);
    return true;
}

void CRangedValueDef::WriteRangeKeys(CTokenFile& file, std::string_view strPrefix) const {
    auto key = [strPrefix](std::string_view name) { return std::string(strPrefix) += name; };
    // Formula 0 is left out because a new definition starts with it; reading into a used
    // definition would keep its earlier formula.
    if (m_nFormula != 0) file.WriteInt(key("MATH"), m_nFormula);
    file.WriteReal(key("SCALE"), m_dScale);
    file.WriteReal(key("OFFSET"), m_dOffset);
    file.WriteReal(key("MIN"), m_dMin);
    file.WriteReal(key("MAX"), m_dMax);
    file.WriteInt(key("ADJUST"), m_nAdjust);
    file.WriteInt(key("ALTADJUST"), m_nAltAdjust);
}

void CValueDef::WriteEquationKeys(CTokenFile& file, std::string_view strPrefix) const {
    // Without an equation the links are not written either, even if some are held.
    if (m_strEquation.empty()) return;
    auto key = [strPrefix](std::string_view name) { return std::string(strPrefix) += name; };
    file.WriteWordText(key("EQUATION"), m_strEquation);
    for (const EquationLink& link : m_links)
        file.WriteWordText(key("EQUATION_LINK"), link.Text());
}

bool CValueDef::ReadEquationKey(CTokenFile& file, std::string_view key) {
    if (key == "EQUATION") {
        file.ReadWordText(m_strEquation);
    } else if (key == "EQUATION_LINK") {
        std::string text;
        // The text is read before it is parsed, so a malformed link is still consumed and the next
        // token is a key again. Good links are appended, so a definition filled a second time
        // needs ClearEquation first.
        file.ReadWordText(text);
        EquationLink link;
        // A link the file does not spell out is left out: the equation then names a value
        // it has no link for and is refused when the links are checked.
        if (EquationLink::FromText(text, link)) m_links.push_back(std::move(link));
    } else {
        return false;
    }
    return true;
}

#include "resources/ValueEquation.h"

#include "base/MemorySet.h"
#include "base/TokenFile.h"
#include "resources/RawConversion.h"

#include <array>
#include <cmath>
#include <sstream>

namespace {

// How deep linked values may call each other's equations. Cycles are refused when the links
// are checked; this only keeps a definition edited into a cycle afterwards from recursing
// without end (its values then read as NaN).
constexpr int kMaxLinkDepth = 16;
thread_local int t_nDepth = 0;

std::string Hex(int n) {
    std::ostringstream out;
    out << "0x" << std::uppercase << std::hex << static_cast<unsigned>(n);
    return out.str();
}

} // namespace

std::string EquationLink::Text() const {
    if (ByAddress()) return strName + " at " + Hex(nAddress) + " " + Hex(nType);
    return strName + " id " + strItemId;
}

bool EquationLink::FromText(const std::string& strText, EquationLink& link) {
    std::istringstream in(strText);
    std::string how, extra;
    EquationLink out;
    if (!(in >> out.strName >> how)) return false;
    if (how == "id") {
        if (!(in >> out.strItemId) || (in >> extra)) return false;
    } else if (how == "at") {
        std::string address, type;
        if (!(in >> address >> type) || (in >> extra)) return false;
        if (!CTokenFile::ParseInt(address, out.nAddress) || !CTokenFile::ParseInt(type, out.nType))
            return false;
    } else {
        return false;
    }
    link = std::move(out);
    return true;
}

double CEquationBinding::Evaluate(double x, int nSlot) const {
    if (t_nDepth >= kMaxLinkDepth || m_links.size() > kMaxLinks) return NAN;
    ++t_nDepth;
    std::array<double, kMaxLinks> values{};
    for (size_t i = 0; i < m_links.size(); ++i) {
        const EquationLink& l = m_links[i];
        if (!m_pMem)
            values[i] = NAN;
        else if (l.ByAddress())
            values[i] = RawToX(l.nType, m_pMem->ReadValue(l.nAddress, l.nType, nSlot));
        else
            values[i] = m_pMem->LinkedValue(l.strItemId, nSlot);
    }
    const double v = m_equation.Evaluate(x, values.data());
    --t_nDepth;
    return v;
}

std::vector<std::string> LinkNames(const std::vector<EquationLink>& links) {
    std::vector<std::string> names;
    for (const EquationLink& l : links)
        names.push_back(l.strName);
    return names;
}

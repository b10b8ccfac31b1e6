#pragma once

#include "resources/Equation.h"

#include <memory>
#include <string>
#include <vector>

class CMemorySet;

// One named value an item's equation uses: another parameter's engineering value (by its
// ID) or the raw value stored at an address (a file offset, with a data type).
struct EquationLink {
    std::string strName;   // the name the equation uses
    std::string strItemId; // by item; empty for a link by address
    int nAddress = -1;
    int nType = 0x01;

    bool ByAddress() const { return strItemId.empty(); }
    bool operator==(const EquationLink&) const = default;
    // The definition file's form, "Z id P_0A41" or "Z at 0x1234 0x22", and back (false for
    // a text of neither form).
    std::string Text() const;
    static bool FromText(const std::string& strText, EquationLink& link);
};

// An equation with its links resolved against a project: evaluates the engineering value of
// a raw value of one slot, the linked values read from the same slot. Made when the links
// have been checked (no link to a missing item, no cycle); immutable, shared by copies.
class CEquationBinding {
public:
    // At most this many links: no real equation comes near it.
    static constexpr size_t kMaxLinks = 16;

    CEquationBinding(CEquation equation, std::vector<EquationLink> links, const CMemorySet* pMem)
        : m_equation(std::move(equation)), m_links(std::move(links)), m_pMem(pMem) {}
    double Evaluate(double x, int nSlot) const;

private:
    CEquation m_equation;
    std::vector<EquationLink> m_links;
    const CMemorySet* m_pMem;
};

// The value X of a link's raw value, the names of the links in order, for CEquation::Parse.
std::vector<std::string> LinkNames(const std::vector<EquationLink>& links);

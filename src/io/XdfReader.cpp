#include "io/XdfReader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Real definitions nest five levels (XDFFORMAT, item, axis, MATH, VAR); anything far deeper
// is no definition.
constexpr int kMaxDepth = 64;

bool NameIs(const pugi::xml_node& node, const char* pszName) {
    return strcasecmp(node.name(), pszName) == 0;
}

pugi::xml_node Child(const pugi::xml_node& node, const char* pszName) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && NameIs(c, pszName)) return c;
    return {};
}

pugi::xml_attribute Attr(const pugi::xml_node& node, const char* pszName) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (strcasecmp(a.name(), pszName) == 0) return a;
    return {};
}

std::optional<long long> IntAttr(const pugi::xml_node& node, const char* pszName) {
    const pugi::xml_attribute a = Attr(node, pszName);
    if (!a) return std::nullopt;
    return ParseXdfInteger(a.value());
}

std::optional<long long> IntText(const pugi::xml_node& node, const char* pszName) {
    const pugi::xml_node c = Child(node, pszName);
    if (!c) return std::nullopt;
    return ParseXdfInteger(c.child_value());
}

std::optional<double> RealText(const pugi::xml_node& node, const char* pszName) {
    const pugi::xml_node c = Child(node, pszName);
    if (!c) return std::nullopt;
    const char* p = c.child_value();
    char* end = nullptr;
    const double d = std::strtod(p, &end);
    if (end == p || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<bool> FlagAttr(const pugi::xml_node& node, const char* pszName) {
    const auto n = IntAttr(node, pszName);
    if (!n) return std::nullopt;
    return *n != 0;
}

// The deepest element below root, walked without recursion.
int MaxDepth(const pugi::xml_node& root) {
    int depth = 0, deepest = 0;
    pugi::xml_node n = root.first_child();
    if (n) depth = 1;
    while (n) {
        deepest = std::max(deepest, depth);
        if (deepest > kMaxDepth) return deepest;
        if (n.first_child()) {
            n = n.first_child();
            ++depth;
            continue;
        }
        while (n && !n.next_sibling()) {
            n = n.parent();
            --depth;
            if (n == root) return deepest;
        }
        if (n) n = n.next_sibling();
    }
    return deepest;
}

void ReadEmbedded(const pugi::xml_node& node, XdfEmbedded& e) {
    const pugi::xml_node d = Child(node, "EMBEDDEDDATA");
    if (!d) return;
    e.bPresent = true;
    e.nAddress = IntAttr(d, "mmedaddress");
    e.nFlags = IntAttr(d, "mmedtypeflags");
    e.nSizeBits = IntAttr(d, "mmedelementsizebits");
    e.nRows = IntAttr(d, "mmedrowcount");
    e.nCols = IntAttr(d, "mmedcolcount");
    e.nMajorStrideBits = IntAttr(d, "mmedmajorstridebits").value_or(0);
    e.nMinorStrideBits = IntAttr(d, "mmedminorstridebits").value_or(0);
}

void ReadMath(const pugi::xml_node& node, XdfMath& m) {
    const pugi::xml_node math = Child(node, "MATH");
    if (!math) return;
    if (const pugi::xml_attribute eq = Attr(math, "equation")) m.strEquation = eq.value();
    for (pugi::xml_node v = math.first_child(); v; v = v.next_sibling()) {
        if (!NameIs(v, "VAR")) continue;
        const char* pszType = Attr(v, "type").value();
        if (*pszType == '\0' || strcasecmp(pszType, "address") == 0)
            m.valueVars.emplace_back(Attr(v, "id").value());
        else
            m.bLinksOtherItems = true;
    }
}

// The parts of an axis (or a constant, which reads like one).
void ReadAxis(const pugi::xml_node& node, XdfAxis& a) {
    a.bPresent = true;
    ReadEmbedded(node, a.data);
    a.strUnits = Child(node, "units").child_value();
    a.nIndexCount = IntText(node, "indexcount");
    a.nDecimals = IntText(node, "decimalpl");
    a.nOutputType = IntText(node, "outputtype");
    if (const pugi::xml_node info = Child(node, "embedinfo")) {
        a.nEmbedType = IntAttr(info, "type");
        a.strLinkId = Attr(info, "linkobjid").value();
    }
    for (pugi::xml_node l = node.first_child(); l; l = l.next_sibling()) {
        if (!NameIs(l, "LABEL")) continue;
        a.labels.emplace_back(IntAttr(l, "index").value_or(static_cast<long long>(a.labels.size())),
                              Attr(l, "value").value());
    }
    std::stable_sort(a.labels.begin(), a.labels.end(),
                     [](const auto& p, const auto& q) { return p.first < q.first; });
    ReadMath(node, a.math);
    a.dMin = RealText(node, "min");
    a.dMax = RealText(node, "max");
}

void ReadAxes(const pugi::xml_node& node, XdfItem& item) {
    for (pugi::xml_node a = node.first_child(); a; a = a.next_sibling()) {
        if (!NameIs(a, "XDFAXIS")) continue;
        const char* id = Attr(a, "id").value();
        XdfAxis* target = nullptr;
        if (strcasecmp(id, "x") == 0)
            target = &item.x;
        else if (strcasecmp(id, "y") == 0)
            target = &item.y;
        else if (strcasecmp(id, "z") == 0)
            target = &item.value;
        if (target && !target->bPresent) ReadAxis(a, *target);
    }
}

void ReadHeader(const pugi::xml_node& node, XdfHeader& h) {
    h.strTitle = Child(node, "deftitle").child_value();
    h.strDescription = Child(node, "description").child_value();
    h.strAuthor = Child(node, "author").child_value();
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (NameIs(c, "CATEGORY"))
            if (const auto index = IntAttr(c, "index"))
                h.categories.emplace_back(*index, Attr(c, "name").value());
    if (const pugi::xml_node b = Child(node, "BASEOFFSET")) {
        h.nBaseOffset = IntAttr(b, "offset").value_or(0);
        h.bSubtract = FlagAttr(b, "subtract").value_or(false);
    }
    if (const pugi::xml_node d = Child(node, "DEFAULTS")) {
        h.nDefaultSizeBits = IntAttr(d, "datasizeinbits");
        h.nDefaultDecimals = IntAttr(d, "sigdigits");
        h.nDefaultOutputType = IntAttr(d, "outputtype");
        h.bDefaultSigned = FlagAttr(d, "signed");
        h.bDefaultLsbFirst = FlagAttr(d, "lsbfirst");
        h.bDefaultFloat = FlagAttr(d, "float");
    }
    if (const pugi::xml_node r = Child(node, "REGION")) h.nRegionSize = IntAttr(r, "size");
}

bool ReadItem(const pugi::xml_node& node, XdfItem& item) {
    if (NameIs(node, "XDFCONSTANT"))
        item.kind = XdfKind::Constant;
    else if (NameIs(node, "XDFTABLE"))
        item.kind = XdfKind::Table;
    else if (NameIs(node, "XDFFUNCTION"))
        item.kind = XdfKind::Function;
    else if (NameIs(node, "XDFCHECKSUM"))
        item.kind = XdfKind::Checksum;
    else if (NameIs(node, "XDFFLAG"))
        item.kind = XdfKind::Flag;
    else if (NameIs(node, "XDFPATCH"))
        item.kind = XdfKind::Patch;
    else
        return false;
    item.strTitle = Child(node, "title").child_value();
    item.strDescription = Child(node, "description").child_value();
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (NameIs(c, "CATEGORYMEM"))
            if (const auto category = IntAttr(c, "category")) item.categories.push_back(*category);
    item.nUniqueId = IntAttr(node, "uniqueid");
    switch (item.kind) {
    case XdfKind::Constant:
        ReadAxis(node, item.value);
        break;
    case XdfKind::Table:
    case XdfKind::Function:
        ReadAxes(node, item);
        break;
    case XdfKind::Checksum:
        if (const pugi::xml_node r = Child(node, "REGION")) {
            item.nDataStart = IntText(r, "datastart");
            item.nDataEnd = IntText(r, "dataend");
            item.nDataSizeBits = IntText(r, "datasizebits");
            item.nStoreAddress = IntText(r, "storeaddress");
            item.nMethod = IntText(r, "calculationmethod");
        }
        break;
    default:
        break;
    }
    return true;
}

// A failure at the very end of the text, with elements left open: a truncated file.
bool EndsEarly(const std::string& text, const pugi::xml_parse_result& parsed) {
    return parsed.status == pugi::status_end_element_mismatch ||
           static_cast<size_t>(std::max<ptrdiff_t>(parsed.offset, 0)) + 2 >= text.size();
}

size_t LineOf(const std::string& text, ptrdiff_t nOffset) {
    const size_t end = std::min(text.size(), static_cast<size_t>(std::max<ptrdiff_t>(nOffset, 0)));
    return 1 + static_cast<size_t>(
                   std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(end), '\n'));
}

} // namespace

std::optional<long long> ParseXdfInteger(const char* pszText) {
    const char* p = pszText;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    if (!std::isxdigit(static_cast<unsigned char>(*p))) return std::nullopt;
    if (base == 10 && !std::isdigit(static_cast<unsigned char>(*p))) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(p, &end, base);
    const unsigned long long kMax = static_cast<unsigned long long>(LLONG_MAX);
    if (errno == ERANGE || v > kMax) v = kMax;
    const long long n = static_cast<long long>(v);
    return negative ? -n : n;
}

bool ReadXdfDefinition(std::string& strText, XdfDefinition& def, std::string& strError) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer_inplace(
        strText.data(), strText.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        strError = std::string("not well-formed XML at line ") +
                   std::to_string(LineOf(strText, parsed.offset)) + " (" + parsed.description() +
                   (EndsEarly(strText, parsed) ? "; the file is truncated" : "") + ")";
        return false;
    }
    if (MaxDepth(doc) > kMaxDepth) {
        strError = "elements nest deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    pugi::xml_node root;
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && NameIs(n, "XDFFORMAT")) {
            root = n;
            break;
        }
    if (!root) {
        strError = "not an XDF definition (no XDFFORMAT element)";
        return false;
    }
    def = {};
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        if (NameIs(n, "XDFHEADER")) {
            ReadHeader(n, def.header);
            continue;
        }
        XdfItem item;
        if (ReadItem(n, item)) def.items.push_back(std::move(item));
    }
    return true;
}

/*
 * Turns the XML text of an XDF definition into the plain header and item structures of the model.
 * CXdfFile::Parse loads the text into a pugixml document, checks its depth, finds the root, reads
 * the header and counts the items. ForEachItem then builds one XdfItem at a time from that same
 * document, so it needs a successful Parse before it and the text buffer still alive;
 * ReadXdfDefinition runs both and keeps copies. A bad number does not stop the reading: the first
 * one is written through the thread-local t_pNumberError into the strBadNumber of the header or
 * item being read.
 */
#include "io/XdfReader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <strings.h>

namespace {

// Real definitions nest five levels (XDFFORMAT, item, axis, MATH, VAR); anything far deeper
// is no definition.
constexpr int kMaxDepth = 64;

// Names compared without regard to ASCII case. Inline: the reader compares names of every
// element and attribute it looks for, and a library call per compare was a fifth of the
// import of a large definition.
bool SameName(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x == y) {
            if (x == 0) return true;
            continue;
        }
        // Setting bit 0x20 folds 'A' (0x41) onto 'a' (0x61). The letter check is needed because
        // the bit also merges other pairs, such as '@' (0x40) and '`' (0x60). It also ends the
        // loop when one name is shorter: its terminator folds to 0x20, which is no letter.
        const unsigned char lx = x | 0x20;
        if (lx != (y | 0x20) || lx < 'a' || lx > 'z') return false;
    }
}

bool NameIs(const pugi::xml_node& node, const char* pszName) {
    return SameName(node.name(), pszName);
}

// Finds the first child element of that name. The type test passes over comments, text and
// processing instructions, the last of which have names too. With no match the result is an empty
// handle, whose child_value() is an empty string, so callers can chain the call without a check.
pugi::xml_node Child(const pugi::xml_node& node, const char* pszName) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && NameIs(c, pszName)) return c;
    return {};
}

pugi::xml_attribute Attr(const pugi::xml_node& node, const char* pszName) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (SameName(a.name(), pszName)) return a;
    // An empty attribute tests false and its value() is "", which lets callers treat a missing
    // text attribute like an empty one.
    return {};
}

// A number field: what a report calls it and the values it can hold. Addresses and
// identifiers are 32 bits unsigned; the base offset takes a sign; everything else is a
// signed 32-bit count, size or code.
struct NumberField {
    // The XML name the field is looked up by, in any case.
    const char* pszName;
    const char* pszWord;
    // Both limits are inclusive.
    long long nMin, nMax;
};
constexpr long long kU32 = 0xFFFFFFFFLL;
constexpr NumberField kNumberFields[] = {
    {"mmedaddress", "address", 0, kU32},
    {"mmedtypeflags", "type flags", 0, kU32},
    {"mmedelementsizebits", "element size", 0, INT32_MAX},
    {"mmedrowcount", "row count", 0, INT32_MAX},
    {"mmedcolcount", "column count", 0, INT32_MAX},
    {"uniqueid", "unique ID", 0, kU32},
    {"offset", "base offset", -kU32, kU32},
    {"datastart", "data start", 0, kU32},
    {"dataend", "data end", 0, kU32},
    {"storeaddress", "store address", 0, kU32},
    {"size", "region size", 0, kU32},
};

// Looks up a field's word and range. A name outside the table is reported under its own XML name
// and takes -2147483648 to 2147483647, so "indexcount" needs no entry, while a field that must
// hold 0xFFFFFFFF does.
NumberField FieldOf(const char* pszName) {
    for (const NumberField& f : kNumberFields)
        if (SameName(f.pszName, pszName)) return f;
    return {pszName, pszName, INT32_MIN, INT32_MAX};
}

// Where the numbers of the item (or header) being read report the first one that is no
// number of its field; the item is then skipped with that reason.
thread_local std::string* t_pNumberError = nullptr;

// Directs bad-number reports to one string for the lifetime of the scope and puts the previous
// target back at the end, so scopes can nest. The string must outlive the scope, and one that
// already holds text takes no further report.
class CNumberErrorScope {
public:
    explicit CNumberErrorScope(std::string& strError) : m_pOuter(t_pNumberError) {
        t_pNumberError = &strError;
    }
    ~CNumberErrorScope() { t_pNumberError = m_pOuter; }
    // A copy would restore the outer target a second time, possibly after another scope had set
    // its own.
    CNumberErrorScope(const CNumberErrorScope&) = delete;
    CNumberErrorScope& operator=(const CNumberErrorScope&) = delete;

private:
    std::string* m_pOuter;
};

void ReportBadNumber(const char* pszWord, const char* pszText, const char* pszWhat) {
    // Without an open scope the report is dropped; within one, the first report stays and later
    // ones are ignored.
    if (!t_pNumberError || !t_pNumberError->empty()) return;
    std::string text = pszText;
    // Keeps the quoted text to 40 characters: 37 of the original and three dots.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    *t_pNumberError = std::string(pszWord) + " '" + text + "' " + pszWhat;
}

// A field's number; none when the text is blank (as if absent) or no number of the field,
// which is reported.
std::optional<long long> FieldNumber(const char* pszName, const char* pszText) {
    const NumberField field = FieldOf(pszName);
    long long n = 0;
    switch (ParseXdfInteger(pszText, field.nMin, field.nMax, n)) {
    case XdfNumber::Ok:
        return n;
    case XdfNumber::Blank:
        return std::nullopt;
    case XdfNumber::NotANumber:
        ReportBadNumber(field.pszWord, pszText, "is not a number");
        return std::nullopt;
    case XdfNumber::OutOfRange:
        ReportBadNumber(field.pszWord, pszText, "is out of range");
        return std::nullopt;
    }
    return std::nullopt;
}

// Reads an attribute as a number. The name serves twice, to find the attribute and to choose its
// range, so a missing attribute, a blank one and a bad one all give none, but the bad one alone
// leaves a report.
std::optional<long long> IntAttr(const pugi::xml_node& node, const char* pszName) {
    const pugi::xml_attribute a = Attr(node, pszName);
    if (!a) return std::nullopt;
    return FieldNumber(pszName, a.value());
}

// Like IntAttr, but for a number written as the text of a child element.
std::optional<long long> IntText(const pugi::xml_node& node, const char* pszName) {
    const pugi::xml_node c = Child(node, pszName);
    if (!c) return std::nullopt;
    return FieldNumber(pszName, c.child_value());
}

bool IsBlankChar(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads an element's text as a finite decimal number. Blank text gives none without a report;
// "1e999" overflows to infinity in strtod and is reported as out of range.
std::optional<double> RealOf(const pugi::xml_node& c, const char* pszName) {
    const char* p = c.child_value();
    while (IsBlankChar(*p))
        ++p;
    if (*p == '\0') return std::nullopt;
    // Decimal only: strtod would also take hexadecimal, "inf" and "nan".
    bool bDecimal = true;
    // The loop stops at the terminator before strchr sees it, since strchr would find a '\0' in
    // its list. The filter still lets through texts such as "e5" or "1 2", which the check of end
    // below refuses.
    for (const char* q = p; *q && bDecimal; ++q)
        bDecimal = std::isdigit(static_cast<unsigned char>(*q)) || std::strchr("+-.eE", *q) ||
                   IsBlankChar(*q);
    char* end = nullptr;
    const double d = bDecimal ? std::strtod(p, &end) : 0.0;
    while (end && IsBlankChar(*end))
        ++end;
    // end == p means strtod found no number at all; text left after the trailing blanks, as the 2
    // in "1 2", means there was more than one. end is null when bDecimal is false, so that test
    // has to come first.
    if (!bDecimal || end == p || *end != '\0') {
        ReportBadNumber(pszName, c.child_value(), "is not a number");
        return std::nullopt;
    }
    if (!std::isfinite(d)) {
        ReportBadNumber(pszName, c.child_value(), "is out of range");
        return std::nullopt;
    }
    return d;
}

// Every number but 0 counts as true. A word such as "true" is no number: it is reported and gives
// none.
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
        // One level too many settles the answer, so the rest of the tree is not walked.
        if (deepest > kMaxDepth) return deepest;
        if (n.first_child()) {
            n = n.first_child();
            ++depth;
            continue;
        }
        // At the last sibling the walk climbs until an ancestor has a next one. Reaching root
        // again means the whole tree has been visited; without that test the walk would go on
        // beyond the subtree.
        while (n && !n.next_sibling()) {
            n = n.parent();
            --depth;
            if (n == root) return deepest;
        }
        if (n) n = n.next_sibling();
    }
    return deepest;
}

void ReadEmbedded(const pugi::xml_node& d, XdfEmbedded& e) {
    e.bPresent = true;
    // One pass over the attributes; of a repeated one the first counts.
    std::optional<long long> nMajor, nMinor;
    // Paired with kNames by position: the attribute kNames[k] is stored in *fields[k], so an entry
    // added to or moved in one list needs the same change in the other.
    std::optional<long long>* const fields[] = {&e.nAddress, &e.nFlags, &e.nSizeBits, &e.nRows,
                                                &e.nCols,    &nMajor,   &nMinor};
    static constexpr const char* kNames[] = {
        "mmedaddress",  "mmedtypeflags",       "mmedelementsizebits", "mmedrowcount",
        "mmedcolcount", "mmedmajorstridebits", "mmedminorstridebits"};
    bool seen[std::size(kNames)] = {};
    for (pugi::xml_attribute a = d.first_attribute(); a; a = a.next_attribute())
        for (size_t k = 0; k < std::size(kNames); ++k)
            if (!seen[k] && SameName(a.name(), kNames[k])) {
                // Marked before the value is known, so a first attribute that is blank or bad
                // still keeps a repeated one from replacing it.
                seen[k] = true;
                *fields[k] = FieldNumber(kNames[k], a.value());
                break;
            }
    // An absent stride becomes 0, which the model takes as the default layout.
    e.nMajorStrideBits = nMajor.value_or(0);
    e.nMinorStrideBits = nMinor.value_or(0);
}

// Reads the equation and sorts its variables into those that stand for the item's own value and
// those that refer elsewhere. Without an equation attribute the default "X" stays.
void ReadMath(const pugi::xml_node& math, XdfMath& m) {
    if (const pugi::xml_attribute eq = Attr(math, "equation")) m.strEquation = eq.value();
    for (pugi::xml_node v = math.first_child(); v; v = v.next_sibling()) {
        if (!NameIs(v, "VAR")) continue;
        const char* pszType = Attr(v, "type").value();
        const bool bAddress = strcasecmp(pszType, "address") == 0 && Attr(v, "address");
        // A VAR with no type, or of type "address" but with no address attribute, names nothing
        // else and so stands for the item's own raw value. Every other VAR becomes a link: by
        // address if it has one, otherwise by its linkid.
        if (*pszType == '\0' || (strcasecmp(pszType, "address") == 0 && !bAddress)) {
            m.valueVars.emplace_back(Attr(v, "id").value());
            continue;
        }
        m.bLinksOtherItems = true;
        XdfVarLink link;
        link.strId = Attr(v, "id").value();
        if (bAddress) {
            link.nAddress = IntAttr(v, "address");
            link.nSizeBits = IntAttr(v, "sizeinbits");
            link.nFlags = IntAttr(v, "flags");
        } else {
            link.strLinkId = Attr(v, "linkid").value();
        }
        m.links.push_back(std::move(link));
    }
}

// The parts of an axis (or a constant, which reads like one), in one pass over its
// children; of a repeated part the first counts.
void ReadAxis(const pugi::xml_node& node, XdfAxis& a) {
    a.bPresent = true;
    // The order must match kParts, because the position found there is cast to a Part.
    enum Part { kEmbedded, kUnits, kIndexCount, kDecimals, kOutput, kEmbedInfo, kMath, kMin, kMax };
    static constexpr const char* kParts[] = {"EMBEDDEDDATA", "units",      "indexcount",
                                             "decimalpl",    "outputtype", "embedinfo",
                                             "MATH",         "min",        "max"};
    bool seen[std::size(kParts)] = {};
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        const char* pszName = c.name();
        // Labels are handled ahead of the parts because they repeat and each one is kept. One
        // without a usable index takes its position among those read so far: the third label gets
        // 2.
        if (SameName(pszName, "LABEL")) {
            a.labels.emplace_back(
                IntAttr(c, "index").value_or(static_cast<long long>(a.labels.size())),
                Attr(c, "value").value());
            continue;
        }
        size_t k = 0;
        while (k < std::size(kParts) && !SameName(pszName, kParts[k]))
            ++k;
        // Other children are skipped. This matters for constants and flags, whose own element is
        // passed as the axis and also holds the title, description and categories.
        if (k == std::size(kParts) || seen[k]) continue;
        seen[k] = true;
        switch (static_cast<Part>(k)) {
        case kEmbedded:
            ReadEmbedded(c, a.data);
            break;
        case kUnits:
            a.strUnits = c.child_value();
            break;
        case kIndexCount:
            a.nIndexCount = FieldNumber("indexcount", c.child_value());
            break;
        case kDecimals:
            a.nDecimals = FieldNumber("decimalpl", c.child_value());
            break;
        case kOutput:
            a.nOutputType = FieldNumber("outputtype", c.child_value());
            break;
        case kEmbedInfo:
            a.nEmbedType = IntAttr(c, "type");
            a.strLinkId = Attr(c, "linkobjid").value();
            break;
        case kMath:
            ReadMath(c, a.math);
            break;
        case kMin:
            a.dMin = RealOf(c, "min");
            break;
        case kMax:
            a.dMax = RealOf(c, "max");
            break;
        }
    }
    // Labels may come in any order in the file; the stable sort keeps file order between labels
    // with the same index.
    std::stable_sort(a.labels.begin(), a.labels.end(),
                     [](const auto& p, const auto& q) { return p.first < q.first; });
}

// Hands each XDFAXIS to the member its id names: x, y, or z for item.value. An axis with another
// id or none is ignored, and bPresent makes the first of a repeated id the one that counts.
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

// Fills the header from the children of XDFHEADER. Defaults the file does not give stay empty, so
// that later steps can tell "not given" from 0 or false.
void ReadHeader(const pugi::xml_node& node, XdfHeader& h) {
    h.strTitle = Child(node, "deftitle").child_value();
    h.strDescription = Child(node, "description").child_value();
    h.strAuthor = Child(node, "author").child_value();
    // Read before the error scope below opens, so a category whose index is no number is left out
    // without putting the header in doubt.
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (NameIs(c, "CATEGORY"))
            if (const auto index = IntAttr(c, "index"))
                h.categories.emplace_back(*index, Attr(c, "name").value());
    // The numbers every item is read against: one in doubt puts every item in doubt.
    CNumberErrorScope numbers(h.strBadNumber);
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

// The item kind an element of XDFFORMAT is; none for every other element.
std::optional<XdfKind> ItemKind(const pugi::xml_node& node) {
    static constexpr std::pair<const char*, XdfKind> kKinds[] = {
        {"XDFCONSTANT", XdfKind::Constant}, {"XDFTABLE", XdfKind::Table},
        {"XDFFUNCTION", XdfKind::Function}, {"XDFCHECKSUM", XdfKind::Checksum},
        {"XDFFLAG", XdfKind::Flag},         {"XDFPATCH", XdfKind::Patch},
    };
    // Parse counts with this function and ForEachItem numbers with it, so both agree on which
    // nodes are items.
    if (node.type() != pugi::node_element) return std::nullopt;
    for (const auto& [pszName, kind] : kKinds)
        if (NameIs(node, pszName)) return kind;
    return std::nullopt;
}

// Fills item from an element and returns false, with item untouched, when the element is no item.
// A bad number still returns true: the caller has to look at item.strBadNumber.
bool ReadItem(const pugi::xml_node& node, XdfItem& item) {
    const std::optional<XdfKind> kind = ItemKind(node);
    if (!kind) return false;
    item.kind = *kind;
    // Opened before the first number is read, so that a bad category or unique ID marks the item
    // as well.
    CNumberErrorScope numbers(item.strBadNumber);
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
        // A checksum without a REGION keeps all its region fields empty.
        if (const pugi::xml_node r = Child(node, "REGION")) {
            item.nDataStart = IntText(r, "datastart");
            item.nDataEnd = IntText(r, "dataend");
            item.nDataSizeBits = IntText(r, "datasizebits");
            item.nStoreAddress = IntText(r, "storeaddress");
            item.nMethod = IntText(r, "calculationmethod");
        }
        break;
    case XdfKind::Flag:
        ReadAxis(node, item.value);
        item.nMask = IntText(node, "mask");
        break;
    case XdfKind::Patch:
        // Entries keep their file order. The patch and base bytes stay as digit text here and are
        // not checked or decoded.
        for (pugi::xml_node e = node.first_child(); e; e = e.next_sibling()) {
            if (!NameIs(e, "XDFPATCHENTRY")) continue;
            XdfPatchEntry entry;
            entry.strName = Attr(e, "name").value();
            entry.nAddress = IntAttr(e, "address");
            entry.nSize = IntAttr(e, "datasize");
            entry.strPatch = Attr(e, "patchdata").value();
            entry.strBase = Attr(e, "basedata").value();
            item.patchEntries.push_back(std::move(entry));
        }
        break;
    }
    return true;
}

// A failure at the very end of the text, with elements left open: a truncated file.
bool EndsEarly(const std::string& text, const pugi::xml_parse_result& parsed) {
    // A failure within two bytes of the end counts as being at the end: in a text of 100 bytes,
    // offset 98 or later.
    return parsed.status == pugi::status_end_element_mismatch ||
           static_cast<size_t>(std::max<ptrdiff_t>(parsed.offset, 0)) + 2 >= text.size();
}

size_t LineOf(const std::string& text, ptrdiff_t nOffset) {
    const size_t end = std::min(text.size(), static_cast<size_t>(std::max<ptrdiff_t>(nOffset, 0)));
    return 1 + static_cast<size_t>(
                   std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(end), '\n'));
}

} // namespace

// Parses a whole text as a decimal or 0x number with an optional sign, blanks allowed around it
// but not inside. " -0x10 " gives -16 and "- 5" is no number. nValue is written for Ok alone, so
// the caller's value survives every other result.
XdfNumber ParseXdfInteger(std::string_view text, long long nMin, long long nMax,
                          long long& nValue) {
    size_t p = 0, end = text.size();
    while (p < end && IsBlankChar(text[p]))
        ++p;
    while (end > p && IsBlankChar(text[end - 1]))
        --end;
    if (p == end) return XdfNumber::Blank;
    bool bNegative = false;
    if (text[p] == '-' || text[p] == '+') bNegative = text[p++] == '-';
    unsigned base = 10;
    // The prefix needs at least one character after it. A bare "0x" is therefore read as decimal
    // and fails at the 'x'.
    if (end - p > 2 && text[p] == '0' && (text[p + 1] == 'x' || text[p + 1] == 'X')) {
        base = 16;
        p += 2;
    }
    if (p == end) return XdfNumber::NotANumber;
    // Every character a digit of the base; the magnitude kept exact up to 2^64.
    unsigned long long nMagnitude = 0;
    bool bOverflow = false;
    for (; p < end; ++p) {
        const auto c = static_cast<unsigned char>(text[p]);
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && std::isxdigit(c))
            digit = static_cast<unsigned>(std::tolower(c) - 'a' + 10);
        else
            return XdfNumber::NotANumber;
        // Tests for overflow before multiplying, as the wrapped product could look valid. In
        // decimal, 1844674407370955161 followed by 5 still fits and followed by 6 does not. The
        // scan goes on after an overflow, so a stray letter further along still makes the text
        // NotANumber, not OutOfRange.
        if (nMagnitude > (ULLONG_MAX - digit) / base) bOverflow = true;
        if (!bOverflow) nMagnitude = nMagnitude * base + digit;
    }
    // With the magnitude held to LLONG_MAX, neither the cast nor the negation below can overflow.
    if (bOverflow || nMagnitude > static_cast<unsigned long long>(LLONG_MAX))
        return XdfNumber::OutOfRange;
    const long long n =
        bNegative ? -static_cast<long long>(nMagnitude) : static_cast<long long>(nMagnitude);
    if (n < nMin || n > nMax) return XdfNumber::OutOfRange;
    nValue = n;
    return XdfNumber::Ok;
}

// For callers that need no reason: blank, malformed and out-of-range texts all give none.
std::optional<long long> ParseXdfInteger(const char* pszText) {
    long long n = 0;
    if (ParseXdfInteger(pszText, LLONG_MIN, LLONG_MAX, n) != XdfNumber::Ok) return std::nullopt;
    return n;
}

// Constructor and destructor stand here, where pugixml.hpp makes pugi::xml_document a complete
// type, which creating and destroying the document needs.
CXdfFile::CXdfFile() : m_pDoc(std::make_unique<pugi::xml_document>()) {}
CXdfFile::~CXdfFile() = default;

// Loads the text and prepares the file for ForEachItem; on failure strError says why. The parser
// works inside strText, overwriting it, and the document's names and values point into it. The
// caller must therefore keep strText alive and unchanged for as long as items are read.
bool CXdfFile::Parse(std::string& strText, std::string& strError) {
    pugi::xml_document& doc = *m_pDoc;
    // Element texts kept in their elements: no node of their own for each of them.
    const pugi::xml_parse_result parsed = doc.load_buffer_inplace(
        strText.data(), strText.size(), pugi::parse_default | pugi::parse_embed_pcdata,
        pugi::encoding_utf8);
    if (!parsed) {
        strError = std::string("not well-formed XML at line ") +
                   std::to_string(LineOf(strText, parsed.offset)) + " (" + parsed.description() +
                   (EndsEarly(strText, parsed) ? "; the file is truncated" : "") + ")";
        return false;
    }
    // Checked before anything is read from the tree, so a file nested too deeply is refused as a
    // whole.
    if (MaxDepth(doc) > kMaxDepth) {
        strError = "elements nest deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    m_root = {};
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && NameIs(n, "XDFFORMAT")) {
            m_root = n;
            break;
        }
    if (!m_root) {
        strError = "not an XDF definition (no XDFFORMAT element)";
        return false;
    }
    m_header = {};
    m_nCounts.fill(0);
    for (pugi::xml_node n = m_root.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element && NameIs(n, "XDFHEADER")) ReadHeader(n, m_header);
        // The enum value of a kind is its slot in m_nCounts, so a new kind needs a slot there too.
        if (const auto kind = ItemKind(n)) ++m_nCounts[static_cast<size_t>(*kind)];
    }
    return true;
}

size_t CXdfFile::ItemCount() const {
    size_t n = 0;
    for (size_t count : m_nCounts)
        n += count;
    return n;
}

// Calls fn for each item the filter takes, in file order. The XdfItem is built for that one call
// and destroyed after it, so fn must copy what it wants to keep. Items with a bad number are
// passed on as well, with strBadNumber set.
void CXdfFile::ForEachItem(XdfItemFilter filter,
                           const std::function<void(const XdfItem&, size_t)>& fn) const {
    size_t nIndex = 0;
    for (pugi::xml_node n = m_root.first_child(); n; n = n.next_sibling()) {
        const auto kind = ItemKind(n);
        if (!kind) continue;
        if (XdfFilterTakes(filter, *kind)) {
            XdfItem item;
            ReadItem(n, item);
            fn(item, nIndex);
        }
        // Counts items the filter leaves out too, so an item has the same index under every
        // filter: in a file of a constant, a table and a patch, the table is 1 even when only
        // tables are asked for.
        ++nIndex;
    }
}

// Reads the whole definition at once. strText is used up by the parse, but def holds its own
// copies of every string and does not depend on the buffer afterwards.
bool ReadXdfDefinition(std::string& strText, XdfDefinition& def, std::string& strError) {
    CXdfFile file;
    if (!file.Parse(strText, strError)) return false;
    // Cleared after the parse has succeeded, so a failure leaves the caller's def as it was.
    def = {};
    def.header = file.Header();
    def.items.reserve(file.ItemCount());
    file.ForEachItem(XdfItemFilter::All,
                     [&def](const XdfItem& item, size_t) { def.items.push_back(item); });
    return true;
}

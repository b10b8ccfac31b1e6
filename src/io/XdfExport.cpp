/*
 * Builds the XML text of an XDF definition from an open document and can write that text to disk.
 * A writer object makes a pugixml tree in a fixed order: header, parameters, maps, functions,
 * checksums, patches. The header and the two numbering passes fill the tables of category numbers
 * and unique IDs that the item writers look up later, so they have to run first. An item whose
 * data type does not fit is taken out of the tree again and uncounted. Losses and changes that the
 * writer detects go as lines into the caller's report.
 */
#include "io/XdfExport.h"

#include "base/AtomicFile.h"
#include "document/OrvelDoc.h"
#include "resources/ChecksumRes.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "resources/PatchRes.h"
#include "resources/Scaling.h"
#include "resources/ValueFormat.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace {

// Bits that TypeFlags combines for EMBEDDEDDATA and for address links; a signed 16-bit value with
// its low byte first gets 0x01 | 0x02 = 0x03.
constexpr long long kFlagSigned = 0x01;
constexpr long long kFlagLsbFirst = 0x02;
constexpr long long kFlagFloat = 0x10000;

// Nine significant digits bring a single-precision value back unchanged. Large and tiny values
// come out with an exponent, such as 1e+10.
std::string Real(double d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", d);
    return buf;
}

// A negative number prints as its 64-bit two's complement, so -1 gives sixteen F digits rather
// than a minus sign.
std::string Hex(long long n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%llX", static_cast<unsigned long long>(n));
    return buf;
}

// The equation the import folds back into formula, Scale and Offset; empty when the
// formula has none (a Scale of 0, an unknown formula).
std::string Equation(const CValueDef& v) {
    const std::string s = Real(v.m_dScale), o = Real(v.m_dOffset);
    // With a Scale of 0 the result would be a constant or a division by zero, and the import can
    // fold neither back into a formula.
    if (v.m_dScale == 0.0) return {};
    switch (v.m_nFormula) {
    // Formulas 0 and 2 share one text, as do 4 and 6, so the import cannot tell the two of a pair
    // apart. Scale 0.5 and Offset -40 give "X*0.5+-40": the sign of the Offset simply follows the
    // plus.
    case 0:
    case 2:
        return "X*" + s + "+" + o;
    case 1:
        return "X/" + s + "+" + o;
    case 3:
        return s + "/X+" + o;
    case 4:
    case 6:
        return o + "-X*" + s;
    case 5:
        return o + "-X/" + s;
    case 7:
        return o + "-" + s + "/X";
    }
    return {};
}

// Serves one export of one document. It keeps references to both arguments, so they must outlive
// it, and its tables are not cleared between runs, so Run is called once per object.
class CWriter {
public:
    CWriter(const COrvelDoc& doc, XdfExportReport& report) : m_doc(doc), m_report(report) {}

    std::string Run() {
        pugi::xml_document xml;
        auto decl = xml.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        pugi::xml_node root = xml.append_child("XDFFORMAT");
        root.append_attribute("version") = "1.60";
        // Must come before the item writers: it fills m_categories, which Item reads with at(),
        // and settles m_bLsbFirst, which WriteChecksum compares against.
        WriteHeader(root.append_child("XDFHEADER"));
        // Numbers start at 1. A repeated function ID adds no entry and uses up no number, so the
        // numbers have no gaps and the table's size is also the highest one given out.
        for (const auto& f : m_doc.m_Funcs)
            m_funcIds.emplace(f->m_strId, static_cast<long long>(m_funcIds.size() + 1));
        // Runs after the functions are numbered, because it continues their count, and before the
        // parameters are written, because WriteParam looks up its result.
        NumberLinkedParams();
        for (const auto& p : m_doc.m_Params)
            WriteParam(root, *p);
        for (const auto& m : m_doc.m_Maps)
            WriteMap(root, *m);
        for (const auto& f : m_doc.m_Funcs)
            WriteFunc(root, *f);
        for (const auto& k : m_doc.m_Checksums)
            WriteChecksum(root, *k);
        for (size_t i = 0, n = m_doc.ItemCount(ResourceKind::Patch); i < n; ++i)
            WritePatch(root, *static_cast<const CPatchRes*>(m_doc.ItemAt(ResourceKind::Patch, i)));
        std::ostringstream out;
        xml.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
        return out.str();
    }

private:
    // Items hold image offsets; the file holds the unit's addresses over its base offset.
    long long UnitAddress(long long nOffset) const { return nOffset + m_doc.m_nAddressBase; }

    void Note(const std::string& kind, const std::string& name, const std::string& why) {
        m_report.lines.push_back(kind + " \"" + name + "\": " + why);
    }

    void WriteHeader(pugi::xml_node h) {
        h.append_child("deftitle").text() = m_doc.m_strVersion.c_str();
        h.append_child("author").text() = m_doc.m_strCopyright.c_str();
        // The unit's address of file offset 0, as the import reads it back: a positive base is
        // subtracted from every address, a negative one added.
        const long long base = m_doc.m_nAddressBase;
        pugi::xml_node b = h.append_child("BASEOFFSET");
        // A base of 0x8000 is written as offset 32768 with subtract 1. An item at image offset
        // 0x100 then appears at 0x8100, and subtracting the base leads back to 0x100.
        b.append_attribute("offset") = base < 0 ? -base : base;
        b.append_attribute("subtract") = base > 0 ? 1 : 0;
        // A word checksum's byte order comes from the header's default.
        for (const auto& k : m_doc.m_Checksums)
            m_bLsbFirst = m_bLsbFirst || k->m_nChkType == CChecksumRes::kChkIntelWord;
        pugi::xml_node d = h.append_child("DEFAULTS");
        d.append_attribute("datasizeinbits") = 8;
        d.append_attribute("sigdigits") = 2;
        d.append_attribute("outputtype") = 1;
        d.append_attribute("signed") = 0;
        // The one default that depends on the document. It is true as soon as one checksum is an
        // Intel word, even if that checksum is later refused.
        d.append_attribute("lsbfirst") = m_bLsbFirst ? 1 : 0;
        d.append_attribute("float") = 0;
        pugi::xml_node r = h.append_child("REGION");
        r.append_attribute("type") = "0xFFFFFFFF";
        r.append_attribute("startaddress") = "0x0";
        r.append_attribute("size") = Hex(m_doc.m_nSize).c_str();
        // Names are gathered in the order of their first appearance, without duplicates, since
        // their position becomes their number. Checksums are not visited because WriteChecksum
        // writes no category membership.
        std::vector<std::string> names;
        auto collect = [&](const auto& list) {
            for (const auto& item : list)
                for (const auto& c : item->m_categories)
                    if (std::find(names.begin(), names.end(), c) == names.end()) names.push_back(c);
        };
        collect(m_doc.m_Params);
        collect(m_doc.m_Maps);
        collect(m_doc.m_Funcs);
        for (size_t i = 0, n = m_doc.ItemCount(ResourceKind::Patch); i < n; ++i)
            for (const auto& c : m_doc.ItemAt(ResourceKind::Patch, i)->m_categories)
                if (std::find(names.begin(), names.end(), c) == names.end()) names.push_back(c);
        for (size_t i = 0; i < names.size(); ++i) {
            pugi::xml_node c = h.append_child("CATEGORY");
            c.append_attribute("index") = Hex(static_cast<long long>(i)).c_str();
            c.append_attribute("name") = names[i].c_str();
            // CATEGORY counts from 0 but CATEGORYMEM from 1: the first name has index 0x0 in the
            // header, and its members refer to it as 0x1.
            m_categories.emplace(names[i], static_cast<long long>(i + 1));
        }
    }

    // Creates the element with the parts that parameters, maps, functions and patches share, and
    // counts it as written at once. A caller that then finds the item unfit must remove the node
    // and lower nWritten again; a note on the user level stays in the report.
    pugi::xml_node Item(pugi::xml_node root, const char* tag, const char* kind,
                        const CResource& r) {
        pugi::xml_node n = root.append_child(tag);
        // The file has no user levels: every item comes back on level 0, shown to every user.
        if (r.m_nLevel != 0)
            Note(kind, r.m_strName, "user level " + std::to_string(r.m_nLevel) + " not kept");
        n.append_child("title").text() = r.m_strName.c_str();
        if (!r.m_strDescription.empty())
            n.append_child("description").text() = r.m_strDescription.c_str();
        // The lookup throws for a name that WriteHeader did not collect, so a new kind of item
        // written through here must also be added to the collection there.
        for (const auto& c : r.m_categories)
            n.append_child("CATEGORYMEM").append_attribute("category") =
                Hex(m_categories.at(c)).c_str();
        ++m_report.nWritten;
        return n;
    }

    // Element size and flags of a data type; false for a type the format has no flags for.
    static bool TypeFlags(int nType, int& nBits, long long& nFlags) {
        // The low four bits are the size in bytes, 0x10 marks a signed integer and 0x20 the low
        // byte first. Type 0x32 therefore gives 16 bits and flags 0x03.
        const int size = nType & 0x0F;
        if (size != 1 && size != 2 && size != 4) return false;
        nBits = size * 8;
        nFlags = 0;
        // A float passes only with a size of 4 and no bits besides 0x40 and 0x20: the mask 0x64
        // lets no other size through, nor the sign bit. The outputs are already set when this
        // returns false, so callers must go by the result.
        if (DataTypeCodes::IsFloat(nType)) {
            nFlags = kFlagFloat | ((nType & 0x20) ? kFlagLsbFirst : 0);
            return (nType & ~0x64) == 0;
        }
        if (nType & 0x10) nFlags |= kFlagSigned;
        // A single byte has no byte order, so its 0x20 bit is dropped rather than refused.
        if (size > 1 && (nType & 0x20)) nFlags |= kFlagLsbFirst;
        return (nType & ~0x3F) == 0;
    }

    // Adds the element that says where the data lies and how it is stored. On an unsupported type
    // it leaves a note, adds nothing and returns false, and the caller must then drop the whole
    // item. Counts that are not positive and strides of 0 are left out of the element.
    bool Embedded(pugi::xml_node n, const std::string& kind, const std::string& name, int nAddress,
                  int nType, long long nRows, long long nCols, long long nMajor, long long nMinor) {
        int bits = 0;
        long long flags = 0;
        if (!TypeFlags(nType, bits, flags)) {
            Note(kind, name, "data type " + Hex(nType) + " has no XDF form; not written");
            return false;
        }
        pugi::xml_node d = n.append_child("EMBEDDEDDATA");
        d.append_attribute("mmedtypeflags") = Hex(flags).c_str();
        d.append_attribute("mmedaddress") = Hex(UnitAddress(nAddress)).c_str();
        d.append_attribute("mmedelementsizebits") = bits;
        if (nRows > 0) d.append_attribute("mmedrowcount") = nRows;
        if (nCols > 0) d.append_attribute("mmedcolcount") = nCols;
        // Strides arrive in bytes and are stored in bits: a step of 2 bytes becomes 16.
        if (nMajor != 0) d.append_attribute("mmedmajorstridebits") = nMajor * 8;
        if (nMinor != 0) d.append_attribute("mmedminorstridebits") = nMinor * 8;
        return true;
    }

    // Units, decimals and equation of a value definition.
    void Values(pugi::xml_node n, const std::string& kind, const std::string& name,
                const CValueDef& v) {
        n.append_child("units").text() = v.m_strUnits.c_str();
        int decimals = -1, width = -1;
        char tail = 0;
        // The tail character detects text after the f, because it raises the number of conversions
        // to 2. "%.2f" gives 1 conversion and 2 decimals, while "%.2f V" falls through to the note
        // about the default.
        if (std::sscanf(v.m_strFormat.c_str(), "%%.%df%c", &decimals, &tail) == 1 &&
            decimals >= 0) {
            n.append_child("decimalpl").text() = decimals;
        } else if (v.m_strFormat == "%02X" || v.m_strFormat == "%04X") {
            n.append_child("outputtype").text() = 3;
        } else if ((std::sscanf(v.m_strFormat.c_str(), "%%%d.%df%c", &width, &decimals, &tail) ==
                        2 &&
                    width >= 0 && decimals >= 0) ||
                   ((v.m_strFormat == "%i" || v.m_strFormat == "%d") && (decimals = 0) == 0)) {
            // The file keeps the decimals, not the field width.
            n.append_child("decimalpl").text() = decimals;
            // "%6.2f" is reported as "%.2f". For "%i" and "%d" the condition itself sets decimals
            // to 0, so they are reported as "%.0f".
            Note(kind, name,
                 "display format \"" + v.m_strFormat + "\" written as \"%." +
                     std::to_string(decimals) + "f\"");
        } else if (v.m_strFormat != kDefaultValueFormat) {
            // The default format itself needs neither an element nor a note, so it passes through
            // this chain without a trace.
            Note(kind, name, "display format \"" + v.m_strFormat + "\" written as the default");
        }
        if (v.m_nAdjust != 1 || v.m_nAltAdjust != 1)
            Note(kind, name,
                 "Inc/Dec steps (ADJUST " + std::to_string(v.m_nAdjust) + ", ALTADJUST " +
                     std::to_string(v.m_nAltAdjust) + ") not kept");
        // An equation of its own takes the place of formula, Scale and Offset, which are then not
        // written. Units, decimals and the step note are already dealt with at this point.
        if (v.HasEquation()) {
            LinkedEquation(n, kind, name, v);
            return;
        }
        std::string eq = Equation(v);
        if (eq.empty()) {
            Note(kind, name,
                 "formula " + std::to_string(v.m_nFormula) + " with Scale " + Real(v.m_dScale) +
                     " has no equation; written as X");
            // The item is still written, but it will show the raw value; the note is the only sign
            // that its conversion was lost.
            eq = "X";
        } else if (v.m_nFormula == 2 || v.m_nFormula == 6) {
            Note(kind, name,
                 "formula " + std::to_string(v.m_nFormula) + " reads back as formula " +
                     std::to_string(v.m_nFormula - 2) + " (the same conversion)");
        }
        pugi::xml_node m = n.append_child("MATH");
        m.append_attribute("equation") = eq.c_str();
        m.append_child("VAR").append_attribute("id") = "X";
    }

    // The parameters other items' equations link to get a unique ID of their own (after the
    // functions'), the first of a repeated ID as the links read it.
    void NumberLinkedParams() {
        // Gathers the IDs named by links in the value definitions of all item kinds. Links by
        // address are passed over because they carry their place and type themselves.
        std::set<std::string> linked;
        for (const ItemVector& list : m_doc.m_Items)
            for (const auto& item : list)
                for (const CResource::ValueDefEntry& e : item->ValueDefs())
                    for (const EquationLink& l : e.pDef->m_links)
                        if (!l.ByAddress()) linked.insert(l.strItemId);
        // Functions and parameters share one range of unique IDs: after three distinct functions
        // the first linked parameter gets 4.
        long long next = static_cast<long long>(m_funcIds.size()) + 1;
        // Walking the list in document order makes the first parameter with a repeated ID win. Its
        // pointer is stored too, so that WriteParam can tell it from later ones with the same ID.
        for (const auto& p : m_doc.m_Params)
            if (linked.count(p->m_strId) && !m_paramUids.count(p->m_strId))
                m_paramUids.emplace(p->m_strId, std::make_pair(p.get(), next++));
    }

    // A general equation with a VAR for each link: another parameter by its unique ID, or
    // an address with its element size and type flags.
    void LinkedEquation(pugi::xml_node n, const std::string& kind, const std::string& name,
                        const CValueDef& v) {
        pugi::xml_node m = n.append_child("MATH");
        // The text goes out unchanged, so each VAR below must carry exactly the name that the
        // equation uses for its link.
        m.append_attribute("equation") = v.m_strEquation.c_str();
        m.append_child("VAR").append_attribute("id") = "X";
        for (const EquationLink& l : v.m_links) {
            pugi::xml_node var = m.append_child("VAR");
            var.append_attribute("id") = l.strName.c_str();
            if (l.ByAddress()) {
                int bits = 0;
                long long flags = 0;
                if (!TypeFlags(l.nType, bits, flags)) {
                    Note(kind, name,
                         "link " + l.strName + " of data type " + Hex(l.nType) +
                             " written as a byte");
                    // TypeFlags may have left partial results in both variables, so both are reset
                    // to describe an unsigned byte.
                    bits = 8;
                    flags = 0;
                }
                var.append_attribute("type") = "address";
                var.append_attribute("address") = Hex(l.nAddress).c_str();
                var.append_attribute("sizeinbits") = bits;
                var.append_attribute("flags") = Hex(flags).c_str();
                continue;
            }
            var.append_attribute("type") = "link";
            const auto it = m_paramUids.find(l.strItemId);
            // m_paramUids holds parameters only, so a link to a map, a function or an ID that does
            // not exist ends up here.
            if (it == m_paramUids.end()) {
                Note(kind, name,
                     "link " + l.strName + " names \"" + l.strItemId + "\", which is no parameter");
                // The document's own ID is written where a hexadecimal unique ID would stand,
                // which keeps the name of the lost target in the file.
                var.append_attribute("linkid") = l.strItemId.c_str();
            } else {
                var.append_attribute("linkid") = Hex(it->second.second).c_str();
            }
        }
    }

    // Writes the limits of maps and function axes as they are, without checking that min lies
    // below max.
    void Range(pugi::xml_node n, const CRangedValueDef& v) {
        n.append_child("min").text() = Real(v.m_dMin).c_str();
        n.append_child("max").text() = Real(v.m_dMax).c_str();
    }

    void WriteParam(pugi::xml_node root, const CParamRes& p) {
        if (p.IsFlag()) {
            WriteFlag(root, p);
            return;
        }
        pugi::xml_node n = Item(root, "XDFCONSTANT", "param", p);
        // The pointer comparison gives the unique ID to one parameter only. A second parameter
        // with the same document ID is written without it, so a link has a single target.
        if (const auto it = m_paramUids.find(p.m_strId);
            it != m_paramUids.end() && it->second.first == &p)
            n.append_attribute("uniqueid") = Hex(it->second.second).c_str();
        // A constant is one element, so the zeros leave out counts and strides. Its type is
        // checked only after Item has added and counted it, which is why a refusal has to undo
        // both.
        if (!Embedded(n, "param", p.m_strName, p.m_nAddress, p.m_nType, 0, 0, 0, 0)) {
            root.remove_child(n);
            --m_report.nWritten;
            return;
        }
        Values(n, "param", p.m_strName, p);
    }

    // A flag keeps its place and mask; a switch has no units, format or conversion.
    void WriteFlag(pugi::xml_node root, const CParamRes& p) {
        pugi::xml_node n = Item(root, "XDFFLAG", "flag", p);
        // A flag needs a data type the format can express, just as a constant does; a mask alone
        // would not tell how many bytes to read.
        if (!Embedded(n, "flag", p.m_strName, p.m_nAddress, p.m_nType, 0, 0, 0, 0)) {
            root.remove_child(n);
            --m_report.nWritten;
            return;
        }
        n.append_child("mask").text() = Hex(p.FlagMask()).c_str();
    }

    // A patch: one entry element per entry, the original bytes only where it has them.
    void WritePatch(pugi::xml_node root, const CPatchRes& p) {
        pugi::xml_node n = Item(root, "XDFPATCH", "patch", p);
        for (const PatchEntry& e : p.m_entries) {
            pugi::xml_node x = n.append_child("XDFPATCHENTRY");
            x.append_attribute("name") = e.strLabel.c_str();
            x.append_attribute("address") = Hex(UnitAddress(e.nAddress)).c_str();
            // The number of replacement bytes, not the length of the encoded text that follows in
            // patchdata.
            x.append_attribute("datasize") = Hex(static_cast<long long>(e.patch.size())).c_str();
            x.append_attribute("patchdata") = EncodePatchBytes(e.patch).c_str();
            if (e.HasOriginal())
                x.append_attribute("basedata") = EncodePatchBytes(e.original).c_str();
        }
    }

    // Describes the x or y axis of a map in one of two ways: as a reference to a function by its
    // unique ID, or as fixed labels. A link that names no function falls back to the labels, and
    // WriteMap adds the note about it.
    void Labels(pugi::xml_node root, pugi::xml_node a, const std::string& labels,
                const std::string& link, const std::string& units, int nCount) {
        a.append_child("indexcount").text() = nCount;
        a.append_child("units").text() = units.c_str();
        // An empty link is not looked up, so it can never match a function whose ID is empty.
        const auto it = link.empty() ? m_funcIds.end() : m_funcIds.find(link);
        if (it != m_funcIds.end()) {
            pugi::xml_node e = a.append_child("embedinfo");
            e.append_attribute("type") = 2;
            e.append_attribute("linkobjid") = Hex(it->second).c_str();
            return;
        }
        (void)root;
        size_t start = 0;
        // Splits at the bars and keeps empty parts in place: "A||C" gives labels 0, 1 and 2, the
        // middle one empty, and a bar at the end adds one more empty label. The number of labels
        // is not checked against nCount.
        for (int i = 0; !labels.empty() && start <= labels.size(); ++i) {
            const size_t bar = labels.find('|', start);
            const std::string text =
                labels.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            pugi::xml_node l = a.append_child("LABEL");
            l.append_attribute("index") = i;
            l.append_attribute("value") = text.c_str();
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
    }

    // The x axis describes the columns and y the rows; z holds the place, type and conversion of
    // the cells. A cell type without an XDF form therefore shows up only after x and y are built,
    // and the whole table is removed.
    void WriteMap(pugi::xml_node root, const CMapRes& m) {
        pugi::xml_node n = Item(root, "XDFTABLE", "map", m);
        pugi::xml_node x = n.append_child("XDFAXIS");
        x.append_attribute("id") = "x";
        Labels(root, x, m.m_strColLabels, m.m_strColLink, m.m_strColUnits, m.m_nCols);
        if (!m.m_strColLink.empty() && !m_funcIds.count(m.m_strColLink))
            Note("map", m.m_strName, "column link \"" + m.m_strColLink + "\" names no function");
        pugi::xml_node y = n.append_child("XDFAXIS");
        y.append_attribute("id") = "y";
        Labels(root, y, m.m_strRowLabels, m.m_strRowLink, m.m_strRowUnits, m.m_nRows);
        if (!m.m_strRowLink.empty() && !m_funcIds.count(m.m_strRowLink))
            Note("map", m.m_strName, "row link \"" + m.m_strRowLink + "\" names no function");
        if (!m.m_strColName.empty() || !m.m_strRowName.empty())
            Note("map", m.m_strName, "axis names are not written");
        pugi::xml_node z = n.append_child("XDFAXIS");
        z.append_attribute("id") = "z";
        // Rows after rows: the major stride runs between rows, the minor between columns; a
        // stride of 0 would be refused, and with one row or column it is never used.
        const int e = m.ElementSize();
        const int colStep = m.m_nColStep != 0 ? m.m_nColStep : e;
        // A step of 0 stands for cells without gaps. With 8 columns of 2-byte cells the column
        // step is 2 and the row step 16 bytes, written as 16 and 128 bits. The lower bound of 1
        // keeps the row step above 0 when there are no columns.
        const int rowStep = m.m_nRowStep != 0 ? m.m_nRowStep : std::max(1, m.m_nCols) * e;
        if (!Embedded(z, "map", m.m_strName, m.m_nAddress, m.m_nType, m.m_nRows, m.m_nCols, rowStep,
                      colStep)) {
            root.remove_child(n);
            --m_report.nWritten;
            return;
        }
        Values(z, "map", m.m_strName, m);
        Range(z, m);
    }

    // Writes one axis as a single run of m_nSize points, with the distance between points as the
    // major stride and no minor one. It returns false only when the data type does not fit. The
    // leading :: is needed because the method's name hides the type of the same name.
    bool FuncAxis(pugi::xml_node n, const char* id, const CFuncRes& f, const ::FuncAxis& a) {
        pugi::xml_node x = n.append_child("XDFAXIS");
        x.append_attribute("id") = id;
        if (!Embedded(x, "func", f.m_strName, a.m_nAddress, a.m_nType, 0, f.m_nSize,
                      a.m_nStep != 0 ? a.m_nStep : a.ElementSize(), 0))
            return false;
        x.append_child("indexcount").text() = f.m_nSize;
        Values(x, "func", f.m_strName, a);
        Range(x, a);
        if (!a.m_strLabel.empty()) Note("func", f.m_strName, "axis label is not written");
        return true;
    }

    void WriteFunc(pugi::xml_node root, const CFuncRes& f) {
        pugi::xml_node n = Item(root, "XDFFUNCTION", "func", f);
        n.append_attribute("uniqueid") = Hex(m_funcIds.at(f.m_strId)).c_str();
        // A function needs both axes, so one that does not fit removes it altogether. Notes
        // already made for the x axis stay in the report.
        if (!FuncAxis(n, "x", f, f.m_X) || !FuncAxis(n, "y", f, f.m_Y)) {
            root.remove_child(n);
            --m_report.nWritten;
        }
    }

    void WriteChecksum(pugi::xml_node root, const CChecksumRes& k) {
        // Refers to the size of the stored checksum, not of the summed elements; the balance test
        // below demands that the two agree.
        const bool bytes = k.m_nChkType == CChecksumRes::kChkByte;
        // The import reads a plain sum as the uncomplemented sum of the range's bytes, and a
        // balancing sum as words (or bytes) summing to 0; anything else would come back as a
        // different checksum, which a correction would then write wrongly.
        const bool plain = !k.m_bBalance && k.m_nElemType == CChecksumRes::kChkByte &&
                           k.m_nComplement == 0 && k.m_nOperation == 0;
        // The sum must move on by words exactly when the stored value is a word: a byte checksum
        // with word steps, or a word checksum with byte steps, is refused.
        const bool balance = k.m_bBalance && k.m_nTarget == 0 && k.m_nElemType == k.m_nChkType &&
                             k.m_bStepWords == !bytes && k.m_nOperation == 0;
        if (!plain && !balance) {
            Note("checksum", k.m_strName, "this kind of sum has no XDF form; not written");
            return;
        }
        // The stored word's byte order is the file's default, one for every item.
        if (!bytes && (k.m_nChkType == CChecksumRes::kChkIntelWord) != m_bLsbFirst) {
            // One Intel word checksum sets the default for the file, so in a mixed document the
            // Intel ones pass and the other word checksums are left out. With no Intel one, the
            // default is off and the others pass.
            Note("checksum", k.m_strName,
                 "its byte order differs from the file's other word checksums; not written");
            return;
        }
        if (k.m_nLevel != 0)
            Note("checksum", k.m_strName, "user level " + std::to_string(k.m_nLevel) + " not kept");
        // Built here and not through Item, so that nothing is added or counted until both refusals
        // are past; no node ever has to be removed.
        pugi::xml_node n = root.append_child("XDFCHECKSUM");
        n.append_child("title").text() = k.m_strName.c_str();
        if (!k.m_strDescription.empty())
            n.append_child("description").text() = k.m_strDescription.c_str();
        pugi::xml_node r = n.append_child("REGION");
        r.append_child("datastart").text() = Hex(UnitAddress(k.m_nBegin)).c_str();
        r.append_child("dataend").text() = Hex(UnitAddress(k.m_nEnd)).c_str();
        r.append_child("datasizebits").text() = bytes ? 8 : 16;
        r.append_child("storeaddress").text() = Hex(UnitAddress(k.m_nAddress)).c_str();
        // The tests above let through either a plain or a balancing sum, never both, so one flag
        // is enough to choose the method.
        r.append_child("calculationmethod").text() = balance ? 1 : 0;
        ++m_report.nWritten;
    }

    const COrvelDoc& m_doc;
    XdfExportReport& m_report;
    bool m_bLsbFirst = false; // the header's default byte order: any Intel word checksum
    std::map<std::string, long long> m_funcIds; // function ID -> unique ID in the file
    // linked parameter ID -> the parameter and its unique ID in the file
    std::map<std::string, std::pair<const CParamRes*, long long>> m_paramUids;
    std::map<std::string, long long> m_categories; // name -> CATEGORYMEM number
};

} // namespace

// Clears the report first, so lines and errors of an earlier export do not carry over.
std::string XdfDefinitionText(const COrvelDoc& doc, XdfExportReport& report) {
    report = {};
    return CWriter(doc, report).Run();
}

// The heading speaks of losses even when there are no lines, so this text suits only a report that
// has some.
std::string XdfExportMessage(const XdfExportReport& report) {
    std::string text = "Exported " + std::to_string(report.nWritten) +
                       " items. What the XDF format cannot hold was left out or changed:";
    for (const std::string& line : report.lines)
        text += "\n" + line;
    return text;
}

// The whole text is ready before the target path is touched. If writing fails, nWritten and the
// lines still describe the text that was built, so success must be judged by the result and not by
// the count.
bool ExportXdf(const COrvelDoc& doc, const std::string& strPath, XdfExportReport& report) {
    const std::string text = XdfDefinitionText(doc, report);
    std::string error;
    if (!WriteFileAtomic(strPath, text.data(), text.size(), &error)) {
        report.strError = "Unable to write XDF definition " + error;
        return false;
    }
    return true;
}

#include "io/XdfMapping.h"

#include "base/MemorySet.h"
#include "io/XdfItemParts.h"
#include "io/XdfReader.h"
#include "resources/Equation.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "resources/Scaling.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <strings.h>

namespace {

constexpr const char* kRawUnits = "raw";

const char* KindWord(XdfKind kind) {
    switch (kind) {
    case XdfKind::Constant:
        return "param";
    case XdfKind::Table:
        return "map";
    case XdfKind::Function:
        return "func";
    case XdfKind::Checksum:
        return "checksum";
    case XdfKind::Flag:
        return "flag";
    case XdfKind::Patch:
        return "patch";
    }
    return "item";
}

// One line of a report: control characters never split it.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return text;
}

// A description as the item keeps it: line breaks as LF (the files mix CR LF and lone CR),
// no blank lines or blanks at its end.
std::string DescriptionText(const std::string& strText) {
    std::string out;
    out.reserve(strText.size());
    for (size_t i = 0; i < strText.size(); ++i) {
        if (strText[i] == '\r') {
            if (i + 1 < strText.size() && strText[i + 1] == '\n') continue;
            out += '\n';
        } else {
            out += strText[i];
        }
    }
    while (!out.empty() && static_cast<unsigned char>(out.back()) <= ' ')
        out.pop_back();
    return out;
}

// A text on one line with single blanks, for the definition's version line.
std::string Collapsed(const std::string& strText) {
    std::string out;
    for (const char c : strText) {
        const bool blank = static_cast<unsigned char>(c) <= ' ';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The mapping of one definition: header, image and the report being written.
class CMapper {
public:
    CMapper(const XdfHeader& header, CMemorySet& mem, XdfStagedItems& staged,
            XdfImportReport& report)
        : m_h(header), m_mem(mem), m_staged(staged), m_report(report) {}

    // forEach(filter, fn) hands over the items: all of them held, or read one at a time.
    void Run(const XdfItemSource& forEach) {
        CheckRegion();
        MapHeaderTexts();
        // Where every checksum stores, for the checksums that only prepare a later one.
        forEach(XdfItemFilter::Checksums, [this](const XdfItem& item, size_t i) {
            m_checksumStores.push_back({i, item.strTitle, item.nStoreAddress, item.nDataSizeBits});
        });
        // Functions first, so that a table can link its axes to them, whatever the order of
        // the file; the lines of the report keep the file's order. Most items have none, so
        // the lines are kept with their item's place rather than a list for every item.
        std::vector<std::pair<size_t, std::string>> lines;
        std::vector<std::string> itemLines;
        auto map = [&](const XdfItem& item, size_t i) {
            m_nItemIndex = i;
            itemLines.clear();
            MapItem(item, itemLines);
            for (std::string& line : itemLines)
                lines.emplace_back(i, std::move(line));
        };
        forEach(XdfItemFilter::Functions, map);
        forEach(XdfItemFilter::AllButFunctions, map);
        ResolveItemLinks();
        std::stable_sort(lines.begin(), lines.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& line : lines)
            m_report.lines.push_back(std::move(line.second));
        if (m_nChangedTexts > 0)
            m_report.lines.push_back(
                "changed " + std::to_string(m_nChangedTexts) +
                " names or units to fit the definition file (double quotes to apostrophes, "
                "line breaks to blanks, at most " +
                std::to_string(kMaxDefinitionText) + " characters)");
    }

private:
    void MapHeaderTexts() {
        for (const auto& [index, name] : m_h.categories)
            m_categoryNames.emplace(index, OneLine(name));
        std::string version = Collapsed(m_h.strTitle);
        const std::string about = Collapsed(m_h.strDescription);
        if (!about.empty()) version += (version.empty() ? "" : " - ") + about;
        FitDefinitionText(version);
        std::string copyright = Collapsed(m_h.strAuthor);
        FitDefinitionText(copyright);
        // Image offset = address - base (subtract) or address + base: the unit's address of
        // offset 0 is +base or -base.
        if (m_h.nBaseOffset >= -INT_MAX && m_h.nBaseOffset <= INT_MAX)
            m_staged.nAddressBase =
                static_cast<int>(m_h.bSubtract ? m_h.nBaseOffset : -m_h.nBaseOffset);
        m_staged.strVersion = version;
        m_staged.strCopyright = copyright;
    }

    // The description and the categories of the item being mapped.
    void SetTexts(CResource& item) const {
        item.m_strDescription = DescriptionText(m_pItem->strDescription);
        for (const long long number : m_pItem->categories) {
            const auto it = m_categoryNames.find(number - 1);
            if (it == m_categoryNames.end() || it->second.empty()) continue;
            if (std::find(item.m_categories.begin(), item.m_categories.end(), it->second) ==
                item.m_categories.end())
                item.m_categories.push_back(it->second);
        }
    }

    void CheckRegion() {
        if (m_h.nRegionSize && *m_h.nRegionSize != m_mem.m_nSize) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "the definition's data region is 0x%llX bytes, the image 0x%X bytes",
                          static_cast<unsigned long long>(*m_h.nRegionSize), m_mem.m_nSize);
            m_report.lines.emplace_back(text);
        }
    }

    void MapItem(const XdfItem& item, std::vector<std::string>& lines) {
        m_pLines = &lines;
        m_pItem = &item;
        m_strTitle = item.strTitle;
        if (FitDefinitionText(m_strTitle)) ++m_nChangedTexts;
        // A number that is none of its field leaves the item in doubt: it is skipped whole.
        if (!m_h.strBadNumber.empty() || !item.strBadNumber.empty()) {
            Skip(m_h.strBadNumber.empty() ? item.strBadNumber : "the header's " + m_h.strBadNumber);
            return;
        }
        switch (item.kind) {
        case XdfKind::Constant:
            MapConstant(item);
            break;
        case XdfKind::Table:
            MapTable(item);
            break;
        case XdfKind::Function:
            MapFunction(item);
            break;
        case XdfKind::Checksum:
            MapChecksum(item);
            break;
        case XdfKind::Flag:
            MapFlag(item);
            break;
        case XdfKind::Patch:
            MapPatch(item);
            break;
        }
    }

    bool Skip(const std::string& strWhy) {
        ++m_report.nSkipped;
        m_pLines->push_back(std::string("skipped ") + KindWord(m_pItem->kind) + " \"" + m_strTitle +
                            "\": " + strWhy);
        return false;
    }
    void Raw(const std::string& strEquation) {
        ++m_report.nRaw;
        m_pLines->push_back(std::string("raw ") + KindWord(m_pItem->kind) + " \"" + m_strTitle +
                            "\": " + OneLine(strEquation));
    }
    void Notice(const std::string& strWhat) {
        m_pLines->push_back(OneLine(strWhat) + std::string(" ") + KindWord(m_pItem->kind) + " \"" +
                            m_strTitle + "\"");
    }
    // An item kept raw shows "raw" where its units stand: its numbers are no engineering
    // values, and the file's units would make them read as such.
    std::string Units(const std::string& strUnits, bool bRaw) {
        if (bRaw) return kRawUnits;
        std::string text = strUnits;
        if (FitDefinitionText(text)) ++m_nChangedTexts;
        return text;
    }
    double Real(double d) {
        if (std::fabs(d) > FLT_MAX) {
            Notice("clamped a value beyond single precision in");
            d = std::copysign(FLT_MAX, d);
        }
        return AsStoredReal(d);
    }

    // The image offset of a block and its element type, checked to lie inside.
    struct Block {
        int nOffset = 0;
        XdfElement element;
    };
    bool ResolveBlock(const XdfEmbedded& data, Block& block) {
        std::string why;
        if (!data.bPresent || !data.nAddress) return Skip("no address");
        if (!ResolveElement(data, m_h, block.element, why)) return Skip(why);
        const auto offset = ImageOffset(*data.nAddress, m_h);
        if (!offset || *offset < 0 || *offset >= m_mem.m_nSize) return Skip("outside the image");
        block.nOffset = static_cast<int>(*offset);
        return true;
    }
    bool Inside(const Block& block, long long nSpan) {
        if (static_cast<long long>(block.nOffset) + nSpan > m_mem.m_nSize)
            return Skip("outside the image");
        return true;
    }

    // An equation none of the formulas expresses exactly is kept as a general equation
    // when it reads as one (its value variable X, its links by VAR); else the item is raw.
    static bool TakesEquation(const XdfAxis& axis, const XdfScaling& s) {
        if (s.bExact) return false;
        for (const std::string& v : axis.math.valueVars)
            if (strcasecmp(v.c_str(), "X") != 0) return false;
        std::vector<std::string> names;
        for (const XdfVarLink& l : axis.math.links)
            names.push_back(l.strId);
        CEquation equation;
        std::string why;
        return equation.Parse(axis.math.strEquation, names, why) && equation.UsesX();
    }
    static bool IsRaw(const XdfAxis& axis, const XdfScaling& s) {
        return !s.bExact && !TakesEquation(axis, s);
    }

    template <class Target>
    void SetScaling(Target& t, const XdfAxis& axis, const XdfScaling& s, int nBytes) {
        t.m_nFormula = s.bExact ? s.nFormula : 0;
        t.m_dScale = s.bExact ? s.dScale : 1.0;
        t.m_dOffset = s.bExact ? s.dOffset : 0.0;
        t.m_strFormat = AxisFormat(axis, m_h, s, nBytes);
        if (TakesEquation(axis, s)) {
            SetEquation(t, axis);
            XdfScaling shown; // the display format as for a converted value
            shown.bExact = true;
            shown.dScale = 0.0;
            t.m_strFormat = AxisFormat(axis, m_h, shown, nBytes);
            return;
        }
        if (s.bClamped) Notice("kept raw for a factor or offset beyond single precision:");
    }
    // The equation and its links; a link to an item holds the file's unique ID until every
    // item has its ID (ResolveItemLinks).
    void SetEquation(CValueDef& def, const XdfAxis& axis) {
        def.m_strEquation = axis.math.strEquation;
        def.m_links.clear();
        for (const XdfVarLink& v : axis.math.links) {
            EquationLink link;
            link.strName = v.strId;
            if (v.nAddress) {
                XdfEmbedded data;
                data.nSizeBits = v.nSizeBits;
                data.nFlags = v.nFlags;
                XdfElement element;
                std::string why;
                const auto offset = ImageOffset(*v.nAddress, m_h);
                link.nAddress =
                    offset && *offset >= 0 && *offset <= INT_MAX ? static_cast<int>(*offset) : -1;
                link.nType = ResolveElement(data, m_h, element, why) ? element.nType : 0x01;
            } else {
                link.strItemId = kPendingLink + v.strLinkId;
            }
            def.m_links.push_back(std::move(link));
        }
    }
    void ResolveItemLinks() {
        auto resolve = [this](CValueDef& def) {
            for (EquationLink& l : def.m_links) {
                if (l.strItemId.rfind(kPendingLink, 0) != 0) continue;
                const std::string uidText =
                    l.strItemId.substr(std::string_view(kPendingLink).size());
                const auto uid = ParseXdfIntegerText(uidText);
                const auto it = uid ? m_paramIds.find(*uid) : m_paramIds.end();
                // A link to an item not imported as a parameter names the file's ID, which
                // no parameter has: the equation is refused when its links are checked.
                l.strItemId = it != m_paramIds.end() ? it->second : uidText;
            }
        };
        for (CParamRes& p : m_staged.params)
            resolve(p);
        for (CMapRes& m : m_staged.maps)
            resolve(m);
        for (CFuncRes& f : m_staged.funcs) {
            resolve(f.m_X);
            resolve(f.m_Y);
        }
    }
    // The display range: the file's own where the view shows all the type's values inside
    // it (maps clamp to half a range beyond it), else the range the type covers.
    void SetRange(double& dMin, double& dMax, const XdfAxis& axis, int nType, const XdfScaling& s,
                  bool bClampsDisplay) {
        double lo = 0, hi = 0;
        EngineeringRange(nType, s, lo, hi);
        double mn = axis.dMin.value_or(lo), mx = axis.dMax.value_or(hi);
        if (!(mn < mx) || !std::isfinite(mx - mn)) {
            mn = lo;
            mx = hi;
        }
        if (bClampsDisplay) {
            const double half = (mx - mn) * 0.5;
            if (mn - half > lo || mx + half < hi) {
                mn = lo;
                mx = hi;
            }
        }
        dMin = Real(mn);
        dMax = Real(mx);
    }

    void MapConstant(const XdfItem& item) {
        Block block;
        if (!ResolveBlock(item.value.data, block) || !Inside(block, block.element.nBytes)) return;
        CParamRes p(&m_mem);
        p.m_strName = m_strTitle;
        SetTexts(p);
        p.m_nAddress = block.nOffset;
        p.m_nType = block.element.nType;
        const XdfScaling s = AxisScaling(item.value);
        p.m_strUnits = Units(item.value.strUnits, IsRaw(item.value, s));
        SetScaling(p, item.value, s, block.element.nBytes);
        p.m_strId = UniqueId(ResourceKind::Param, p.m_nAddress);
        if (item.nUniqueId) m_paramIds.emplace(*item.nUniqueId, p.m_strId);
        if (IsRaw(item.value, s)) Raw(item.value.math.strEquation);
        m_staged.params.push_back(std::move(p));
        ++m_report.nParams;
    }

    // A flag: a parameter with a mask of bits inside its element.
    void MapFlag(const XdfItem& item) {
        Block block;
        if (!ResolveBlock(item.value.data, block) || !Inside(block, block.element.nBytes)) return;
        if (DataTypeCodes::IsFloat(block.element.nType)) {
            Skip("a flag of a floating-point value");
            return;
        }
        const unsigned long long width = (1ULL << (8 * block.element.nBytes)) - 1;
        if (!item.nMask) {
            Skip("no mask");
            return;
        }
        const long long mask = *item.nMask;
        if (mask <= 0 || static_cast<unsigned long long>(mask) > width) {
            char text[96];
            std::snprintf(text, sizeof text, "its mask 0x%llX lies outside its %d bits",
                          static_cast<unsigned long long>(mask), 8 * block.element.nBytes);
            Skip(text);
            return;
        }
        CParamRes p(&m_mem);
        p.m_strName = m_strTitle;
        SetTexts(p);
        p.m_nAddress = block.nOffset;
        p.m_nType = block.element.nType;
        p.m_nMask = static_cast<int>(mask);
        p.m_strUnits = "";
        p.m_strFormat = block.element.nBytes == 1 ? "%02X" : "%04X";
        p.m_strId = UniqueId(ResourceKind::Param, p.m_nAddress);
        m_staged.params.push_back(std::move(p));
        ++m_report.nParams;
        ++m_report.nFlags;
    }

    // A patch: every entry inside the image with its bytes, the original ones when the file
    // gives them. An entry in doubt skips the whole patch: half a patch is never applied.
    void MapPatch(const XdfItem& item) {
        if (item.patchEntries.empty()) {
            Skip("no entries");
            return;
        }
        CPatchRes patch(&m_mem);
        patch.m_strName = m_strTitle;
        SetTexts(patch);
        for (size_t i = 0; i < item.patchEntries.size(); ++i) {
            const XdfPatchEntry& x = item.patchEntries[i];
            const std::string which = "entry " + std::to_string(i + 1);
            PatchEntry e;
            if (!x.nAddress) {
                Skip(which + " has no address");
                return;
            }
            if (!DecodePatchBytes(x.strPatch, e.patch) || e.patch.empty()) {
                Skip(which + ": its patch data is no hexadecimal bytes");
                return;
            }
            if (!DecodePatchBytes(x.strBase, e.original)) {
                Skip(which + ": its original data is no hexadecimal bytes");
                return;
            }
            const long long n = static_cast<long long>(e.patch.size());
            if ((x.nSize && *x.nSize != n) ||
                (e.HasOriginal() && e.original.size() != e.patch.size())) {
                Skip(which + ": its data size, patch and original bytes disagree");
                return;
            }
            const auto offset = ImageOffset(*x.nAddress, m_h);
            if (!offset || *offset < 0 || *offset + n > m_mem.m_nSize) {
                Skip(which + " lies outside the image");
                return;
            }
            e.nAddress = static_cast<int>(*offset);
            e.strLabel = OneLine(x.strName);
            patch.m_entries.push_back(std::move(e));
        }
        patch.m_strId = UniqueId(ResourceKind::Patch, patch.SortAddress());
        m_staged.patches.push_back(std::move(patch));
        ++m_report.nPatches;
    }

    // The ID of an item: its kind's prefix and its address, then "_2", "_3", ... for the
    // second and later items of the file at that address, so that every ID names one item
    // (a name alone may be shared), the same on every import of the file.
    std::string UniqueId(ResourceKind kind, int nAddress) {
        const std::string strId = DefaultId(kind, nAddress);
        const int nUse = ++m_idUses[strId];
        return nUse == 1 ? strId : strId + "_" + std::to_string(nUse);
    }

    // A function axis: its own table of values with its own stride.
    bool MapFuncAxis(const XdfAxis& axis, long long nSize, FuncAxis& out, bool& bRaw) {
        Block block;
        if (!ResolveBlock(axis.data, block)) return false;
        std::string why;
        int step = 0;
        if (!StrideBytes(axis.data.nMajorStrideBits, block.element.nBytes, m_mem.m_nSize, step,
                         why))
            return Skip(why);
        if (step == 0) return Skip("a stride of 0");
        if (!Inside(block, std::llabs(step) * (nSize - 1) + block.element.nBytes)) return false;
        out.m_nAddress = block.nOffset;
        out.m_nType = block.element.nType;
        out.m_nStep = step;
        const XdfScaling s = AxisScaling(axis);
        out.m_strUnits = Units(axis.strUnits, IsRaw(axis, s));
        SetScaling(out, axis, s, block.element.nBytes);
        SetRange(out.m_dMin, out.m_dMax, axis, out.m_nType, s, false);
        bRaw = IsRaw(axis, s);
        return true;
    }

    static long long PointCount(const XdfAxis& axis) {
        if (axis.nIndexCount && *axis.nIndexCount > 0) return *axis.nIndexCount;
        return axis.data.nCols.value_or(0);
    }

    void MapFunction(const XdfItem& item) {
        if (!item.x.bPresent || !item.y.bPresent) {
            Skip("an axis is missing");
            return;
        }
        long long size = std::min(PointCount(item.x), PointCount(item.y));
        if (size < 1) {
            Skip("no points");
            return;
        }
        if (size > CFuncRes::kMaxPoints) {
            Skip(std::to_string(size) + " points are more than a function holds (" +
                 std::to_string(CFuncRes::kMaxPoints) + ")");
            return;
        }
        CFuncRes f(&m_mem);
        f.m_strName = m_strTitle;
        SetTexts(f);
        f.m_nSize = static_cast<int>(size);
        bool rawX = false, rawY = false;
        if (!MapFuncAxis(item.x, size, f.m_X, rawX) || !MapFuncAxis(item.y, size, f.m_Y, rawY))
            return;
        f.m_strId = UniqueId(ResourceKind::Func, f.m_X.m_nAddress);
        if (rawX && rawY)
            Raw(item.x.math.strEquation + "; " + item.y.math.strEquation);
        else if (rawX || rawY)
            Raw((rawX ? item.x : item.y).math.strEquation);
        if (item.nUniqueId) m_funcIds.emplace(*item.nUniqueId, f.m_strId);
        m_staged.funcs.push_back(std::move(f));
        ++m_report.nFuncs;
    }

    // Column or row labels: from memory where the axis has an address, a link to an
    // imported function where it names one, else its label texts.
    void SetAxisLabels(const XdfAxis& axis, long long nCount, std::string& strLabels,
                       std::string& strLink, std::string& strUnits) {
        std::vector<std::string> labels;
        if (axis.data.nAddress) labels = LabelsFromMemory(axis, m_h, m_mem, nCount);
        // Labels read from memory are raw numbers where the axis's equation has no formula.
        strUnits = Units(axis.strUnits, !labels.empty() && !AxisScaling(axis).bExact);
        if (labels.empty() && !axis.strLinkId.empty()) {
            const auto uid = ParseXdfIntegerText(axis.strLinkId);
            const auto it = uid ? m_funcIds.find(*uid) : m_funcIds.end();
            if (it != m_funcIds.end()) {
                strLink = it->second;
                return;
            }
        }
        if (labels.empty())
            for (const auto& label : axis.labels)
                labels.push_back(label.second);
        if (labels.empty()) return;
        size_t kept = 0;
        strLabels = JoinLabels(labels, kept);
        if (kept < labels.size())
            Notice("kept " + std::to_string(kept) + " of " + std::to_string(labels.size()) +
                   " labels (the definition file's line length) of");
    }

    void MapTable(const XdfItem& item) {
        const XdfEmbedded& z = item.value.data;
        Block block;
        if (!ResolveBlock(z, block)) return;
        const long long rows = z.nRows.value_or(1), cols = z.nCols.value_or(1);
        if (rows < 0 || cols < 0) {
            Skip("a negative size");
            return;
        }
        const long long r = std::max(rows, 1LL), c = std::max(cols, 1LL);
        if (r > kMaxAxisCount || c > kMaxAxisCount || r * c > kMaxCells) {
            Skip("a table of " + std::to_string(r) + " x " + std::to_string(c) +
                 " cells is larger than a map holds (" + std::to_string(kMaxAxisCount) +
                 " per axis, " + std::to_string(kMaxCells) + " cells)");
            return;
        }
        const int e = block.element.nBytes;
        std::string why;
        int colStep = 0, rowStep = 0;
        // The major stride runs between rows (columns when stored column by column).
        const bool colMajor = block.element.bColumnMajor;
        const int minorDefault = e;
        int minor = 0, major = 0;
        if (!StrideBytes(z.nMinorStrideBits, minorDefault, m_mem.m_nSize, minor, why)) {
            Skip(why);
            return;
        }
        const long long majorDefault = (colMajor ? r : c) * std::abs(minor);
        if (majorDefault > m_mem.m_nSize) {
            Skip("outside the image");
            return;
        }
        if (!StrideBytes(z.nMajorStrideBits, static_cast<int>(majorDefault), m_mem.m_nSize, major,
                         why)) {
            Skip(why);
            return;
        }
        if (minor == 0 || major == 0) {
            Skip("a stride of 0");
            return;
        }
        colStep = colMajor ? major : minor;
        rowStep = colMajor ? minor : major;
        const long long span = (c - 1) * std::llabs(colStep) + (r - 1) * std::llabs(rowStep) + e;
        if (!Inside(block, span)) return;
        CMapRes m(&m_mem);
        m.m_strName = m_strTitle;
        SetTexts(m);
        m.m_nAddress = block.nOffset;
        m.m_nType = block.element.nType;
        const XdfScaling s = AxisScaling(item.value);
        m.m_strUnits = Units(item.value.strUnits, IsRaw(item.value, s));
        m.m_nCols = static_cast<int>(c);
        m.m_nRows = static_cast<int>(r);
        m.m_nColStep = colStep;
        m.m_nRowStep = rowStep;
        SetScaling(m, item.value, s, e);
        SetRange(m.m_dMin, m.m_dMax, item.value, m.m_nType, s, true);
        SetAxisLabels(item.x, c, m.m_strColLabels, m.m_strColLink, m.m_strColUnits);
        SetAxisLabels(item.y, r, m.m_strRowLabels, m.m_strRowLink, m.m_strRowUnits);
        m.m_strId = UniqueId(ResourceKind::Map, m.m_nAddress);
        if (IsRaw(item.value, s)) Raw(item.value.math.strEquation);
        m_staged.maps.push_back(std::move(m));
        ++m_report.nMaps;
    }

    std::optional<int> Offset(const std::optional<long long>& nAddress, long long nLast) {
        if (!nAddress) return std::nullopt;
        const auto o = ImageOffset(*nAddress, m_h);
        if (!o || *o < 0 || *o >= m_mem.m_nSize - nLast) return std::nullopt;
        return static_cast<int>(*o);
    }

    // Checksum entries run in file order, each once: method 0 is a plain sum of the range's
    // bytes stored outside it, method 1 a sum of the range's words with the stored word
    // inside it, chosen so that the words sum to 0.
    void MapChecksum(const XdfItem& item) {
        const long long method = item.nMethod.value_or(0);
        if (method != 0 && method != 1) {
            Skip("calculation method " + std::to_string(method) + " has no form here");
            return;
        }
        const long long bits = item.nDataSizeBits.value_or(8);
        if (bits != 8 && bits != 16) {
            Skip("a stored checksum of " + std::to_string(bits) + " bits");
            return;
        }
        const auto begin = Offset(item.nDataStart, 0), end = Offset(item.nDataEnd, 0);
        const auto store = Offset(item.nStoreAddress, bits / 8 - 1);
        if (!begin || !end || !store) {
            Skip(item.nDataStart && item.nDataEnd && item.nStoreAddress ? "outside the image"
                                                                        : "no address");
            return;
        }
        if (*end < *begin) {
            Skip("its range ends before it begins");
            return;
        }
        if (const ChecksumStore* pLater = LaterChecksumStoringInto(item, *store, bits)) {
            Skip("it only prepares the bytes that checksum \"" + OneLine(pLater->strTitle) +
                 "\" stores after it");
            return;
        }
        CChecksumRes k(&m_mem);
        k.m_strName = m_strTitle;
        SetTexts(k);
        k.m_nAddress = *store;
        k.m_nChkType = bits == 8 ? 0 : (m_h.bDefaultLsbFirst.value_or(false) ? 2 : 1);
        k.m_nBegin = *begin;
        k.m_nEnd = *end;
        k.m_nElemType = 0;
        if (method == 1) {
            k.m_nElemType = k.m_nChkType; // words in the stored word's byte order, or bytes
            k.m_bStepWords = bits == 16;
            k.m_bBalance = true;
            k.m_nTarget = 0;
            if (!k.StoredIsOneElement()) {
                Skip("its stored value is not one element of the range it balances");
                return;
            }
        }
        k.m_strId = UniqueId(ResourceKind::Checksum, k.m_nAddress);
        // On the image a definition is made for, a checksum that does not hold points at a
        // wrong mapping or a modified image.
        k.Compute();
        if (!k.Matches()) {
            char text[64];
            std::snprintf(text, sizeof text, " (computed 0x%04X, stored 0x%04X)",
                          static_cast<unsigned>(k.ExpectedStored()),
                          static_cast<unsigned>(k.ReadStored()));
            m_pLines->push_back("checksum \"" + m_strTitle + "\" does not hold on this image" +
                                text);
        }
        m_staged.checksums.push_back(std::move(k));
        ++m_report.nChecksums;
    }

    // Where a checksum item of the file stores its sum, and its place in the file.
    struct ChecksumStore {
        size_t nIndex;
        std::string strTitle;
        std::optional<long long> nStoreAddress;
        std::optional<long long> nDataSizeBits;
    };

    // The first checksum entry after the item being mapped whose stored bytes (in the image)
    // overlap its own, which start at image offset nStore.
    const ChecksumStore* LaterChecksumStoringInto(const XdfItem&, int nStore, long long bits) {
        const long long first = nStore, last = first + bits / 8 - 1;
        for (const ChecksumStore& other : m_checksumStores) {
            if (other.nIndex <= m_nItemIndex || !other.nStoreAddress) continue;
            const long long otherBytes = other.nDataSizeBits.value_or(8) == 16 ? 2 : 1;
            const auto otherFirst = Offset(other.nStoreAddress, otherBytes - 1);
            if (otherFirst && first <= *otherFirst + otherBytes - 1 && *otherFirst <= last)
                return &other;
        }
        return nullptr;
    }

    static std::optional<long long> ParseXdfIntegerText(const std::string& s) {
        return ParseXdfInteger(s.c_str());
    }

    const XdfHeader& m_h;
    CMemorySet& m_mem;
    XdfStagedItems& m_staged;
    XdfImportReport& m_report;
    std::map<long long, std::string> m_categoryNames; // header index -> name
    std::vector<ChecksumStore> m_checksumStores;
    size_t m_nItemIndex = 0;                     // the file position of the item being mapped
    std::map<long long, std::string> m_funcIds;  // unique ID of an imported function -> its ID
    std::map<long long, std::string> m_paramIds; // the same for parameters (equation links)
    std::map<std::string, int> m_idUses;         // how many items took an ID so far
    static constexpr const char* kPendingLink = "\x01xdf:";
    std::vector<std::string>* m_pLines = nullptr;
    const XdfItem* m_pItem = nullptr;
    std::string m_strTitle;
    int m_nChangedTexts = 0;
};

} // namespace

void MapXdfDefinition(const XdfDefinition& def, CMemorySet& mem, XdfStagedItems& staged,
                      XdfImportReport& report) {
    CMapper(def.header, mem, staged, report)
        .Run([&def](XdfItemFilter filter, const XdfItemVisit& fn) {
            for (size_t i = 0; i < def.items.size(); ++i)
                if (XdfFilterTakes(filter, def.items[i].kind)) fn(def.items[i], i);
        });
}

void MapXdfFile(const CXdfFile& file, CMemorySet& mem, XdfStagedItems& staged,
                XdfImportReport& report) {
    staged.params.reserve(file.CountOf(XdfKind::Constant) + file.CountOf(XdfKind::Flag));
    staged.maps.reserve(file.CountOf(XdfKind::Table));
    staged.funcs.reserve(file.CountOf(XdfKind::Function));
    staged.checksums.reserve(file.CountOf(XdfKind::Checksum));
    staged.patches.reserve(file.CountOf(XdfKind::Patch));
    CMapper(file.Header(), mem, staged, report)
        .Run([&file](XdfItemFilter filter, const XdfItemVisit& fn) {
            file.ForEachItem(filter, fn);
        });
}

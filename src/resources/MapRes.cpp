// CMapRes: definition, definition-file section, axis operations and label links.
#include "resources/MapRes.h"

#include "base/MemorySet.h"
#include "base/TokenFile.h"
#include "resources/FuncRes.h"
#include "resources/Geometry.h"
#include "resources/ItemMakers.h"
#include "resources/ResourceDialogs.h"
#include "resources/Scaling.h"
#include "resources/SectionReader.h"
#include "resources/ValueFormat.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace {

// A key's number is its position in kKeys, because ReadDef looks up the key text as kKeys[key]. A
// new key must go to the same place in both lists: kCols is 6 and kKeys[6] is "COLS". An
// enumerator without its string shifts the keys after it onto the wrong fields.
enum MapKey {
    kAddress,
    kType,
    kUnits,
    kFormat,
    kBrowse,
    kColName,
    kCols,
    kColStep,
    kColUnits,
    kColLabels,
    kRowName,
    kRows,
    kRowStep,
    kRowUnits,
    kRowLabels,
    kMath,
    kScale,
    kOffset,
    kMin,
    kMax,
    kAdjust,
    kAltAdjust,
    kColLink,
    kRowLink,
    kId,
    kColOptions,
    kRowOptions,
    kLevel,
    kKestrom,
    kRotateY,
    kExchange,
    kColFlip,
    kRowFlip,
    kEnd
};
// The size is fixed by hand. Too many strings do not compile, but with too few the array is
// silently filled up with empty ones.
constexpr std::array<std::string_view, 34> kKeys = {
    "ADDRESS",   "TYPE",       "UNITS",      "FORMAT",  "BROWSE",     "COLNAME",    "COLS",
    "COLSTEP",   "COLUNITS",   "COLLABELS",  "ROWNAME", "ROWS",       "ROWSTEP",    "ROWUNITS",
    "ROWLABELS", "MATH",       "SCALE",      "OFFSET",  "MIN",        "MAX",        "ADJUST",
    "ALTADJUST", "COLLBLLINK", "ROWLBLLINK", "ID",      "COLOPTIONS", "ROWOPTIONS", "LEVEL",
    "KESTROM",   "ROTATE.Y",   "EXCHROWCOL", "COLFLIP", "ROWFLIP",    "END"};

// Labels handled per axis: a count far beyond any real table keeps a label text built from
// an absurd count (COLS 2147483647) small.
int LabelCount(int nCount) {
    // A negative count becomes 0, so the conversion to size_t in SplitLabels cannot turn it into a
    // huge size.
    return std::clamp(nCount, 0, CMapRes::kMaxAxisCells);
}

} // namespace

CMapRes::CMapRes(CMemorySet* pMem) : CResource(pMem) {
    Reset();
}

void CMapRes::SetLevel(int nLevel) {
    CResource::SetLevel(nLevel);
    SendHint(HINT_MAP_CHANGED, this);
}

// The defaults describe a consistent 2 x 2 byte map: column step 1 and row step 2 put the four
// cells at offsets 0, 1, 2 and 3 from the address.
void CMapRes::Reset() {
    CResource::Reset();
    ClearEquation();
    m_nAddress = 0;
    m_nType = 0x01;
    m_strFormat = "%3.2f";
    m_strUnits.clear();
    m_nAdjust = 1;
    m_nAltAdjust = 1;
    m_bBrowse = false;
    m_nRotateY = 45;
    m_nCols = 2;
    m_nColStep = 1;
    m_strColName.clear();
    m_strColUnits.clear();
    m_strColLabels.clear();
    m_strColLink.clear();
    m_nColOptions = 0;
    m_nRows = 2;
    m_nRowStep = 2;
    m_strRowName.clear();
    m_strRowUnits.clear();
    m_strRowLabels.clear();
    m_strRowLink.clear();
    m_nRowOptions = 0;
    m_nFormula = 0;
    m_dScale = 1.0;
    m_dOffset = 0.0;
    m_dMin = 0.0;
    m_dMax = 255.0;
    m_bExchange = m_bColFlip = m_bRowFlip = false;
}

// Works in two phases. The callback stores the keys as they come; the steps that depend on several
// keys run after the section, so the file may give its keys in any order.
void CMapRes::ReadDef(CTokenFile& file) {
    // 0 marks a stride as not given. Without this the 1 and 2 from Reset would pass for values
    // from the file, and the defaults further down would not be worked out. A step given as 0 gets
    // the default too.
    m_nColStep = 0;
    m_nRowStep = 0;
    ReadSection(file, kKeys, *this, [&](int key) {
        // The keys of the value definition are tried first; the switch below has no case for TYPE,
        // SCALE or MIN.
        if (ReadValueDefKey(file, kKeys[static_cast<size_t>(key)])) return;
        switch (key) {
        case kAddress:
            file.ReadInt(m_nAddress);
            break;
        case kBrowse:
            file.ReadFlag(m_bBrowse);
            break;
        case kColName:
            file.ReadText(m_strColName);
            break;
        case kCols:
            file.ReadInt(m_nCols);
            break;
        case kColStep:
            file.ReadInt(m_nColStep);
            break;
        case kColUnits:
            file.ReadText(m_strColUnits);
            break;
        case kColLabels:
            file.ReadText(m_strColLabels);
            break;
        case kRowName:
            file.ReadText(m_strRowName);
            break;
        case kRows:
            file.ReadInt(m_nRows);
            break;
        case kRowStep:
            file.ReadInt(m_nRowStep);
            break;
        case kRowUnits:
            file.ReadText(m_strRowUnits);
            break;
        case kRowLabels:
            file.ReadText(m_strRowLabels);
            break;
        case kColLink:
            file.ReadText(m_strColLink);
            break;
        case kRowLink:
            file.ReadText(m_strRowLink);
            break;
        case kColOptions:
            file.ReadShort(m_nColOptions);
            break;
        case kRowOptions:
            file.ReadShort(m_nRowOptions);
            break;
        case kRotateY:
            file.ReadInt(m_nRotateY);
            break;
        case kExchange:
            file.ReadFlag(m_bExchange);
            break;
        case kColFlip:
            file.ReadFlag(m_bColFlip);
            break;
        case kRowFlip:
            file.ReadFlag(m_bRowFlip);
            break;
        }
    });
    // A type code whose low bits are 0 still reads one byte; its default stride is 1, so
    // the reader always leaves non-zero strides behind.
    const int nElement = std::max(ElementSize(), 1);
    // The default packs the columns tightly: elements of 2 bytes give a column step of 2. It has
    // to be set before the flip, since negating a step of 0 would lose the direction.
    if (m_nColStep == 0) m_nColStep = nElement;
    // The flip is carried out once and from then on lives in the sign of the step and the order of
    // the labels. The flag is cleared so that it cannot be applied again and does not make two
    // equal maps compare as different.
    if (m_bColFlip) {
        FlipCols();
        m_bColFlip = false;
    }
    // Built from the element size and not from m_nColStep, which is already negative after a
    // column flip. With 2-byte elements and 8 columns the row step is 16. COLS can be any number
    // from the file, so a plain int product might overflow.
    if (m_nRowStep == 0) m_nRowStep = Geometry::WrapMul(nElement, m_nCols);
    if (m_bRowFlip) {
        FlipRows();
        m_bRowFlip = false;
    }
    // The exchange comes last, because the default row step and both flips refer to the axes as
    // the file names them. A byte map of 8 columns and 4 rows with steps 1 and 8 becomes 4 columns
    // with step 8 and 8 rows with step 1, over the same bytes.
    if (m_bExchange) {
        ExchangeRowsCols();
        m_bExchange = false;
    }
    if (m_strId.empty()) m_strId = DefaultId(ResourceKind::Map, m_nAddress);
}

// Keys are left out where the field has its plain value, as with a ROTATE.Y of 45, which Reset
// also sets. Flips and exchanges need no keys of their own, since the signed steps and swapped
// fields already contain them.
void CMapRes::WriteDef(CTokenFile& file) const {
    WriteSectionBegin(file);
    file.WriteText("ID", m_strId);
    if (m_nLevel != 0) file.WriteInt("LEVEL", m_nLevel);
    file.WriteHex("ADDRESS", m_nAddress);
    file.WriteHex("TYPE", m_nType);
    file.WriteText("UNITS", m_strUnits);
    file.WriteText("FORMAT", m_strFormat);
    if (m_bBrowse) file.WriteInt("BROWSE", 1);
    file.WriteText("COLNAME", m_strColName);
    file.WriteInt("COLS", m_nCols);
    file.WriteInt("COLSTEP", m_nColStep);
    file.WriteText("COLUNITS", m_strColUnits);
    file.WriteText("COLLABELS", m_strColLabels);
    file.WriteText("COLLBLLINK", m_strColLink);
    file.WriteHex("COLOPTIONS", m_nColOptions);
    file.WriteText("ROWNAME", m_strRowName);
    file.WriteInt("ROWS", m_nRows);
    file.WriteInt("ROWSTEP", m_nRowStep);
    file.WriteText("ROWUNITS", m_strRowUnits);
    file.WriteText("ROWLABELS", m_strRowLabels);
    file.WriteText("ROWLBLLINK", m_strRowLink);
    file.WriteHex("ROWOPTIONS", m_nRowOptions);
    WriteRangeKeys(file, "");
    if (m_nRotateY != 45) file.WriteInt("ROTATE.Y", m_nRotateY);
    if (m_bKestrom) file.WriteInt("KESTROM", 1);
    WriteSharedKeys(file);
    file.WriteSectionEnd();
}

int CMapRes::EditDefinition(DefinitionDialogs& dialogs) {
    // The dialog is given the copy from EditAsCopy and not this map.
    return EditAsCopy(
        *this, [&](CMapRes& copy) { return dialogs.EditMapDefinition(copy); }, HINT_MAP_CHANGED);
}

// Reverses the order in which columns are shown without moving any data. m_nAddress stays the
// lowest address, so with 4 columns and step 1 column 0 goes from offset 0 to offset 3. The labels
// turn with the step so that each stays with its cell.
void CMapRes::FlipCols() {
    m_nColStep = Geometry::Negate(m_nColStep);
    m_strColLabels = ReverseLabels(m_strColLabels, m_nCols);
}

void CMapRes::FlipRows() {
    m_nRowStep = Geometry::Negate(m_nRowStep);
    m_strRowLabels = ReverseLabels(m_strRowLabels, m_nRows);
}

// Transposes the view by swapping everything that belongs to an axis; the address stays because
// the block is the same. A new per-axis field must be swapped here as well, or it stays behind on
// the wrong axis.
void CMapRes::ExchangeRowsCols() {
    std::swap(m_nCols, m_nRows);
    std::swap(m_nColStep, m_nRowStep);
    std::swap(m_strColName, m_strRowName);
    std::swap(m_strColUnits, m_strRowUnits);
    std::swap(m_strColLabels, m_strRowLabels);
    std::swap(m_strColLink, m_strRowLink);
    std::swap(m_nColOptions, m_nRowOptions);
}

// Empty texts between bars keep their place, so "a||c" gives "a", "" and "c". For "a|b" and a
// count of 3, pos goes 0, 2, 4; 4 is past the end, so the third entry stays empty. Labels beyond
// the count are dropped.
std::vector<std::string> CMapRes::SplitLabels(const std::string& strLabels, int nCount) {
    std::vector<std::string> labels(static_cast<size_t>(LabelCount(nCount)));
    size_t pos = 0;
    for (std::string& label : labels) {
        // substr throws when it starts beyond the end. A start exactly at the end is allowed and
        // gives the empty label after a trailing bar.
        if (pos > strLabels.size()) break;
        size_t bar = strLabels.find('|', pos);
        if (bar == std::string::npos) bar = strLabels.size();
        label = strLabels.substr(pos, bar - pos);
        pos = bar + 1;
    }
    return labels;
}

std::string CMapRes::ReverseLabels(const std::string& strLabels, int nCount) {
    // Without this, an axis with no labels and a count of 3 would get "||", which LabelPositions
    // would take for existing labels.
    if (strLabels.empty()) return strLabels;
    // The list is filled up to nCount before it is turned, so missing labels move to the front:
    // "a|b" with a count of 3 becomes "|b|a".
    std::vector<std::string> labels = SplitLabels(strLabels, nCount);
    std::string out;
    for (size_t i = labels.size(); i-- > 0;) {
        out += labels[i];
        if (i != 0) out += '|';
    }
    return out;
}

std::vector<double> CMapRes::LabelPositions(bool bCols) const {
    const int n = bCols ? ShownCols() : ShownRows();
    const std::string& labels = bCols ? m_strColLabels : m_strRowLabels;
    const int options = bCols ? m_nColOptions : m_nRowOptions;
    std::vector<double> pos(static_cast<size_t>(n));
    if ((options & kOptionLabelSpacing) && !labels.empty()) {
        std::vector<std::string> texts = SplitLabels(labels, n);
        for (int i = 0; i < n; ++i) {
            // "%f" rules: a text that is not a number gives 0.
            pos[i] = static_cast<double>(std::strtof(texts[i].c_str(), nullptr));
        }
    } else {
        for (int i = 0; i < n; ++i)
            pos[i] = i;
    }
    return pos;
}

namespace {

// The labels of one axis from a linked function: for each index i the input at which the
// function's output equals i, by inverse linear interpolation over its y values.
std::string LinkedLabels(const CFuncRes& func, int nCount) {
    const int n = func.PointCount();
    if (n < 1) return {};
    std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    func.FillValues(x.data(), y.data(), 0);
    std::string out;
    for (int i = 0; i < nCount; ++i) {
        // Stays in force when i lies below the y values tested, and for a function with a single
        // point, where the loop does not run.
        double value = x[0];
        // Searching from the top finds the last segment that starts at or below i. With x 0, 100,
        // 200 and y 0, 2, 4, index 3 stops at k = 1 and gives 100 + 100 / 2 * 1 = 150. Index 5
        // uses the same segment beyond its end and gives 250.
        for (int k = n - 2; k >= 0; --k) {
            if (y[k] <= i) {
                // A flat segment has no slope to invert and would divide by zero, so its starting
                // x is taken.
                value = y[k + 1] != y[k] ? x[k] + (x[k + 1] - x[k]) / (y[k + 1] - y[k]) * (i - y[k])
                                         : x[k];
                break;
            }
        }
        std::string text = FormatValue(func.m_X.m_strFormat, value);
        // A format with a width pads with blanks, which would otherwise become part of the label.
        text.erase(0, text.find_first_not_of(' '));
        if (i != 0) out += '|';
        out += text;
    }
    return out;
}

} // namespace

void CMapRes::ResolveLabelLinks(const FuncLookup& lookup) {
    // Calling an empty std::function throws.
    if (!lookup) return;
    // The labels member is a reference, so assigning through a const AxisRef still changes the
    // map's own string.
    struct AxisRef {
        const std::string& link;
        int nCount;
        int nStep;
        std::string& labels;
    };
    const AxisRef axes[] = {{m_strRowLink, m_nRows, m_nRowStep, m_strRowLabels},
                            {m_strColLink, m_nCols, m_nColStep, m_strColLabels}};
    for (const AxisRef& axis : axes) {
        if (axis.link.empty()) continue;
        const CFuncRes* pFunc = lookup(axis.link);
        // A link that finds no usable function leaves the present labels untouched.
        if (pFunc == nullptr || pFunc->PointCount() < 1) continue;
        std::string labels = LinkedLabels(*pFunc, LabelCount(axis.nCount));
        // LinkedLabels counts upward from index 0, while an axis with a negative step keeps its
        // labels reversed, as FlipCols and FlipRows do. "0|50|100" is therefore stored as
        // "100|50|0".
        if (axis.nStep < 0) labels = ReverseLabels(labels, axis.nCount);
        axis.labels = labels;
    }
}

std::unique_ptr<CResource> MakeMap(CMemorySet* pMem) {
    return std::make_unique<CMapRes>(pMem);
}

// CFuncRes: definition, definition-file section and point operations.
#include "resources/FuncRes.h"

#include "base/MemorySet.h"
#include "base/TokenFile.h"
#include "resources/Geometry.h"
#include "resources/ItemMakers.h"
#include "resources/ResourceDialogs.h"
#include "resources/Scaling.h"
#include "resources/SectionReader.h"
#include "resources/ValueClipboard.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <vector>

namespace {

// Keys of one axis, in the order of FuncAxis; the X keys come first in the table, then the
// Y keys, then the rest.
constexpr int kAxisKeys = 13;
// These numbers are positions in kKeys for X; ReadDef takes kAxisKeys off a Y key before use, so
// YSTEP at 16 becomes 3, kStep. A new key has to go into both halves of the table and into this
// enum at the same place.
enum AxisKey {
    kLabel,
    kAddress,
    kType,
    kStep,
    kUnits,
    kFormat,
    kMath,
    kScale,
    kOffset,
    kMin,
    kMax,
    kAdjust,
    kAltAdjust
};
enum OtherKey { kSize = 2 * kAxisKeys, kXFlip, kYFlip, kId, kLevel, kKestrom, kEnd };
constexpr std::array<std::string_view, 2 * kAxisKeys + 7> kKeys = {
    "XLABEL",   "XADDRESS", "XTYPE", "XSTEP",   "XUNITS",     "XFORMAT",    "XMATH",
    "XSCALE",   "XOFFSET",  "XMIN",  "XMAX",    "XADJUST",    "XALTADJUST", "YLABEL",
    "YADDRESS", "YTYPE",    "YSTEP", "YUNITS",  "YFORMAT",    "YMATH",      "YSCALE",
    "YOFFSET",  "YMIN",     "YMAX",  "YADJUST", "YALTADJUST", "SIZE",       "XFLIP",
    "YFLIP",    "ID",       "LEVEL", "KESTROM", "END"};

// An axis key: its name without the X or Y names the same scaling key for both axes.
void ReadAxisKey(CTokenFile& file, FuncAxis& axis, int key, std::string_view name) {
    switch (key) {
    case kLabel:
        file.ReadText(axis.m_strLabel);
        break;
    case kAddress:
        file.ReadInt(axis.m_nAddress);
        break;
    case kStep:
        file.ReadInt(axis.m_nStep);
        break;
    default:
        axis.ReadValueDefKey(file, name.substr(1));
        break;
    }
}

// The step is written with its sign, which is how a flipped axis is saved: ReadDef has turned
// XFLIP and YFLIP into that sign, and no flip key is written.
void WriteAxis(CTokenFile& file, const FuncAxis& axis, char prefix) {
    auto key = [prefix](const char* suffix) { return std::string(1, prefix) + suffix; };
    file.WriteText(key("LABEL"), axis.m_strLabel);
    file.WriteHex(key("ADDRESS"), axis.m_nAddress);
    file.WriteHex(key("TYPE"), axis.m_nType);
    file.WriteInt(key("STEP"), axis.m_nStep);
    file.WriteText(key("UNITS"), axis.m_strUnits);
    file.WriteText(key("FORMAT"), axis.m_strFormat);
    axis.WriteRangeKeys(file, std::string_view(&prefix, 1));
}

// Step 5 of Normalize: the Y display range from the raw minimum and maximum.
void SetRangeFromRaw(FuncAxis& axis, int64_t nMin, int64_t nMax) {
    axis.m_dMin = axis.ToEng(nMin);
    axis.m_dMax = axis.ToEng(nMax);
    // A tenth of the span is left free at both ends, so 50 to 150 becomes 40 to 160. When the raw
    // minimum stands for zero the lower end stays and the upper gets both shares: 0 to 100 becomes
    // 0 to 120. With a falling conversion d is negative, and the range still grows outward.
    const double d = (axis.m_dMax - axis.m_dMin) * 0.1;
    if (RawToX(axis.m_nType, nMin) == 0.0) {
        axis.m_dMax += 2 * d;
    } else {
        axis.m_dMin -= d;
        axis.m_dMax += d;
    }
}

} // namespace

CFuncRes::CFuncRes(CMemorySet* pMem) : CResource(pMem) {
    Reset();
}

void CFuncRes::SetLevel(int nLevel) {
    CResource::SetLevel(nLevel);
    SendHint(HINT_FUNC_CHANGED, this);
}

void CFuncRes::Reset() {
    CResource::Reset();
    m_nSize = 2;
    m_X = FuncAxis();
    m_Y = FuncAxis();
    m_Y.m_nAddress = 1;
    m_bXFlip = m_bYFlip = false;
}

void CFuncRes::ReadDef(CTokenFile& file) {
    // Zero marks a step the section does not give; a step of 0 in the file counts as not given
    // too.
    m_X.m_nStep = 0;
    m_Y.m_nStep = 0;
    ReadSection(file, kKeys, *this, [&](int key) {
        const std::string_view name = kKeys[static_cast<size_t>(key)];
        if (key < kAxisKeys) return ReadAxisKey(file, m_X, key, name);
        if (key < 2 * kAxisKeys) return ReadAxisKey(file, m_Y, key - kAxisKeys, name);
        switch (key) {
        case kSize:
            file.ReadInt(m_nSize);
            break;
        case kXFlip:
            file.ReadFlag(m_bXFlip);
            break;
        case kYFlip:
            file.ReadFlag(m_bYFlip);
            break;
        }
    });
    // The interleaved pair stride; type codes whose low bits are 0 still read one byte each.
    int nPair = m_X.ElementSize() + m_Y.ElementSize();
    if (nPair == 0) nPair = 2;
    // Done after the whole section is read, as the default step depends on both types. A two-byte
    // X with a one-byte Y gives both axes a step of 3.
    if (m_X.m_nStep == 0) m_X.m_nStep = nPair;
    // The flag is spent once it has gone into the sign of the step; left set, it would describe
    // the same reversal twice. An explicit step is negated as well.
    if (m_bXFlip) {
        m_bXFlip = false;
        m_X.m_nStep = Geometry::Negate(m_X.m_nStep);
    }
    if (m_Y.m_nStep == 0) m_Y.m_nStep = nPair;
    if (m_bYFlip) {
        m_bYFlip = false;
        m_Y.m_nStep = Geometry::Negate(m_Y.m_nStep);
    }
    if (m_strId.empty()) m_strId = DefaultId(ResourceKind::Func, m_X.m_nAddress);
}

void CFuncRes::WriteDef(CTokenFile& file) const {
    WriteSectionBegin(file);
    file.WriteText("ID", m_strId);
    if (m_nLevel != 0) file.WriteInt("LEVEL", m_nLevel);
    file.WriteInt("SIZE", m_nSize);
    WriteAxis(file, m_X, 'X');
    WriteAxis(file, m_Y, 'Y');
    if (m_bKestrom) file.WriteInt("KESTROM", 1);
    WriteSharedKeys(file);
    file.WriteSectionEnd();
}

int CFuncRes::EditDefinition(DefinitionDialogs& dialogs) {
    return EditAsCopy(
        *this, [&](CFuncRes& copy) { return dialogs.EditFuncDefinition(copy); }, HINT_FUNC_CHANGED);
}

// m_nSize comes from the definition and may be negative or very large. Loops over points use this
// count, while addresses are worked out from m_nSize itself.
int CFuncRes::PointCount() const {
    return std::clamp(m_nSize, 0, kMaxPoints);
}

// m_nAddress is the lowest address of the axis whatever the sign of the step, so a negative step
// puts point 0 at the top. With address 100, size 4 and step -2, point 0 has k = -3 and lies at
// 106, and point 3 lies at 100. Using m_nSize keeps that top in place when PointCount() is capped.
int CFuncRes::PointAddress(int nIndex, int nAxis) const {
    const FuncAxis& axis = AxisOf(nAxis);
    const long long i = nIndex;
    const long long k = axis.m_nStep >= 0 ? i : i - m_nSize + 1;
    // 128 bits hold the product of a large index and step, which could otherwise overflow before
    // ToAddress sees it.
    return Geometry::ToAddress(static_cast<__int128>(axis.m_nAddress) +
                               static_cast<__int128>(k) * axis.m_nStep);
}

// The reverse of PointAddress. Returns 0 with nIndex and nAxis set, 1 below both tables, 4 in a
// gap between elements of Y, and 3 otherwise; the outputs are left alone unless the result is 0. X
// is searched first and wins where both axes cover an address.
int CFuncRes::PointFromAddress(int nAddr, int& nIndex, int& nAxis) const {
    if (nAddr < m_X.m_nAddress && nAddr < m_Y.m_nAddress) return 1;
    // Index of the element holding an address of one axis, -1 when none does.
    auto find = [this, nAddr](const FuncAxis& axis, bool& bOffElement) -> long long {
        bOffElement = false;
        const long long d = static_cast<long long>(nAddr) - axis.m_nAddress;
        if (d < 0) return -1;
        const long long step = Geometry::Abs(axis.m_nStep);
        // For one-byte pairs with X at 100, Y at 101 and steps of 2, address 103 gives X remainder
        // 1, past its element, and Y index 1 with remainder 0. A step of 0 puts the whole distance
        // into the remainder instead of dividing.
        const long long i = step != 0 ? d / step : 0;
        const long long rem = step != 0 ? d % step : d;
        if (i >= m_nSize) return -1;
        if (rem >= axis.ElementSize()) {
            // Past the last element the address lies beyond the table (3), not inside it.
            bOffElement = i < m_nSize - 1;
            return -1;
        }
        // Turns the position in memory back into a point number: with size 4 and a negative step,
        // the lowest element is point 3.
        const long long index = axis.m_nStep < 0 ? m_nSize - i - 1 : i;
        // Points past the shown ones (a capped Size) are not found.
        return index < PointCount() ? index : -1;
    };
    bool bOff = false;
    long long i = find(m_X, bOff);
    if (i >= 0) {
        nIndex = static_cast<int>(i);
        nAxis = kAxisX;
        return 0;
    }
    i = find(m_Y, bOff);
    if (i >= 0) {
        nIndex = static_cast<int>(i);
        nAxis = kAxisY;
        return 0;
    }
    // Beyond the Y table, or between the tables below it.
    return bOff ? 4 : 3;
}

// Without a memory set reads give 0 and writes do nothing, so callers need no test of their own.
int64_t CFuncRes::ReadRaw(int nIndex, int nAxis, int nSlot) const {
    return m_pMem ? m_pMem->ReadValue(PointAddress(nIndex, nAxis), AxisOf(nAxis).m_nType, nSlot)
                  : 0;
}

void CFuncRes::WriteRaw(int nIndex, int nAxis, int64_t nRaw) {
    if (m_pMem) m_pMem->WriteValue(PointAddress(nIndex, nAxis), AxisOf(nAxis).m_nType, nRaw);
}

// Takes an address, not a point number; callers go through PointAddress first. Without memory the
// result is the conversion of raw 0, which need not be 0.
double CFuncRes::GetEng(int nAddr, int nAxis, int nSlot) const {
    const FuncAxis& axis = AxisOf(nAxis);
    return axis.ToEng(m_pMem ? m_pMem->ReadValue(nAddr, axis.m_nType, nSlot) : 0, nSlot);
}

ValueWrite CFuncRes::SetEng(int nIndex, int nAxis, double dEng) {
    return WritePoints(nIndex, nAxis == kAxisX ? &dEng : nullptr, nAxis == kAxisY ? &dEng : nullptr,
                       1);
}

void CFuncRes::FillValues(double* pX, double* pY, int nSlot) const {
    const int n = PointCount();
    for (int i = 0; i < n; ++i) {
        pX[i] = GetEng(PointAddress(i, kAxisX), kAxisX, nSlot);
        pY[i] = GetEng(PointAddress(i, kAxisY), kAxisY, nSlot);
    }
}

// Status -1 is a point past the end, -2 a negative one and 1 a dialog that was not confirmed. Both
// coordinates are written back, even when the user changed just one.
ValueWrite CFuncRes::EnterValue(int nIndex, ValueDialogs& dialogs) {
    if (nIndex >= PointCount()) return {-1, {}};
    if (nIndex < 0) return {-2, {}};
    double x = GetEng(PointAddress(nIndex, kAxisX), kAxisX, 0);
    double y = GetEng(PointAddress(nIndex, kAxisY), kAxisY, 0);
    const std::string label =
        "\"" + RefusalName(*this) + "\", point " + std::to_string(nIndex + 1) + "\nX" +
        UnitsSuffix(m_X.m_strUnits) + ": " + StorableText(m_X.Scaling(), m_X.m_strFormat) + "\nY" +
        UnitsSuffix(m_Y.m_strUnits) + ": " + StorableText(m_Y.Scaling(), m_Y.m_strFormat);
    if (!dialogs.EnterPoint(x, y, label)) return {1, {}};
    return WritePoints(nIndex, &x, &y, 1);
}

namespace {

RefusedValue PointOf(int nIndex, int nAxis) {
    RefusedValue where;
    where.nPoint = nIndex;
    where.nAxis = nAxis;
    return where;
}

} // namespace

// Converts the whole block first and writes afterwards, so a refused value returns before memory
// has been touched. pX or pY may be null to leave that axis alone; element 0 of either belongs to
// nFirst, and values past the last point are dropped.
ValueWrite CFuncRes::WritePoints(int nFirst, const double* pX, const double* pY, int nCount) {
    if (nFirst < 0 || nCount < 1) return {};
    const int nLast =
        static_cast<int>(std::min<long long>(nFirst + (nCount - 1LL), PointCount() - 1));
    CBlockConversion block(*this);
    for (int i = nFirst; i <= nLast; ++i) {
        if (pX) block.Add(m_X.Scaling(), m_X.m_strFormat, pX[i - nFirst], PointOf(i, kAxisX));
        if (pY) block.Add(m_Y.Scaling(), m_Y.m_strFormat, pY[i - nFirst], PointOf(i, kAxisY));
    }
    if (!block.Ok()) return block.Outcome();
    // k walks the results in the order of the Add calls, X before Y within a point; the two loops
    // must keep the same order and conditions.
    size_t k = 0;
    for (int i = nFirst; i <= nLast; ++i) {
        if (pX) WriteRaw(i, kAxisX, block.Raw(k++));
        if (pY) WriteRaw(i, kAxisY, block.Raw(k++));
    }
    return {};
}

// Raw values go to the clipboard without passing through the scaling, X in column 0 and Y in
// column 1. An empty range resets the clipboard to no cells.
int CFuncRes::CopyPoints(int nFirst, int nLast, int nSlot) const {
    if (nFirst > nLast) std::swap(nFirst, nLast);
    nFirst = std::max(nFirst, 0);
    nLast = std::min(nLast, PointCount() - 1);
    ValueClipboard& clip = ValueClipboard::Instance();
    if (nFirst > nLast) return clip.Reset(0, 0);
    if (clip.Reset(2, nLast - nFirst + 1) != 0) return -1;
    for (int i = nFirst; i <= nLast; ++i) {
        clip.Set(0, i - nFirst, ReadRaw(i, kAxisX, nSlot));
        clip.Set(1, i - nFirst, ReadRaw(i, kAxisY, nSlot));
    }
    return 0;
}

ValueWrite CFuncRes::PastePoints(int nFirst, int nLast) {
    if (nFirst > nLast) std::swap(nFirst, nLast);
    nFirst = std::max(nFirst, 0);
    nLast = std::min(nLast, PointCount() - 1);
    const ValueClipboard& clip = ValueClipboard::Instance();
    // The shorter of selection and clipboard counts: points 2 to 9 with 3 rows write 2 to 4. No
    // rows makes nLast smaller than nFirst, and nothing is written.
    nLast = std::min(nLast, nFirst + clip.Rows() - 1);
    // Only what the clipboard holds is written (a one-column map copy writes x only).
    const bool bX = clip.Columns() > 0, bY = clip.Columns() > 1;
    CBlockConversion block(*this);
    for (int i = nFirst; i <= nLast; ++i) {
        if (bX)
            block.AddRaw(m_X.Scaling(), m_X.m_strFormat, clip.Get(0, i - nFirst),
                         PointOf(i, kAxisX));
        if (bY)
            block.AddRaw(m_Y.Scaling(), m_Y.m_strFormat, clip.Get(1, i - nFirst),
                         PointOf(i, kAxisY));
    }
    if (!block.Ok()) return block.Outcome();
    size_t k = 0;
    for (int i = nFirst; i <= nLast; ++i) {
        if (bX) WriteRaw(i, kAxisX, block.Raw(k++));
        if (bY) WriteRaw(i, kAxisY, block.Raw(k++));
    }
    return {};
}

ValueWrite CFuncRes::ScaleY(int nFirst, int nLast, ValueDialogs& dialogs) {
    ScaleRequest request;
    request.bCopyBefore = false;
    if (!dialogs.Scale(request)) return {1, {}};
    if (nFirst > nLast) std::swap(nFirst, nLast);
    nFirst = std::max(nFirst, 0);
    nLast = std::min(nLast, PointCount() - 1);
    if (nFirst > nLast) return {};
    std::vector<double> y;
    for (int i = nFirst; i <= nLast; ++i) {
        const double e = GetEng(PointAddress(i, kAxisY), kAxisY, 0);
        // Scaling is about the pivot: with pivot 10, factor 1.5 and 2 to add, 20 becomes 10 + 15 +
        // 2 = 27, and a value on the pivot just gets the addition.
        y.push_back(request.dPivot + (e - request.dPivot) * request.dMultiply + request.dAdd);
    }
    return WritePoints(nFirst, nullptr, y.data(), static_cast<int>(y.size()));
}

namespace {

// The points nFirst..nLast clipped to the table; false when none is left.
bool ClipPoints(int& nFirst, int& nLast, int nCount) {
    if (nFirst > nLast) std::swap(nFirst, nLast);
    nFirst = std::max(nFirst, 0);
    nLast = std::min(nLast, nCount - 1);
    return nFirst <= nLast;
}

} // namespace

ValueWrite CFuncRes::InterpolateY(int nFirst, int nLast) {
    if (!ClipPoints(nFirst, nLast, PointCount())) return {};
    std::vector<double> x, y;
    for (int i = nFirst; i <= nLast; ++i) {
        x.push_back(GetEng(PointAddress(i, kAxisX), kAxisX, 0));
        y.push_back(GetEng(PointAddress(i, kAxisY), kAxisY, 0));
    }
    const size_t n = x.size();
    bool bRising = true, bFalling = true;
    for (size_t i = 1; i < n; ++i) {
        bRising = bRising && x[i] > x[i - 1];
        bFalling = bFalling && x[i] < x[i - 1];
    }
    // X serves as the measure only when strictly rising or falling, which also keeps the divisor
    // from being zero; otherwise the points count as evenly spaced. For X 0, 10, 40 and Y ends 0
    // and 100 the middle point gets 25 by X and 50 by position.
    const bool bByX = n > 1 && (bRising || bFalling);
    for (size_t i = 1; i + 1 < n; ++i) {
        const double t = bByX ? (x[i] - x[0]) / (x[n - 1] - x[0])
                              : static_cast<double>(i) / static_cast<double>(n - 1);
        y[i] = y[0] + (y[n - 1] - y[0]) * t;
    }
    return WritePoints(nFirst, nullptr, y.data(), static_cast<int>(n));
}

// Weighted mean of a point and its two neighbours, taken from the values before smoothing, so a
// point already smoothed does not feed into the next.
ValueWrite CFuncRes::SmoothY(int nFirst, int nLast, const SmoothRequest& weights) {
    const int nCount = PointCount();
    if (!ClipPoints(nFirst, nLast, nCount)) return {};
    // One more point on either side is read where the table has one, so the ends of the selection
    // are smoothed against neighbours outside it.
    const int i0 = std::max(nFirst - 1, 0), i1 = std::min(nLast + 1, nCount - 1);
    std::vector<double> before;
    for (int i = i0; i <= i1; ++i)
        before.push_back(GetEng(PointAddress(i, kAxisY), kAxisY, 0));
    const double* w = weights.dWeight[1];
    std::vector<double> y;
    for (int i = nFirst; i <= nLast; ++i) {
        double sum = 0.0, total = 0.0;
        for (int j = std::max(i - 1, i0); j <= std::min(i + 1, i1); ++j) {
            sum += w[j - i + 1] * before[static_cast<size_t>(j - i0)];
            total += w[j - i + 1];
        }
        // Dividing by the weights in use makes up for a neighbour missing at a table end. With
        // weights 1, 2, 1 the values 10, 20, 40 give 90 / 4 = 22.5 for the middle, and the first,
        // without a left neighbour, 40 / 3 = 13.3. A total of 0 keeps the old value.
        y.push_back(total != 0.0 ? sum / total : before[static_cast<size_t>(i - i0)]);
    }
    return WritePoints(nFirst, nullptr, y.data(), static_cast<int>(y.size()));
}

ValueWrite CFuncRes::SmoothY(int nFirst, int nLast, ValueDialogs& dialogs) {
    SmoothRequest request;
    if (!dialogs.Smooth(request)) return {1, {}};
    return SmoothY(nFirst, nLast, request);
}

ValueWrite CFuncRes::ChangeY(int nFirst, int nLast, ValueChange change, double dOperand) {
    if (!ClipPoints(nFirst, nLast, PointCount())) return {};
    std::vector<double> y;
    for (int i = nFirst; i <= nLast; ++i)
        y.push_back(ChangedValue(change, dOperand, GetEng(PointAddress(i, kAxisY), kAxisY, 0)));
    return WritePoints(nFirst, nullptr, y.data(), static_cast<int>(y.size()));
}

ValueWrite CFuncRes::ChangeY(int nFirst, int nLast, ValueChange change, ValueDialogs& dialogs) {
    if (!ClipPoints(nFirst, nLast, PointCount())) return {1, {}};
    ValueChangeRequest request;
    request.change = change;
    // Setting starts from the first point's present value and a percentage from 100, which stands
    // for no change.
    request.dValue = change == ValueChange::kSet ? GetEng(PointAddress(nFirst, kAxisY), kAxisY, 0)
                     : change == ValueChange::kMultiplyPercent ? 100.0
                                                               : 0.0;
    const std::string place = nFirst == nLast ? ", y of point " + std::to_string(nFirst + 1)
                                              : ", y of points " + std::to_string(nFirst + 1) +
                                                    " to " + std::to_string(nLast + 1);
    request.strLabel = ValueLabel(*this, place, m_Y.m_strUnits, m_Y.Scaling(), m_Y.m_strFormat);
    if (!dialogs.ChangeValues(request)) return {1, {}};
    return ChangeY(nFirst, nLast, change, request.dValue);
}

// Steps raw values point by point, without the conversion and refusal of WritePoints. A distance
// of 0 leaves that axis unwritten rather than writing it back.
void CFuncRes::StepPoints(int nFirst, int nLast, long long dx, long long dy) {
    if (nFirst > nLast) std::swap(nFirst, nLast);
    nFirst = std::max(nFirst, 0);
    nLast = std::min(nLast, PointCount() - 1);
    for (int i = nFirst; i <= nLast; ++i) {
        if (dx != 0) WriteRaw(i, kAxisX, StepRaw(m_X.m_nType, ReadRaw(i, kAxisX, 0), dx));
        if (dy != 0) WriteRaw(i, kAxisY, StepRaw(m_Y.m_nType, ReadRaw(i, kAxisY, 0), dy));
    }
}

// Finds the table's length from the data: X is expected to fall or stay level along rising
// addresses, and the first rise marks the end. Raw X of 90, 60, 30, 80 gives a size of 3.
void CFuncRes::Normalize() {
    BeginChange();
    // The scan runs in rising address order whatever the signs of the steps.
    auto raw = [this](int i, const FuncAxis& axis) {
        const int addr =
            Geometry::ToAddress(static_cast<__int128>(axis.m_nAddress) +
                                static_cast<__int128>(i) * Geometry::Abs(axis.m_nStep));
        return m_pMem ? m_pMem->ReadValue(addr, axis.m_nType, 0) : 0;
    };
    int nMin = INT_MAX, nMax = INT_MIN;
    int i = 0;
    int x = raw(0, m_X), y = raw(0, m_Y);
    for (;;) {
        nMin = std::min(nMin, y);
        nMax = std::max(nMax, y);
        // i is counted before the next pair is read, so that pair enters the minimum and maximum
        // only if the loop goes on. Without a rise the scan ends at 49 points.
        ++i;
        const int xPrev = x;
        x = raw(i, m_X);
        y = raw(i, m_Y);
        if (x > xPrev || i > 48) break;
    }
    m_nSize = i;
    if (nMin != nMax) SetRangeFromRaw(m_Y, nMin, nMax);
    SendHint(HINT_FUNC_CHANGED, this);
}

void CFuncRes::AutoScale() {
    BeginChange();
    const int n = std::max(PointCount(), 1);
    // Raw values are ordered by the X they stand for (a float's bit pattern is not).
    auto below = [](const FuncAxis& axis, int64_t a, int64_t b) {
        return RawToX(axis.m_nType, a) < RawToX(axis.m_nType, b);
    };
    int64_t nMin = ReadRaw(0, kAxisY, 0), nMax = nMin;
    for (int i = 0; i < n; ++i) {
        const int64_t y = ReadRaw(i, kAxisY, 0);
        if (below(m_Y, y, nMin)) nMin = y;
        if (below(m_Y, nMax, y)) nMax = y;
    }
    if (nMin != nMax) SetRangeFromRaw(m_Y, nMin, nMax);

    // The X range skips repeated end values (filler such as 0xFFFF at the ends).
    int64_t e = ReadRaw(0, kAxisX, 0);
    // e becomes the first value that differs from point 0 and f, from the other end, the first
    // that differs from the last point. For X of 255, 255, 80, 50, 20, 0, 0 they are 80 and 20. If
    // the points share one value, e and f stay equal and the X range is left as it was.
    for (int i = 1; i < n; ++i)
        if (int64_t v = ReadRaw(i, kAxisX, 0); v != e) {
            e = v;
            break;
        }
    int64_t f = ReadRaw(n - 1, kAxisX, 0);
    for (int i = n - 2; i >= 0; --i)
        if (int64_t v = ReadRaw(i, kAxisX, 0); v != f) {
            f = v;
            break;
        }
    const int64_t lo = below(m_X, f, e) ? f : e, hi = below(m_X, f, e) ? e : f;
    if (lo != hi) {
        m_X.m_dMin = m_X.ToEng(lo);
        m_X.m_dMax = m_X.ToEng(hi);
        const double d = (m_X.m_dMax - m_X.m_dMin) * 0.1;
        m_X.m_dMin -= d;
        m_X.m_dMax += d;
        // The widened range is held within the X values of the first and last point; a falling
        // table has these in reverse order, hence the swap.
        double u = m_X.ToEng(ReadRaw(0, kAxisX, 0));
        double v = m_X.ToEng(ReadRaw(n - 1, kAxisX, 0));
        if (u > v) std::swap(u, v);
        m_X.m_dMin = std::max(m_X.m_dMin, u);
        m_X.m_dMax = std::min(m_X.m_dMax, v);
    }
    SendHint(HINT_FUNC_CHANGED, this);
}

// Marks the bytes the points occupy. The flag is OR-ed in, so bits already set there stay.
void CFuncRes::MarkUsage() const {
    if (!m_pMem) return;
    std::vector<uint8_t>& usage = m_pMem->m_pUsage;
    const long long size = static_cast<long long>(usage.size());
    const int n = PointCount();
    for (const FuncAxis* axis : {&m_X, &m_Y}) {
        const long long step = Geometry::Abs(axis->m_nStep);
        if (step == 0) continue;
        const int nBytes = DataTypeCodes::AccessWidth(axis->m_nType);
        for (int i = 0; i < n; ++i) {
            const long long p = axis->m_nAddress + i * step;
            // p grows with i, so no later point can be inside; a negative p is left to the test
            // per byte.
            if (p >= size) break;
            for (int b = 0; b < nBytes; ++b)
                if (p + b >= 0 && p + b < size) usage[static_cast<size_t>(p + b)] |= USAGE_FUNC;
        }
    }
}

std::unique_ptr<CResource> MakeFunc(CMemorySet* pMem) {
    return std::make_unique<CFuncRes>(pMem);
}

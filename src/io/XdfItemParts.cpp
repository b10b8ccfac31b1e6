/*
 * Turns the numbers and texts an XDF item carries into image offsets, type codes, byte steps,
 * formats and storable texts, with the header's defaults for what an item leaves out.
 * LabelsFromMemory chains most of the other functions: offset, element and stride first, then
 * scaling and format, and it reads the image only once the whole span is known to fit.
 */
#include "io/XdfItemParts.h"

#include "base/MemorySet.h"
#include "resources/RawConversion.h"
#include "resources/Scaling.h"
#include "resources/ValueFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr long long kFlagSigned = 0x01;
constexpr long long kFlagLsbFirst = 0x02;
constexpr long long kFlagColumnMajor = 0x04;
constexpr long long kFlagFloat = 0x10000;
constexpr int kMaxDecimals = 15;

// UTF-8 bytes of the form 10xxxxxx continue a character, so a text cut in front of one would end
// in half a character.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

// With a base of 0x8000 to subtract, address 0x8010 gives offset 0x10. The result may still be
// negative or past the image, so callers compare it with the image size.
std::optional<long long> ImageOffset(long long nAddress, const XdfHeader& header) {
    long long out = 0;
    const bool overflow = header.bSubtract
                              ? __builtin_sub_overflow(nAddress, header.nBaseOffset, &out)
                              : __builtin_add_overflow(nAddress, header.nBaseOffset, &out);
    if (overflow) return std::nullopt;
    return out;
}

bool ResolveElement(const XdfEmbedded& data, const XdfHeader& header, XdfElement& element,
                    std::string& strWhy) {
    const long long bits = data.nSizeBits.value_or(header.nDefaultSizeBits.value_or(8));
    bool bSigned = header.bDefaultSigned.value_or(false);
    bool bLsbFirst = header.bDefaultLsbFirst.value_or(false);
    bool bFloat = header.bDefaultFloat.value_or(false);
    element.bColumnMajor = false;
    // The block's flags replace all three header defaults together: flags of 0 mean unsigned, most
    // significant byte first and integer, even where the header says otherwise.
    if (data.nFlags) {
        const long long f = *data.nFlags;
        bSigned = (f & kFlagSigned) != 0;
        bLsbFirst = (f & kFlagLsbFirst) != 0;
        bFloat = (f & kFlagFloat) != 0;
        element.bColumnMajor = (f & kFlagColumnMajor) != 0;
    }
    if (bFloat) {
        if (bits != 32) {
            strWhy = "floating-point values of " + std::to_string(bits) + " bits";
            return false;
        }
        element.nBytes = 4;
        element.nType = bLsbFirst ? 0x64 : 0x44;
        return true;
    }
    if (bits != 8 && bits != 16 && bits != 32) {
        strWhy = "elements of " + std::to_string(bits) + " bits";
        return false;
    }
    element.nBytes = static_cast<int>(bits / 8);
    // The low digit is the byte count, 0x20 marks least significant byte first and 0x10 a signed
    // value: signed 16 bits, LSB first, gives 0x02 | 0x20 | 0x10 = 0x32. A single byte has no
    // order and never gets 0x20.
    element.nType = element.nBytes == 1 ? 0x01 : element.nBytes | (bLsbFirst ? 0x20 : 0x00);
    if (bSigned) element.nType |= 0x10;
    return true;
}

bool StrideBytes(long long nBits, int nDefault, int nImageSize, int& nBytes, std::string& strWhy) {
    if (nBits == 0) {
        nBytes = nDefault;
        return true;
    }
    if (nBits % 8 != 0) {
        strWhy = "a stride of " + std::to_string(nBits) + " bits is not whole bytes";
        return false;
    }
    const long long bytes = nBits / 8;
    // Negative strides pass down to minus the image size. The bound also keeps the cast to int
    // below from losing bits.
    if (bytes > nImageSize || bytes < -static_cast<long long>(nImageSize)) {
        strWhy = "a stride of " + std::to_string(nBits) + " bits reaches beyond the image";
        return false;
    }
    nBytes = static_cast<int>(bytes);
    return true;
}

XdfScaling AxisScaling(const XdfAxis& axis) {
    if (axis.math.bLinksOtherItems) {
        XdfScaling s;
        s.strWhy = "uses another item's value";
        return s;
    }
    return ScalingOfEquation(axis.math.strEquation, axis.math.valueVars);
}

std::string AxisFormat(const XdfAxis& axis, const XdfHeader& header, const XdfScaling& scaling,
                       int nBytes) {
    if (!scaling.bExact) return "%.0f";
    const long long output = axis.nOutputType.value_or(header.nDefaultOutputType.value_or(1));
    // Hexadecimal digits show the stored value itself, so they are used only where the conversion
    // leaves it unchanged.
    const bool unconverted =
        scaling.nFormula == 0 && scaling.dScale == 1.0 && scaling.dOffset == 0.0;
    if (output == 3 && unconverted) return nBytes == 4 ? "%08X" : nBytes == 2 ? "%04X" : "%02X";
    const auto decimals = axis.nDecimals ? axis.nDecimals : header.nDefaultDecimals;
    if (!decimals) return kDefaultValueFormat;
    // The clamp keeps the format usable whatever the file holds: 40 decimals become "%.15f", -2
    // become "%.0f".
    return "%." + std::to_string(std::clamp<long long>(*decimals, 0, kMaxDecimals)) + "f";
}

void EngineeringRange(int nType, const XdfScaling& scaling, double& dLo, double& dHi) {
    const RawLimits limits = RawLimitsOf(nType);
    const bool isFloat = DataTypeCodes::IsFloat(nType);
    const double top = 3.4028234663852886e38; // the largest finite float
    std::vector<double> xs = {isFloat ? -top : static_cast<double>(limits.nMin),
                              isFloat ? top : static_cast<double>(limits.nMax)};
    // The reciprocal formulas peak next to zero.
    if (scaling.nFormula == 3 || scaling.nFormula == 7) {
        // The two ends of the raw range miss that peak, so the integers next to zero are tried
        // too, -1 only where the type has negative values.
        xs.push_back(1);
        if (limits.nMin < 0 || isFloat) xs.push_back(-1);
    }
    dLo = HUGE_VAL;
    dHi = -HUGE_VAL;
    for (double x : xs) {
        const double e =
            scaling.bExact ? FormulaToEng(x, scaling.nFormula, scaling.dScale, scaling.dOffset) : x;
        // A falling conversion turns the lowest raw value into the highest result, so every point
        // goes through both min and max. A NaN fails the comparison and leaves the bounds as they
        // were.
        dLo = std::min(dLo, e);
        dHi = std::max(dHi, e);
    }
}

bool FitDefinitionText(std::string& strText) {
    std::string text = strText;
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) c = ' ';
    }
    if (text.size() > kMaxDefinitionText) {
        // Three bytes are set aside for the dots. The cut then moves back to the start of a
        // character, so the result can be a few bytes below the limit.
        size_t cut = kMaxDefinitionText - 3;
        while (cut > 0 && IsContinuationByte(text[cut]))
            --cut;
        text.resize(cut);
        text += "...";
    }
    text = CTokenFile::StorableText(text);
    // Compares the final text with the one passed in, because callers count the changed texts from
    // this result.
    if (text == strText) return false;
    strText = std::move(text);
    return true;
}

std::string JoinLabels(const std::vector<std::string>& labels, size_t& nKept) {
    std::string out;
    nKept = 0;
    for (const std::string& label : labels) {
        std::string text = label;
        FitDefinitionText(text);
        std::replace(text.begin(), text.end(), '|', '/');
        // The separator is counted by nKept, not by whether out is empty, since the first label
        // may be empty: "" and "A" join to "|A".
        const size_t need = out.size() + (nKept > 0 ? 1 : 0) + text.size();
        // Stops at the first label that does not fit instead of trying shorter ones after it, so
        // the kept labels stay at their own positions.
        if (need > kMaxDefinitionText) break;
        if (nKept > 0) out += '|';
        out += text;
        ++nKept;
    }
    return out;
}

std::vector<std::string> LabelsFromMemory(const XdfAxis& axis, const XdfHeader& header,
                                          const CMemorySet& mem, long long nCount) {
    std::vector<std::string> labels;
    if (!axis.data.nAddress || nCount < 1 || nCount > kMaxAxisCount) return labels;
    XdfElement element;
    std::string why;
    int step = 0;
    const auto offset = ImageOffset(*axis.data.nAddress, header);
    // The order matters: ResolveElement fills element.nBytes, which StrideBytes takes as the step
    // when the axis gives no stride.
    if (!offset || !ResolveElement(axis.data, header, element, why) ||
        !StrideBytes(axis.data.nMajorStrideBits, element.nBytes, mem.m_nSize, step, why) ||
        step == 0)
        return labels;
    if (*offset < 0 || *offset >= mem.m_nSize) return labels;
    // The last byte read, in 64 bits: 8 values of 2 bytes, 2 bytes apart from 0x100, end at 0x100
    // + 14 + 1 = 0x10F.
    const long long last = *offset + std::llabs(step) * (nCount - 1) + element.nBytes - 1;
    if (last >= mem.m_nSize) return labels;
    const XdfScaling scaling = AxisScaling(axis);
    const std::string format = AxisFormat(axis, header, scaling, element.nBytes);
    for (long long i = 0; i < nCount; ++i) {
        // The address is the lowest one; a negative stride numbers from the other end.
        const long long k = step < 0 ? nCount - 1 - i : i;
        // For 4 values with a step of -2 from 0x100, the first label is read at 0x106 and the last
        // at 0x100.
        const int at = static_cast<int>(*offset + std::llabs(step) * k);
        const double x = RawToX(element.nType, mem.ReadValue(at, element.nType, 0));
        const double value =
            scaling.bExact ? FormulaToEng(x, scaling.nFormula, scaling.dScale, scaling.dOffset) : x;
        std::string text = FormatValue(format, value);
        // Drops leading blanks of the formatted number; a text of blanks alone becomes empty.
        text.erase(0, text.find_first_not_of(' '));
        labels.push_back(text);
    }
    return labels;
}

#include "io/TunerConfig.h"

#include "io/ScanText.h"

#include <algorithm>
#include <string_view>

uint8_t UnscrambleConfigByte(uint8_t nByte, size_t, size_t) {
    return nByte;
}

std::string DecodeTunerBody(const std::vector<uint8_t>& file, ConfigUnscrambler unscramble) {
    if (file.size() <= kTunerHeaderBytes) return {};
    std::string body(file.begin() + kTunerHeaderBytes, file.end());
    std::reverse(body.begin(), body.end());
    const size_t length = body.size();
    for (size_t k = 0; k < length; ++k)
        body[k] = static_cast<char>(unscramble(static_cast<uint8_t>(body[k]), k, length));
    return body;
}

namespace {

// Lines end at the first byte below 32; the run of such bytes after a line is skipped. A
// last line with no control byte after it is not taken.
std::vector<std::string_view> SplitLines(std::string_view body) {
    std::vector<std::string_view> lines;
    size_t pos = 0;
    auto isControl = [&](size_t i) { return static_cast<unsigned char>(body[i]) < 32; };
    while (pos < body.size()) {
        const size_t start = pos;
        while (pos < body.size() && !isControl(pos))
            ++pos;
        if (pos >= body.size()) break;
        lines.push_back(body.substr(start, pos - start));
        while (pos < body.size() && isControl(pos))
            ++pos;
    }
    return lines;
}

bool ScanInt(CScanText& scan, int& nField) {
    long long v = 0;
    if (!scan.ReadInt(v)) return false;
    nField = LowInt(v);
    return true;
}

} // namespace

TunerItemRecord ParseTunerItemLine(std::string_view line) {
    TunerItemRecord r;
    CScanText scan(line);
    // Conversions in field order; the first that fails ends the line, as a formatted read.
    int* const middle[] = {&r.nRows,        &r.nCols,    &r.nElementSize, &r.nSigned,
                           &r.nBinaryPoint, &r.nField10, &r.nYSigned,     &r.nYBinaryPoint,
                           &r.nField13,     &r.nColLink, &r.nRowLink};
    if (!ScanInt(scan, r.nNumber) || !ScanInt(scan, r.nAddress) || !scan.ReadWord(23, r.strId) ||
        !scan.ReadWord(63, r.strName))
        return r;
    for (int* p : middle)
        if (!ScanInt(scan, *p)) return r;
    if (!scan.ReadWord(23, r.strText1) || !scan.ReadWord(23, r.strText2) ||
        !scan.ReadWord(23, r.strText3))
        return r;
    ScanInt(scan, r.nField19);
    return r;
}

bool ParseTunerBody(const std::string& body, std::vector<TunerItemRecord>& records) {
    records.clear();
    const std::vector<std::string_view> lines = SplitLines(body);
    if (lines.empty()) return false;
    // "%i %31s %i": only the count is used.
    CScanText first(lines[0]);
    long long count = 0;
    if (!first.ReadInt(count) || LowInt(count) <= 0) return false;
    const size_t items = std::min(static_cast<size_t>(LowInt(count) - 1), lines.size() - 1);
    records.reserve(items);
    for (size_t i = 1; i <= items; ++i)
        records.push_back(ParseTunerItemLine(lines[i]));
    return true;
}

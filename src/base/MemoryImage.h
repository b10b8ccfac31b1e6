#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An RGB colour as the slot records and views keep it: red, green, blue.
struct CRgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const CRgb&) const = default;
};

// One memory slot record. The record travels whole (buffer, path, colour, number, pen)
// when slots are rearranged, so an image keeps its colour and pen.
struct CMemoryImage {
    std::vector<uint8_t> m_pData; // m_nSize bytes; empty when the slot holds no image
    std::string m_strPath;
    int m_nFileSize = 0;
    CRgb m_crColor;
    int m_nNumber = 1;   // the record's own number 1..8
    int m_nPenWidth = 1; // pixels
    int m_nPenStyle = 0; // 0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot
};

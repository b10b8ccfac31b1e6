#pragma once

#include "base/TokenFile.h"
#include "document/OrvelDoc.h"
#include "io/XdfEquation.h"
#include "io/XdfImport.h"
#include "resources/ChecksumRes.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "resources/Scaling.h"
#include "resources/ValueFormat.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

// Shared by the XDF import tests: the hand-made files, an image whose byte i holds i, and
// finding the items an import made by name.
inline std::string XdfTestFile(const std::string& name) {
    return TARVELO_TEST_DATA "/../xdf/" + name;
}

inline std::vector<uint8_t> ReadTestBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A document with one image of nSize bytes, byte i holding i & 0xFF.
inline void LoadRampImage(COrvelDoc& doc, int nSize = 256) {
    uint8_t* p = doc.AddImage(nSize);
    for (int i = 0; i < nSize; ++i)
        p[i] = static_cast<uint8_t>(i);
}

// The first item of a list (a document's list of one kind, or a vector of items) so named.
template <class List> auto FindByName(const List& list, const std::string& name) {
    using T = std::remove_pointer_t<decltype((*list.begin()).get())>;
    for (const auto& p : list)
        if (p->m_strName == name) return static_cast<const T*>(p.get());
    return static_cast<const T*>(nullptr);
}

// Values as the batch front end's show prints them.
inline std::string ParamText(const CParamRes& p) {
    return p.DisplayText(0);
}
inline std::string FuncPointText(const CFuncRes& f, int i) {
    return FormatValue(f.m_X.m_strFormat, f.GetEng(f.PointAddress(i, 0), 0, 0)) + "," +
           FormatValue(f.m_Y.m_strFormat, f.GetEng(f.PointAddress(i, 1), 1, 0));
}
inline std::string MapRowText(const CMapRes& m, int r) {
    std::string out;
    for (int c = 0; c < m.m_nCols; ++c)
        out += (c ? "," : "") + FormatValue(m.m_strFormat, m.GetEng(m.CellAddress(c, r), 0));
    return out;
}

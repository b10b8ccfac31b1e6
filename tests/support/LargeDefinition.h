/*
 * Fills a document with an image, parameters, maps, functions and one checksum, in that order. The
 * random-looking choices come from one generator with a fixed seed, shared by the small lambdas
 * that pick a format, a type or an address. The order and number of draws are therefore part of
 * the result: one draw added, dropped or moved changes the items after it, and with them the
 * golden outputs.
 */
#pragma once

// A deterministic project of 100 000 items over a 112 KiB image, for the golden outputs of
// the text exports and for their benchmarks: parameters, maps and functions of every data
// type, safe and unsafe FORMAT texts, units or none, items reaching past the image.
#include "document/OrvelDoc.h"
#include "resources/ChecksumRes.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"

#include <cstdint>
#include <string>

namespace LargeDefinition {

constexpr int kImageSize = 112 * 1024;
constexpr int kParams = 40000, kMaps = 30000, kFuncs = 30000;

// Maps take 1..nMaxCols x 1..nMaxRows cells.
inline void Fill(COrvelDoc& doc, int nMaxCols = 12, int nMaxRows = 10) {
    uint8_t* pImage = doc.AddImage(kImageSize);
    uint32_t state = 12345;
    auto next = [&state] {
        // Unsigned arithmetic wraps modulo 2^32, as the sequence needs. The low bits of such a
        // generator repeat quickly, so the lowest eight are dropped.
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    // Runs of repeated bytes (as calibrations have) between stretches of noise.
    for (int i = 0; i < kImageSize; ++i)
        pImage[i] =
            (i / 512) % 3 == 0 ? static_cast<uint8_t>(i / 64) : static_cast<uint8_t>(next());
    static const char* const kFormats[] = {"%3.2f", "%5.1f %%",  "%d", "%x",     "%s",    "%n",
                                           "%999f", "%.0f rpm",  "%e", "%-8.3g", "%+05i", "",
                                           "%.30f", "deg %4.1f", "%%", "%lf"};
    static const int kTypes[] = {0x01, 0x11, 0x02, 0x22, 0x12, 0x32};
    auto format = [&] { return kFormats[next() % (sizeof kFormats / sizeof *kFormats)]; };
    auto type = [&] { return kTypes[next() % 6]; };
    // nSpan is the number of bytes to leave room for and must be below kImageSize. Apart from the
    // two special cases the whole span fits: 240 bytes start at 114447 at the latest.
    auto address = [&](int nSpan) {
        const uint32_t r = next();
        if (r % 97 == 0) return kImageSize - 3;   // reaching past the end
        if (r % 89 == 0) return kImageSize + 100; // wholly outside
        return static_cast<int>(r % static_cast<uint32_t>(kImageSize - nSpan));
    };
    for (int i = 0; i < kParams; ++i) {
        CParamRes* p = doc.AddParam();
        p->m_strName = "Param " + std::to_string(i);
        p->m_strId = "P" + std::to_string(i);
        p->m_nAddress = address(2);
        p->m_nType = type();
        p->m_strFormat = format();
        p->m_dScale = 0.5 + static_cast<double>(next() % 100) / 8.0;
        p->m_dOffset = static_cast<double>(next() % 50) - 25.0;
        p->m_nFormula = static_cast<int>(next() % 8);
    }
    for (int i = 0; i < kMaps; ++i) {
        CMapRes* m = doc.AddMap();
        m->m_strName = "Map " + std::to_string(i);
        m->m_strId = "M" + std::to_string(i);
        m->m_strUnits = i % 3 ? "kPa" : "";
        m->m_nType = type();
        const int nWidth = m->m_nType & 0x0F;
        m->m_nCols = 1 + static_cast<int>(next() % static_cast<uint32_t>(nMaxCols));
        m->m_nRows = 1 + static_cast<int>(next() % static_cast<uint32_t>(nMaxRows));
        // Cells are packed row by row: 2-byte cells in 12 columns give a row step of 24, and 10
        // rows a span of 240. The size is drawn before the address, which needs that span.
        m->m_nColStep = nWidth;
        m->m_nRowStep = nWidth * m->m_nCols;
        m->m_nAddress = address(m->m_nRowStep * m->m_nRows);
        m->m_strFormat = format();
        m->m_dScale = 0.25 * static_cast<double>(1 + next() % 8);
        m->m_dOffset = -40.0;
        m->m_dMin = 0.0;
        m->m_dMax = 255.0;
    }
    for (int i = 0; i < kFuncs; ++i) {
        CFuncRes* f = doc.AddFunc();
        f->m_strName = "Function " + std::to_string(i);
        f->m_strId = "F" + std::to_string(i);
        const int nType = next() % 2 ? 0x01 : 0x22;
        const int nWidth = nType & 0x0F;
        f->m_nSize = 2 + static_cast<int>(next() % 15);
        f->m_X.m_nType = f->m_Y.m_nType = nType;
        // X and Y values alternate: with 2-byte values X lies at offsets 0, 4, 8 and Y at 2, 6,
        // 10.
        f->m_X.m_nStep = f->m_Y.m_nStep = 2 * nWidth;
        f->m_X.m_nAddress = address(2 * nWidth * f->m_nSize);
        f->m_Y.m_nAddress = f->m_X.m_nAddress + nWidth;
        f->m_X.m_strFormat = format();
        f->m_Y.m_strFormat = format();
        f->m_Y.m_dScale = 0.1;
    }
    doc.AddChecksum()->m_strName = "Checksum"; // never exported
}

} // namespace LargeDefinition

#pragma once

#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "resources/ResourceKind.h"
#include "resources/Scaling.h"

// Calls visit(offset, bytes) for every value the item holds: the bytes it owns.
template <typename Visit>
void ForEachItemValue(ResourceKind kind, const CResource* p, Visit visit) {
    switch (kind) {
    case ResourceKind::Param: {
        const auto* param = static_cast<const CParamRes*>(p);
        visit(param->m_nAddress, DataTypeCodes::AccessWidth(param->m_nType));
        break;
    }
    case ResourceKind::Map: {
        const auto* map = static_cast<const CMapRes*>(p);
        const int width = DataTypeCodes::AccessWidth(map->m_nType);
        for (int r = 0, nRows = map->ShownRows(); r < nRows; ++r)
            for (int c = 0, nCols = map->ShownCols(); c < nCols; ++c) {
                const int addr = map->CellAddress(c, r);
                if (addr >= 0) visit(addr, width);
            }
        break;
    }
    case ResourceKind::Func: {
        const auto* func = static_cast<const CFuncRes*>(p);
        for (int axis : {CFuncRes::kAxisX, CFuncRes::kAxisY}) {
            const int width = DataTypeCodes::AccessWidth(func->AxisOf(axis).m_nType);
            for (int i = 0, n = func->PointCount(); i < n; ++i) {
                const int addr = func->PointAddress(i, axis);
                if (addr >= 0) visit(addr, width);
            }
        }
        break;
    }
    case ResourceKind::Checksum:
    case ResourceKind::Patch:
        break;
    }
}

class COrvelDoc;
// The first parameter, map or function (in that order) holding the byte at nOffset of the
// image; nullptr when none does.
const CResource* ItemHoldingOffset(const COrvelDoc& doc, long long nOffset);

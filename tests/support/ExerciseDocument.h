#pragma once

// Runs every item operation a view, an export or the batch front end runs, on whatever a
// reader made of outside input; shared by the fuzz test and the fuzz targets.
#include "document/OrvelDoc.h"
#include "resources/ChecksumRes.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "resources/ResourceDialogs.h"
#include "resources/ValueFormat.h"

#include <vector>

// Every operation a view, an export or the batch front end runs on the items.
inline void ExerciseDocument(COrvelDoc& doc) {
    CScriptedValueDialogs dialogs;
    doc.m_bUsageValid = false;
    doc.BuildUsageMap();
    doc.UpdateChecksums();
    for (const auto& p : doc.m_Params) {
        (void)p->DisplayText(0);
        dialogs.m_Values = {1.0};
        p->EnterValue(dialogs);
    }
    for (const auto& m : doc.m_Maps) {
        m->ResolveLabelLinks(
            [&](const std::string& id) -> const CFuncRes* { return doc.FindFuncById(id); });
        const int nCols = m->ShownCols(), nRows = m->ShownRows();
        std::vector<double> values(static_cast<size_t>(nCols) * nRows);
        m->FillValues(0, values.data(), nCols);
        if (!values.empty()) (void)FormatValue(m->m_strFormat, values.back());
        (void)m->LabelPositions(true);
        (void)m->LabelPositions(false);
        for (int a :
             {-1, 0, m->m_nAddress, m->m_nAddress ^ 1, doc.m_nSize - 1, doc.m_nSize, 0x7FFFFFFF}) {
            int c = 0, r = 0;
            m->CellFromAddress(a, c, r);
        }
        m->CopyBlock(0, 3, 0, 3, 0);
        m->PasteBlock(0, 3, 0, 3);
        dialogs.m_Scales = {ScaleRequest{}};
        m->ScaleBlock(0, 2, 0, 2, dialogs);
        BlendRequest blend;
        dialogs.m_Blends = {blend};
        m->BlendBlock(0, 2, 0, 2, dialogs);
        m->FlipCols();
        m->ExchangeRowsCols();
    }
    for (const auto& g : doc.m_Funcs) {
        std::vector<double> x(static_cast<size_t>(g->PointCount())), y(x.size());
        g->FillValues(x.data(), y.data(), 0);
        for (int a : {-1, 0, g->m_X.m_nAddress, g->m_Y.m_nAddress ^ 1, 0x7FFFFFFF}) {
            int i = 0, axis = 0;
            g->PointFromAddress(a, i, axis);
        }
        g->CopyPoints(0, 5, 0);
        g->PastePoints(0, 5);
    }
    doc.AutoScaleAll();
    doc.NormalizeAll();
    doc.SortByName();
    doc.DeleteDuplicates();
}

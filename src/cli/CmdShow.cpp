// tarvelo-cli show ITEM: an item in engineering units for every loaded slot.
#include "cli/CliItems.h"
#include "cli/CliSession.h"
#include "resources/ChecksumRes.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "resources/PatchRes.h"
#include "resources/ValueFormat.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The text comes from DisplayText for each slot, and the units are added only when there are any,
// so a parameter without units leaves no trailing blank.
void ShowParam(const COrvelDoc& doc, const CParamRes& p) {
    for (int slot = 0; slot < doc.m_nCount; ++slot) {
        std::string line = std::to_string(slot + 1) + ": " + p.DisplayText(slot);
        if (!p.m_strUnits.empty()) line += " " + p.m_strUnits;
        std::printf("%s\n", line.c_str());
    }
}

// A map whose geometry shows no cells (a count below 1, a step of 0) prints only the
// headings; cells past the image show the value of raw 0.
void ShowMap(const COrvelDoc& doc, const CMapRes& m) {
    const int nCols = m.ShownCols(), nRows = m.ShownRows();
    // One buffer serves every slot and is refilled on each pass. Both counts are converted before
    // the multiplication so that the product is formed in size_t and not in int.
    std::vector<double> values(static_cast<size_t>(nCols) * static_cast<size_t>(nRows));
    for (int slot = 0; slot < doc.m_nCount; ++slot) {
        std::printf("memory %d\n", slot + 1);
        // The last argument is the distance between rows in the buffer, so cell (c, r) lies at c +
        // r * nCols: with 4 columns, column 2 of row 1 is index 6. The reading loop must use the
        // same layout.
        m.FillValues(slot, values.data(), nCols);
        for (int r = 0; r < nRows; ++r) {
            std::string line;
            for (int c = 0; c < nCols; ++c) {
                // The comma goes before every value but the first, so a row has no trailing comma.
                if (c) line += ',';
                line += FormatValue(
                    m.m_strFormat, values[static_cast<size_t>(c) + static_cast<size_t>(r) * nCols]);
            }
            std::printf("%s\n", line.c_str());
        }
    }
}

// Point i is the pair x[i], y[i]; one FillValues call fills both arrays for a slot. Each axis is
// printed with its own format. A function without points prints only the headings.
void ShowFunc(const COrvelDoc& doc, const CFuncRes& f) {
    const int n = f.PointCount();
    std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    for (int slot = 0; slot < doc.m_nCount; ++slot) {
        std::printf("memory %d\n", slot + 1);
        f.FillValues(x.data(), y.data(), slot);
        for (int i = 0; i < n; ++i)
            std::printf("%s,%s\n", FormatValue(f.m_X.m_strFormat, x[i]).c_str(),
                        FormatValue(f.m_Y.m_strFormat, y[i]).c_str());
    }
}

// A patch: its state in every loaded slot, then its entries (the unit's address, the patch
// bytes and the original bytes or "-").
void ShowPatch(const COrvelDoc& doc, const CPatchRes& p) {
    for (int slot = 0; slot < doc.m_nCount; ++slot)
        std::printf("%d: %s\n", slot + 1, CPatchRes::StateText(p.StateIn(slot)));
    // The entries belong to the definition and not to a slot, so they are listed once after the
    // states.
    for (const PatchEntry& e : p.m_entries)
        std::printf("0x%04X %s %s\n", static_cast<unsigned>(doc.ShownAddress(e.nAddress)),
                    EncodePatchBytes(e.patch).c_str(),
                    e.HasOriginal() ? EncodePatchBytes(e.original).c_str() : "-");
}

// A checksum has one computed value (over memory 1) and its stored value.
void ShowChecksum(CChecksumRes& c) {
    // Compute has to run before m_nCalc is read, or the line would show whatever value the item
    // held before. That is why this function takes a non-const item while the others take const
    // ones.
    c.Compute();
    std::printf("computed 0x%04X\nstored 0x%04X\n", static_cast<unsigned>(c.m_nCalc),
                static_cast<unsigned>(c.ReadStored()));
}

// Having no image loaded is not refused here: the loops over the slots then simply print nothing
// for them. An unknown or ambiguous ITEM is reported with the text that FindCliItem provides.
int RunShow(const CliInvocation& invocation) {
    if (invocation.positional.size() != 1) return CliUsage("show", "show takes one ITEM");
    CliSession session;
    if (int rc = OpenCliProject(invocation, session)) return rc;
    const COrvelDoc& doc = *session.doc;
    const CliItem item = FindCliItem(doc, invocation.positional[0]);
    if (item.pItem == nullptr) return CliInputError(item.strError);
    // The kind decides which class the item is cast to, so each case must name the matching type.
    // There is no default: a new kind without a case here would print nothing and still return
    // kExitOk.
    switch (item.kind) {
    case ResourceKind::Param:
        ShowParam(doc, static_cast<CParamRes&>(*item.pItem));
        break;
    case ResourceKind::Map:
        ShowMap(doc, static_cast<CMapRes&>(*item.pItem));
        break;
    case ResourceKind::Func:
        ShowFunc(doc, static_cast<CFuncRes&>(*item.pItem));
        break;
    case ResourceKind::Checksum:
        ShowChecksum(static_cast<CChecksumRes&>(*item.pItem));
        break;
    case ResourceKind::Patch:
        ShowPatch(doc, static_cast<CPatchRes&>(*item.pItem));
        break;
    }
    return kExitOk;
}

const bool s_registered = RegisterCliCommand({
    .name = "show",
    .usage = "ITEM",
    .options = {},
    .run = RunShow,
    .summary = "print one item in engineering units for every loaded image",
    .description =
        "ITEM is an ID, or else a name; one that several items share is an input error that "
        "lists them. A parameter prints one line per slot (N: TEXT UNITS). A "
        "map prints, per slot, a line \"memory N\" and one line per row, its values separated by "
        "commas. A function prints, per slot, \"memory N\" and one x,y line per point.",
});

} // namespace

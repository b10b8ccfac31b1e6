// tarvelo-cli diff [--reference N] [--format text|tsv|json]: the items and the unowned byte
// ranges in which memory 1 differs from a reference slot, as the Differences view lists them.
#include "cli/CliItems.h"
#include "cli/CliSession.h"
#include "document/Differences.h"
#include "document/OrvelDoc.h"
#include "resources/Resource.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// One differing item with its cells already formatted as text, so that the three output formats
// show the same digits and PrintText can measure column widths before it prints.
struct DiffRow {
    std::string kind, id, name, count, change, percent;
};

// Gives six significant digits, so 1234567 becomes 1.23457e+06. An infinite or undefined value
// comes out as a word such as inf or nan, which JsonNumber looks for.
std::string Number(double d) {
    char text[40];
    std::snprintf(text, sizeof text, "%.6g", d);
    return text;
}

// The "-" for a value that is not finite is also a marker: PrintJson compares with exactly this
// text to write null, so both places must change together.
std::string Percent(double d) {
    if (!std::isfinite(d)) return "-";
    char text[40];
    std::snprintf(text, sizeof text, "%.2f", d);
    return text;
}

// An offset as the unit sees it (the definition's base offset added).
std::string Hex(const COrvelDoc& doc, int nOffset) {
    // The mask keeps 32 bits, so a shown address of -1 prints as 0xFFFFFFFF and not as sixteen
    // digits. Short values are padded to four digits, 0x1F to 0x001F. PrintJson does not come
    // through here and prints the unmasked address in decimal.
    char text[24];
    std::snprintf(text, sizeof text, "0x%04llX",
                  static_cast<unsigned long long>(doc.ShownAddress(nOffset) & 0xFFFFFFFF));
    return text;
}

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    // The loop variable is unsigned because with a signed char the bytes from 0x80 up would be
    // negative, fall under the 0x20 test and be escaped wrongly.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// JSON has no infinity: a change a formula cannot give as a number is null.
std::string JsonNumber(const std::string& text) {
    // A finite number from Number holds only digits, a sign, a point and an e, as in 1.5e+07,
    // whereas inf and nan both contain an n. Finding one of the two letters is therefore enough.
    return text.find_first_of("ni") == std::string::npos ? text : "null";
}

// Keeps the order of diff.Items() and leaves out the items without a differing value, so an empty
// result means that no item differs.
std::vector<DiffRow> ItemRows(CDifferences& diff) {
    std::vector<DiffRow> rows;
    for (const ItemDifference& d : diff.Items()) {
        if (d.nDiffering == 0) continue;
        rows.push_back({CliKindWord(d.kind), d.pItem->m_strId, d.pItem->m_strName,
                        std::to_string(d.nDiffering), Number(d.dMaxChange),
                        Percent(d.dMaxPercent)});
    }
    return rows;
}

void PrintTsv(const COrvelDoc& doc, CDifferences& diff) {
    for (const DiffRow& r : ItemRows(diff))
        std::printf("%s\t%s\t%s\t%s\t%s\t%s\n", r.kind.c_str(), r.id.c_str(), r.name.c_str(),
                    r.count.c_str(), r.change.c_str(), r.percent.c_str());
    // The last address is inclusive: a range shown from 0x0010 with length 4 ends at 0x0013, hence
    // the -1.
    for (const UnownedRange& u : diff.Unowned())
        std::printf("bytes\t%s\t%s\t%d\n", Hex(doc, u.nStart).c_str(),
                    Hex(doc, u.nStart + u.nLength - 1).c_str(), u.nLength);
}

void PrintText(const COrvelDoc& doc, CDifferences& diff) {
    const std::vector<DiffRow> rows = ItemRows(diff);
    // The starting widths are the lengths of the heading words (kind, ID, name, values, change),
    // so that a heading fits over shorter cells. The percent column comes last and needs no width.
    size_t wKind = 4, wId = 2, wName = 4, wCount = 6, wChange = 6;
    for (const DiffRow& r : rows) {
        wKind = std::max(wKind, r.kind.size());
        wId = std::max(wId, r.id.size());
        wName = std::max(wName, r.name.size());
        wCount = std::max(wCount, r.count.size());
        wChange = std::max(wChange, r.change.size());
    }
    // The * in a printf format takes an int, and passing a size_t there is undefined, so the
    // widths are converted first.
    const int nKind = static_cast<int>(wKind), nId = static_cast<int>(wId),
              nName = static_cast<int>(wName), nCount = static_cast<int>(wCount),
              nChange = static_cast<int>(wChange);
    if (!rows.empty()) {
        std::printf("%-*s  %-*s  %-*s  %*s  %*s  %s\n", nKind, "kind", nId, "ID", nName, "name",
                    nCount, "values", nChange, "change", "percent");
        for (const DiffRow& r : rows)
            std::printf("%-*s  %-*s  %-*s  %*s  %*s  %s\n", nKind, r.kind.c_str(), nId,
                        r.id.c_str(), nName, r.name.c_str(), nCount, r.count.c_str(), nChange,
                        r.change.c_str(), r.percent.c_str());
    }
    const std::vector<UnownedRange>& ranges = diff.Unowned();
    if (!ranges.empty()) {
        // The blank line separates the two tables and is left out when the ranges are the only
        // output.
        if (!rows.empty()) std::printf("\n");
        std::printf("%-8s  %-8s  %8s  %s\n", "first", "last", "length", "after");
        for (const UnownedRange& u : ranges)
            std::printf("%-8s  %-8s  %8d  %s\n", Hex(doc, u.nStart).c_str(),
                        Hex(doc, u.nStart + u.nLength - 1).c_str(), u.nLength,
                        u.pBefore ? u.pBefore->m_strName.c_str() : "");
    }
}

void PrintJson(const COrvelDoc& doc, CDifferences& diff) {
    // ReferenceSlot() counts from 0 while the user counts from 1, so slot index 1 is printed as 2,
    // the number --reference takes.
    std::printf("{\"reference\": %d, \"items\": [", diff.ReferenceSlot() + 1);
    // sep is empty until the first element is printed and a comma from then on. After the loop it
    // also tells whether there was an element: an empty array closes on the same line as [], a
    // filled one on a new line.
    const char* sep = "";
    for (const DiffRow& r : ItemRows(diff)) {
        std::printf(
            "%s\n  {\"kind\": %s, \"id\": %s, \"name\": %s, \"differing\": %s, \"change\": %s, "
            "\"percent\": %s}",
            sep, JsonString(r.kind).c_str(), JsonString(r.id).c_str(), JsonString(r.name).c_str(),
            r.count.c_str(), JsonNumber(r.change).c_str(),
            r.percent == "-" ? "null" : r.percent.c_str());
        sep = ",";
    }
    std::printf("%s], \"ranges\": [", *sep ? "\n" : "");
    sep = "";
    for (const UnownedRange& u : diff.Unowned()) {
        // The string JsonString returns lives until the end of the whole printf call, so its
        // c_str() may be passed directly but must not be kept in a variable.
        std::printf("%s\n  {\"first\": %lld, \"last\": %lld, \"length\": %d, \"after\": %s}", sep,
                    doc.ShownAddress(u.nStart), doc.ShownAddress(u.nStart + u.nLength - 1),
                    u.nLength, u.pBefore ? JsonString(u.pBefore->m_strName).c_str() : "null");
        sep = ",";
    }
    std::printf("%s]}\n", *sep ? "\n" : "");
}

// Checks the arguments first and opens the project only when they are all valid, so a usage error
// costs no loading.
int RunDiff(const CliInvocation& invocation) {
    if (!invocation.positional.empty()) return CliUsage("diff", "diff takes no arguments");
    // Zero-based: index 0 is memory 1, and the default 1 is the slot the user calls 2. A typed "2"
    // gives '2' - '1' = 1 in the same way.
    int nSlot = 1;
    if (invocation.Has("--reference")) {
        const std::string text = invocation.Value("--reference");
        // The length test comes first, so an empty value never reaches text[0] and "25" is refused
        // instead of being read as 2.
        if (text.size() != 1 || text[0] < '2' || text[0] > '8')
            return CliUsage("diff", "--reference takes 2 to 8");
        nSlot = text[0] - '1';
    }
    const std::string format = invocation.Value("--format", "text");
    if (format != "text" && format != "tsv" && format != "json")
        return CliUsage("diff", "--format takes text, tsv or json");
    CliSession session;
    if (int rc = OpenCliProject(invocation, session)) return rc;
    COrvelDoc& doc = *session.doc;
    // This can be tested only after loading, when m_nCount is known. With two images loaded index
    // 1 passes and index 2 is an input error. It has to precede the construction of CDifferences,
    // which is given the slot.
    if (nSlot >= doc.m_nCount) return CliInputError("Reference memory does not exist");
    CDifferences diff(doc, nSlot);
    if (format == "tsv")
        PrintTsv(doc, diff);
    else if (format == "json")
        PrintJson(doc, diff);
    else
        PrintText(doc, diff);
    return kExitOk;
}

// Registration happens in the initializer of this constant, during static initialization. RunDiff
// has internal linkage and is reached through the .run pointer stored here.
const bool s_registered = RegisterCliCommand({
    .name = "diff",
    .usage = "[--reference N] [--format text|tsv|json]",
    .options = {{"--reference", 1, "N", "the slot to compare memory 1 with, 2 to 8 (default 2)"},
                {"--format", 1, "text|tsv|json", "how the differences are printed (default text)"}},
    .run = RunDiff,
    .summary = "compare memory 1 with a reference image item by item",
    .description =
        "Compares memory 1 with slot N as the Differences view does. tsv prints one line per "
        "differing item, in list order: kind, ID, name, the number of differing values, the "
        "largest absolute change in engineering units and the largest relative change in "
        "percent (\"-\" where the reference value is 0), separated by tabs; then one line per "
        "differing byte range that belongs to no item, in address order: \"bytes\", the first "
        "and the last address (0x%04X, as the unit sees it: the definition's base offset added) "
        "and the length. text prints the same as an aligned table, "
        "json as {\"reference\": N, \"items\": [...], \"ranges\": [...]}.\n\n"
        "No differences print no lines (json: empty arrays). The exit code is 0 whether or not "
        "there are differences; a reference slot without an image is an input error.",
});

} // namespace

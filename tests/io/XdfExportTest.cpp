// The XDF export read back by the XDF import: the real definitions over their images come
// back item for item, every formula comes back exact, hostile texts come back equal.
#include "io/XdfExport.h"
#include "XdfTestKit.h"
#include "resources/PatchRes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <span>
#include <sstream>

namespace {

// Imports text over a fresh copy of image into doc.
void ImportText(COrvelDoc& doc, const std::string& image, const std::string& text,
                XdfImportReport& report) {
    // ASSERT leaves only this helper, so a caller goes on after a failed import; callers that
    // index into the result check the counts first.
    ASSERT_EQ(doc.LoadMemory(image), 0);
    // The span only views text, which must outlive the import call. The bytes come from memory,
    // and nothing here writes a file at the path given.
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()),
                                         text.size());
    ASSERT_EQ(ImportXdfBytes(doc, bytes, "/tmp/export.xdf", report), XDF_IMPORTED)
        << report.strError;
}

// Scale and offset are compared exactly, with no tolerance, because the exported equation has to
// carry each number in full.
void ExpectSameValues(const CValueDef& a, const CValueDef& b, const std::string& name) {
    EXPECT_EQ(a.m_nType, b.m_nType) << name;
    EXPECT_EQ(a.m_strUnits, b.m_strUnits) << name;
    EXPECT_EQ(a.m_strFormat, b.m_strFormat) << name;
    EXPECT_EQ(a.m_nFormula, b.m_nFormula) << name;
    EXPECT_EQ(a.m_dScale, b.m_dScale) << name;
    EXPECT_EQ(a.m_dOffset, b.m_dOffset) << name;
    EXPECT_EQ(a.m_strEquation, b.m_strEquation) << name;
    EXPECT_EQ(a.m_links, b.m_links) << name;
    // The pointers belong to two documents and would differ in any case, so only the presence of a
    // parsed equation is compared; its text is compared above.
    EXPECT_EQ(a.m_pEquation == nullptr, b.m_pEquation == nullptr) << name;
}

void ExpectSameItems(const COrvelDoc& a, const COrvelDoc& b) {
    // Equal counts are asserted first because the loops below advance the iterator of b once per
    // item of a and would otherwise run past its end.
    ASSERT_EQ(a.m_Params.size(), b.m_Params.size());
    ASSERT_EQ(a.m_Maps.size(), b.m_Maps.size());
    ASSERT_EQ(a.m_Funcs.size(), b.m_Funcs.size());
    ASSERT_EQ(a.m_Checksums.size(), b.m_Checksums.size());
    auto pb = b.m_Params.begin();
    for (const auto& p : a.m_Params) {
        const CParamRes& q = **pb++;
        EXPECT_EQ(p->m_strName, q.m_strName);
        EXPECT_EQ(p->m_strDescription, q.m_strDescription) << p->m_strName;
        EXPECT_EQ(p->m_categories, q.m_categories) << p->m_strName;
        EXPECT_EQ(p->m_nAddress, q.m_nAddress) << p->m_strName;
        EXPECT_EQ(p->m_nMask, q.m_nMask) << p->m_strName;
        ExpectSameValues(*p, q, p->m_strName);
    }
    auto mb = b.m_Maps.begin();
    for (const auto& m : a.m_Maps) {
        const CMapRes& n = **mb++;
        EXPECT_EQ(m->m_strName, n.m_strName);
        EXPECT_EQ(m->m_categories, n.m_categories) << m->m_strName;
        EXPECT_EQ(m->m_nAddress, n.m_nAddress) << m->m_strName;
        EXPECT_EQ(m->m_nCols, n.m_nCols) << m->m_strName;
        EXPECT_EQ(m->m_nRows, n.m_nRows) << m->m_strName;
        // With a single column the step leads to no other cell, so the two documents may differ in
        // it; the same holds for the step of a single row.
        if (m->m_nCols > 1) {
            EXPECT_EQ(m->m_nColStep, n.m_nColStep) << m->m_strName;
        }
        if (m->m_nRows > 1) {
            EXPECT_EQ(m->m_nRowStep, n.m_nRowStep) << m->m_strName;
        }
        EXPECT_EQ(m->m_strColLabels, n.m_strColLabels) << m->m_strName;
        EXPECT_EQ(m->m_strRowLabels, n.m_strRowLabels) << m->m_strName;
        EXPECT_EQ(m->m_strColUnits, n.m_strColUnits) << m->m_strName;
        EXPECT_EQ(m->m_strRowUnits, n.m_strRowUnits) << m->m_strName;
        // Only the presence of a link is compared. A link holds an item's ID, which the XDF file
        // has no room for, so the import may give the target another one.
        EXPECT_EQ(m->m_strColLink.empty(), n.m_strColLink.empty()) << m->m_strName;
        EXPECT_EQ(m->m_dMin, n.m_dMin) << m->m_strName;
        EXPECT_EQ(m->m_dMax, n.m_dMax) << m->m_strName;
        ExpectSameValues(*m, n, m->m_strName);
    }
    auto fb = b.m_Funcs.begin();
    for (const auto& f : a.m_Funcs) {
        const CFuncRes& g = **fb++;
        EXPECT_EQ(f->m_strName, g.m_strName);
        EXPECT_EQ(f->m_nSize, g.m_nSize) << f->m_strName;
        // Both axes go through the same checks: each pair holds pointers to one axis of f and the
        // matching axis of g.
        for (auto [x, y] : {std::pair{&f->m_X, &g.m_X}, std::pair{&f->m_Y, &g.m_Y}}) {
            EXPECT_EQ(x->m_nAddress, y->m_nAddress) << f->m_strName;
            EXPECT_EQ(x->m_nStep, y->m_nStep) << f->m_strName;
            EXPECT_EQ(x->m_dMin, y->m_dMin) << f->m_strName;
            EXPECT_EQ(x->m_dMax, y->m_dMax) << f->m_strName;
            ExpectSameValues(*x, *y, f->m_strName);
        }
    }
    ASSERT_EQ(a.ItemCount(ResourceKind::Patch), b.ItemCount(ResourceKind::Patch));
    for (size_t i = 0; i < a.ItemCount(ResourceKind::Patch); ++i) {
        // The cast relies on ItemAt returning an item of the kind asked for; the kind here and in
        // the count above must stay the same.
        const auto& p = *static_cast<const CPatchRes*>(a.ItemAt(ResourceKind::Patch, i));
        const auto& q = *static_cast<const CPatchRes*>(b.ItemAt(ResourceKind::Patch, i));
        EXPECT_EQ(p.m_strName, q.m_strName);
        EXPECT_EQ(p.m_strDescription, q.m_strDescription) << p.m_strName;
        EXPECT_EQ(p.m_categories, q.m_categories) << p.m_strName;
        EXPECT_EQ(p.m_entries, q.m_entries) << p.m_strName;
    }
    auto kb = b.m_Checksums.begin();
    for (const auto& k : a.m_Checksums) {
        const CChecksumRes& l = **kb++;
        EXPECT_EQ(k->m_strName, l.m_strName);
        EXPECT_EQ(k->m_strDescription, l.m_strDescription);
        EXPECT_EQ(k->m_nAddress, l.m_nAddress);
        EXPECT_EQ(k->m_nBegin, l.m_nBegin);
        EXPECT_EQ(k->m_nEnd, l.m_nEnd);
        EXPECT_EQ(k->m_nChkType, l.m_nChkType);
        EXPECT_EQ(k->m_nElemType, l.m_nElemType);
        EXPECT_EQ(k->m_bBalance, l.m_bBalance);
    }
}

// The first import is the reference, and its export is imported over the same image into a second
// document. The fixed flag and patch counts keep the comparison from passing when both sides lack
// the same items.
TEST(XdfExportTest, RealDefinitionsComeBackItemForItem) {
    const struct {
        const char* xdf;
        const char* image;
        size_t nFlags;
        size_t nPatches;
    } cases[] = {{"A1C_200702.xdf", "A1C.bin", 6, 5}, {"KID1_Test_XDF.xdf", "KID2.bin", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdf);
        const std::string image = std::string(TARVELO_FIXTURES "/images/") + c.image;
        COrvelDoc first;
        XdfImportReport report;
        ASSERT_EQ(first.LoadMemory(image), 0);
        ASSERT_EQ(ImportXdf(first, std::string(TARVELO_FIXTURES "/xdf/") + c.xdf, report),
                  XDF_IMPORTED);
        XdfExportReport exported;
        const std::string text = XdfDefinitionText(first, exported);
        // An empty list means that the export reports nothing it had to leave out or change.
        EXPECT_EQ(exported.lines, std::vector<std::string>{});
        size_t flags = 0;
        for (size_t at = text.find("<XDFFLAG>"); at != std::string::npos;
             at = text.find("<XDFFLAG>", at + 1))
            ++flags;
        EXPECT_EQ(flags, c.nFlags);
        EXPECT_EQ(first.ItemCount(ResourceKind::Patch), c.nPatches);
        COrvelDoc second;
        XdfImportReport again;
        ImportText(second, image, text, again);
        EXPECT_EQ(again.nSkipped, 0) << again.MessageText();
        ExpectSameItems(first, second);
        EXPECT_EQ(second.m_nAddressBase, first.m_nAddressBase);
    }
}

// Longs of both signs and orders, floats of both orders (a constant and a table): the type
// flags written for each come back as the same data types.
TEST(XdfExportTest, LongAndFloatTypesComeBackWithTheirFlags) {
    COrvelDoc first;
    LoadRampImage(first);
    XdfImportReport report;
    ASSERT_EQ(ImportXdf(first, XdfTestFile("words.xdf"), report), XDF_IMPORTED);
    XdfExportReport exported;
    const std::string text = XdfDefinitionText(first, exported);
    EXPECT_EQ(exported.lines, std::vector<std::string>{});
    // Comparing the two documents alone would pass if export and import shared one mistake about
    // the type flags, so the written attributes are checked as text too.
    for (const char* flags : {"mmedtypeflags=\"0x10000\" mmedaddress=\"0x40\" "
                              "mmedelementsizebits=\"32\"",
                              "mmedtypeflags=\"0x10002\" mmedaddress=\"0x40\"",
                              "mmedtypeflags=\"0x3\" mmedaddress=\"0x80\" "
                              "mmedelementsizebits=\"32\""})
        EXPECT_NE(text.find(flags), std::string::npos) << flags;
    COrvelDoc second;
    LoadRampImage(second);
    XdfImportReport again;
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()),
                                         text.size());
    ASSERT_EQ(ImportXdfBytes(second, bytes, "/tmp/x.xdf", again), XDF_IMPORTED);
    EXPECT_EQ(again.nSkipped, 0) << again.MessageText();
    ExpectSameItems(first, second);
}

// Every formula, with a Scale and Offset as a definition file keeps them (a multiplying
// Scale of 1 or more, as the import chooses), and the texts a file's markup would break
// (double quotes excepted: a definition file keeps them as apostrophes).
TEST(XdfExportTest, FormulasAndHostileTextsComeBackEqual) {
    COrvelDoc doc;
    LoadRampImage(doc, 4096);
    // The name with a ready-made entity must be escaped once more on writing, or it would come
    // back as a plain ampersand.
    const char* names[] = {"A & B",     "<tag>", "it's 'y' > z", "Drehzahl äöü °C",
                           "]]> &amp;", "plain", "six",          "seven"};
    const double scales[] = {2.5, 32768, 4, 100, 1.25, 10, 3, 50};
    for (int f = 0; f < 8; ++f) {
        CParamRes* p = doc.AddParam();
        p->m_strName = names[f];
        p->m_strUnits = std::string("u<") + names[f];
        p->m_strDescription = std::string("line & one\nline <two> ") + names[f];
        p->m_categories = {std::string("cat & ") + std::to_string(f % 2)};
        // Two bytes apart for two-byte values, so the parameters do not overlap.
        p->m_nAddress = 16 + 2 * f;
        p->m_nType = f % 2 ? 0x22 : 0x12;
        p->m_nFormula = f;
        // Rounding through AsStoredReal first gives the reals a definition file would keep, and
        // the exact comparison below then tests the equation text and not that rounding. For f = 0
        // the offset is -0.0, which compares equal to 0.
        p->m_dScale = AsStoredReal(scales[f]);
        p->m_dOffset = AsStoredReal(-1.5 * f);
        p->m_strFormat = "%." + std::to_string(f % 4) + "f";
    }
    XdfExportReport exported;
    const std::string text = XdfDefinitionText(doc, exported);
    // Formulas 2 and 6 convert as 0 and 4 do, and are read back as those.
    EXPECT_EQ(exported.lines.size(), 2u);
    COrvelDoc back;
    XdfImportReport report;
    // Another image than the ramp will do, since only definitions are compared and no cell values.
    ASSERT_EQ(back.LoadMemory(std::string(TARVELO_FIXTURES "/images/A1C.bin")), 0);
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()),
                                         text.size());
    ASSERT_EQ(ImportXdfBytes(back, bytes, "/tmp/x.xdf", report), XDF_IMPORTED) << report.strError;
    ASSERT_EQ(back.m_Params.size(), 8u) << report.MessageText();
    EXPECT_EQ(report.nRaw, 0);
    auto it = back.m_Params.begin();
    for (const auto& p : doc.m_Params) {
        const CParamRes& q = **it++;
        EXPECT_EQ(q.m_strName, p->m_strName);
        EXPECT_EQ(q.m_strUnits, p->m_strUnits);
        EXPECT_EQ(q.m_strDescription, p->m_strDescription);
        EXPECT_EQ(q.m_categories, p->m_categories);
        EXPECT_EQ(q.m_nAddress, p->m_nAddress);
        EXPECT_EQ(q.m_nType, p->m_nType);
        EXPECT_EQ(q.m_strFormat, p->m_strFormat);
        const int formula =
            p->m_nFormula == 2 || p->m_nFormula == 6 ? p->m_nFormula - 2 : p->m_nFormula;
        // The equation shows no difference between 2 and 0 or between 6 and 4, so the lower number
        // of each pair is expected, with scale and offset unchanged.
        EXPECT_EQ(q.m_nFormula, formula) << p->m_strName;
        EXPECT_EQ(q.m_dScale, p->m_dScale) << p->m_strName;
        EXPECT_EQ(q.m_dOffset, p->m_dOffset) << p->m_strName;
    }
}

// A definition file's items as blocks of key lines by "KIND NAME", carriage returns dropped.
std::map<std::string, std::vector<std::string>> RdtBlocks(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::map<std::string, std::vector<std::string>> blocks;
    // Lines before the first BEGIN are collected under this name, so that header keys are compared
    // as well.
    std::string line, block = "(header)";
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The block's key is the rest of the line, quotes included, such as PARAM "Idle". Items of
        // the same kind and name share one block; the order of items is lost, but the order of
        // lines within a block is kept.
        if (line.rfind("BEGIN ", 0) == 0)
            block = line.substr(6);
        else if (!line.empty() && line.rfind("END", 0) != 0)
            blocks[block].push_back(line);
    }
    return blocks;
}

// The keys an export report line says the file could not hold, by the block it names.
void DropNamedKeys(std::map<std::string, std::vector<std::string>>& blocks,
                   const std::vector<std::string>& report) {
    // Maps the first word of a report line to the word used after BEGIN. An unknown word makes
    // at() throw, which fails the test.
    static const std::map<std::string, std::string> kinds = {
        {"param", "PARAM"}, {"map", "MAP"}, {"func", "FUNC"}, {"checksum", "CHECKSUM"}};
    for (const std::string& note : report) {
        // For a line starting with checksum "ones": the first find gives 8, the space, and the
        // second 14, the closing quote. The substring from 9 with length 14 - 8 = 6 is then the
        // name with both quotes, and the reason starts at 17, past the quote, colon and space.
        const size_t quote = note.find(" \""), end = note.find("\": ");
        ASSERT_NE(end, std::string::npos) << note;
        const std::string block =
            kinds.at(note.substr(0, quote)) + " " + note.substr(quote + 1, end - quote);
        const std::string why = note.substr(end + 3);
        std::vector<std::string> keys;
        // An item left out as a whole loses its block, and there are no single keys to remove.
        if (why.find("not written") != std::string::npos) {
            blocks.erase(block);
            continue;
        }
        if (why.rfind("display format", 0) == 0)
            keys = {"FORMAT"};
        else if (why.rfind("Inc/Dec steps", 0) == 0)
            keys = {"ADJUST", "ALTADJUST"};
        else if (why.rfind("user level", 0) == 0)
            keys = {"LEVEL"};
        else
            ADD_FAILURE() << "a report line the test does not know: " << note;
        auto& lines = blocks[block];
        // The space after the key makes the match cover the whole word, so FORMAT does not also
        // remove a longer key that begins with it.
        std::erase_if(lines, [&](const std::string& l) {
            for (const std::string& k : keys) // a function's axis keys carry an X or Y
                for (const std::string& key : {k, "X" + k, "Y" + k})
                    if (l.rfind(key + " ", 0) == 0) return true;
            return false;
        });
    }
}

// A definition file exported and imported back saves as the same file, apart from the keys
// the export names as not kept (and the IDs the import gives items that had none: the file
// has no room for an item's ID).
TEST(XdfExportTest, DefinitionFilesComeBackApartFromWhatTheExportNames) {
    const std::string image = TARVELO_FIXTURES "/images/KID2.bin";
    for (const char* rdt : {TARVELO_FIXTURES "/../gui/data/kid2_views.rdt",
                            TARVELO_FIXTURES "/../io/data/kid2.rdt"}) {
        SCOPED_TRACE(rdt);
        COrvelDoc first;
        ASSERT_EQ(first.LoadMemory(image), 0);
        ASSERT_EQ(first.LoadResDef(rdt), RESDEF_DONE);
        const std::string before = testing::TempDir() + "/before.rdt";
        const std::string after = testing::TempDir() + "/after.rdt";
        // The loaded definition is saved again and that copy serves as the reference, so both
        // files come from the same writer and differences in layout between the original and a
        // saved file do not count.
        ASSERT_EQ(first.SaveResDef(before), RESDEF_DONE);
        XdfExportReport exported;
        const std::string text = XdfDefinitionText(first, exported);
        COrvelDoc second;
        XdfImportReport report;
        ImportText(second, image, text, report);
        EXPECT_EQ(report.nSkipped + report.nRaw, 0) << report.MessageText();
        ASSERT_EQ(second.SaveResDef(after), RESDEF_DONE);

        auto want = RdtBlocks(before), got = RdtBlocks(after);
        // The named keys are removed from both sides, because the imported item may carry a
        // default for a key that the XDF could not hold.
        DropNamedKeys(want, exported.lines);
        DropNamedKeys(got, exported.lines);
        for (auto& [name, lines] : got) {
            const auto& original = want[name];
            // An ID is ignored only where the original item had none. If the original had one, the
            // line stays and has to match.
            const bool hadId = std::any_of(original.begin(), original.end(),
                                           [](const auto& l) { return l.rfind("ID ", 0) == 0; });
            if (!hadId)
                std::erase_if(lines, [](const std::string& l) { return l.rfind("ID ", 0) == 0; });
        }
        // Comparing the whole maps also finds items that exist on one side only.
        EXPECT_EQ(got, want);
    }
}

// Only the sums the import reads back as the same checksum are written: a complemented sum,
// or a word sum in the other byte order than the file's, would come back as another checksum
// that a correction would then store wrongly.
TEST(XdfExportTest, ChecksumsAreWrittenOnlyAsTheyComeBack) {
    COrvelDoc doc;
    LoadRampImage(doc, 4096);
    // Two sums can be written and two cannot: the complemented one has no XDF form, and the
    // Motorola word sum clashes in byte order with the Intel one before it.
    const struct {
        const char* name;
        int nChkType, nElemType, nComplement;
        bool bBalance;
    } sums[] = {{"plain", 0, 0, 0, false},
                {"ones", 0, 0, 1, false},
                {"intel balance", 2, 2, 0, true},
                {"motorola balance", 1, 1, 0, true}};
    for (const auto& c : sums) {
        CChecksumRes* k = doc.AddChecksum();
        k->m_strName = c.name;
        k->m_nChkType = c.nChkType;
        k->m_nElemType = c.nElemType;
        k->m_nComplement = c.nComplement;
        k->m_bBalance = c.bBalance;
        k->m_bStepWords = c.nElemType != 0;
        k->m_nBegin = 0x100;
        k->m_nEnd = 0x1FF;
        // A balancing sum is stored inside the range it covers, here in its first word, while the
        // plain sum lies outside its range at 0x10.
        k->m_nAddress = c.bBalance ? 0x100 : 0x10;
        k->m_strDescription = std::string("sums & <checks> ") + c.name;
    }
    XdfExportReport exported;
    const std::string text = XdfDefinitionText(doc, exported);
    EXPECT_EQ(exported.lines,
              (std::vector<std::string>{
                  "checksum \"ones\": this kind of sum has no XDF form; not written",
                  "checksum \"motorola balance\": its byte order differs from the file's other "
                  "word checksums; not written"}));
    COrvelDoc back;
    XdfImportReport report;
    ImportText(back, std::string(TARVELO_FIXTURES "/images/A1C.bin"), text, report);
    // Asserted before the indexing below. The survivors keep their order, so index 1 is the Intel
    // balance.
    ASSERT_EQ(back.m_Checksums.size(), 2u);
    EXPECT_EQ(back.m_Checksums[0]->m_nComplement, 0);
    EXPECT_EQ(back.m_Checksums[0]->m_strDescription, "sums & <checks> plain");
    EXPECT_EQ(back.m_Checksums[1]->m_nChkType, CChecksumRes::kChkIntelWord);
}

// The small golden form of one parameter: what a reader of the file sees.
TEST(XdfExportTest, ParameterGolden) {
    COrvelDoc doc;
    LoadRampImage(doc, 256);
    CParamRes* p = doc.AddParam();
    p->m_strName = "IDLE & <RPM>";
    p->m_strUnits = "rpm";
    p->m_nAddress = 0x20;
    p->m_nType = 0x22;
    // Formula 1 divides, so scale 8 and offset 0 give X/8+0 and a raw 6400 reads as 800 rpm. The
    // zero offset is still written out.
    p->m_nFormula = 1;
    p->m_dScale = 8;
    p->m_dOffset = 0;
    // The XDF form holds a number of decimals and no format text: %.0f becomes a decimalpl of 0.
    p->m_strFormat = "%.0f";
    XdfExportReport exported;
    const std::string text = XdfDefinitionText(doc, exported);
    EXPECT_NE(text.find("  <XDFCONSTANT>\n"
                        "    <title>IDLE &amp; &lt;RPM&gt;</title>\n"
                        "    <EMBEDDEDDATA mmedtypeflags=\"0x2\" mmedaddress=\"0x20\" "
                        "mmedelementsizebits=\"16\" />\n"
                        "    <units>rpm</units>\n"
                        "    <decimalpl>0</decimalpl>\n"
                        "    <MATH equation=\"X/8+0\">\n"
                        "      <VAR id=\"X\" />\n"
                        "    </MATH>\n"
                        "  </XDFCONSTANT>\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u) << text;
}

// A flag: its place and its mask, nothing of a value's conversion.
TEST(XdfExportTest, FlagGolden) {
    COrvelDoc doc;
    LoadRampImage(doc, 256);
    CParamRes* p = doc.AddParam();
    p->m_strName = "Fan";
    p->m_nAddress = 0x30;
    p->m_nType = 0x22;
    // A nonzero mask turns the parameter into a flag. Bits 7 and 8 lie in different bytes, so the
    // 16-bit element size must be written with it; the mask itself appears as 0x180, without the
    // leading zero.
    p->m_nMask = 0x0180;
    XdfExportReport exported;
    const std::string text = XdfDefinitionText(doc, exported);
    EXPECT_NE(text.find("  <XDFFLAG>\n"
                        "    <title>Fan</title>\n"
                        "    <EMBEDDEDDATA mmedtypeflags=\"0x2\" mmedaddress=\"0x30\" "
                        "mmedelementsizebits=\"16\" />\n"
                        "    <mask>0x180</mask>\n"
                        "  </XDFFLAG>\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(exported.nWritten, 1);
}

} // namespace

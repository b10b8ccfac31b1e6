// The two real XDF definitions against the images they describe: what was imported,
// skipped and kept raw, engineering values computed by hand from the image bytes and the
// file's equations, and that the definition saved as .rdt and loaded again shows the same.
#include "../support/TempDir.h"
#include "XdfTestKit.h"
#include "resources/PatchRes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct RealCase {
    const char* xdf;
    const char* image;
};

class XdfRealFilesTest : public ::testing::Test {
protected:
    void Open(const RealCase& c) {
        ASSERT_EQ(doc.LoadMemory(std::string(TARVELO_FIXTURES "/images/") + c.image), 0);
        ASSERT_EQ(ImportXdf(doc, std::string(TARVELO_FIXTURES "/xdf/") + c.xdf, report),
                  XDF_IMPORTED)
            << report.strError;
    }
    const CParamRes& Param(const std::string& name) {
        const CParamRes* p = FindByName(doc.m_Params, name);
        EXPECT_NE(p, nullptr) << name;
        return p ? *p : empty;
    }
    COrvelDoc doc;
    XdfImportReport report;
    CParamRes empty{nullptr};
};

TEST_F(XdfRealFilesTest, A1CCountsAndValues) {
    Open({"A1C_200702.xdf", "A1C.bin"});
    // 169 constants, 23 tables, 82 functions; of the 2 checksums the word sum only (the
    // byte sum before it only clears the word it stores); the 6 flags as parameters, the 5
    // patches; the clearing entry skipped; the 3 equations that use other values converting
    // through them.
    EXPECT_EQ(report.SummaryLine(), "imported: 175 parameters (6 flags), 23 maps, 82 functions, 1 "
                                    "checksums, 5 patches; skipped: 1; raw: 0");
    // The flags, each bit 0 of a byte, read by hand from A1C.bin at the file's address less
    // 0x2000: 0x8884 holds 0x01, 0x942F holds 0x00.
    const CParamRes& tfcisw = Param("TFCISW - Transient Fuel Compensation Switch");
    EXPECT_EQ(tfcisw.m_nAddress, 0x8884);
    EXPECT_EQ(tfcisw.FlagMask(), 0x01u);
    EXPECT_EQ(tfcisw.DisplayText(0), "on (0x01)");
    EXPECT_EQ(tfcisw.m_categories, (std::vector<std::string>{"Fueling", "Transient Fuel"}));
    const CParamRes& stalltv = Param("FN616_SW - Force Manual TV Pressure (Engagement EPC "
                                     "Reference) (Inhibit Stall TV Pres Usage) (STALLTV_SW)");
    EXPECT_EQ(stalltv.m_nAddress, 0x942F);
    EXPECT_EQ(stalltv.DisplayText(0), "off (0x00)");
    int flags = 0;
    for (const auto& p : doc.m_Params)
        flags += p->IsFlag();
    EXPECT_EQ(flags, 6);
    // The 5 patches and their state on the stock image, compared by hand with A1C.bin at
    // each entry's address less 0x2000: the MIL patch's 91 20 is at 0x7E5E; the others hold
    // their original bytes, but the datalogging patch gives them for its first entry only and
    // its code at 0x9F5C is not there.
    ASSERT_EQ(doc.ItemCount(ResourceKind::Patch), 5u);
    auto patch = [&](size_t i) {
        return static_cast<CPatchRes*>(doc.ItemAt(ResourceKind::Patch, i));
    };
    using S = CPatchRes::State;
    const struct {
        const char* name;
        size_t nEntries;
        S state;
    } patches[] = {{"Disable MIL Check Engine Light", 1, S::Applied},
                   {"Disable MAP Failure Timeout Code", 1, S::NotApplied},
                   {"Extended VE Table", 5, S::NotApplied},
                   {"Z_FN311 - CT TPREL Force OL Allowed", 3, S::NotApplied},
                   {"Enable DMA Datalogging - Rev. 2020-06-10", 3, S::Indeterminate}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(patch(i)->m_strName, patches[i].name);
        EXPECT_EQ(patch(i)->m_entries.size(), patches[i].nEntries) << patches[i].name;
        EXPECT_EQ(patch(i)->StateIn(0), patches[i].state) << patches[i].name;
    }
    const PatchEntry& mil = patch(0)->m_entries[0];
    EXPECT_EQ(mil.nAddress, 0x7E5E);
    EXPECT_EQ(mil.patch, (std::vector<uint8_t>{0x91, 0x20}));
    EXPECT_EQ(mil.original, (std::vector<uint8_t>{0x71, 0xDF}));
    EXPECT_EQ(mil.strLabel, "pcm pin mil off");
    const PatchEntry& code = patch(4)->m_entries[1];
    EXPECT_EQ(code.nAddress, 0x9F5C);
    EXPECT_EQ(code.patch.size(), 0x6Cu);
    EXPECT_FALSE(code.HasOriginal());
    EXPECT_EQ(patch(2)->m_categories, (std::vector<std::string>{"VE Model"}));
    // Applied to the stock image, the VE patch's bytes are there; it comes off again.
    EXPECT_EQ(patch(2)->Apply(), "");
    EXPECT_EQ(patch(2)->StateIn(0), S::Applied);
    EXPECT_EQ(doc.m_Image[0].m_pData[0x2465], 0x0F);
    EXPECT_EQ(patch(2)->Remove(), "");
    EXPECT_EQ(doc.m_Image[0].m_pData[0x2465], 0x0A);
    EXPECT_NE(patch(4)->Remove().find("entry 2 (0xBF5C) gives no original bytes"),
              std::string::npos);
    // The unit's checksum: its words over 0x2000..0xBFFF sum to 0, the stored word at 0x200A
    // included; it holds on the stock image.
    ASSERT_EQ(doc.m_Checksums.size(), 1u);
    CChecksumRes& sum = *doc.m_Checksums[0];
    EXPECT_EQ(sum.m_strName, "2CSUM");
    EXPECT_TRUE(sum.m_bBalance && sum.m_bStepWords);
    EXPECT_EQ(sum.m_nElemType, CChecksumRes::kChkIntelWord);
    EXPECT_EQ(sum.m_nChkType, CChecksumRes::kChkIntelWord);
    EXPECT_EQ(sum.m_nBegin, 0x0000);
    EXPECT_EQ(sum.m_nEnd, 0x9FFF);
    EXPECT_EQ(sum.m_nAddress, 0x000A);
    EXPECT_EQ(sum.m_nTarget, 0);
    sum.Compute();
    EXPECT_TRUE(sum.Matches());
    EXPECT_EQ(sum.m_nCalc, 0x31E6);
    EXPECT_NE(std::find(report.lines.begin(), report.lines.end(),
                        "skipped checksum \"1CLR\": it only prepares the bytes that checksum "
                        "\"2CSUM\" stores after it"),
              report.lines.end());
    // Hand-computed from A1C.bin: the words low byte first at the offset 0x2000 below the
    // file's address.
    EXPECT_EQ(ParamText(Param("Ignition Degrees Per PIP - DEGPIP (Unactual)")), "90"); // 360 / 4
    EXPECT_EQ(ParamText(Param("FMEM MAP Default Value")), "29.875");                   // 239 / 8
    EXPECT_EQ(ParamText(Param("Fuel Pump Prime Time (Return Style)")), "1.000"); // 1024 / 1024
    const CParamRes& minadp = Param("~MINADP -  KAMRF Min Clip (1 of 2)");       // (X / 256) + 0.5
    EXPECT_EQ(minadp.m_nFormula, 1);
    EXPECT_EQ(minadp.m_dScale, 256.0);
    EXPECT_EQ(minadp.m_dOffset, 0.5);
    EXPECT_DOUBLE_EQ(minadp.GetEng(0), doc.m_Image[0].m_pData[0x9C93] / 256.0 + 0.5);
    // Equations that link to another item's value: two constants and a table, all three
    // through ENGCYL (byte 0x8C41 = 8, X/2 = 4 pips per rev) or KVEFF (word 0x8C54 = 0x8000,
    // X/32768 = 1). By hand: BASEMD 0x767B / 0.0234393 / 262144 * 61 / 4 * 4 = 301.1147,
    // SARCHG CID 0x6D50 / 23.2033340006 / 4 / 8 * (4 * 2) = 301.5084, the VE table's first
    // cell 255 / 256 * 1.
    size_t nLinked = 0;
    for (const auto& p : doc.m_Params)
        nLinked += !p->m_links.empty();
    for (const auto& m : doc.m_Maps)
        nLinked += !m->m_links.empty();
    EXPECT_EQ(nLinked, 3u);
    const CParamRes& basemd = Param("BASEMD - Engine Volume Liters (SARCHG) (cubic inches)");
    EXPECT_EQ(basemd.m_strEquation, "X / 0.0234393 / 262144 * 61 / 4 * Z");
    ASSERT_EQ(basemd.m_links.size(), 1u);
    EXPECT_EQ(basemd.m_links[0].strItemId, Param("ENGCYL - # Pips Per Rev (NUMCYL)").m_strId);
    EXPECT_EQ(basemd.m_strUnits, "cubic inches");
    EXPECT_NEAR(basemd.GetEng(0), 0x767B / 0.0234393 / 262144 * 61, 1e-9);
    EXPECT_EQ(ParamText(basemd), "301.1147");
    EXPECT_NEAR(Param("SARCHG CID - Engine Size (Updated based on NUMCYL_0)").GetEng(0),
                0x6D50 / 23.20333400061876 / 4, 1e-9);
    const CMapRes* ve =
        FindByName(doc.m_Maps, std::string("EXT_FN1320/FN1420 - VE Table Air (Fuel) & Trans TQ"));
    ASSERT_NE(ve, nullptr);
    EXPECT_EQ(doc.m_Image[0].m_pData[0xA020], 255);
    EXPECT_DOUBLE_EQ(ve->GetEng(ve->CellAddress(0, 0), 0), 255.0 / 256);

    // A transfer function: x words at 0xA5C4 and signed y words at 0xA5C6, 4 bytes apart,
    // numbered from the highest address: (0 / 64, 0x7F00 / 128) first, (0xFFFF / 64,
    // 0xEC00 / 128) last.
    const CFuncRes* f =
        FindByName(doc.m_Funcs, std::string("~FN703F - TOT/EADT/ACT Transfer Function (FN703D)"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->m_X.m_nAddress, 0x85C4);
    EXPECT_EQ(f->m_Y.m_nAddress, 0x85C6);
    EXPECT_EQ(f->m_X.m_nStep, -4);
    EXPECT_EQ(f->m_Y.m_nType, 0x32);
    EXPECT_EQ(FuncPointText(*f, 0), "0,254");
    EXPECT_EQ(FuncPointText(*f, 5), "737,46");
    EXPECT_EQ(FuncPointText(*f, 9), "1024,-40");

    // Tables row by row, bytes / 64; the signed one reads its bytes as two's complement.
    const CMapRes* isc =
        FindByName(doc.m_Maps, std::string("FN1862N - ISC Multiplier Neutral (FN1861)"));
    ASSERT_NE(isc, nullptr);
    EXPECT_EQ(isc->m_nAddress, 0x859A);
    EXPECT_EQ(isc->m_nCols, 7);
    EXPECT_EQ(isc->m_nRows, 6);
    EXPECT_EQ(MapRowText(*isc, 0), "1.500,1.500,1.406,1.406,1.406,1.406,1.203");
    EXPECT_EQ(MapRowText(*isc, 5), "1.297,1.203,1.156,1.094,1.000,1.000,1.000");
    // Its axes link the functions that scale them.
    const CFuncRes* cols = doc.FindFuncById(isc->m_strColLink);
    ASSERT_NE(cols, nullptr);
    EXPECT_EQ(cols->m_strName, "FN020C - X Scaling ECT (ISC Multiplier)");
    const CMapRes* bdl =
        FindByName(doc.m_Maps, std::string("~FN2230 - BDL ACT Multiplier (FN725A) (FN1150)"));
    ASSERT_NE(bdl, nullptr);
    EXPECT_EQ(bdl->m_nType, 0x11);
    EXPECT_EQ(MapRowText(*bdl, 0), "0.094,0.203,0.406,1.000,1.000,1.203");
}

// Every description and category the file gives an imported item stays with it; the
// header's title, description and author name the definition.
TEST_F(XdfRealFilesTest, A1CDescriptionsCategoriesAndTitle) {
    Open({"A1C_200702.xdf", "A1C.bin"});
    EXPECT_EQ(doc.m_strVersion, "A1C_EFI-SD4X - A1C, Z2D, Z2D1 Speed Density");
    EXPECT_EQ(doc.m_strCopyright, "decipha");
    // BASEOFFSET 8192 subtract="1": the unit sees offset 0xB538 at 0xD538.
    EXPECT_EQ(doc.m_nAddressBase, 0x2000);
    EXPECT_EQ(doc.ShownAddress(0xB538), 0xD538);
    int described = 0, categorised = 0;
    auto count = [&](const auto& list) {
        for (const auto& p : list) {
            described += !p->m_strDescription.empty();
            categorised += !p->m_categories.empty();
        }
    };
    count(doc.m_Params);
    count(doc.m_Maps);
    count(doc.m_Funcs);
    // The descriptions of 114 constants, 5 flags, 62 functions and 20 tables (the file's
    // other 6 belong to its header and patches).
    EXPECT_EQ(described, 201);
    EXPECT_GT(categorised, 200);
    // CATEGORYMEM 6 and 13 are the header's categories 0x5 and 0xC.
    const CParamRes& meftrd = Param("MEFTRD - Transient Fuel Decel Multiplier");
    EXPECT_EQ(meftrd.m_categories, (std::vector<std::string>{"Fueling", "Transient Fuel"}));
    EXPECT_EQ(meftrd.m_strDescription,
              "MEFTRD - Multiplier of the transient fuel contribution to the injection "
              "pulsewidth.\nMultiplier values less than 1 reduce fuel, values greater than 1 "
              "increase fuel.");
    const CMapRes* sol = nullptr;
    for (const auto& m : doc.m_Maps)
        if (m->m_strDescription.rfind("decipha recommends disabling this table\n", 0) == 0)
            sol = m.get();
    ASSERT_NE(sol, nullptr);
    EXPECT_NE(sol->m_strDescription.find("OUTPUT:\t STABILIZED ECT LAMBSE BASE VALUE\n"),
              std::string::npos);
}

TEST_F(XdfRealFilesTest, KID1CountsAndValues) {
    Open({"KID1_Test_XDF.xdf", "KID2.bin"});
    EXPECT_EQ(report.SummaryLine(),
              "imported: 1045 parameters, 1 maps, 158 functions, 0 checksums; skipped: 0; raw: 0");
    EXPECT_TRUE(report.lines.empty());
    // Words low byte first, byte 0x31C and on of KID2.bin: 00 FF.
    EXPECT_EQ(ParamText(Param("ScScSadDir015")), "65280.00");
    EXPECT_EQ(ParamText(Param("MPGRPH")), "13.00");
    // FN039: x words / 4 at 0xB396, y words / 256 at 0xB398, 8 points 4 bytes apart.
    const CFuncRes* fn039 = FindByName(doc.m_Funcs, std::string("FN039"));
    ASSERT_NE(fn039, nullptr);
    EXPECT_EQ(FuncPointText(*fn039, 3), "900.00,0.00");
    EXPECT_EQ(FuncPointText(*fn039, 5), "2400.00,4.00");
    EXPECT_EQ(FuncPointText(*fn039, 7), "16383.75,5.00");
    ASSERT_EQ(doc.m_Maps.size(), 1u);
    EXPECT_EQ(MapRowText(*doc.m_Maps[0], 0), "192.00,102.00,102.00,99.00,80.00,80.00,80.00");
    EXPECT_EQ(MapRowText(*doc.m_Maps[0], 5), "64.00,64.00,64.00,64.00,64.00,64.00,64.00");
}

// Saved as .rdt and loaded again, every item is the same, field by field and value by value.
TEST_F(XdfRealFilesTest, SavedDefinitionLoadsBackTheSame) {
    for (const RealCase& c :
         {RealCase{"A1C_200702.xdf", "A1C.bin"}, RealCase{"KID1_Test_XDF.xdf", "KID2.bin"}}) {
        COrvelDoc imported;
        ASSERT_EQ(imported.LoadMemory(std::string(TARVELO_FIXTURES "/images/") + c.image), 0);
        ASSERT_EQ(ImportXdf(imported, std::string(TARVELO_FIXTURES "/xdf/") + c.xdf, report),
                  XDF_IMPORTED);
        TempDir dir;
        ASSERT_EQ(imported.SaveResDef(dir.Path("saved.rdt")), 0);
        COrvelDoc loaded;
        ASSERT_EQ(loaded.LoadMemory(std::string(TARVELO_FIXTURES "/images/") + c.image), 0);
        ASSERT_EQ(loaded.LoadResDef(dir.Path("saved.rdt")), 0);
        ASSERT_EQ(loaded.m_Params.size(), imported.m_Params.size());
        ASSERT_EQ(loaded.m_Maps.size(), imported.m_Maps.size());
        ASSERT_EQ(loaded.m_Funcs.size(), imported.m_Funcs.size());
        ASSERT_EQ(loaded.m_Checksums.size(), imported.m_Checksums.size());
        for (size_t i = 0; i < imported.m_Params.size(); ++i) {
            const CParamRes &a = *imported.m_Params[i], &b = *loaded.m_Params[i];
            EXPECT_EQ(a.m_strName, b.m_strName);
            EXPECT_EQ(a.m_strUnits, b.m_strUnits);
            EXPECT_EQ(a.m_dScale, b.m_dScale) << a.m_strName;
            EXPECT_EQ(a.m_dOffset, b.m_dOffset) << a.m_strName;
            EXPECT_EQ(a.DisplayText(0), b.DisplayText(0)) << a.m_strName;
            EXPECT_EQ(a.m_strDescription, b.m_strDescription) << a.m_strName;
            EXPECT_EQ(a.m_categories, b.m_categories) << a.m_strName;
        }
        for (size_t i = 0; i < imported.m_Maps.size(); ++i) {
            const CMapRes &a = *imported.m_Maps[i], &b = *loaded.m_Maps[i];
            EXPECT_EQ(a.m_strName, b.m_strName);
            EXPECT_EQ(a.m_strColLabels, b.m_strColLabels);
            EXPECT_EQ(a.m_strDescription, b.m_strDescription) << a.m_strName;
            EXPECT_EQ(a.m_categories, b.m_categories) << a.m_strName;
            EXPECT_EQ(a.m_dMin, b.m_dMin);
            EXPECT_EQ(a.m_dMax, b.m_dMax);
            for (int r = 0; r < a.m_nRows; ++r)
                EXPECT_EQ(MapRowText(a, r), MapRowText(b, r)) << a.m_strName;
        }
        for (size_t i = 0; i < imported.m_Funcs.size(); ++i) {
            const CFuncRes &a = *imported.m_Funcs[i], &b = *loaded.m_Funcs[i];
            EXPECT_EQ(a.m_strName, b.m_strName);
            EXPECT_EQ(a.m_nSize, b.m_nSize);
            for (int p = 0; p < a.m_nSize; ++p)
                EXPECT_EQ(FuncPointText(a, p), FuncPointText(b, p)) << a.m_strName;
        }
        for (size_t i = 0; i < imported.m_Checksums.size(); ++i)
            EXPECT_EQ(imported.m_Checksums[i]->m_strName, loaded.m_Checksums[i]->m_strName);
    }
}

} // namespace

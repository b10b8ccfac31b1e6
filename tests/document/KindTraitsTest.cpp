// The traits table of the item kinds against what the definition file reader and writer, the
// usage map and the exports do with each kind: a wrong section word, hint, usage bit or
// export flag in one row (or a layer that ignores the table) shows here.
#include "../resources/ResourceTestSupport.h"
#include "base/HintPayload.h"
#include "io/ResourceExport.h"
#include "io/TextExport.h"
#include "resources/ItemHint.h"
#include "resources/ItemKinds.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "resources/Scaling.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

struct KindRow {
    ResourceKind kind;
    const char* pSection;
    const char* pCliWord;
    const char* pPlural;
    int nAdded, nChanged, nGoing;
    uint8_t nUsage;
    ViewKind view;
    bool bExported;
    const char* pDefaultId; // of an item at 0x10
    // A section body placing one item at offset 0x10 of a 64-byte image.
    const char* pBody;
    // How the section written back begins: the BEGIN line with the name "Item".
    const char* pBegin = nullptr;
};

const KindRow kRows[] = {
    {ResourceKind::Param, "PARAM", "param", "Parameters", 100, 101, 102, USAGE_PARAM,
     ViewKind::Param, true, "P_0010", "\"Item\"\r\nADDRESS 0x10\r\nTYPE 1\r\nEND\r\n"},
    {ResourceKind::Map, "MAP", "map", "Maps", 110, 111, 112, USAGE_MAP, ViewKind::Map, true,
     "M_0010",
     "\"Item\"\r\nADDRESS 0x10\r\nTYPE 1\r\nCOLS 2\r\nROWS 1\r\nCOLSTEP 1\r\nROWSTEP 2\r\nEND\r\n"},
    {ResourceKind::Func, "FUNC", "func", "Functions", 120, 121, 122, USAGE_FUNC, ViewKind::Func,
     true, "F_0010",
     "\"Item\"\r\nXADDRESS 0x10\r\nYADDRESS 0x11\r\nXTYPE 1\r\nYTYPE 1\r\nXSTEP 2\r\nYSTEP "
     "2\r\nSIZE 1\r\nEND\r\n"},
    {ResourceKind::Checksum, "CHECKSUM", "checksum", "Checksums", 130, 131, 132, 0,
     ViewKind::Checksum, false, "CK_0010",
     "\"Item\"\r\nADDRESS 0x10\r\nBEGIN_ADR 0x00\r\nEND_ADR 0x0F\r\nEND\r\n"},
    // Every text of a patch's section is one word: its name follows on a NAME line.
    {ResourceKind::Patch, "PATCH", "patch", "Patches", 160, 161, 162, 0, ViewKind::Hex, false,
     "PT_0010", "\"Item\"\r\nENTRY 0x10\r\nPATCH \"01\"\r\nEND\r\n",
     "BEGIN PATCH \"\"\r\nNAME \"Item\"\r\n"},
};
static_assert(std::size(kRows) == kResourceKindCount);

std::string ReadAll(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(KindTraits, EachRowNamesItsKindOnce) {
    for (const KindRow& r : kRows) {
        SCOPED_TRACE(r.pSection);
        const ItemKindTraits& t = KindTraits(r.kind);
        EXPECT_EQ(t.kind, r.kind);
        EXPECT_EQ(t.strSection, r.pSection);
        EXPECT_EQ(t.strCliWord, r.pCliWord);
        EXPECT_EQ(t.strPlural, r.pPlural);
        EXPECT_EQ(t.viewKind, r.view);
        EXPECT_EQ(t.nUsageBit, r.nUsage);
        EXPECT_EQ(AddedHint(r.kind), r.nAdded);
        EXPECT_EQ(ChangedHint(r.kind), r.nChanged);
        EXPECT_EQ(GoingHint(r.kind), r.nGoing);
        EXPECT_EQ(DefaultId(r.kind, 0x10), r.pDefaultId);
        ResourceKind found{};
        ASSERT_TRUE(KindOfSection(r.pSection, found));
        EXPECT_EQ(found, r.kind);
        ASSERT_TRUE(KindOfCliWord(r.pCliWord, found));
        EXPECT_EQ(found, r.kind);
        for (int nHint : {r.nAdded, r.nChanged, r.nGoing}) {
            ASSERT_TRUE(KindOfHint(nHint, found)) << nHint;
            EXPECT_EQ(found, r.kind);
        }
        const std::unique_ptr<CResource> pNew = t.pCreate(nullptr);
        ASSERT_NE(pNew, nullptr);
        EXPECT_EQ(pNew->Kind(), r.kind);
    }
    ResourceKind found{};
    EXPECT_FALSE(KindOfSection("param", found)); // the file's words are upper case
    EXPECT_FALSE(KindOfSection("VERSION", found));
    EXPECT_FALSE(KindOfCliWord("PARAM", found));
}

// One section of each kind read, announced, marked in the usage map, exported and written
// back, all as the kind's row says.
TEST(KindTraits, EachKindsRowReachesTheReaderTheUsageMapTheExportsAndTheWriter) {
    for (const KindRow& r : kRows) {
        SCOPED_TRACE(r.pSection);
        DocFixture f;
        f.AddImage(64);
        TempDir dir;
        const std::string strIn = dir.Path("in.rdt");
        {
            std::ofstream out(strIn, std::ios::binary);
            out << "BEGIN " << r.pSection << " " << r.pBody << "\r\n";
        }
        ASSERT_EQ(f.doc.LoadResDef(strIn), RESDEF_DONE);
        for (ResourceKind other : kResourceKinds)
            EXPECT_EQ(f.doc.ItemCount(other), other == r.kind ? 1u : 0u);
        CResource* pItem = f.doc.ItemAt(r.kind, 0);
        ASSERT_NE(pItem, nullptr);
        EXPECT_EQ(pItem->m_strName, "Item");
        ASSERT_FALSE(f.view.entries.empty());
        EXPECT_EQ(f.view.entries[0].nHint, r.nAdded);
        EXPECT_EQ(HintItem(f.view.entries[0].nHint, f.view.entries[0].pObject), pItem);

        // The usage map: the item's first byte carries the kind's bit alone.
        f.doc.BuildUsageMap();
        EXPECT_EQ(f.doc.m_pUsage[0x10], r.nUsage);
        EXPECT_EQ(f.doc.m_pUsage[0x0F], 0);

        // The exports: the assembly and CSV texts list an exported kind, never the others;
        // the range listing gives the item's lines where its usage bit lies.
        std::string text;
        for (int nFormat : {EXPORT_ASSEMBLY, EXPORT_CSV}) {
            ASSERT_EQ(BuildExportText(f.doc, nFormat, AsmExportSettings{}, text), EXPORT_DONE);
            EXPECT_EQ(!text.empty(), r.bExported) << nFormat;
        }
        std::string own;
        ExportItem(*pItem, EXPORT_ASSEMBLY, false, own);
        AsmExportSettings range;
        range.bRange = true;
        range.strStart = "0x10";
        range.strEnd = "0x10";
        ASSERT_EQ(BuildExportText(f.doc, EXPORT_ASSEMBLY, range, text), EXPORT_DONE);
        if (r.bExported)
            EXPECT_EQ(text, own);
        else
            EXPECT_EQ(text, "\tDB\t000h\t;0010\r\n");

        // Changed and about-to-go hints of the kind.
        f.view.entries.clear();
        pItem->SetLevel(2);
        ASSERT_EQ(f.view.Hints(), std::vector<int>{r.nChanged});
        const std::string strOut = dir.Path("out.rdt");
        ASSERT_EQ(f.doc.SaveResDef(strOut), RESDEF_DONE);
        const std::string begin =
            r.pBegin ? r.pBegin : std::string("BEGIN ") + r.pSection + " \"Item\"\r\n";
        EXPECT_NE(ReadAll(strOut).find(begin), std::string::npos);
        f.view.entries.clear();
        EXPECT_EQ(f.doc.DeleteItem(pItem), ITEM_DONE);
        EXPECT_EQ(f.view.Hints(), std::vector<int>{r.nGoing});
    }
}

// The typed readers of the hints' objects give a value for their own hints only; an item
// hint sent with the item as its own kind (CMapRes*) reads back as that item.
TEST(HintPayloads, EachReaderAnswersOnlyItsOwnHints) {
    int nValue = 7;
    const int kOthers[] = {HINT_INITIAL, HINT_IMAGE_ADDED, HINT_RESDEF_LOADED, HINT_PARAM_ADDED,
                           HINT_EMULATOR_SETTINGS};
    for (int nHint : {HINT_BYTE_CHANGING, HINT_BYTE_CHANGED})
        EXPECT_EQ(HintByteOffset(nHint, &nValue), 7);
    EXPECT_EQ(HintRemovedSlot(HINT_IMAGE_REMOVED, &nValue), 7);
    EXPECT_EQ(HintNewLevel(HINT_LEVEL, &nValue), 7);
    for (int nHint : kOthers) {
        EXPECT_EQ(HintByteOffset(nHint, &nValue), std::nullopt) << nHint;
        EXPECT_EQ(HintRemovedSlot(nHint, &nValue), std::nullopt) << nHint;
        EXPECT_EQ(HintNewLevel(nHint, &nValue), std::nullopt) << nHint;
    }
    EXPECT_EQ(HintByteOffset(HINT_BYTE_CHANGED, nullptr), std::nullopt);

    DocFixture f;
    CMapRes* pMap = f.doc.AddMap();
    f.doc.Notify(nullptr, HINT_MAP_CHANGED, pMap);
    ASSERT_EQ(f.view.entries.size(), 1u);
    void* pObject = f.view.entries[0].pObject;
    EXPECT_EQ(HintItem(HINT_MAP_CHANGED, pObject), pMap);
    EXPECT_EQ(HintItemAs<CMapRes>(HINT_MAP_CHANGED, pObject), pMap);
    EXPECT_EQ(HintItemAs<CParamRes>(HINT_MAP_CHANGED, pObject), nullptr); // another kind
    EXPECT_EQ(HintItem(HINT_CHECKSUMS_COMPUTED, pObject), nullptr);       // no item hint
    EXPECT_EQ(HintItem(HINT_LEVEL, &nValue), nullptr);
}

} // namespace

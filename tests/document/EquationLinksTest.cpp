// Equations that use other items' values, over a document: a link, a chain of links, a
// cycle and a missing item refused at load with the items named, writing through the
// numeric inverse, linked changes announced to the views, and the definition file keys.
#include "../resources/ResourceTestSupport.h"
#include "resources/ItemHint.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

struct LinkFixture : DocFixture {
    LinkFixture() {
        AddImage(0x100);
        Poke(0, 0x10, {4});          // CYL: 4
        Poke(0, 0x11, {10});         // GAIN: 10 * CYL = 40
        Poke(0, 0x20, {0x01, 0x00}); // VOL: a Motorola word, 256 * 40 / 100 = 102.4
        Poke(0, 0x40, {1, 2, 3, 4});
    }
    int Load(const std::string& text) { return doc.LoadResDef(dir.Write("in.rdt", text)); }
    const CParamRes& Param(const std::string& name) const {
        for (const auto& p : doc.m_Params)
            if (p->m_strName == name) return *p;
        static const CParamRes none{nullptr};
        return none;
    }
    TempDir dir;
};

// CYL <- GAIN <- VOL, a map through GAIN, and a byte at 0x40 read by address.
const char* const kChain =
    "BEGIN PARAM \"CYL\"\nID \"P_CYL\"\nADDRESS 0x10\nTYPE 0x1\nEND\n"
    "BEGIN PARAM \"GAIN\"\nID \"P_GAIN\"\nADDRESS 0x11\nTYPE 0x1\n"
    "EQUATION \"X%20*%20c\"\nEQUATION_LINK \"c%20id%20P_CYL\"\nEND\n"
    "BEGIN PARAM \"VOL\"\nID \"P_VOL\"\nADDRESS 0x20\nTYPE 0x2\nFORMAT \"%.1f\"\n"
    "EQUATION \"X*g/100\"\nEQUATION_LINK \"g%20id%20P_GAIN\"\nEND\n"
    "BEGIN MAP \"M\"\nADDRESS 0x40\nTYPE 0x1\nCOLS 2\nROWS 2\nSCALE 1.0\nOFFSET 0.0\n"
    "MIN 0\nMAX 1000\nEQUATION \"X*G+B\"\nEQUATION_LINK \"G%20id%20P_GAIN\"\n"
    "EQUATION_LINK \"B%20at%200x40%200x1\"\nEND\n";

TEST(EquationLinks, ALinkAndAChainConvertThroughTheLinkedValues) {
    LinkFixture f;
    ASSERT_EQ(f.Load(kChain), RESDEF_DONE);
    EXPECT_EQ(f.prompts.m_nMessages, 0) << f.prompts.m_strLastMessage;
    EXPECT_EQ(f.Param("GAIN").GetEng(0), 40.0);
    EXPECT_DOUBLE_EQ(f.Param("VOL").GetEng(0), 102.4);
    EXPECT_EQ(f.Param("VOL").DisplayText(0), "102.4");
    const CMapRes& m = *f.doc.m_Maps[0];
    EXPECT_EQ(m.GetEng(m.CellAddress(1, 1), 0), 4 * 40 + 1); // cell 4, B the byte at 0x40
    // A reference slot converts through its own linked values.
    f.AddImage(0x100);
    f.Poke(1, 0x10, {2});
    f.Poke(1, 0x11, {10});
    f.Poke(1, 0x20, {0x01, 0x00});
    EXPECT_DOUBLE_EQ(f.Param("VOL").GetEng(1), 256 * 20 / 100.0);
}

TEST(EquationLinks, CyclesAndMissingItemsAreRefusedAtLoadWithTheItemsNamed) {
    LinkFixture f;
    ASSERT_EQ(f.Load("BEGIN PARAM \"A\"\nID \"P_A\"\nADDRESS 0x10\n"
                     "EQUATION \"X+b\"\nEQUATION_LINK \"b%20id%20P_B\"\nEND\n"
                     "BEGIN PARAM \"B\"\nID \"P_B\"\nADDRESS 0x11\n"
                     "EQUATION \"X+a\"\nEQUATION_LINK \"a%20id%20P_A\"\nEND\n"
                     "BEGIN PARAM \"Self\"\nID \"P_S\"\nADDRESS 0x12\n"
                     "EQUATION \"X+s\"\nEQUATION_LINK \"s%20id%20P_S\"\nEND\n"
                     "BEGIN PARAM \"Lost\"\nID \"P_L\"\nADDRESS 0x13\n"
                     "EQUATION \"X*q\"\nEQUATION_LINK \"q%20id%20P_GONE\"\nEND\n"
                     "BEGIN PARAM \"Unlinked\"\nADDRESS 0x14\nEQUATION \"X*w\"\nEND\n"
                     "BEGIN PARAM \"Uses A\"\nADDRESS 0x15\n"
                     "EQUATION \"X+a\"\nEQUATION_LINK \"a%20id%20P_A\"\nEND\n"),
              RESDEF_DONE);
    ASSERT_EQ(f.prompts.m_nMessages, 1);
    const std::string& text = f.prompts.m_strLastMessage;
    for (const char* line :
         {"param \"A\": its equation's links form a cycle",
          "param \"B\": its equation's links form a cycle",
          "param \"Self\": its equation's links form a cycle",
          "param \"Lost\": its equation links to \"P_GONE\", which is no parameter",
          "param \"Unlinked\": its equation \"X*w\" uses a name that is not defined"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(text.find("Uses A"), std::string::npos) << text;
    // The refused items stay raw (their formula fields: X); one linking into the cycle
    // converts through the raw value there.
    EXPECT_EQ(f.Param("A").GetEng(0), 4.0);
    EXPECT_EQ(f.Param("Self").GetEng(0), 0.0);
    EXPECT_EQ(f.Param("Lost").GetEng(0), 0.0);
    EXPECT_EQ(f.Param("Uses A").GetEng(0), 0.0 + 4.0);
}

TEST(EquationLinks, WritingSolvesForTheNearestRawValue) {
    LinkFixture f;
    ASSERT_EQ(f.Load(kChain), RESDEF_DONE);
    CParamRes& vol = const_cast<CParamRes&>(f.Param("VOL"));
    // 0.4 per raw step: 100 is raw 250, 100.4 raw 251.
    struct Case {
        double value;
        int raw;
    } cases[] = {{100.0, 250}, {100.1, 250}, {100.3, 251}, {0.0, 0}, {26214.0, 65535}};
    for (const Case& c : cases) {
        ASSERT_FALSE(vol.SetValue(c.value).Refused()) << c.value;
        EXPECT_EQ(vol.ReadRaw(0), c.raw) << c.value;
    }
    EXPECT_TRUE(vol.SetValue(26214.4).Refused()); // past the top by more than half a step
    EXPECT_TRUE(vol.SetValue(-0.3).Refused());
    EXPECT_TRUE(vol.SetValue(NAN).Refused());
    // A non-monotonic equation: the nearest of both sides.
    ASSERT_EQ(f.Load("BEGIN PARAM \"SQ\"\nADDRESS 0x30\nTYPE 0x11\nEQUATION \"(X-3)^2\"\nEND\n"),
              RESDEF_DONE);
    CParamRes& sq = const_cast<CParamRes&>(f.Param("SQ"));
    ASSERT_FALSE(sq.SetValue(16.2).Refused());
    EXPECT_EQ(sq.ReadRaw(0), 7); // 16 at -1 and at 7: a tie goes to the one farther from 0
    ASSERT_FALSE(sq.SetValue(0.4).Refused());
    EXPECT_EQ(sq.ReadRaw(0), 3);
}

TEST(EquationLinks, AWrittenLinkedValueAnnouncesEveryItemThatUsesIt) {
    LinkFixture f;
    ASSERT_EQ(f.Load(kChain), RESDEF_DONE);
    auto announced = [&f] {
        std::vector<std::string> names;
        for (const auto& e : f.view.entries)
            if (e.nHint == HINT_LINKED_VALUES)
                names.push_back(HintItem(e.nHint, e.pObject)->m_strName);
        std::sort(names.begin(), names.end());
        return names;
    };
    f.view.entries.clear();
    const_cast<CParamRes&>(f.Param("CYL")).WriteRaw(5);
    EXPECT_EQ(announced(), (std::vector<std::string>{"GAIN", "M", "VOL"}));
    EXPECT_DOUBLE_EQ(f.Param("VOL").GetEng(0), 256 * 50 / 100.0);
    f.view.entries.clear();
    f.doc.WriteValue(0x40, 0x01, 9); // the map's own byte, and its link by address
    EXPECT_EQ(announced(), (std::vector<std::string>{"M"}));
    f.view.entries.clear();
    const_cast<CParamRes&>(f.Param("VOL")).WriteRaw(7); // nobody uses VOL
    EXPECT_EQ(announced(), std::vector<std::string>{});
    // A deleted item is announced no more.
    f.doc.DeleteItem(f.doc.m_Maps[0].get());
    f.view.entries.clear();
    f.doc.WriteValue(0x40, 0x01, 8);
    EXPECT_EQ(announced(), std::vector<std::string>{});
}

TEST(EquationLinks, TheDefinitionFileKeepsEquationsAndLinks) {
    LinkFixture f;
    ASSERT_EQ(f.Load(kChain), RESDEF_DONE);
    const std::string saved = f.dir.Path("out.rdt");
    ASSERT_EQ(f.doc.SaveResDef(saved), RESDEF_DONE);
    std::ifstream in(saved, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* line : {"EQUATION \"X%20*%20c\"\r\nEQUATION_LINK \"c%20id%20P_CYL\"\r\n",
                             "EQUATION_LINK \"B%20at%200x40%200x1\"\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    LinkFixture g;
    ASSERT_EQ(g.doc.LoadResDef(saved), RESDEF_DONE);
    ASSERT_EQ(g.doc.m_Params.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(g.doc.m_Params[i]->m_strEquation, f.doc.m_Params[i]->m_strEquation);
        EXPECT_EQ(g.doc.m_Params[i]->m_links, f.doc.m_Params[i]->m_links);
    }
    EXPECT_EQ(g.doc.m_Maps[0]->m_links, f.doc.m_Maps[0]->m_links);
    EXPECT_DOUBLE_EQ(g.Param("VOL").GetEng(0), 102.4);
    // An item without an equation writes no equation key.
    EXPECT_EQ(WrittenSection(g.Param("CYL")).find("EQUATION"), std::string::npos);
}

} // namespace

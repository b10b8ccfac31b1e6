// Catches faults in finding items: a text found only at the start of a name, a case that
// decides, a description, units or category not searched, an item hidden at the level
// listed anyway, and a narrowed search (typing on) that differs from a fresh one.
#include "document/ItemFinder.h"

#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

struct FinderFixture : ::testing::Test {
    FinderFixture() {
        doc.m_nLevel = 1;
        auto* idle = static_cast<CParamRes*>(doc.AddNamedItem(ResourceKind::Param, "Idle Speed"));
        idle->m_strId = "P100";
        idle->m_strDescription = "Target speed in neutral,\nengine warm";
        idle->m_strUnits = "RPM";
        idle->m_categories = {"Idle"};
        auto* spark =
            static_cast<CMapRes*>(doc.AddNamedItem(ResourceKind::Map, "X_ [FN2600] Spark"));
        spark->m_strId = "FN2600";
        spark->m_strUnits = "deg";
        spark->m_categories = {"Spark", "Base Tables"};
        auto* fuel = static_cast<CFuncRes*>(doc.AddNamedItem(ResourceKind::Func, "Fuel vs ECT"));
        fuel->m_strId = "FN2100";
        fuel->m_X.m_strUnits = "degF";
        fuel->m_Y.m_strUnits = "Lambda";
        doc.AddNamedItem(ResourceKind::Checksum, "Sum")->m_strId = "CHK";
        CResource* hidden = doc.AddNamedItem(ResourceKind::Param, "Idle trim (factory)");
        hidden->m_nLevel = 3; // not shown at level 1
        finder.Rebuild(doc);
    }
    // The names and where found of the matches.
    static std::vector<std::pair<std::string, FoundIn>> Named(const std::vector<CItemMatch>& m) {
        std::vector<std::pair<std::string, FoundIn>> names;
        for (const CItemMatch& match : m)
            names.emplace_back(match.pItem->m_strName, match.where);
        return names;
    }

    CScriptedPrompts prompts;
    COrvelDoc doc{&prompts};
    CItemFinder finder;
};

using Found = std::vector<std::pair<std::string, FoundIn>>;

TEST_F(FinderFixture, PartsOfEveryTextInAnyCase) {
    const struct {
        const char* pszText;
        Found expected;
    } cases[] = {
        {"fn2100", {{"Fuel vs ECT", FoundIn::kId}}},       // not FN2600's name
        {"2600", {{"X_ [FN2600] Spark", FoundIn::kName}}}, // inside, name before ID
        {"IDLE", {{"Idle Speed", FoundIn::kName}}},        // the level-3 item stays out
        {"neutral,\nengine", {{"Idle Speed", FoundIn::kDescription}}},
        {"LAMBDA", {{"Fuel vs ECT", FoundIn::kUnits}}}, // a function's Y axis
        {"rpm", {{"Idle Speed", FoundIn::kUnits}}},
        {"base tab", {{"X_ [FN2600] Spark", FoundIn::kCategory}}}, // its second category
        {"deg", {{"X_ [FN2600] Spark", FoundIn::kUnits}, {"Fuel vs ECT", FoundIn::kUnits}}},
        {"s",
         {{"Idle Speed", FoundIn::kName},
          {"X_ [FN2600] Spark", FoundIn::kName},
          {"Fuel vs ECT", FoundIn::kName},
          {"Sum", FoundIn::kName}}},
        {"chk", {{"Sum", FoundIn::kId}}},
        {"zzz", {}},
        {"idle speed ", {}},
    };
    for (const auto& c : cases) {
        CItemFinder fresh;
        fresh.Rebuild(doc);
        EXPECT_EQ(Named(fresh.Find(c.pszText)), c.expected) << c.pszText;
    }
    EXPECT_EQ(finder.Find("").size(), 4u); // every shown item, kind by kind
    EXPECT_EQ(finder.ItemCount(), 4u);
}

TEST_F(FinderFixture, TypingOnAndBackMatchesAFreshSearch) {
    // Each step narrows or widens the last search; each must equal a search from scratch.
    for (const char* pszText :
         {"f", "fn", "fn2", "fn26", "fn2", "f", "", "D", "de", "deg", "degf", "dex", "e"}) {
        CItemFinder fresh;
        fresh.Rebuild(doc);
        EXPECT_EQ(Named(finder.Find(pszText)), Named(fresh.Find(pszText))) << pszText;
    }
}

TEST_F(FinderFixture, RebuildTakesTheLevelAndTheItemsAsTheyAreNow) {
    EXPECT_EQ(finder.Find("idle").size(), 1u);
    doc.m_nLevel = 3;
    doc.AddNamedItem(ResourceKind::Map, "Idle airflow");
    EXPECT_EQ(finder.Find("idle").size(), 1u); // the copy it keeps until it is rebuilt
    finder.Rebuild(doc);
    EXPECT_EQ(Named(finder.Find("idle")), (Found{{"Idle Speed", FoundIn::kName},
                                                 {"Idle trim (factory)", FoundIn::kName},
                                                 {"Idle airflow", FoundIn::kName}}));
}

} // namespace

// The project document: lists, hint sequences, level, sorting and de-duplication.
#include "../resources/ResourceTestSupport.h"
#include "base/ViewOpener.h"
#include "resources/ChecksumRes.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "resources/ResourceDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Hints = std::vector<int>;

// Returns the names in list order, so a test can compare a whole order at once; it works on any
// list whose elements point to something with m_strName.
std::vector<std::string> Names(const auto& list) {
    std::vector<std::string> out;
    for (const auto& p : list)
        out.push_back(p->m_strName);
    return out;
}

TEST(OrvelDoc, AddSendsNoHintAndDeleteSendsAboutToGoWhileAlive) {
    DocFixture f;
    CMapRes* a = f.doc.AddMap();
    CMapRes* b = f.doc.AddMap();
    EXPECT_TRUE(f.view.entries.empty());
    struct CheckAlive : CDocView {
        COrvelDoc* doc;
        bool seen = false;
        void OnUpdate(CDocView*, int nHint, void* p) override {
            // The hint carries a bare pointer, so the map must still be in its list when the hint
            // arrives; an index of 0 or more proves that.
            if (nHint == HINT_MAP_GOING) seen = doc->IndexOf(static_cast<CMapRes*>(p)) >= 0;
        }
    } alive;
    alive.doc = &f.doc;
    f.doc.AttachView(&alive);
    // Set by hand, without opening a view, so that the delete has a reference to clear.
    f.doc.m_pViewMap = a;
    EXPECT_EQ(f.doc.DeleteMap(a), 0);
    EXPECT_TRUE(alive.seen);
    EXPECT_EQ(f.doc.m_pViewMap, nullptr);
    // The map has left the list, so this call returns 1 and sends nothing, which keeps the hint
    // count below at one.
    EXPECT_EQ(f.doc.DeleteMap(a), 1);
    ASSERT_EQ(f.view.entries.size(), 1u);
    EXPECT_EQ(f.view.entries[0].nHint, 112);
    EXPECT_EQ(f.doc.m_Maps.size(), 1u);
    EXPECT_EQ(f.doc.m_Maps[0].get(), b);
    // alive is destroyed before f, so it has to leave the document's view list first.
    f.doc.DetachView(&alive);
}

TEST(OrvelDoc, DeleteHintsOfEachKind) {
    DocFixture f;
    f.doc.DeleteParam(f.doc.AddParam());
    f.doc.DeleteFunc(f.doc.AddFunc());
    f.doc.DeleteChecksum(f.doc.AddChecksum());
    EXPECT_EQ(f.view.Hints(), (Hints{102, 122, 132}));
    EXPECT_EQ(f.doc.DeleteParam(nullptr), 1);
}

// The flag asks for wrapping: after the last map, false gives null and true gives the first. A
// null start gives the first map, and an empty list gives null even with wrapping.
TEST(OrvelDoc, NextMapAndNextFunc) {
    DocFixture f;
    EXPECT_EQ(f.doc.NextMap(nullptr, true), nullptr);
    CMapRes* a = f.doc.AddMap();
    CMapRes* b = f.doc.AddMap();
    // Built on this document but not in its list, so it has no successor: the result is null
    // without wrapping and the first map with it.
    CMapRes stranger(&f.doc);
    EXPECT_EQ(f.doc.NextMap(a, false), b);
    EXPECT_EQ(f.doc.NextMap(b, false), nullptr);
    EXPECT_EQ(f.doc.NextMap(b, true), a);
    EXPECT_EQ(f.doc.NextMap(nullptr, false), a);
    EXPECT_EQ(f.doc.NextMap(&stranger, false), nullptr);
    EXPECT_EQ(f.doc.NextMap(&stranger, true), a);
    CFuncRes* g = f.doc.AddFunc();
    EXPECT_EQ(f.doc.NextFunc(g, true), g);
    EXPECT_EQ(f.doc.NextFunc(g, false), nullptr);
}

TEST(OrvelDoc, FindFuncByIdIsExactAndFirst) {
    DocFixture f;
    CFuncRes* a = f.doc.AddFunc();
    CFuncRes* b = f.doc.AddFunc();
    a->m_strId = "F_A";
    b->m_strId = "F_A";
    EXPECT_EQ(f.doc.FindFuncById("F_A"), a);
    EXPECT_EQ(f.doc.FindFuncById("f_a"), nullptr);
    EXPECT_EQ(f.doc.FindFuncById(""), nullptr);
}

// The opener receives a kind but no item, so the map to show has to be recorded in the document,
// in m_pViewMap. A map outside the list is refused with 1 and reaches neither, which is why kinds
// holds a single Map.
TEST(OrvelDoc, OpenViewRecordsTheItemAndAsksTheOpener) {
    DocFixture f;
    struct Opener : CViewOpener {
        std::vector<ViewKind> kinds;
        void OpenView(COrvelDoc&, ViewKind kind) override { kinds.push_back(kind); }
    } opener;
    f.doc.SetViewOpener(&opener);
    CMapRes* m = f.doc.AddMap();
    CMapRes stranger(&f.doc);
    EXPECT_EQ(f.doc.OpenMapView(&stranger), 1);
    EXPECT_EQ(f.doc.m_pViewMap, nullptr);
    EXPECT_EQ(f.doc.OpenMapView(m), 0);
    EXPECT_EQ(f.doc.m_pViewMap, m);
    CParamRes* p = f.doc.AddParam();
    EXPECT_EQ(f.doc.OpenParamView(p), 0);
    EXPECT_EQ(f.doc.OpenChecksumView(f.doc.AddChecksum()), 0);
    EXPECT_EQ(f.doc.OpenFuncView(f.doc.AddFunc()), 0);
    f.doc.RequestHexView(0x22, 0x1000, 8, 4);
    f.doc.OpenHexView();
    EXPECT_EQ(opener.kinds,
              (std::vector<ViewKind>{ViewKind::Map, ViewKind::Param, ViewKind::Checksum,
                                     ViewKind::Func, ViewKind::Hex}));
    HexViewRequest r;
    ASSERT_TRUE(f.doc.TakeHexViewRequest(r));
    EXPECT_EQ(r.nType, 0x22);
    EXPECT_EQ(r.nTop, 0x1000);
    EXPECT_EQ(r.nCols, 8);
    EXPECT_EQ(r.nRows, 4);
    EXPECT_FALSE(f.doc.TakeHexViewRequest(r)); // consumed
}

TEST(OrvelDoc, LevelFromSettings) {
    struct Case {
        std::optional<int> stored;
        int level;
    };
    // With nothing stored the level is 1, and a stored -4 is raised to 0, while 2 and 3 pass
    // unchanged.
    for (const Case& c : {Case{std::nullopt, 1}, Case{-4, 0}, Case{2, 2}, Case{3, 3}}) {
        CMemorySettings settings;
        if (c.stored) settings.SetNumber("Level", *c.stored);
        COrvelDoc doc(nullptr, &settings);
        EXPECT_EQ(doc.m_nLevel, c.level);
    }
}

TEST(OrvelDoc, SetLevelHintsBeforeTheChangeAndStoresTheSetting) {
    DocFixture f;
    struct LevelView : CDocView {
        COrvelDoc* doc;
        int oldLevel = -1, newLevel = -1;
        void OnUpdate(CDocView*, int nHint, void* p) override {
            if (nHint != HINT_LEVEL) return;
            // Both levels can be read during the hint: m_nLevel still holds the old one, 1 here,
            // and the object points to an int with the new one, 3. A view that took m_nLevel here
            // would use the old level.
            oldLevel = doc->m_nLevel;
            newLevel = *static_cast<int*>(p);
        }
    } view;
    view.doc = &f.doc;
    f.doc.AttachView(&view);
    f.doc.SetLevel(3);
    EXPECT_EQ(view.oldLevel, 1);
    EXPECT_EQ(view.newLevel, 3);
    EXPECT_EQ(f.doc.m_nLevel, 3);
    EXPECT_EQ(f.settings.GetNumber("Level"), 3);
    COrvelDoc later(nullptr, &f.settings); // a new project starts at the stored level
    EXPECT_EQ(later.m_nLevel, 3);
    f.doc.DetachView(&view);
}

TEST(OrvelDoc, SortByNameIsStableAndByteWise) {
    DocFixture f;
    // The sort compares unsigned bytes: 0x42, 0x61, 0x62, 0xE9, so B comes before a and the
    // accented letter comes last. As a signed char, 0xE9 would be negative and come first.
    for (const char* n : {"b", "B", "a", "b", "\xE9"})
        f.doc.AddParam()->m_strName = n;
    CParamRes* firstB = f.doc.m_Params[0].get();
    f.doc.SortByName();
    EXPECT_EQ(Names(f.doc.m_Params), (std::vector<std::string>{"B", "a", "b", "b", "\xE9"}));
    EXPECT_EQ(f.doc.m_Params[2].get(), firstB);
    // Five about-to-go hints in the old order, then five added hints in the new order.
    ASSERT_EQ(f.view.entries.size(), 10u);
    EXPECT_EQ(f.view.entries[0].pObject, firstB);
    // Entries 0 to 4 take the items out and 5 to 9 bring them back, so a view that drops items on
    // the first hint and appends them on the second ends up with the new order.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(f.view.entries[i].nHint, 102);
        EXPECT_EQ(f.view.entries[5 + i].nHint, 100);
        EXPECT_EQ(f.view.entries[5 + i].pObject, f.doc.m_Params[i].get());
    }
}

TEST(OrvelDoc, SortByAddressThenDeleteDuplicates) {
    DocFixture f;
    struct Item {
        const char* name;
        int addr;
    };
    for (Item it : {Item{"X", 0x300}, Item{"Z", 0x100}, Item{"Y", 0x300}}) {
        CMapRes* m = f.doc.AddMap();
        m->m_strName = it.name;
        m->m_nAddress = it.addr;
    }
    // Taken before the sort, by the order of adding; after the delete it serves as a value to
    // compare, not to read through.
    CMapRes* y = f.doc.m_Maps[2].get();
    f.doc.SortByAddress();
    EXPECT_EQ(Names(f.doc.m_Maps), (std::vector<std::string>{"Z", "X", "Y"}));
    EXPECT_EQ(f.view.Hints(), (Hints{112, 112, 112, 110, 110, 110}));
    f.view.entries.clear();
    // This sorts again although the list is already in order: three about-to-go and three added
    // hints, then one more 112 for Y, the second map at 0x300.
    f.doc.DeleteDuplicates();
    EXPECT_EQ(Names(f.doc.m_Maps), (std::vector<std::string>{"Z", "X"}));
    EXPECT_EQ(f.view.Hints(), (Hints{112, 112, 112, 110, 110, 110, 112}));
    EXPECT_EQ(f.view.entries.back().pObject, y);
}

// A view that follows changes of many items sees one 140 before and one 141 after every
// per-item hint of a sort or of Delete Duplicates (which sorts first); the others see the
// per-item hints alone.
TEST(OrvelDoc, ChangesOfManyItemsAreAnnouncedOnceToTheViewsThatFollowThem) {
    struct Case {
        const char* pszName;
        void (COrvelDoc::*run)();
        size_t nItemHints;
    };
    for (const Case& c : {Case{"by name", &COrvelDoc::SortByName, 6},
                          Case{"by address", &COrvelDoc::SortByAddress, 6},
                          Case{"duplicates", &COrvelDoc::DeleteDuplicates, 7}}) {
        SCOPED_TRACE(c.pszName);
        DocFixture f;
        HintRecorder follower;
        follower.bFollowsListsChanges = true;
        f.doc.AttachView(&follower);
        // The names run c, b, a and the addresses 0x10, 0x10, 0. A sort sends three about-to-go
        // and three added hints, 6 in all; Delete Duplicates sends one more for the second item at
        // 0x10, which makes 7.
        for (int i = 0; i < 3; ++i) {
            CParamRes* p = f.doc.AddParam();
            p->m_strName = std::string(1, static_cast<char>('c' - i));
            p->m_nAddress = i == 2 ? 0 : 0x10;
        }
        (f.doc.*c.run)();
        const Hints hints = follower.Hints();
        ASSERT_EQ(hints.size(), c.nItemHints + 2);
        EXPECT_EQ(hints.front(), HINT_LISTS_CHANGING);
        EXPECT_EQ(hints.back(), HINT_LISTS_CHANGED);
        EXPECT_EQ(std::count(hints.begin(), hints.end(), HINT_LISTS_CHANGING), 1);
        EXPECT_EQ(std::count(hints.begin(), hints.end(), HINT_LISTS_CHANGED), 1);
        EXPECT_EQ(f.view.Hints(), Hints(hints.begin() + 1, hints.end() - 1));
        f.doc.DetachView(&follower);
    }
}

TEST(OrvelDoc, DeleteDuplicatesKeepsTheFirstOfEachAddress) {
    DocFixture f;
    // All three share address 0x50, so one run has to remove two of them; the one added first
    // stays because the sort keeps equal addresses in order.
    for (const char* n : {"first", "second", "third"}) {
        CParamRes* p = f.doc.AddParam();
        p->m_strName = n;
        p->m_nAddress = 0x50;
    }
    CFuncRes* g1 = f.doc.AddFunc();
    CFuncRes* g2 = f.doc.AddFunc();
    g1->m_X.m_nAddress = g2->m_X.m_nAddress = 7;
    g1->m_Y.m_nAddress = 100; // only the x address counts
    f.doc.AddChecksum();
    f.doc.AddChecksum(); // checksums are untouched
    f.doc.DeleteDuplicates();
    EXPECT_EQ(Names(f.doc.m_Params), std::vector<std::string>{"first"});
    ASSERT_EQ(f.doc.m_Funcs.size(), 1u);
    EXPECT_EQ(f.doc.m_Funcs[0].get(), g1);
    EXPECT_EQ(f.doc.m_Checksums.size(), 2u);
}

TEST(OrvelDoc, EmptyListsSendNoHints) {
    DocFixture f;
    f.doc.SortByName();
    f.doc.SortByAddress();
    f.doc.DeleteDuplicates();
    f.doc.NormalizeAll();
    f.doc.AutoScaleAll();
    EXPECT_TRUE(f.view.entries.empty());
}

TEST(OrvelDoc, ConfirmationsAskAndCancelChangesNothing) {
    DocFixture f;
    f.AddImage(64);
    // The params go in with address 2 before address 1, so a sort that ran in spite of the cancel
    // would show in the first item.
    CParamRes* b = f.doc.AddParam();
    b->m_nAddress = 2;
    CParamRes* a = f.doc.AddParam();
    a->m_nAddress = 1;
    f.doc.AddFunc()->m_nSize = 7;
    f.prompts.m_bAnswer = false;
    struct Command {
        int (COrvelDoc::*run)();
        const char* question;
    };
    for (Command c : {Command{&COrvelDoc::CommandSortByAddress, "Sort Resources by Address ?"},
                      Command{&COrvelDoc::CommandDeleteDuplicates, "Delete Duplicates ?"},
                      Command{&COrvelDoc::CommandNormalizeAll, "Normalize All ?"}}) {
        EXPECT_EQ((f.doc.*c.run)(), 1);
        EXPECT_EQ(f.prompts.m_strLastQuestion, c.question);
    }
    EXPECT_TRUE(f.view.entries.empty());
    EXPECT_EQ(f.doc.m_Params[0].get(), b);
    EXPECT_EQ(f.doc.m_Funcs[0]->m_nSize, 7);
    f.prompts.m_bAnswer = true;
    EXPECT_EQ(f.doc.CommandSortByAddress(), 0);
    EXPECT_EQ(f.doc.m_Params[0].get(), a);
    EXPECT_EQ(f.doc.CommandNormalizeAll(), 0);
    EXPECT_EQ(f.doc.m_Funcs[0]->m_nSize, 49); // all x 0: x never rises
}

TEST(OrvelDoc, AutoScaleAllAndNormalizeAllHintEachItemInOrder) {
    DocFixture f;
    f.AddImage(64);
    CMapRes* m = f.doc.AddMap();
    CFuncRes* g = f.doc.AddFunc();
    f.doc.AddParam();
    f.doc.AutoScaleAll();
    f.doc.NormalizeAll();
    // Auto scaling announces the map and the function, normalizing the function alone; the param
    // gets no hint from either.
    ASSERT_EQ(f.view.Hints(), (Hints{111, 121, 121}));
    EXPECT_EQ(f.view.entries[0].pObject, m);
    EXPECT_EQ(f.view.entries[1].pObject, g);
}

TEST(OrvelDoc, UpdateChecksumsComputesAllThenHints133) {
    DocFixture f;
    f.AddImage(8);
    f.Poke(0, 2, {1, 2});
    CChecksumRes* a = f.doc.AddChecksum();
    CChecksumRes* b = f.doc.AddChecksum();
    // b ends at 2 while a keeps its default range, so their sums differ, 1 against 3, and show
    // that both were computed.
    b->m_nEnd = 2;
    f.doc.UpdateChecksums();
    EXPECT_EQ(a->m_nCalc, 3);
    EXPECT_EQ(b->m_nCalc, 1);
    EXPECT_EQ(f.view.Hints(), Hints{133});
}

TEST(OrvelDoc, UsageMapMarksEveryKindAndGoesStaleOnItemHints) {
    DocFixture f;
    f.AddImage(8);
    f.doc.AddParam()->m_nAddress = 0;
    CMapRes* m = f.doc.AddMap();
    m->m_nAddress = 2;
    m->m_nCols = 2;
    m->m_nRows = 1; // covers 2..3 (|RowStep| 2 x 1 row)
    CFuncRes* g = f.doc.AddFunc();
    g->m_X.m_nAddress = 3;
    g->m_Y.m_nAddress = 6;
    g->m_nSize = 1;
    f.doc.BuildUsageMap();
    // Bits combine where items overlap: byte 3 is the map's second byte and also the function's x
    // value, so it holds 2 | 4 = 6. The function marks byte 6 as well, for its y value.
    EXPECT_EQ(f.doc.m_pUsage, (std::vector<uint8_t>{1, 0, 2, 2 | 4, 0, 0, 4, 0}));
    EXPECT_TRUE(f.doc.m_bUsageValid);
    for (int hint : {20, 100, 111, 133}) {
        // Set again in every pass, because the pass before has cleared it and would hide a hint
        // that does not.
        f.doc.m_bUsageValid = true;
        f.doc.Notify(nullptr, hint, nullptr);
        EXPECT_FALSE(f.doc.m_bUsageValid) << hint;
    }
    f.doc.m_bUsageValid = true;
    // Hint 2 reports a changed byte value; the map records which items cover a byte, so it stays
    // valid.
    f.doc.Notify(nullptr, 2, nullptr);
    EXPECT_TRUE(f.doc.m_bUsageValid);
}

TEST(OrvelDoc, NotifySkipsTheSender) {
    DocFixture f;
    HintRecorder other;
    f.doc.AttachView(&other);
    f.doc.Notify(&f.view, 133, nullptr);
    EXPECT_TRUE(f.view.entries.empty());
    EXPECT_EQ(other.Hints(), Hints{133});
    f.doc.DetachView(&other);
}

TEST(OrvelDoc, EditingAnItemSendsItsChangedHint) {
    DocFixture f;
    CScriptedDefinitionDialogs dialogs;
    // Plays the user's part in the dialog: it changes the map and returns true to accept the edit.
    dialogs.m_EditMap = [](CMapRes& m) {
        m.m_nCols = 9;
        return true;
    };
    dialogs.m_EditFunc = [](CFuncRes& g) {
        g.m_nSize = 9;
        return true;
    };
    CMapRes* m = f.doc.AddMap();
    CFuncRes* g = f.doc.AddFunc();
    m->EditDefinition(dialogs);
    g->EditDefinition(dialogs);
    // A level change sends the same changed hint without a dialog, hence the third entry below.
    m->SetLevel(2);
    EXPECT_EQ(f.view.Hints(), (Hints{111, 121, 111}));
    EXPECT_EQ(m->m_nCols, 9);
    EXPECT_EQ(g->m_nSize, 9);
    EXPECT_EQ(m->m_pMem, &f.doc);
}

} // namespace

// Undo and Redo of the definition's changes: would catch a change that cannot be taken back,
// an item that comes back with a field or at a place it did not have, a deleted item that
// comes back as another object (its views and links lose it), views left unaware of what
// Undo changed, and a definition wrongly reported clean or modified.
#include "../resources/ResourceTestSupport.h"
#include "io/XdfImport.h"
#include "resources/ChecksumRes.h"
#include "resources/FuncRes.h"
#include "resources/ItemHint.h"
#include "resources/ItemKinds.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "resources/ResourceDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Every list as its items' pointers and copies of their fields, in list order.
struct Picture {
    std::vector<std::string> header; // the definition's file, version, copyright, base offset
    std::vector<std::vector<const CResource*>> items;
    std::map<const CResource*, std::shared_ptr<const CResource>> state;
    bool Same(const CResource* p, const Picture& other) const {
        auto it = other.state.find(p);
        return it != other.state.end() && state.at(p)->SameAs(*it->second);
    }
    bool operator==(const Picture& other) const {
        if (header != other.header || items != other.items) return false;
        for (const auto& [p, pState] : state)
            if (!Same(p, other)) return false;
        return true;
    }
};

Picture Take(const COrvelDoc& doc) {
    Picture picture;
    picture.header = {doc.m_strResDefPath, doc.m_strVersion, doc.m_strCopyright,
                      std::to_string(doc.m_nAddressBase)};
    for (ResourceKind kind : kResourceKinds) {
        picture.items.emplace_back();
        for (size_t i = 0; i < doc.ItemCount(kind); ++i) {
            const CResource* p = doc.ItemAt(kind, i);
            picture.items.back().push_back(p);
            picture.state[p] = p->Clone();
        }
    }
    return picture;
}

// The items that came, went or whose fields differ between two pictures, and every item of a
// list whose remaining items are in another order.
std::set<const CResource*> Differing(const Picture& a, const Picture& b) {
    std::set<const CResource*> items;
    for (const auto& [p, pState] : a.state)
        if (!a.Same(p, b)) items.insert(p);
    for (const auto& [p, pState] : b.state)
        if (!a.state.count(p)) items.insert(p);
    for (size_t k = 0; k < a.items.size(); ++k) {
        auto common = [&](const std::vector<const CResource*>& list, const Picture& other) {
            std::vector<const CResource*> kept;
            for (const CResource* p : list)
                if (other.state.count(p)) kept.push_back(p);
            return kept;
        };
        const std::vector<const CResource*> kept = common(a.items[k], b);
        if (kept != common(b.items[k], a)) items.insert(kept.begin(), kept.end());
    }
    return items;
}

struct UndoFixture : DocFixture {
    UndoFixture() {
        uint8_t* pData = AddImage(0x400);
        for (int i = 0; i < 0x400; ++i)
            pData[i] = static_cast<uint8_t>(i * 13 + 7);
        Add(ResourceKind::Param, "Rev Limit", 0x30);
        Add(ResourceKind::Param, "Idle Speed", 0x10);
        Add(ResourceKind::Param, "Idle Copy", 0x10);
        CMapRes* m = static_cast<CMapRes*>(Add(ResourceKind::Map, "Spark", 0x100));
        m->m_nCols = m->m_nRows = 4;
        m->m_nRowStep = 4;
        Add(ResourceKind::Map, "Fuel", 0x80);
        CFuncRes* f = static_cast<CFuncRes*>(Add(ResourceKind::Func, "Load", 0));
        f->m_nSize = 6;
        f->m_X.m_nAddress = 0x200;
        f->m_Y.m_nAddress = 0x210;
        Add(ResourceKind::Checksum, "Sum", 0x3FE);
        doc.MarkDefinitionClean(); // as if just saved
        doc.Journal().Clear();
    }
    CResource* Add(ResourceKind kind, const char* pszName, int nAddress) {
        CResource* p = doc.AddItem(kind);
        p->m_strName = pszName;
        if (auto* q = dynamic_cast<CParamRes*>(p)) q->m_nAddress = nAddress;
        if (auto* q = dynamic_cast<CMapRes*>(p)) q->m_nAddress = nAddress;
        if (auto* q = dynamic_cast<CChecksumRes*>(p)) q->m_nAddress = nAddress;
        doc.AnnounceItem(p);
        return p;
    }
    CMapRes* Map(const char* pszName) {
        for (const auto& p : doc.m_Maps)
            if (p->m_strName == pszName) return p.get();
        return nullptr;
    }
    // The items an item hint was sent about since the view's entries were cleared.
    std::set<const CResource*> Hinted() const {
        std::set<const CResource*> items;
        for (const auto& entry : view.entries)
            if (CResource* p = HintItem(entry.nHint, entry.pObject)) items.insert(p);
        return items;
    }
    CScriptedDefinitionDialogs dialogs;
};

const char* const kTinyXdf =
    "<XDFFORMAT><XDFHEADER /><XDFCONSTANT uniqueid=\"0x1\"><title>Imported</title>"
    "<EMBEDDEDDATA mmedaddress=\"0x20\" /></XDFCONSTANT></XDFFORMAT>";

TEST(DefinitionUndo, EachChangeIsOneStepThatUndoAndRedoTakeBackAndDoAgain) {
    struct Case {
        const char* pszName;
        std::function<void(UndoFixture&)> change;
    };
    const std::vector<Case> cases = {
        {"dialog OK",
         [](UndoFixture& f) {
             f.dialogs.m_EditMap = [](CMapRes& m) {
                 m.m_strName = "Spark Advance";
                 m.m_nRows = 3;
                 m.m_categories = {"Ignition"};
                 return true;
             };
             f.Map("Spark")->EditDefinition(f.dialogs);
         }},
        {"level", [](UndoFixture& f) { f.doc.m_Params[0]->SetLevel(3); }},
        {"AutoScale", [](UndoFixture& f) { f.Map("Spark")->AutoScale(); }},
        {"AutoScale All", [](UndoFixture& f) { f.doc.AutoScaleAll(); }},
        {"Normalize", [](UndoFixture& f) { f.doc.m_Funcs[0]->Normalize(); }},
        {"New", [](UndoFixture& f) { f.doc.AddNamedItem(ResourceKind::Map, "New Map"); }},
        {"Delete", [](UndoFixture& f) { f.doc.DeleteItem(f.Map("Spark")); }},
        {"Sort by Name", [](UndoFixture& f) { f.doc.SortByName(); }},
        {"Sort by Address", [](UndoFixture& f) { f.doc.SortByAddress(); }},
        {"Delete Duplicates", [](UndoFixture& f) { f.doc.DeleteDuplicates(); }},
        {"XDF import",
         [](UndoFixture& f) {
             const std::string text = kTinyXdf;
             XdfImportReport report;
             ASSERT_EQ(ImportXdfBytes(f.doc,
                                      {reinterpret_cast<const uint8_t*>(text.data()), text.size()},
                                      "tiny.xdf", report),
                       XDF_IMPORTED);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        UndoFixture f;
        const Picture before = Take(f.doc);
        {
            CChangeStep step(f.doc, c.pszName);
            c.change(f);
        }
        const Picture after = Take(f.doc);
        ASSERT_NE(after, before);
        EXPECT_TRUE(f.doc.IsDefinitionModified());
        EXPECT_FALSE(f.doc.IsMemoryModified());
        ASSERT_EQ(f.doc.Journal().UndoCount(), 1u);
        EXPECT_EQ(f.doc.Journal().UndoName(), c.pszName);

        f.view.entries.clear();
        ASSERT_TRUE(f.doc.Undo());
        EXPECT_EQ(Take(f.doc), before);             // the same items, fields and places
        EXPECT_FALSE(f.doc.IsDefinitionModified()); // back to what was saved
        for (const CResource* p : Differing(before, after))
            EXPECT_TRUE(f.Hinted().count(p));

        f.view.entries.clear();
        ASSERT_TRUE(f.doc.Redo());
        EXPECT_EQ(Take(f.doc), after);
        EXPECT_TRUE(f.doc.IsDefinitionModified());
        for (const CResource* p : Differing(before, after))
            EXPECT_TRUE(f.Hinted().count(p));
        // And back once more: the records survive a round.
        ASSERT_TRUE(f.doc.Undo());
        EXPECT_EQ(Take(f.doc), before);
    }
}

// Steps in a row are taken back newest first, each finding the items the next one left: an
// item edited, then deleted, then the lists sorted comes back edited at its place.
TEST(DefinitionUndo, StepsInARowComeBackInOrder) {
    UndoFixture f;
    std::vector<Picture> pictures{Take(f.doc)};
    auto step = [&](const char* pszName, const std::function<void()>& change) {
        CChangeStep scope(f.doc, pszName);
        change();
        pictures.push_back(Take(f.doc));
    };
    CMapRes* pSpark = f.Map("Spark");
    step("Definition", [&] {
        f.dialogs.m_EditMap = [](CMapRes& m) {
            m.m_nAddress = 0x20;
            return true;
        };
        pSpark->EditDefinition(f.dialogs);
    });
    step("New", [&] { f.doc.AddNamedItem(ResourceKind::Param, "New Parameter"); });
    step("Delete", [&] { f.doc.DeleteItem(pSpark); });
    step("Delete Duplicates", [&] { f.doc.DeleteDuplicates(); });
    step("Sort by Name", [&] { f.doc.SortByName(); });
    for (size_t i = pictures.size() - 1; i-- > 0;) {
        ASSERT_TRUE(f.doc.Undo());
        EXPECT_EQ(Take(f.doc), pictures[i]) << i;
    }
    EXPECT_FALSE(f.doc.IsDefinitionModified());
    for (size_t i = 1; i < pictures.size(); ++i) {
        ASSERT_TRUE(f.doc.Redo());
        EXPECT_EQ(Take(f.doc), pictures[i]) << i;
    }
}

// A command that changes nothing leaves no step and no mark; a save in between makes the
// state after the save the clean one.
TEST(DefinitionUndo, NothingChangedIsNoStepAndCleanFollowsTheSave) {
    UndoFixture f;
    {
        CChangeStep step(f.doc, "Sort by Name");
        f.doc.SortByName();
    }
    {
        CChangeStep step(f.doc, "Sort by Name");
        f.doc.SortByName(); // already in order
    }
    ASSERT_EQ(f.doc.Journal().UndoCount(), 1u);
    ASSERT_TRUE(f.doc.Undo());
    EXPECT_FALSE(f.doc.IsDefinitionModified());
    {
        CChangeStep step(f.doc, "Definition");
        f.dialogs.m_EditMap = [](CMapRes&) { return true; }; // OK without a change
        f.Map("Spark")->EditDefinition(f.dialogs);
        f.Map("Spark")->SetLevel(f.Map("Spark")->m_nLevel);
    }
    EXPECT_EQ(f.doc.Journal().UndoCount(), 0u);
    EXPECT_FALSE(f.doc.IsDefinitionModified());
    EXPECT_TRUE(f.doc.Journal().CanRedo()); // nothing happened that ends the redo

    // Memory edits and definition edits share the history but not the clean state.
    TempDir dir;
    {
        CChangeStep step(f.doc, "Level");
        f.doc.m_Params[0]->SetLevel(2);
    }
    ASSERT_EQ(f.doc.SaveResDef(dir.Path("saved.rdt")), RESDEF_DONE);
    {
        CChangeStep step(f.doc, "Data");
        f.doc.WriteValue(0x10, 0x01, 0x55);
    }
    EXPECT_FALSE(f.doc.IsDefinitionModified());
    EXPECT_TRUE(f.doc.IsMemoryModified());
    ASSERT_TRUE(f.doc.Undo()); // the byte
    EXPECT_FALSE(f.doc.IsModified());
    ASSERT_TRUE(f.doc.Undo()); // the level, from before the save
    EXPECT_TRUE(f.doc.IsDefinitionModified());
    EXPECT_FALSE(f.doc.IsMemoryModified());
    EXPECT_EQ(f.doc.m_Params[0]->m_nLevel, 0);
}

} // namespace

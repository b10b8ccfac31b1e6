// The kind-generic item operations: a wrong list, hint, hint object or view for any one kind
// (or a kind-generic call that behaves unlike its per-kind name) shows here.
#include "../resources/ResourceTestSupport.h"
#include "base/ViewOpener.h"
#include "resources/ChecksumRes.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"

#include <gtest/gtest.h>

namespace {

// Drives a document through adding, finding, opening and deleting items by their common base type,
// and checks list, hints, opened view and shown item after each step. One table supplies the
// expected hints, view and casts for four kinds, and the first and last tests loop over it.
// Requests to open a view end up in this recorder, while hints end up in the fixture's view. The
// middle test hands in items the document does not hold and expects both records to stay
// unchanged.
struct Opener : CViewOpener {
    std::vector<ViewKind> kinds;
    void OpenView(COrvelDoc&, ViewKind kind) override { kinds.push_back(kind); }
};

struct KindCase {
    ResourceKind kind;
    // The hint test also takes nAdded + 1 as a hint of the same kind, so a row's numbers must
    // leave that one to its kind.
    int nAdded, nGoing;
    ViewKind view;
    // The item as its own kind, as views read a hint's object.
    void* (*asOwnKind)(CResource*);
    CResource* (*viewMember)(const COrvelDoc&);
};

// Each cast goes to the item's own class before it becomes void*, because a base class pointer may
// hold another address than the whole object.
const KindCase kCases[] = {
    {ResourceKind::Param, HINT_PARAM_ADDED, HINT_PARAM_GOING, ViewKind::Param,
     [](CResource* p) -> void* { return static_cast<CParamRes*>(p); },
     [](const COrvelDoc& d) -> CResource* { return d.m_pViewParam; }},
    {ResourceKind::Map, HINT_MAP_ADDED, HINT_MAP_GOING, ViewKind::Map,
     [](CResource* p) -> void* { return static_cast<CMapRes*>(p); },
     [](const COrvelDoc& d) -> CResource* { return d.m_pViewMap; }},
    {ResourceKind::Func, HINT_FUNC_ADDED, HINT_FUNC_GOING, ViewKind::Func,
     [](CResource* p) -> void* { return static_cast<CFuncRes*>(p); },
     [](const COrvelDoc& d) -> CResource* { return d.m_pViewFunc; }},
    {ResourceKind::Checksum, HINT_CHECKSUM_ADDED, HINT_CHECKSUM_GOING, ViewKind::Checksum,
     [](CResource* p) -> void* { return static_cast<CChecksumRes*>(p); },
     [](const COrvelDoc& d) -> CResource* { return d.m_pViewChecksum; }},
};

TEST(ItemOperations, EachKindUsesItsListHintsAndView) {
    for (const KindCase& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // A new document for each kind starts with empty lists, which the counts of 2 here and 0
        // for the other kinds rely on.
        DocFixture f;
        Opener opener;
        f.doc.SetViewOpener(&opener);
        CResource* pPlain = f.doc.AddItem(c.kind);
        ASSERT_NE(pPlain, nullptr);
        EXPECT_EQ(pPlain->Kind(), c.kind);
        EXPECT_TRUE(f.view.entries.empty()); // a plain add announces nothing
        CResource* pNamed = f.doc.AddNamedItem(c.kind, "Named");
        ASSERT_EQ(f.view.entries.size(), 1u);
        EXPECT_EQ(f.view.entries[0].nHint, c.nAdded);
        EXPECT_EQ(f.view.entries[0].pObject, c.asOwnKind(pNamed));
        EXPECT_EQ(pNamed->m_strName, "Named");
        EXPECT_EQ(f.doc.ItemCount(c.kind), 2u);
        EXPECT_EQ(f.doc.ItemAt(c.kind, 0), pPlain);
        EXPECT_EQ(f.doc.ItemAt(c.kind, 1), pNamed);
        // With two items, index 2 is the first one past the end and must give null.
        EXPECT_EQ(f.doc.ItemAt(c.kind, 2), nullptr);
        EXPECT_EQ(f.doc.IndexOf(pNamed), 1);
        for (ResourceKind other : kResourceKinds)
            if (other != c.kind) {
                EXPECT_EQ(f.doc.ItemCount(other), 0u);
            }

        EXPECT_EQ(f.doc.OpenItemView(pNamed), ITEM_DONE);
        EXPECT_EQ(c.viewMember(f.doc), pNamed);
        EXPECT_EQ(opener.kinds, std::vector<ViewKind>{c.view});

        // Drops the hints sent so far, so that the single entry expected below can only come from
        // the deletion.
        f.view.entries.clear();
        EXPECT_EQ(f.doc.DeleteItem(pNamed), ITEM_DONE);
        ASSERT_EQ(f.view.entries.size(), 1u);
        EXPECT_EQ(f.view.entries[0].nHint, c.nGoing);
        EXPECT_EQ(c.viewMember(f.doc), nullptr); // the view item went with it
        EXPECT_EQ(f.doc.ItemCount(c.kind), 1u);
    }
}

TEST(ItemOperations, ItemsNotInTheListChangeNothing) {
    DocFixture f;
    Opener opener;
    f.doc.SetViewOpener(&opener);
    f.doc.AddParam();
    // Built with the document as its argument but never put in the map list: knowing the document
    // does not make an item part of it.
    CMapRes stranger(&f.doc);
    EXPECT_EQ(f.doc.DeleteItem(&stranger), ITEM_NOT_IN_LIST);
    EXPECT_EQ(f.doc.OpenItemView(&stranger), ITEM_NOT_IN_LIST);
    // The cast makes the argument a plain CResource pointer, so the kind-generic search is what
    // gets tested; the null below is cast likewise.
    EXPECT_EQ(f.doc.IndexOf(static_cast<const CResource*>(&stranger)), -1);
    EXPECT_EQ(f.doc.DeleteItem(nullptr), ITEM_NOT_IN_LIST);
    EXPECT_EQ(f.doc.OpenItemView(nullptr), ITEM_NOT_IN_LIST);
    EXPECT_EQ(f.doc.IndexOf(static_cast<const CResource*>(nullptr)), -1);
    EXPECT_TRUE(f.view.entries.empty());
    EXPECT_TRUE(opener.kinds.empty());
    EXPECT_EQ(f.doc.m_pViewMap, nullptr);
    EXPECT_EQ(f.doc.m_Params.size(), 1u);
    // An item already deleted is only compared, never followed (the sanitizer checks).
    CResource* pGone = f.doc.AddItem(ResourceKind::Func);
    EXPECT_EQ(f.doc.DeleteItem(pGone), ITEM_DONE);
    // No item is added after the deletion, so no listed item can have taken over the freed address
    // and match it by chance.
    EXPECT_EQ(f.doc.DeleteItem(pGone), ITEM_NOT_IN_LIST);
    EXPECT_EQ(f.doc.OpenItemView(pGone), ITEM_NOT_IN_LIST);
    EXPECT_EQ(f.doc.IndexOf(static_cast<const CResource*>(pGone)), -1);
    EXPECT_EQ(f.view.entries.size(), 1u); // the one about-to-go hint
}

TEST(ItemOperations, KindOfHintNamesOnlyTheItemHints) {
    ResourceKind kind{};
    for (const KindCase& c : kCases)
        for (int nHint : {c.nAdded, c.nAdded + 1, c.nGoing}) {
            // Stops the test on failure, since kind could still hold the value from the hint
            // before.
            ASSERT_TRUE(KindOfHint(nHint, kind)) << nHint;
            EXPECT_EQ(kind, c.kind);
        }
    // The named hints are converted to int because a braced list in a range-for needs one element
    // type.
    for (int nHint :
         {int{HINT_BYTE_CHANGED}, int{HINT_LEVEL}, 99, 103, 109, int{HINT_CHECKSUMS_COMPUTED}, 140})
        EXPECT_FALSE(KindOfHint(nHint, kind)) << nHint;
}

} // namespace

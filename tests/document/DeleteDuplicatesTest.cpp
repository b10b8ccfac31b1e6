// "Delete Duplicates" at the size of a large definition: a faster walk that removed other
// items, kept another of a group, or sent its hints in another order or with an item that
// was already gone would change the digest below, taken from the item-by-item walk that
// deleted one duplicate at a time.
#include "base/DocView.h"
#include "document/OrvelDoc.h"
#include "resources/ChecksumRes.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

// What the item-by-item walk left and sent for FillLargeDefinition.
constexpr size_t kGoldenParams = 40000, kGoldenMaps = 1307, kGoldenFuncs = 2130;
constexpr size_t kGoldenHints = 214563;
constexpr uint64_t kGoldenHash = 0x92881CBB8BA238FAULL; // the lists of all five kinds

// FNV-1a over every hint (number, the item's name and address) and the final lists.
struct DigestView : CDocView {
    uint64_t nHash = 1469598103934665603ULL;
    size_t nHints = 0;
    void Add(const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i)
            nHash = (nHash ^ static_cast<const uint8_t*>(p)[i]) * 1099511628211ULL;
    }
    void Add(const CResource& item) {
        Add(item.m_strName.data(), item.m_strName.size() + 1);
        const int nAddress = item.SortAddress();
        Add(&nAddress, sizeof nAddress);
    }
    void OnUpdate(CDocView*, int nHint, void* pObject) override {
        ++nHints;
        Add(&nHint, sizeof nHint);
        ResourceKind kind{};
        if (!pObject || !KindOfHint(nHint, kind)) return;
        switch (kind) {
        case ResourceKind::Param:
            Add(*static_cast<CParamRes*>(pObject));
            break;
        case ResourceKind::Map:
            Add(*static_cast<CMapRes*>(pObject));
            break;
        case ResourceKind::Func:
            Add(*static_cast<CFuncRes*>(pObject));
            break;
        case ResourceKind::Checksum:
        case ResourceKind::Patch:
            break;
        }
    }
    void AddLists(const COrvelDoc& doc) {
        for (ResourceKind kind : kResourceKinds) {
            const size_t n = doc.ItemCount(kind);
            Add(&n, sizeof n);
            for (size_t i = 0; i < n; ++i)
                Add(*doc.ItemAt(kind, i));
        }
    }
};

// 80 000 parameters, half of them at the address of another; 3 000 maps and 3 000
// functions over a narrow range of addresses (many duplicates, some in long runs).
void FillLargeDefinition(COrvelDoc& doc) {
    doc.AddImage(0x20000);
    std::mt19937 rng(20261223);
    for (int i = 0; i < 80000; ++i) {
        CParamRes* p = doc.AddParam();
        p->m_strName = "P" + std::to_string(i);
        p->m_nAddress = i % 2 == 0 ? 0x100 + i : 0x100 + 2 * static_cast<int>(rng() % 40000);
    }
    for (int i = 0; i < 3000; ++i) {
        CMapRes* m = doc.AddMap();
        m->m_strName = "M" + std::to_string(i);
        m->m_nAddress = static_cast<int>(rng() % 1500);
    }
    for (int i = 0; i < 3000; ++i) {
        CFuncRes* f = doc.AddFunc();
        f->m_strName = "F" + std::to_string(i);
        f->m_X.m_nAddress = static_cast<int>(rng() % 4000);
        f->m_Y.m_nAddress = static_cast<int>(rng() % 10); // never compared
    }
    doc.AddChecksum()->m_strName = "C0";
}

TEST(DeleteDuplicates, LargeDefinitionMatchesTheItemByItemWalk) {
    COrvelDoc doc;
    FillLargeDefinition(doc);
    DigestView view;
    doc.AttachView(&view);
    doc.DeleteDuplicates();
    doc.DetachView(&view);
    view.AddLists(doc);
    EXPECT_EQ(doc.m_Params.size(), kGoldenParams);
    EXPECT_EQ(doc.m_Maps.size(), kGoldenMaps);
    EXPECT_EQ(doc.m_Funcs.size(), kGoldenFuncs);
    EXPECT_EQ(view.nHints, kGoldenHints);
    EXPECT_EQ(view.nHash, kGoldenHash) << std::hex << view.nHash;
}

// The item-by-item walk, through the public operations: the reference for small cases.
std::vector<std::string> ReferenceSurvivors(COrvelDoc& doc) {
    doc.SortByAddress();
    for (size_t i = 1; i < doc.m_Maps.size();)
        if (doc.m_Maps[i]->m_nAddress == doc.m_Maps[i - 1]->m_nAddress)
            doc.DeleteMap(doc.m_Maps[i].get());
        else
            ++i;
    std::vector<std::string> names;
    for (const auto& m : doc.m_Maps)
        names.push_back(m->m_strName);
    return names;
}

void FillMaps(COrvelDoc& doc, unsigned nSeed) {
    std::mt19937 rng(nSeed);
    for (int i = 0; i < 300; ++i) {
        CMapRes* m = doc.AddMap();
        m->m_strName = "M" + std::to_string(i);
        m->m_nAddress = static_cast<int>(rng() % 60);
    }
}

TEST(DeleteDuplicates, SmallCasesMatchTheReferenceAndClearTheViewItem) {
    for (unsigned nSeed : {1u, 2u, 3u}) {
        COrvelDoc doc, reference;
        FillMaps(doc, nSeed);
        FillMaps(reference, nSeed);
        CMapRes* pShown = doc.m_Maps[299].get(); // the last of its address: deleted
        doc.m_pViewMap = pShown;
        DigestView view, referenceView;
        doc.AttachView(&view);
        reference.AttachView(&referenceView);
        doc.DeleteDuplicates();
        const std::vector<std::string> expected = ReferenceSurvivors(reference);
        std::vector<std::string> names;
        for (const auto& m : doc.m_Maps)
            names.push_back(m->m_strName);
        EXPECT_EQ(names, expected);
        EXPECT_EQ(view.nHash, referenceView.nHash); // the same hints in the same order
        EXPECT_EQ(doc.m_pViewMap, nullptr);
        doc.DetachView(&view);
        reference.DetachView(&referenceView);
    }
}

// A view that deletes items while it handles the about-to-go hints (here: the survivor of
// the next group, and an item already announced) must not make the walk touch a destroyed
// item; duplicates are still all gone.
TEST(DeleteDuplicates, AViewDeletingItemsDuringTheHintsIsSafe) {
    COrvelDoc doc;
    FillMaps(doc, 7);
    struct Deleting : CDocView {
        COrvelDoc* pDoc = nullptr;
        int nCalls = 0;
        bool bSorted = false;
        std::vector<const CMapRes*> announced;
        void OnUpdate(CDocView*, int nHint, void* pObject) override {
            if (nHint == HINT_MAP_ADDED) bSorted = true; // the sort's hints are over
            if (nHint != HINT_MAP_GOING || !bSorted) return;
            auto* pMap = static_cast<CMapRes*>(pObject);
            EXPECT_FALSE(pMap->m_strName.empty()); // alive (the sanitizer checks the read)
            announced.push_back(pMap);
            if (++nCalls == 5) pDoc->DeleteMap(const_cast<CMapRes*>(announced.front()));
            if (nCalls == 6) pDoc->DeleteMap(pDoc->m_Maps.back().get());
        }
    } view;
    view.pDoc = &doc;
    doc.AttachView(&view);
    doc.DeleteDuplicates();
    doc.DetachView(&view);
    for (size_t i = 1; i < doc.m_Maps.size(); ++i)
        EXPECT_LT(doc.m_Maps[i - 1]->m_nAddress, doc.m_Maps[i]->m_nAddress);
    EXPECT_GT(view.nCalls, 6);
}

} // namespace

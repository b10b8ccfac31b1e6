// Hint delivery: a view that detaches itself or another view (or attaches one) while a hint
// is being delivered must neither crash, nor be called after it left, nor make another view
// miss the hint; and delivering a hint must not allocate (it runs for every byte written).
#include "../support/HintRecorder.h"
#include "document/OrvelDoc.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>

namespace {
std::atomic<long> g_nAllocations{0};
} // namespace

// Counts every allocation of this test program.
void* operator new(std::size_t nSize) {
    g_nAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(nSize ? nSize : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// A recording view that runs an action on a chosen hint.
struct ActingView : HintRecorder {
    int nActOn = -1;
    std::function<void()> action;
    void OnUpdate(CDocView* pSender, int nHint, void* pObject) override {
        HintRecorder::OnUpdate(pSender, nHint, pObject);
        if (nHint == nActOn && action) {
            auto act = std::move(action); // once
            action = nullptr;
            act();
        }
    }
};

struct Fixture {
    Fixture() {
        doc.AddImage(64);
        for (auto& v : views)
            doc.AttachView(&v);
    }
    COrvelDoc doc;
    ActingView views[4];
};

TEST(Notify, AViewDetachingItselfHearsNoMoreAndTheOthersStillHear) {
    Fixture f;
    f.views[1].nActOn = HINT_BYTE_CHANGING;
    f.views[1].action = [&] { f.doc.DetachView(&f.views[1]); };
    f.doc.WriteValue(3, 0x01, 7); // hints 1 and 2
    EXPECT_EQ(f.views[1].Hints(), (std::vector<int>{HINT_BYTE_CHANGING}));
    for (int i : {0, 2, 3})
        EXPECT_EQ(f.views[i].Hints(), (std::vector<int>{HINT_BYTE_CHANGING, HINT_BYTE_CHANGED}));
    EXPECT_EQ(f.doc.Views(), (std::vector<CDocView*>{&f.views[0], &f.views[2], &f.views[3]}));
}

TEST(Notify, AViewDetachingAnotherStopsItsDeliveryAtOnce) {
    Fixture f;
    // views[1] detaches a later view (which then must not hear the hint) and an earlier one
    // (which has heard it already).
    f.views[1].nActOn = HINT_LEVEL;
    f.views[1].action = [&] {
        f.doc.DetachView(&f.views[2]);
        f.doc.DetachView(&f.views[0]);
    };
    f.doc.SetLevel(2);
    f.doc.SetLevel(3);
    EXPECT_EQ(f.views[0].Hints(), (std::vector<int>{HINT_LEVEL}));
    EXPECT_EQ(f.views[1].Hints(), (std::vector<int>{HINT_LEVEL, HINT_LEVEL}));
    EXPECT_TRUE(f.views[2].Hints().empty());
    EXPECT_EQ(f.views[3].Hints(), (std::vector<int>{HINT_LEVEL, HINT_LEVEL}));
}

TEST(Notify, AViewDestroyedDuringDeliveryIsNeverCalledAgain) {
    COrvelDoc doc;
    doc.AddImage(16);
    // The first view closes the second (its destructor detaches it) right after a nested
    // delivery: it writes a byte while it handles the level hint.
    struct Closing : ActingView {
        COrvelDoc* pDoc = nullptr;
        ~Closing() override { pDoc->DetachView(this); }
    };
    ActingView first, last;
    auto pClosing = std::make_unique<Closing>();
    pClosing->pDoc = &doc;
    doc.AttachView(&first);
    doc.AttachView(pClosing.get());
    doc.AttachView(&last);
    first.nActOn = HINT_LEVEL;
    first.action = [&] {
        doc.WriteValue(0, 0x01, 1);
        pClosing.reset(); // detaches during the outer delivery
    };
    doc.SetLevel(0);
    EXPECT_EQ(first.Hints(), (std::vector<int>{HINT_LEVEL, HINT_BYTE_CHANGING, HINT_BYTE_CHANGED}));
    // The last view heard the nested hints first, then the level hint.
    EXPECT_EQ(last.Hints(), (std::vector<int>{HINT_BYTE_CHANGING, HINT_BYTE_CHANGED, HINT_LEVEL}));
    EXPECT_EQ(doc.Views(), (std::vector<CDocView*>{&first, &last}));
    doc.WriteValue(1, 0x01, 1);
    EXPECT_EQ(last.Hints().size(), 5u);
}

TEST(Notify, AViewAttachedDuringDeliveryHearsFromTheNextHint) {
    Fixture f;
    ActingView late;
    f.views[0].nActOn = HINT_BYTE_CHANGING;
    f.views[0].action = [&] { f.doc.AttachView(&late); };
    f.doc.WriteValue(5, 0x01, 9);
    EXPECT_EQ(late.Hints(), (std::vector<int>{HINT_BYTE_CHANGED}));
    f.doc.DetachView(&late);
}

TEST(Notify, TheSenderIsSkippedAndAttachingTwiceCountsOnce) {
    Fixture f;
    f.doc.AttachView(&f.views[2]);
    f.doc.Notify(&f.views[2], HINT_INITIAL, nullptr);
    EXPECT_TRUE(f.views[2].Hints().empty());
    EXPECT_EQ(f.views[0].Hints(), (std::vector<int>{HINT_INITIAL}));
    EXPECT_EQ(f.doc.Views().size(), 4u);
}

TEST(Notify, DeliveringAHintAllocatesNothing) {
    COrvelDoc doc;
    doc.AddImage(256);
    struct Ignoring : CDocView {
        void OnUpdate(CDocView*, int, void*) override {}
    } views[10];
    for (auto& v : views)
        doc.AttachView(&v);
    // The byte hints as WriteValue sends them (the write itself may keep an undo record).
    const long nBefore = g_nAllocations.load();
    for (int i = 0; i < 256; ++i) {
        doc.Notify(nullptr, HINT_BYTE_CHANGING, &i);
        doc.Notify(nullptr, HINT_BYTE_CHANGED, &i);
    }
    doc.Notify(nullptr, HINT_INITIAL, nullptr);
    EXPECT_EQ(g_nAllocations.load() - nBefore, 0);
}

} // namespace

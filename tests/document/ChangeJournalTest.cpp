// The change journal of memory 1 and the modified state: would catch an undo that leaves a
// byte wrong, one action split into several steps, a history that grows without bound, a
// project wrongly reported clean or modified, and a history that outlives its image.
#include "../resources/ResourceTestSupport.h"
#include "../support/TempDir.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "resources/ResourceDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <numeric>

namespace {

using Bytes = std::vector<uint8_t>;

struct JournalFixture : DocFixture {
    JournalFixture() {
        AddImage(0x4000);
        for (int i = 0; i < 0x4000; ++i)
            doc.m_Image[0].m_pData[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + (i >> 8));
    }
    Bytes Work() const { return doc.m_Image[0].m_pData; }
    // One step of nBytes single-byte writes from nOffset, each adding nDelta.
    void Step(const std::string& strName, int nOffset, int nBytes = 1, int nDelta = 1) {
        CChangeStep step(doc, strName);
        for (int i = 0; i < nBytes; ++i)
            doc.AdjustValue(nOffset + i, 0x01, nDelta);
    }
    CChangeJournal& Journal() { return doc.Journal(); }
};

CMapRes* AddWordMap(COrvelDoc& doc, int nAddress, int nCols, int nRows) {
    CMapRes* m = doc.AddMap();
    m->m_nAddress = nAddress;
    m->m_nType = 0x02;
    m->m_nCols = nCols;
    m->m_nColStep = 2;
    m->m_nRows = nRows;
    m->m_nRowStep = 2 * nCols;
    return m;
}

TEST(ChangeJournal, ScaleOfAWordMapUndoneAndRedoneByteForByte) {
    JournalFixture f;
    CMapRes* m = AddWordMap(f.doc, 0x100, 64, 64);
    const Bytes before = f.Work();
    CScriptedValueDialogs dialogs;
    ScaleRequest scale;
    scale.dMultiply = 0.37; // every value stays within the word
    scale.dAdd = 11;
    dialogs.m_Scales.push_back(scale);
    {
        CChangeStep step(f.doc, "Scale");
        ASSERT_EQ(m->ScaleBlock(0, 63, 0, 63, dialogs).nResult, 0);
    }
    const Bytes after = f.Work();
    const long nChanged = std::inner_product(before.begin(), before.end(), after.begin(), 0L,
                                             std::plus<>(), std::not_equal_to<>());
    ASSERT_GT(nChanged, 4000);
    EXPECT_EQ(f.Journal().UndoCount(), 1u);
    EXPECT_EQ(f.Journal().UndoName(), "Scale");

    f.view.entries.clear();
    ASSERT_TRUE(f.doc.Undo());
    EXPECT_EQ(f.Work(), before);
    // Every byte put back is announced before and after, as for any write.
    const auto nChangedHints = std::count_if(f.view.entries.begin(), f.view.entries.end(),
                                             [](const auto& e) { return e.nHint == 2; });
    EXPECT_EQ(nChangedHints, nChanged);
    EXPECT_EQ(f.Journal().UndoCount(), 0u);
    EXPECT_FALSE(f.Journal().CanUndo());
    EXPECT_EQ(f.Journal().RedoName(), "Scale");
    EXPECT_FALSE(f.doc.Undo());

    ASSERT_TRUE(f.doc.Redo());
    EXPECT_EQ(f.Work(), after);
    EXPECT_FALSE(f.doc.Redo());
    // Undoing and redoing records nothing new.
    EXPECT_EQ(f.Journal().UndoCount(), 1u);
    ASSERT_TRUE(f.doc.Undo());
    EXPECT_EQ(f.Work(), before);
}

TEST(ChangeJournal, InterpolateAndSmoothAreOneStepEach) {
    using Tool = std::function<ValueWrite(CMapRes&)>;
    const std::pair<const char*, Tool> tools[] = {
        {"Interpolate",
         [](CMapRes& m) {
             return m.InterpolateBlock(0, 15, 0, 15, CMapRes::Interpolation::kCorners);
         }},
        {"Smooth", [](CMapRes& m) { return m.SmoothBlock(0, 15, 0, 15); }},
        {"Add", [](CMapRes& m) { return m.ChangeBlock(0, 15, 0, 15, ValueChange::kAdd, -3); }},
        {"Multiply by %",
         [](CMapRes& m) { return m.ChangeBlock(2, 9, 3, 8, ValueChange::kMultiplyPercent, 40); }},
    };
    for (const auto& [name, run] : tools) {
        JournalFixture f;
        CMapRes* m = AddWordMap(f.doc, 0x100, 16, 16);
        const Bytes before = f.Work();
        {
            CChangeStep step(f.doc, name);
            ASSERT_EQ(run(*m).nResult, 0) << name;
        }
        EXPECT_NE(f.Work(), before) << name;
        EXPECT_EQ(f.Journal().UndoCount(), 1u) << name;
        ASSERT_TRUE(f.doc.Undo());
        EXPECT_EQ(f.Work(), before) << name;
    }
}

TEST(ChangeJournal, TheFunctionsBlockToolsAreOneStepEach) {
    using Tool = std::function<ValueWrite(CFuncRes&)>;
    SmoothRequest weights;
    weights.dWeight[1][1] = 4;
    const std::pair<const char*, Tool> tools[] = {
        {"Interpolate", [](CFuncRes& f) { return f.InterpolateY(0, 31); }},
        {"Smooth", [&](CFuncRes& f) { return f.SmoothY(0, 31, weights); }},
        {"Set Value", [](CFuncRes& f) { return f.ChangeY(3, 20, ValueChange::kSet, 1234); }},
    };
    for (const auto& [name, run] : tools) {
        JournalFixture f;
        CFuncRes* fn = f.doc.AddFunc();
        fn->m_nSize = 32;
        fn->m_X.m_nType = fn->m_Y.m_nType = 0x02;
        fn->m_X.m_nAddress = 0x200;
        fn->m_Y.m_nAddress = 0x202;
        fn->m_X.m_nStep = fn->m_Y.m_nStep = 4;
        const Bytes before = f.Work();
        {
            CChangeStep step(f.doc, name);
            ASSERT_EQ(run(*fn).nResult, 0) << name;
        }
        EXPECT_NE(f.Work(), before) << name;
        EXPECT_EQ(f.Journal().UndoCount(), 1u) << name;
        ASSERT_TRUE(f.doc.Undo());
        EXPECT_EQ(f.Work(), before) << name;
    }
}

TEST(ChangeJournal, ADragIsOneStepAndNestedScopesMerge) {
    JournalFixture f;
    const Bytes before = f.Work();
    CParamRes* p = f.doc.AddParam();
    p->m_nAddress = 0x40;
    p->m_nType = 0x22;
    f.doc.BeginStep("Drag");
    for (int i = 0; i < 200; ++i) {
        CChangeStep inner(f.doc, "Inc Data"); // a command inside the drag names nothing
        p->WriteRaw(p->ReadRaw(0) + (i % 3 == 0 ? -1 : 2));
    }
    EXPECT_FALSE(f.Journal().CanUndo()); // nothing is offered while the drag goes on
    f.doc.EndStep();
    const Bytes dragged = f.Work();
    ASSERT_NE(dragged, before);
    EXPECT_EQ(f.Journal().UndoCount(), 1u);
    EXPECT_EQ(f.Journal().UndoName(), "Drag");
    // Two bytes rewritten 200 times keep two records.
    EXPECT_LE(f.Journal().RecordedBytes(), 64u);
    ASSERT_TRUE(f.doc.Undo());
    EXPECT_EQ(f.Work(), before);
    ASSERT_TRUE(f.doc.Redo());
    EXPECT_EQ(f.Work(), dragged);
}

TEST(ChangeJournal, StepsThatChangeNothingAndWritesOutsideAnyStep) {
    JournalFixture f;
    {
        CChangeStep step(f.doc, "Data");
        f.doc.WriteValue(0x10, 0x01, f.doc.ReadValue(0x10, 0x01, 0)); // the same value
    }
    EXPECT_EQ(f.Journal().UndoCount(), 0u);
    EXPECT_FALSE(f.doc.IsMemoryModified());
    // Writes made without a scope gather into one step until the next step begins.
    const Bytes before = f.Work();
    f.doc.AdjustValue(0x20, 0x01, 1);
    f.doc.AdjustValue(0x21, 0x01, 1);
    EXPECT_TRUE(f.doc.IsMemoryModified());
    EXPECT_EQ(f.Journal().UndoName(), "Edit");
    f.Step("Paste", 0x30);
    EXPECT_EQ(f.Journal().UndoCount(), 2u);
    ASSERT_TRUE(f.doc.Undo());
    ASSERT_TRUE(f.doc.Undo());
    EXPECT_EQ(f.Work(), before);
    // A new change ends what could be redone.
    f.Step("Data", 0x50);
    EXPECT_FALSE(f.Journal().CanRedo());
    EXPECT_EQ(f.Journal().RedoCount(), 0u);
}

TEST(ChangeJournal, TheHistoryIsBoundedOldestFirst) {
    JournalFixture f;
    const size_t nSteps = CChangeJournal::kMaxSteps;
    for (size_t i = 0; i < nSteps + 5; ++i)
        f.Step("Inc Data", static_cast<int>(i % 0x100));
    EXPECT_EQ(f.Journal().UndoCount(), nSteps);
    JournalFixture reference;
    for (size_t i = 0; i < 5; ++i)
        reference.Step("Inc Data", static_cast<int>(i));
    while (f.doc.Undo()) {
    }
    EXPECT_EQ(f.Work(), reference.Work()); // back to the state after the five dropped steps
    EXPECT_TRUE(f.doc.IsMemoryModified());

    // The byte bound: large steps push the oldest out, and the total stays under it.
    JournalFixture g;
    const size_t nLimit = 64 * 1024;
    g.Journal().SetLimits(nLimit, nSteps);
    for (int i = 0; i < 20; ++i)
        g.Step("Scale", (i * 1000) % 0x3000, 1000);
    EXPECT_LE(g.Journal().RecordedBytes(), nLimit);
    EXPECT_GT(g.Journal().UndoCount(), 2u);
    EXPECT_LT(g.Journal().UndoCount(), 20u);

    // A single step larger than the bound cannot be kept: no history, but modified.
    JournalFixture h;
    h.Journal().SetLimits(1024, nSteps);
    h.Step("Scale", 0x10, 8);
    h.Step("Read Patch File", 0x1000, 0x2000);
    EXPECT_FALSE(h.Journal().CanUndo());
    EXPECT_LE(h.Journal().RecordedBytes(), 1024u);
    EXPECT_TRUE(h.doc.IsMemoryModified());
    h.Step("Data", 0x20);
    EXPECT_EQ(h.Journal().UndoCount(), 1u); // recording goes on with the next step
}

TEST(ChangeJournal, CleanAfterSaveAndAfterAnUndoBackToIt) {
    JournalFixture f;
    TempDir dir;
    EXPECT_FALSE(f.doc.IsModified()); // as loaded
    f.Step("Data", 0x10);
    EXPECT_TRUE(f.doc.IsMemoryModified());
    ASSERT_EQ(f.doc.SaveMemory(dir.Path("saved.bin")), 0);
    EXPECT_FALSE(f.doc.IsMemoryModified());
    f.Step("Inc Data", 0x11);
    EXPECT_TRUE(f.doc.IsMemoryModified());
    ASSERT_TRUE(f.doc.Undo());
    EXPECT_FALSE(f.doc.IsMemoryModified()); // back to what was saved
    ASSERT_TRUE(f.doc.Undo());
    EXPECT_TRUE(f.doc.IsMemoryModified()); // before the save
    ASSERT_TRUE(f.doc.Redo());
    EXPECT_FALSE(f.doc.IsMemoryModified());
    // A save that fails leaves memory 1 modified.
    f.Step("Data", 0x12);
    EXPECT_NE(f.doc.SaveMemory(dir.Path("no-such-folder/x.bin")), 0);
    EXPECT_TRUE(f.doc.IsMemoryModified());
}

TEST(ChangeJournal, TheDefinitionKnowsWhetherItDiffersFromItsFile) {
    JournalFixture f;
    TempDir dir;
    EXPECT_FALSE(f.doc.IsDefinitionModified());
    CParamRes* p = f.doc.AddParam();
    p->m_strName = "b";
    f.doc.Notify(nullptr, HINT_PARAM_ADDED, p);
    EXPECT_TRUE(f.doc.IsDefinitionModified());
    EXPECT_FALSE(f.doc.IsMemoryModified());
    const std::string strRdt = dir.Path("def.rdt");
    ASSERT_EQ(f.doc.SaveResDef(strRdt), 0);
    EXPECT_FALSE(f.doc.IsDefinitionModified());
    EXPECT_FALSE(f.doc.IsModified());
    // Item edits and deletions are changes of the definition; a sort that leaves the order
    // as it was is none.
    for (int nCase = 0; nCase < 3; ++nCase) {
        f.doc.MarkDefinitionClean();
        if (nCase == 0) p->SetLevel(2);
        if (nCase == 1) f.doc.SortByName(); // one item: already in order
        if (nCase == 2) f.doc.DeleteParam(p);
        EXPECT_EQ(f.doc.IsDefinitionModified(), nCase != 1) << nCase;
    }
    // A definition read into a fresh project is as its file says.
    JournalFixture g;
    ASSERT_EQ(g.doc.LoadResDef(strRdt), 0);
    ASSERT_EQ(g.doc.m_Params.size(), 1u);
    EXPECT_FALSE(g.doc.IsDefinitionModified());
}

TEST(ChangeJournal, ANewImageInSlot1AndOpeningAProjectClearTheHistory) {
    TempDir dir;
    const std::string strBin = dir.Path("a.bin");
    {
        std::ofstream out(strBin, std::ios::binary);
        out << std::string(0x800, '\x11');
    }
    DocFixture f;
    ASSERT_EQ(f.doc.LoadMemory(strBin), 0);
    EXPECT_FALSE(f.doc.IsModified());
    {
        CChangeStep step(f.doc, "Data");
        f.doc.WriteValue(0x10, 0x01, 0x99);
    }
    // A reference image leaves memory 1 and its history alone.
    ASSERT_EQ(f.doc.LoadMemory(strBin), 0);
    EXPECT_TRUE(f.doc.Journal().CanUndo());
    EXPECT_TRUE(f.doc.IsMemoryModified());
    ASSERT_EQ(f.doc.StoreProject(dir.Path("p.tvp")), 0);

    // Opening the project: memory 1 as its file says, no history.
    DocFixture g;
    ASSERT_EQ(g.doc.LoadProject(dir.Path("p.tvp")), 0);
    ASSERT_EQ(g.doc.m_nCount, 2);
    EXPECT_FALSE(g.doc.IsModified());
    EXPECT_FALSE(g.doc.Journal().CanUndo());

    // A new image in slot 1 (the first image of a project) starts a new history.
    DocFixture h;
    {
        CChangeStep step(h.doc, "Data");
        h.doc.WriteValue(0x10, 0x01, 0x99); // no image: nothing to record
    }
    EXPECT_FALSE(h.doc.Journal().CanUndo());
    h.AddImage(0x100);
    h.doc.WriteValue(0x10, 0x01, 0x42);
    EXPECT_TRUE(h.doc.IsMemoryModified());
    h.doc.Journal().MemoryReplaced(); // as the emulator's RAM read reports it
    EXPECT_FALSE(h.doc.Journal().CanUndo());
    EXPECT_FALSE(h.doc.IsMemoryModified());
}

} // namespace

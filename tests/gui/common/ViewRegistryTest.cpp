// The registry of view kinds makes a kind only when it is first asked for: catches a lookup
// that makes every kind (the program would build all menus at start-up again), a kind made
// twice, and a registration whose id or window command differs from the kind it makes.
#include "shell/ViewKinds.h"
#include "views/common/CommandIds.h"
#include "views/common/ViewKind.h"

#include <gtest/gtest.h>

#include <set>

namespace {
int g_nMadeA = 0;
int g_nMadeB = 0;

CViewKind KindA() {
    ++g_nMadeA;
    CViewKind kind;
    kind.nId = 1;
    kind.nOpenCommand = 501;
    return kind;
}
CViewKind KindB() {
    ++g_nMadeB;
    CViewKind kind;
    kind.nId = 2;
    kind.nOpenCommand = 502;
    kind.strCaption = "B";
    return kind;
}
CViewKind KindBAgain() {
    CViewKind kind = KindB();
    kind.strCaption = "B again";
    return kind;
}
} // namespace

TEST(ViewRegistry, MakesAKindOnceAndOnlyWhenAskedFor) {
    g_nMadeA = g_nMadeB = 0;
    CViewRegistry registry;
    registry.Register(1, 501, KindA);
    registry.Register(2, 502, KindB);
    EXPECT_TRUE(registry.IsOpenCommand(502));
    EXPECT_FALSE(registry.IsOpenCommand(503));
    EXPECT_EQ(registry.Find(3), nullptr);
    EXPECT_EQ(registry.FindByOpenCommand(503), nullptr);
    EXPECT_EQ(g_nMadeA + g_nMadeB, 0);

    const CViewKind* pB = registry.FindByOpenCommand(502);
    ASSERT_NE(pB, nullptr);
    EXPECT_EQ(pB->strCaption, "B");
    EXPECT_EQ(registry.Find(2), pB);
    EXPECT_EQ(g_nMadeA, 0);
    EXPECT_EQ(g_nMadeB, 1);

    ASSERT_EQ(registry.Kinds().size(), 2u);
    EXPECT_EQ(&registry.Kinds()[1].get(), pB);
    EXPECT_EQ(g_nMadeA, 1);
    EXPECT_EQ(g_nMadeB, 1);

    registry.Register(2, 502, KindBAgain); // replaces, in place
    ASSERT_EQ(registry.Kinds().size(), 2u);
    EXPECT_EQ(registry.Kinds()[1].get().strCaption, "B again");
}

TEST(ViewRegistry, TheProgramsKindsAreRegisteredUnderTheirOwnIdsAndCommands) {
    CViewRegistry registry;
    RegisterViewKinds(registry);
    std::set<int> ids, commands;
    for (const CViewKind& kind : registry.Kinds()) {
        EXPECT_EQ(registry.Find(kind.nId), &kind);
        EXPECT_EQ(registry.FindByOpenCommand(kind.nOpenCommand), &kind);
        EXPECT_TRUE(registry.IsOpenCommand(kind.nOpenCommand));
        EXPECT_TRUE(kind.factory);
        ids.insert(kind.nId);
        commands.insert(kind.nOpenCommand);
    }
    EXPECT_EQ(ids.size(), registry.Kinds().size());
    EXPECT_EQ(commands.size(), registry.Kinds().size());
    EXPECT_NE(registry.Find(ViewKindId::kOverview), nullptr);
}

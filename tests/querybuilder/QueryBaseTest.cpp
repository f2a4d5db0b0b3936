/*
 * Exercises the chain of SELECT blocks joined by set operators, where an item is either a block or
 * a bracketed group with a chain of its own. Queries are loaded from text, changed through the
 * items and checked against the rebuilt text. Two views of the same structure have to agree: the
 * nested items reached by index, and the sub-query's flat list of blocks, which ignores the
 * brackets. Further tests cover the operator control, the dialect's limits on unions and the
 * announcement when the active block goes.
 */
#include "ModelFixture.h"

#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "querybuilder/UnionSubQueryBase.h"
#include "rtl/Exception.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

class UnionChainTest : public BuilderTest {
protected:
    // Indexes the top chain only, so a bracketed group counts as one item whatever it holds.
    TacQueryBase& Item(int index) const { return builder.Query().GetItem(index); }
    // The SELECT blocks in the order of the sub-query's flat list, each by its first select item.
    std::u16string FlatOrder() const {
        std::u16string order;
        for (int i = 0; i < builder.Query().GetUnionSubQueryCount(); ++i) {
            const std::u16string text =
                builder.Query().GetUnionSubQuery(i).GetSQL(builder.SQLContext().DefaultPrinter());
            // Skips the seven characters of "Select " and takes one, so "Select b From u" adds
            // "b". The queries must therefore use one-letter select items.
            order += text.substr(std::u16string(u"Select ").size(), 1);
        }
        return order;
    }
};

TEST_F(UnionChainTest, ABracketedChainLoadsAsANestedGroupAndBuildsBackTheSame) {
    Load(u"SELECT a FROM t UNION (SELECT b FROM u EXCEPT SELECT c FROM v) UNION ALL SELECT d FROM w");
    // The items are a, the bracketed group and d; b and c are counted inside the group.
    ASSERT_EQ(builder.Query().GetCount(), 3);
    auto* group = dynamic_cast<TacUnionGroup*>(&Item(1));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetCount(), 2);
    EXPECT_EQ(group->GetItem(1).GetOperatorKeyword(), u"EXCEPT");
    EXPECT_EQ(group->ParentSubQuery(), &builder.Query());
    // Members of a group report their changes to the group, not straight to the sub-query.
    EXPECT_EQ(group->GetItem(0).NotificationParent(), group);
    EXPECT_EQ(Item(2).GetOperatorText(), u"UNION All");
    EXPECT_EQ(FlatOrder(), u"abcd");
    EXPECT_EQ(builder.QueryText(),
              u"Select a From t UNION (Select b From u EXCEPT Select c From v) UNION All Select d From w");
}

TEST_F(UnionChainTest, ChoosingTheOperatorInEffectChangesNothingAndAnotherChangesItOnce) {
    Load(u"SELECT a FROM t UNION ALL SELECT b FROM u");
    TacQueryBase& second = Item(1);
    // Differs from the loaded operator only in letter case, so it counts as no change and no
    // update is sent.
    second.SetOperatorText(u"union all");
    EXPECT_EQ(updates.Count, 0);

    second.SetOperatorText(u"Union");
    EXPECT_EQ(updates.Count, 1);
    EXPECT_EQ(second.GetOperatorKeyword(), u"UNION");
    // Leaving out ALL in the new text clears the flag; it isn't carried over from the old
    // operator.
    EXPECT_FALSE(second.Expression()->All);
    EXPECT_EQ(builder.QueryText(), u"Select a From t UNION Select b From u");

    second.SetOperatorText(u"Except All");
    EXPECT_EQ(second.GetOperatorKeyword(), u"EXCEPT");
    EXPECT_TRUE(second.Expression()->All);
    EXPECT_EQ(builder.QueryText(), u"Select a From t EXCEPT All Select b From u");
}

TEST_F(UnionChainTest, MovingItemsReordersTheChainAndTheFlatList) {
    Load(u"SELECT a FROM t UNION (SELECT b FROM u EXCEPT SELECT c FROM v) UNION SELECT d FROM w");
    auto& group = dynamic_cast<TacUnionGroup&>(Item(1));
    TacQueryBase& d = Item(2);
    // The result is the item's new index. The chain is now d, a, (b, c), which flattens to "dabc".
    EXPECT_EQ(Item(0).MoveItemBefore(d), 0);
    EXPECT_EQ(FlatOrder(), u"dabc");

    // Out of the bracket group, to just behind the first item of the top chain.
    TacQueryBase& c = group.GetItem(1);
    // Item(0) is d by now, so c lands at index 1 and the chain becomes d, c, a, (b). The group
    // survives with a single item.
    EXPECT_EQ(Item(0).MoveItemAfter(c), 1);
    EXPECT_EQ(group.GetCount(), 1);
    EXPECT_EQ(c.UnionGroup(), &builder.Query());
    EXPECT_EQ(c.NotificationParent(), &builder.Query());
    EXPECT_EQ(FlatOrder(), u"dcab");
    // Compares the first 15 characters only, exactly the length of "Select d From w".
    EXPECT_EQ(builder.QueryText().substr(0, 15), u"Select d From w");
}

TEST_F(UnionChainTest, ClearingFreesEveryItemAndLeavesOneEmptyMember) {
    Load(u"SELECT a FROM t UNION (SELECT b FROM u EXCEPT SELECT c FROM v)");
    // Clearing doesn't leave the query without members: a fresh one takes over and becomes the
    // active one.
    builder.ClearQuery();
    EXPECT_EQ(builder.Query().GetCount(), 1);
    EXPECT_EQ(builder.Query().GetUnionSubQueryCount(), 1);
    EXPECT_EQ(builder.Query().GetChildObjectCount(), 1);
    EXPECT_EQ(builder.Query().ActiveUnionSubQuery(), &builder.Query().GetUnionSubQuery(0));
}

TEST_F(UnionChainTest, OnlyAMemberAfterTheFirstShowsItsSetOperator) {
    std::vector<std::string> log;
    FakeViews views(log);
    builder.SetViews(&views);
    builder.CreateControls();
    Load(u"SELECT a FROM t UNION ALL SELECT b FROM u");
    TacQueryBase& first = Item(0);
    TacQueryBase& second = Item(1);
    ASSERT_NE(first.GetUnionOperatorControl(), nullptr);
    // Drops the entries made while the controls were created and the query was loaded, so just the
    // two explicit updates are compared.
    log.clear();
    first.UpdateUnionOperatorControl();
    second.UpdateUnionOperatorControl();
    EXPECT_EQ(log, (std::vector<std::string>{"model.c2.hidden", "model.c2.shown", "model.c2.operator UNION",
                                             "model.c2.all"}));

    // The former first member now stands at index 1 and shows an operator, a plain Union without
    // All, although the loaded text gave it none.
    second.MoveItemBefore(first);
    log.clear();
    first.UpdateUnionOperatorControl();
    EXPECT_EQ(log, (std::vector<std::string>{"model.c2.shown", "model.c2.operator Union", "model.c2.not all"}));
    // The views and the log are locals of this test, so the builder lets go of them and finishes
    // its posted work while they still exist.
    builder.SetViews(nullptr);
    builder.ProcessPostedMessages();
}

// A dialect without unions anywhere.
class NoUnionsProvider : public TacSQL92SyntaxProvider {
public:
    // The top query and nested sub-queries are governed by separate switches, each with its own
    // error message; both are off here.
    bool AllowsUnionSubQueries() const override { return false; }
    bool AllowsUnionSubQueriesInSubQuery() const override { return false; }
};

TEST_F(UnionChainTest, TheFirstMemberIsAlwaysAllowedAndASecondOnlyWhereTheDialectHasUnions) {
    NoUnionsProvider provider;
    builder.SetSyntaxProvider(&provider);
    builder.ClearQuery();
    try {
        // ClearQuery has already left one member, so this would be the second.
        builder.Query().AddUnionSubQuery();
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "The server doesn't support unions.");
    }
    TacSubQuery& inner = TacQueryBuilderControlOwner::New<TacSubQuery>(builder.Query(), builder);
    // A newly made sub-query has no member yet, so the first is accepted even in this dialect.
    EXPECT_NE(inner.AddUnionSubQuery(), nullptr);
    try {
        inner.AddUnionSubQuery();
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "The server doesn't support unions in sub-queries.");
    }
    // The refused calls leave no extra member behind.
    EXPECT_EQ(builder.Query().GetUnionSubQueryCount(), 1);
    EXPECT_EQ(inner.GetUnionSubQueryCount(), 1);
    // The provider is a local and must be detached before it goes out of scope.
    builder.SetSyntaxProvider(nullptr);
}

TEST_F(UnionChainTest, FreeingTheActiveMemberIsAnnounced) {
    Load(u"SELECT a FROM t UNION SELECT b FROM u");
    TacUnionSubQueryBase* active = builder.Query().ActiveUnionSubQuery();
    ASSERT_EQ(active, &builder.Query().GetUnionSubQuery(0));
    int events = 0;
    builder.OnActiveUnionSubQueryChanged = [&](TacQueryBuilder&) { ++events; };
    active->Free();
    // The freed member is compared by address only and not used again.
    EXPECT_NE(builder.Query().ActiveUnionSubQuery(), active);
    // At least one event is required; the exact number is left open.
    EXPECT_GE(events, 1);
    EXPECT_EQ(builder.QueryText(), u"Select b From u");
}

} // namespace
} // namespace velmar::test

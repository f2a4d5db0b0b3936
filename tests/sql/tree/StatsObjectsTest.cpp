/*
 * Checks the lists that gather the objects and columns a statement tree uses. An entry is found by
 * its name under the dialect's case rule, so adding the same object again extends one entry with
 * aliases instead of making a second. The tests first drive the lists alone, through adding,
 * lookup, merging, assigning and clearing, within one context and across two. The last test runs
 * them through tree nodes, where ResetStatisticsTree gives the nodes empty lists and
 * UpdateStatistics then fills them from the leaves up.
 */
#include "sql/tree/StatsObjects.h"

#include "DialectProvider.h"
#include "TestNodes.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"

#include <gtest/gtest.h>

namespace velmar {
namespace {

class StatsObjectsTest : public ::testing::Test {
protected:
    test::DialectProvider provider;
    TacBaseSQLContext context;

    void SetUp() override { context.SetSyntaxProvider(&provider); }

    // Takes the text as written in SQL, so quotes around it make a quoted name, which the
    // case-rule tests depend on.
    TastPtr<TSQLQualifiedName> Name(const char16_t* text) {
        TastPtr<TSQLQualifiedName> name = NewNode<TSQLQualifiedName>(context);
        name->AddPartText(text);
        return name;
    }
    TastPtr<TastTokenIdentifier> Alias(const char16_t* text) {
        return TastTokenIdentifier::CreateFromSQL(context, text);
    }

    static std::string Aliases(const TacStatsObject& entry) {
        std::string text;
        for (int i = 0; i < entry.Aliases().GetCount(); ++i)
            text += Utf16ToUtf8(entry.Aliases().GetIdentifier(i)->Text()) + ";";
        return text;
    }
};

TEST_F(StatsObjectsTest, AnObjectUsedTwiceIsOneEntryWithBothAliases) {
    TacStatsObjects objects(context);
    // The result says whether a new entry was made. The name and alias pointers are temporaries
    // that end with the statement, so the list cannot rely on the caller to keep them.
    EXPECT_TRUE(objects.AddObject(nullptr, Name(u"t").get(), Alias(u"a").get()));
    EXPECT_FALSE(objects.AddObject(nullptr, Name(u"t").get(), Alias(u"b").get()));
    // A repeated alias, an empty one and a null one leave the aliases as they are.
    EXPECT_FALSE(objects.AddObject(nullptr, Name(u"t").get(), Alias(u"a").get()));
    EXPECT_FALSE(objects.AddObject(nullptr, Name(u"t").get(), Alias(u"").get()));
    EXPECT_FALSE(objects.AddObject(nullptr, Name(u"t").get(), nullptr));
    ASSERT_EQ(objects.GetCount(), 1);
    EXPECT_EQ(Aliases(objects.GetItem(0)), "a;b;");
}

struct NameCase {
    TacIdentCaseSensitivity CaseRule;
    const char16_t* First;
    const char16_t* Second;
    // Number of entries left after both names are added: 1 if they count as the same, 2 if not.
    int Entries;
};

TEST_F(StatsObjectsTest, NamesAreTheSameByTheDialectsCaseRule) {
    // With icsSensitiveUpperCase an unquoted t reads as T and so meets the quoted T in one entry;
    // with icsSensitiveLowerCase it stays t, which gives two. The last two rows apply the rules to
    // a letter outside ASCII.
    const NameCase cases[] = {
        {TacIdentCaseSensitivity::icsNonSensitive, u"t", u"T", 1},
        {TacIdentCaseSensitivity::icsSensitiveUpperCase, u"t", u"T", 1},
        {TacIdentCaseSensitivity::icsSensitiveUpperCase, u"\"t\"", u"\"T\"", 2},
        {TacIdentCaseSensitivity::icsSensitiveUpperCase, u"t", u"\"T\"", 1},
        {TacIdentCaseSensitivity::icsSensitiveLowerCase, u"t", u"\"T\"", 2},
        {TacIdentCaseSensitivity::icsNonSensitive, u"\u00e4t", u"\u00c4T", 1},
        {TacIdentCaseSensitivity::icsSensitiveUpperCase, u"\"\u00e4t\"", u"\"\u00c4t\"", 2},
    };
    for (const NameCase& c : cases) {
        provider.SetIdentCaseSens(c.CaseRule);
        TacStatsObjects objects(context);
        objects.AddObject(nullptr, Name(c.First).get(), nullptr);
        objects.AddObject(nullptr, Name(c.Second).get(), nullptr);
        EXPECT_EQ(objects.GetCount(), c.Entries) << Utf16ToUtf8(c.First) << " " << Utf16ToUtf8(c.Second);
    }
}

TEST_F(StatsObjectsTest, LookupsFollowACaseRuleChangedAfterTheEntriesWereAdded) {
    provider.SetIdentCaseSens(TacIdentCaseSensitivity::icsNonSensitive);
    TacStatsObjects objects(context);
    TacStatsColumns columns(context);
    objects.AddObject(nullptr, Name(u"\"t\"").get(), nullptr);
    columns.AddColumn(nullptr, Name(u"\"t\"").get(), nullptr, Name(u"\"c\"").get());
    EXPECT_NE(objects.Find(nullptr, Name(u"T").get()), nullptr);
    EXPECT_NE(columns.FindColumn(nullptr, Name(u"T").get(), nullptr, Name(u"C").get()), nullptr);

    // The entries stay and only the rule changes. An unquoted T no longer matches the quoted t
    // stored earlier, so a lookup may not depend on a key folded under the old rule.
    provider.SetIdentCaseSens(TacIdentCaseSensitivity::icsSensitiveUpperCase);
    EXPECT_EQ(objects.Find(nullptr, Name(u"T").get()), nullptr);
    EXPECT_NE(objects.Find(nullptr, Name(u"\"t\"").get()), nullptr);
    EXPECT_EQ(columns.FindColumn(nullptr, Name(u"T").get(), nullptr, Name(u"C").get()), nullptr);
    EXPECT_NE(columns.FindColumn(nullptr, Name(u"\"t\"").get(), nullptr, Name(u"\"c\"").get()), nullptr);
}

TEST_F(StatsObjectsTest, MergeAddsOnlyWhatIsMissing) {
    TacStatsObjects objects(context);
    objects.AddObject(nullptr, Name(u"t").get(), Alias(u"a").get());
    TacStatsObjects other(context);
    other.AddObject(nullptr, Name(u"t").get(), Alias(u"b").get());
    other.AddObject(nullptr, Name(u"u").get(), nullptr);
    // Merge returns the number of new entries: u is new, while t is already there and only gains
    // alias b.
    EXPECT_EQ(objects.Merge(other), 1);
    EXPECT_EQ(Aliases(objects.GetItem(0)), "a;b;");
    EXPECT_EQ(objects.Merge(other), 0);
    EXPECT_EQ(objects.GetCount(), 2);

    TacStatsObjects copy(context);
    copy.Assign(objects);
    ASSERT_EQ(copy.GetCount(), 2);
    // Assign takes over the objects but not their aliases.
    EXPECT_EQ(Aliases(copy.GetItem(0)), "");
    EXPECT_TRUE(copy.GetItem(1).ObjectName().SameName(*Name(u"u")));

    TacStatsColumns columns(context);
    EXPECT_EQ(columns.AddColumn(nullptr, Name(u"t").get(), nullptr, Name(u"id").get()), 1);
    // AddColumn counts new entries too; T.ID is the same column as t.id, so it adds 0.
    EXPECT_EQ(columns.AddColumn(nullptr, Name(u"T").get(), nullptr, Name(u"ID").get()), 0);
    EXPECT_EQ(columns.AddColumn(nullptr, Name(u"t").get(), nullptr, Name(u"name").get()), 1);
    // Without an object name the column is an entry of its own, apart from t.id.
    EXPECT_EQ(columns.AddColumn(nullptr, nullptr, nullptr, Name(u"id").get()), 1);
    TacStatsColumns otherColumns(context);
    otherColumns.AddColumn(nullptr, Name(u"t").get(), nullptr, Name(u"id").get());
    otherColumns.AddColumn(nullptr, Name(u"u").get(), nullptr, Name(u"id").get());
    EXPECT_EQ(columns.Merge(otherColumns), 1);
    EXPECT_EQ(columns.Merge(otherColumns), 0);
    EXPECT_NE(columns.FindColumn(nullptr, Name(u"u").get(), nullptr, Name(u"id").get()), nullptr);
    EXPECT_EQ(columns.FindColumn(nullptr, Name(u"v").get(), nullptr, Name(u"id").get()), nullptr);
}

// Names that differ only in the database link they go through are different objects; the link's name
// follows the same case rule as the name's own parts.
TEST_F(StatsObjectsTest, TheDatabaseLinkIsPartOfTheName) {
    const auto linked = [this](const char16_t* link) {
        TastPtr<TSQLQualifiedName> name = Name(u"t");
        name->DatabaseLink.Reset(Name(link));
        return name;
    };
    TacStatsObjects objects(context);
    EXPECT_TRUE(objects.AddObject(nullptr, linked(u"l1").get(), nullptr));
    EXPECT_TRUE(objects.AddObject(nullptr, linked(u"l2").get(), nullptr));
    EXPECT_TRUE(objects.AddObject(nullptr, Name(u"t").get(), nullptr));
    // Unquoted L1 and l1 name the same link, so this falls on the first entry and the count stays
    // at 3.
    EXPECT_FALSE(objects.AddObject(nullptr, linked(u"L1").get(), nullptr));
    EXPECT_EQ(objects.GetCount(), 3);
}

// Merging the same list again reads only what it gained since, so whatever changes what was read before must
// have it read again: the source emptied and refilled to the same count, an alias added to an entry already
// merged, the receiving list emptied.
TEST_F(StatsObjectsTest, MergingAgainSeesEveryChangeOfTheSource) {
    TacStatsObjects objects(context), other(context);
    other.AddObject(nullptr, Name(u"t").get(), Alias(u"a").get());
    EXPECT_EQ(objects.Merge(other), 1);
    other.AddObject(nullptr, Name(u"t").get(), Alias(u"b").get());
    // The source still has one entry, so its count alone would not show the new alias.
    EXPECT_EQ(objects.Merge(other), 0);
    EXPECT_EQ(Aliases(objects.GetItem(0)), "a;b;");
    other.Clear();
    // One entry again, as before Clear, but with another name; a comparison of counts would miss
    // it.
    other.AddObject(nullptr, Name(u"u").get(), nullptr);
    EXPECT_EQ(objects.Merge(other), 1);
    objects.Clear();
    EXPECT_EQ(objects.Merge(other), 1);

    TacStatsColumns columns(context), otherColumns(context);
    otherColumns.AddColumn(nullptr, Name(u"t").get(), nullptr, Name(u"id").get());
    EXPECT_EQ(columns.Merge(otherColumns), 1);
    otherColumns.AddColumn(nullptr, Name(u"t").get(), nullptr, Name(u"name").get());
    EXPECT_EQ(columns.Merge(otherColumns), 1);
    otherColumns.Clear();
    otherColumns.AddColumn(nullptr, Name(u"u").get(), nullptr, Name(u"id").get());
    EXPECT_EQ(columns.Merge(otherColumns), 1);
    // These are t.id, t.name and u.id: clearing the source takes nothing out of the list that
    // merged it.
    EXPECT_EQ(columns.GetCount(), 3);
    // Assign replaces the three columns by the source's u.id, so the merge that follows finds
    // nothing new; after Clear the same column counts as new again.
    columns.Assign(otherColumns);
    EXPECT_EQ(columns.Merge(otherColumns), 0);
    columns.Clear();
    EXPECT_EQ(columns.Merge(otherColumns), 1);
}

// Merged columns are shared with the source within a context and outlive it; from another context they are
// copied, as the source's names go with its context.
TEST_F(StatsObjectsTest, MergedColumnsLiveInTheReceivingContext) {
    TacStatsColumns columns(context);
    {
        TacStatsColumns source(context);
        source.AddColumn(nullptr, Name(u"t").get(), nullptr, Name(u"id").get());
        EXPECT_EQ(columns.Merge(source), 1);
    }
    EXPECT_TRUE(columns.GetItem(0).FieldName().SameName(*Name(u"id")));
    {
        // Declared before the list and the name made in it, so it is destroyed after them; all
        // three are gone when the merged column is read below.
        TacBaseSQLContext otherContext;
        TacStatsColumns source(otherContext);
        TastPtr<TSQLQualifiedName> name = NewNode<TSQLQualifiedName>(otherContext);
        name->AddPartText(u"u");
        source.AddColumn(nullptr, name.get(), nullptr, name.get());
        EXPECT_EQ(columns.Merge(source), 1);
    }
    ASSERT_EQ(columns.GetCount(), 2);
    EXPECT_EQ(&columns.GetItem(1).ObjectName().Context(), &context);
    EXPECT_TRUE(columns.GetItem(1).ObjectName().SameName(*Name(u"u")));
}

// Merged objects are shared with the source within a context; an alias given to a shared entry afterwards
// reaches only the list that gave it, and the other one takes it when it merges that list again.
TEST_F(StatsObjectsTest, AnAliasGivenToASharedObjectStaysInItsList) {
    TacStatsObjects source(context), merged(context);
    source.AddObject(nullptr, Name(u"t").get(), Alias(u"a").get());
    EXPECT_EQ(merged.Merge(source), 1);
    source.AddObject(nullptr, Name(u"t").get(), Alias(u"b").get());
    merged.AddObject(nullptr, Name(u"t").get(), Alias(u"c").get());
    EXPECT_EQ(Aliases(source.GetItem(0)), "a;b;");
    EXPECT_EQ(Aliases(merged.GetItem(0)), "a;c;");
    // No new entry, but alias b is taken over and goes behind c, which this list got first.
    EXPECT_EQ(merged.Merge(source), 0);
    EXPECT_EQ(Aliases(merged.GetItem(0)), "a;c;b;");
    EXPECT_EQ(Aliases(source.GetItem(0)), "a;b;");

    TacBaseSQLContext otherContext;
    TacStatsObjects elsewhere(otherContext);
    EXPECT_EQ(elsewhere.Merge(source), 1);
    EXPECT_EQ(&elsewhere.GetItem(0).ObjectName().Context(), &otherContext);
    EXPECT_EQ(Aliases(elsewhere.GetItem(0)), "a;b;");
}

// A leaf that uses the object named by its value.
class UsingLeaf : public test::TestLeaf {
    VELMAR_NODE_CLASS(UsingLeaf, test::TestLeaf)
    int UpdateOwnStatistics() override {
        TastPtr<TSQLQualifiedName> name = NewNode<TSQLQualifiedName>(Context());
        name->AddName(Value, false);
        // The node's own list must exist by now: StatsObjects() is null on a new tree until
        // ResetStatisticsTree has run. The 1 is counted only if the object was new to that list.
        return TestLeaf::UpdateOwnStatistics() + (StatsObjects()->AddObject(nullptr, name.get(), nullptr) ? 1 : 0);
    }

protected:
    explicit UsingLeaf(TacBaseSQLContext& context) : TestLeaf(context) {}
};

// Every node holds what its subtree uses, merged bottom-up; a clone carries the statistics.
TEST_F(StatsObjectsTest, NodeStatisticsMergeBottomUp) {
    TastPtr<test::TestPair> tree =
        test::Pair(context, test::Leaf<UsingLeaf>(context, u"t"),
                   test::Pair(context, test::Leaf<UsingLeaf>(context, u"u"), test::Leaf<UsingLeaf>(context, u"t")));
    EXPECT_EQ(tree->StatsObjects(), nullptr);
    tree->ResetStatisticsTree();
    // The sum counts the entries new to each node's list: 3 for the leaves, 2 for the inner pair
    // that gets u and t, and 2 for the outer pair, where the second t is a repeat.
    EXPECT_EQ(tree->UpdateStatistics(), 3 + 2 + 2);
    ASSERT_EQ(tree->StatsObjects()->GetCount(), 2);
    EXPECT_EQ(tree->Right->StatsObjects()->GetCount(), 2);
    EXPECT_EQ(tree->StatsColumns()->GetCount(), 0);

    TacBaseSQLContext otherContext;
    TastPtr<TastNode> clone = tree->Clone(otherContext);
    ASSERT_NE(clone->StatsObjects(), nullptr);
    EXPECT_EQ(clone->StatsObjects()->GetCount(), 2);
    EXPECT_EQ(&clone->StatsObjects()->GetItem(0).ObjectName().Context(), &otherContext);

    // A second reset empties the lists at the root and below it but leaves them in place, so the
    // pointers can still be followed.
    tree->ResetStatisticsTree();
    EXPECT_EQ(tree->StatsObjects()->GetCount(), 0);
    EXPECT_EQ(tree->Right->StatsObjects()->GetCount(), 0);
}

} // namespace
} // namespace velmar

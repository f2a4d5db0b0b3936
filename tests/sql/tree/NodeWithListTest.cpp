/*
 * Exercises nodes that keep an ordered list of child nodes, and collections whose items share one
 * node class. Small lists are built through the adders and then looked at in two ways: Shape shows
 * which items a list holds and where, Written the SQL text they yield together. Lists own their
 * items, so nodes are moved in, watched through a weak reference, and cloned or assigned with
 * their list. Identifiers compare by the rules of the dialect provider, which SetUp hooks into the
 * context first.
 */
#include "sql/tree/NodeWithList.h"

#include "DialectProvider.h"
#include "TestNodes.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/tree/NodeSpace.h"
#include "sql/tree/NodeWithCollection.h"
#include "support/RaisedBy.h"
#include "support/SmallStackThread.h"

#include <gtest/gtest.h>

namespace velmar {
namespace {

using test::RaisedBy;

// Members are destroyed in reverse order, so the provider, whose address the context is given,
// goes after the context.
class NodeWithListTest : public ::testing::Test {
protected:
    test::DialectProvider provider;
    TacBaseSQLContext context;
    TSQLBuilderFast builder;

    void SetUp() override { context.SetSyntaxProvider(&provider); }

    std::string Written(TastNode& node) { return Utf16ToUtf8(node.GetSQLText(builder)); }

    // The classes of the items, space nodes shown as "_".
    static std::string Shape(const TastNodeWithList& list) {
        std::string shape;
        for (int i = 0; i < list.GetCount(); ++i) {
            const TastNode* item = list.GetItem(i);
            if (!shape.empty()) shape += " ";
            // Null is tested first because NodeAs takes a reference. A node that is neither token
            // nor space shows its class name, as TastNodeNewLine does.
            if (item == nullptr)
                shape += "nil";
            else if (const auto* token = NodeAs<TastToken>(*item))
                shape += Utf16ToUtf8(token->Text());
            else
                shape += NodeAs<TastNodeSpace>(*item) != nullptr ? "_" : item->ClassType().Name;
        }
        return shape;
    }
};

TEST_F(NodeWithListTest, AddersPlaceTheirSpaceBeforeTheToken) {
    TastPtr<TastNodeWithList> list = NewNode<TastNodeWithList>(context);
    list->AddKeyword(u"For");
    // For is item 0, the space goes to 1 and Read to 2: the index returned is that of the token,
    // not of its space.
    EXPECT_EQ(list->AddKeyword(u"Read", true, 3), 2);
    list->AppendKeyword(u"Only", true, 0);
    builder.SetKeywordFormat(TacKeywordFormat::akfUpperCase);
    EXPECT_EQ(Written(*list), "FOR READ ONLY");
    // Two nodes go in front, the space first, so For moves from 0 to 2 and the space before Only
    // from 3 to 5. That space still has the kind 0 given to AppendKeyword.
    list->InsertKeyword(0, u"Distinct", true, 3);
    EXPECT_EQ(Shape(*list), "_ Distinct For _ Read _ Only");
    EXPECT_EQ(static_cast<TastNodeSpace*>(list->GetItem(5))->Kind, 0);

    TastPtr<TastNodeWithList> typed = NewNode<TastNodeWithList>(context);
    typed->AddBuiltin(u"Date");
    typed->AddSymbol(u"'2020-01-01'", true, 3);
    // With false no space node is made. The quotes are gone from the item's text but leave
    // CaseSensitive set.
    typed->InsertIdentifier(0, u"\"x\"", false, 3);
    typed->AddNewLine();
    typed->AddNumber(u"1");
    EXPECT_EQ(Shape(*typed), "x Date _ '2020-01-01' TastNodeNewLine 1");
    EXPECT_TRUE(static_cast<TastTokenIdentifier*>(typed->GetItem(0))->CaseSensitive);
}

TEST_F(NodeWithListTest, SeparatorsStandOnlyBetweenItems) {
    TastPtr<TastNodeWithList> list = NewNode<TastNodeWithList>(context);
    TastPtr<TastNodeWithList> comma = NewCommaSeparator(context);
    const auto separated = [&] {
        builder.Clear();
        list->BuildSQLSeparated(builder, builder.MainQueryFormat(), comma.get());
        builder.Flush();
        return Utf16ToUtf8(builder.Text());
    };
    EXPECT_EQ(separated(), "");
    list->AddNumber(u"1");
    EXPECT_EQ(separated(), "1");
    list->AddNumber(u"2");
    list->AddNumber(u"3");
    EXPECT_EQ(separated(), "1, 2, 3");
    // The separators were written between the items, not added to the list, so written plainly the
    // three items run together.
    EXPECT_EQ(Written(*list), "123");
}

TEST_F(NodeWithListTest, ItemsAreOwnedRemovedAndExtracted) {
    TastPtr<TastTokenList> list = NewNode<TastTokenList>(context);
    for (const char16_t* text : {u"a", u"b", u"c", u"d"}) list->Add(NewToken<TastToken>(context, text));
    TastNode* b = list->GetItem(1);
    // Empties when its node is destroyed, which shows that Remove frees the item rather than just
    // unlinking it.
    TacWeakRef<TastNode> toB = b;
    EXPECT_EQ(list->Remove(b), 1);
    EXPECT_FALSE(toB);
    EXPECT_EQ(list->Remove(b), -1);
    // ExtractToken hands ownership back to the caller: from a c d it takes c and leaves a d. After
    // c goes in at 0, SetCount(4) fills the new last place with null.
    TastPtr<TastToken> c = list->ExtractToken(1);
    EXPECT_EQ(c->Text(), u"c");
    list->InsertToken(0, std::move(c));
    list->SetCount(4);
    EXPECT_EQ(Shape(*list), "c a d nil");
    EXPECT_EQ(list->GetToken(3), nullptr);
    list->SetCount(1);
    EXPECT_EQ(Shape(*list), "c");
    EXPECT_EQ(RaisedBy<EListError>([&] { list->GetItem(1); }), "List index out of bounds (1)");
    EXPECT_EQ(RaisedBy<EListError>([&] { list->Insert(3, nullptr); }), "List index out of bounds (3)");
    EXPECT_EQ(RaisedBy<EListError>([&] { list->Delete(-1); }), "List index out of bounds (-1)");
    list->Add(NewToken<TastTokenSymbol>(context, u"*"));
    TastPtr<TastIdentifiersList> identifiers = NewNode<TastIdentifiersList>(context);
    // A symbol is accepted here; the class is checked when GetIdentifier reads the item.
    identifiers->AddNode(NewToken<TastTokenSymbol>(context, u"*"));
    EXPECT_EQ(RaisedBy<EInvalidCast>([&] { identifiers->GetIdentifier(0); }),
              "Invalid class typecast: TastTokenSymbol is not a TastTokenIdentifier");
}

// A clone of a list holds clones of the items in the clone's context; assigning a list from one of its own
// items keeps a sound tree.
TEST_F(NodeWithListTest, AssignClonesTheItems) {
    TacBaseSQLContext otherContext;
    TastPtr<TastNodeWithList> list = NewNode<TastNodeWithList>(context);
    list->AddKeyword(u"Nulls");
    list->AddKeyword(u"First", true, 3);
    TastPtr<TastNode> clone = list->Clone(otherContext);
    auto& copy = NodeCast<TastNodeWithList>(*clone);
    ASSERT_EQ(copy.GetCount(), 3);
    EXPECT_NE(copy.GetItem(0), list->GetItem(0));
    EXPECT_EQ(&copy.GetItem(0)->Context(), &otherContext);
    EXPECT_EQ(Written(copy), "Nulls First");

    TastPtr<TastNodeWithList> inner = NewNode<TastNodeWithList>(context);
    inner->AddKeyword(u"Inner");
    list->Add(std::move(inner));
    // The source is item 3 of the very list it is assigned to, after Nulls, the space and First.
    // Assign has to copy it before the old items are freed, or it would read a destroyed node.
    list->Assign(*list->GetItem(3));
    EXPECT_EQ(Shape(*list), "Inner");
}

TEST_F(NodeWithListTest, IdentifiersCompareAsTheDialectSays) {
    TastPtr<TastIdentifiersList> list = NewNode<TastIdentifiersList>(context);
    list->AddIdentifier(u"Emp");
    list->AddIdentifier(u"\"Dept\"");
    // An unquoted name now counts as its upper-case form and a quoted one as written: Emp equals
    // both EMP and "EMP", while dept becomes DEPT and misses "Dept". Under icsNonSensitive dept
    // finds item 1.
    provider.SetIdentCaseSens(TacIdentCaseSensitivity::icsSensitiveUpperCase);
    EXPECT_EQ(list->IndexOf(*TastTokenIdentifier::CreateFromSQL(context, u"EMP")), 0);
    EXPECT_EQ(list->IndexOf(*TastTokenIdentifier::CreateFromSQL(context, u"\"EMP\"")), 0);
    EXPECT_EQ(list->IndexOf(*TastTokenIdentifier::CreateFromSQL(context, u"dept")), -1);
    EXPECT_EQ(list->IndexOf(*TastTokenIdentifier::CreateFromSQL(context, u"\"Dept\"")), 1);
    provider.SetIdentCaseSens(TacIdentCaseSensitivity::icsNonSensitive);
    EXPECT_EQ(list->IndexOf(*TastTokenIdentifier::CreateFromSQL(context, u"dept")), 1);
}

// Lists nested in lists are freed and cloned without deep recursion too.
TEST_F(NodeWithListTest, DeeplyNestedListsFitASmallStack) {
    // The stack is too small for 50000 nested calls, so freeing, cloning and collecting
    // descendants must work without one call per level. GetDescendants leaves out the starting
    // node, hence 50000 and not 50001.
    test::RunOnStackOf(64 * 1024, [&] {
        TastPtr<TastNodeWithList> list = NewNode<TastNodeWithList>(context);
        for (int i = 0; i < 50000; ++i) {
            TastPtr<TastNodeWithList> outer = NewNode<TastNodeWithList>(context);
            outer->Add(std::move(list));
            list = std::move(outer);
        }
        TastPtr<TastNode> clone = list->Clone(context);
        list.reset();
        TastNodeList descendants;
        clone->GetDescendants(descendants);
        EXPECT_EQ(descendants.size(), 50000u);
    });
}

// Adds nothing to its base but a class of its own, so that ClassType tells which class a
// collection made its items of.
class SpecialIdentifier : public TastTokenIdentifier {
    VELMAR_NODE_CLASS(SpecialIdentifier, TastTokenIdentifier)

protected:
    explicit SpecialIdentifier(TacBaseSQLContext& context) : TastTokenIdentifier(context) {}
};

TEST_F(NodeWithListTest, CollectionsMakeTheirItemsOfTheirOwnClass) {
    TastPtr<TSQLIdentifiersCollection> names = NewNode<TSQLIdentifiersCollection>(context);
    names->AddText(u"dbo");
    names->AddText(u"\"Sales\"");
    EXPECT_TRUE(names->ContainsText(u"DBO"));
    EXPECT_FALSE(names->ContainsText(u"sales"));
    EXPECT_TRUE(names->ContainsText(u"\"Sales\""));
    EXPECT_EQ(names->GetItem(1).Text(), u"Sales");

    TastPtr<TastNodeWithCollection> special =
        TastNodeWithCollection::CreateWithClass(context, SpecialIdentifier::StaticClass());
    // Makes new items of the target's item class and carries over text and case flag, instead of
    // keeping the class of the source items.
    special->Assign(*names);
    ASSERT_EQ(special->GetCount(), 2);
    EXPECT_EQ(&special->GetItem(1).ClassType(), &SpecialIdentifier::StaticClass());
    EXPECT_TRUE(NodeCast<TastTokenIdentifier>(special->GetItem(1)).CaseSensitive);

    // Changing the item class converts the items already there; they keep their text.
    special->SetItemClass(TastTokenIdentifier::StaticClass());
    EXPECT_EQ(&special->GetItem(0).ClassType(), &TastTokenIdentifier::StaticClass());
    EXPECT_EQ(NodeCast<TastTokenIdentifier>(special->GetItem(0)).Text(), u"dbo");
    TastNodeList children;
    special->GetChildren(children);
    EXPECT_EQ(children.size(), 2u);
    EXPECT_EQ(Written(*special), "");
    EXPECT_EQ(RaisedBy<EListError>([&] { special->GetItem(2); }), "List index out of bounds (2)");
}

} // namespace
} // namespace velmar

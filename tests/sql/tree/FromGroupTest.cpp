/*
 * Checks the SQL text that FROM-clause nodes write and how those nodes own, copy and release their
 * parts. Most tests build a small tree with the inherited helpers, set layout and keyword options
 * on the builder, and compare the whole written string, line breaks included. The dialect is
 * reached through the context and the options through the builder, so both have to be in place
 * before the text is written. The later tests look at cloning, assigning, extracting and
 * unbinding, where the question is which node owns what and which links survive.
 */
#include "sql/tree/FromGroup.h"

#include "SourcesTestTrees.h"
#include "rtl/Exception.h"
#include "sql/tree/JoinKinds.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {
namespace {

using test::SourcesTreeTest;
using test::TestExpression;

class FromGroupTest : public SourcesTreeTest {
protected:
    // a, then b brought in by a join of the kind (a comma without one), with the condition c unless the join
    // is a cross join.
    TastPtr<TSQLFromClause> MakeJoin(const TastNodeClass* kind, bool keywordWritten) {
        // The join is stored on the right-hand source: b carries both the kind and the condition,
        // a carries neither, and the clause is just the ordered list of the two.
        TastPtr<TSQLFromClause> from = NewNode<TSQLFromClause>(context);
        from->Add(MakeTable({u"a"}));
        TastPtr<TSQLFromObject> b = MakeTable({u"b"});
        if (kind != nullptr) {
            // The class is known only at run time, so the node comes from the class object's
            // Create and is narrowed to TSQLJoinKind before the slot takes ownership of it.
            b->JoinKind.Reset(NodeCast<TSQLJoinKind>(kind->Create(context)));
            // The flag has a different field in each family of joins, so each cast tries one of
            // them and gives null for the other. A kind that is neither inner nor outer ignores
            // keywordWritten.
            if (auto* inner = NodeAs<TSQLJoinKindInner>(b->JoinKind.Get())) inner->InnerWritten = keywordWritten;
            if (auto* outer = NodeAs<TSQLJoinKindOuter>(b->JoinKind.Get())) outer->OuterWritten = keywordWritten;
            // Class objects are compared by address, so only TSQLJoinKindCross itself goes without
            // a condition; a class derived from it would still get one.
            if (kind != &TSQLJoinKindCross::StaticClass()) b->JoinCondition.Reset(MakeExpression(u"c"));
        }
        // The clause owns b from here on and the local handle is empty, so callers reach b again
        // through GetItem(1).
        from->Add(std::move(b));
        return from;
    }
};

// One row of the table below: the join to build, the options to write it with and the exact text
// expected.
struct JoinCase {
    const char* Name;
    // Null stands for a comma between the sources; KeywordWritten then has no effect and no
    // condition is added.
    const TastNodeClass* Kind;
    // Whether the tree marks the optional word Inner or Outer as written. It matters only in the
    // skDontCare mode, and there only if the dialect does not already require the word.
    bool KeywordWritten;
    // False detaches the dialect, so nothing requires Inner any more; the fixture's own dialect
    // does require it.
    bool WithProvider;
    TacSkipKeywordMode InnerMode;
    TacSkipKeywordMode OuterMode;
    // Breaks the line after the join keywords, or after the comma.
    bool NewLineAfterJoin;
    // Puts the join keywords on a line of their own. A comma stays with the source before it, so
    // there the break follows the comma: "a,\nb", not "a\n, b".
    bool NewLineAfterDatasource;
    TacKeywordFormat KeywordCase;
    const char* Expected;
};

// skDontCare writes the word if the tree marks it as written or the dialect requires it,
// skSkipIfPossible writes it only if the dialect requires it, and skPrintAlways writes it
// regardless of both.
constexpr auto kDontCare = TacSkipKeywordMode::skDontCare;
constexpr auto kSkip = TacSkipKeywordMode::skSkipIfPossible;
constexpr auto kAlways = TacSkipKeywordMode::skPrintAlways;
constexpr auto kMixed = TacKeywordFormat::akfFirstUpper;

// Neighbouring rows mostly differ in one setting, so a failing row points to its cause. With Inner
// written and kSkip set, for example, the row without a dialect gives "a Join" and the row with
// one gives "a Inner Join": the dialect's requirement wins over the option.
const JoinCase kJoinCases[] = {
    {"comma", nullptr, false, true, kDontCare, kDontCare, true, false, kMixed, "a,\nb"},
    {"comma on one line", nullptr, false, true, kDontCare, kDontCare, false, false, kMixed, "a, b"},
    {"comma after datasource break", nullptr, false, true, kDontCare, kDontCare, false, true, kMixed, "a,\nb"},
    {"inner", &TSQLJoinKindInner::StaticClass(), true, true, kDontCare, kDontCare, true, false, kMixed,
     "a Inner Join\nb On c"},
    {"inner on one line", &TSQLJoinKindInner::StaticClass(), true, true, kDontCare, kDontCare, false, false, kMixed,
     "a Inner Join b On c"},
    {"inner on its own line", &TSQLJoinKindInner::StaticClass(), true, true, kDontCare, kDontCare, true, true, kMixed,
     "a\nInner Join\nb On c"},
    {"inner upper case", &TSQLJoinKindInner::StaticClass(), true, true, kDontCare, kDontCare, true, false,
     TacKeywordFormat::akfUpperCase, "a INNER JOIN\nb ON c"},
    {"inner skipped without a dialect", &TSQLJoinKindInner::StaticClass(), true, false, kSkip, kDontCare, true, false,
     kMixed, "a Join\nb On c"},
    {"inner kept for a dialect that requires it", &TSQLJoinKindInner::StaticClass(), true, true, kSkip, kDontCare, true,
     false, kMixed, "a Inner Join\nb On c"},
    {"inner not written, no dialect", &TSQLJoinKindInner::StaticClass(), false, false, kDontCare, kDontCare, true,
     false, kMixed, "a Join\nb On c"},
    {"inner printed always", &TSQLJoinKindInner::StaticClass(), false, false, kAlways, kDontCare, true, false, kMixed,
     "a Inner Join\nb On c"},
    {"left", &TSQLJoinKindLeft::StaticClass(), false, true, kDontCare, kDontCare, true, false, kMixed,
     "a Left Join\nb On c"},
    {"left outer as written", &TSQLJoinKindLeft::StaticClass(), true, true, kDontCare, kDontCare, true, false, kMixed,
     "a Left Outer Join\nb On c"},
    {"left outer skipped", &TSQLJoinKindLeft::StaticClass(), true, true, kDontCare, kSkip, true, false, kMixed,
     "a Left Join\nb On c"},
    {"right outer printed always", &TSQLJoinKindRight::StaticClass(), false, true, kDontCare, kAlways, true, false,
     kMixed, "a Right Outer Join\nb On c"},
    {"full", &TSQLJoinKindFull::StaticClass(), true, true, kDontCare, kDontCare, false, false, kMixed,
     "a Full Outer Join b On c"},
    {"cross", &TSQLJoinKindCross::StaticClass(), false, true, kDontCare, kDontCare, true, false, kMixed,
     "a Cross Join\nb"},
};

// FromGroupTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class JoinWritingTest : public FromGroupTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(JoinWritingTest, WritesTheJoinAsTheOptionsAndTheDialectSay) {
    const JoinCase& c = GetParam();
    // Detached before the tree is built, so the nodes are both made and written without a dialect.
    if (!c.WithProvider) context.SetSyntaxProvider(nullptr);
    builder.SetInnerKeywordInLinks(c.InnerMode);
    builder.SetOuterKeywordInLinks(c.OuterMode);
    builder.SetKeywordFormat(c.KeywordCase);
    builder.MainQueryFormat().FromClauseFormat().SetNewLineAfterJoin(c.NewLineAfterJoin);
    builder.MainQueryFormat().FromClauseFormat().SetNewLineAfterDatasource(c.NewLineAfterDatasource);
    TastPtr<TSQLFromClause> from = MakeJoin(c.Kind, c.KeywordWritten);
    EXPECT_EQ(Written(*from), c.Expected);
}

// Googletest needs the generated names to be unique, so a new row must have a Name that no other
// row has.
INSTANTIATE_TEST_SUITE_P(Joins, JoinWritingTest, ::testing::ValuesIn(kJoinCases), test::CaseName<JoinCase>);

// A dialect with settable answers on the optional join keywords and on empty brackets.
class AnsweringProvider : public test::DialectProvider {
public:
    // The answers may be changed while the provider is attached: the test below clears EmptyParens
    // halfway and the next text already follows it.
    bool InnerRequired = true;
    bool OuterRequired = false;
    bool EmptyParens = true;
    bool RequiresInnerKeyword() const override { return InnerRequired; }
    bool RequiresOuterKeyword() const override { return OuterRequired; }
    bool WritesEmptyFunctionParens() const override { return EmptyParens; }
};

TEST_F(FromGroupTest, TheDialectDecidesWhereTheBuilderLeavesTheChoice) {
    AnsweringProvider dialect;
    // Both answers are turned against the defaults above, so Inner becomes optional and Outer
    // required.
    dialect.InnerRequired = false;
    dialect.OuterRequired = true;
    context.SetSyntaxProvider(&dialect);
    builder.MainQueryFormat().FromClauseFormat().SetNewLineAfterJoin(false);
    struct Case {
        const TastNodeClass* Kind;
        bool Written;
        TacSkipKeywordMode Mode;
        const char* Expected;
    };
    // Each mode is set for both keywords, as a join has at most one of them. The fourth row has
    // Outer neither written nor asked for, yet gives "Left Outer Join" because the dialect
    // requires it; the third has the same settings for Inner and gives a plain "Join".
    for (const Case& c : {Case{&TSQLJoinKindInner::StaticClass(), true, kSkip, "a Join b On c"},
                          Case{&TSQLJoinKindInner::StaticClass(), true, kDontCare, "a Inner Join b On c"},
                          Case{&TSQLJoinKindInner::StaticClass(), false, kDontCare, "a Join b On c"},
                          Case{&TSQLJoinKindLeft::StaticClass(), false, kDontCare, "a Left Outer Join b On c"},
                          Case{&TSQLJoinKindRight::StaticClass(), true, kSkip, "a Right Outer Join b On c"}}) {
        builder.SetInnerKeywordInLinks(c.Mode);
        builder.SetOuterKeywordInLinks(c.Mode);
        // The temporary clause lives until the end of the full expression, which is long enough
        // for Written to read it.
        EXPECT_EQ(Written(*MakeJoin(c.Kind, c.Written)), c.Expected);
    }

    // The dialect decides on brackets only for a function without arguments. Once there is one, as
    // in "f(1)", they are written although EmptyParens is false.
    dialect.EmptyParens = false;
    TastPtr<TSQLFromFunction> function = NewNode<TSQLFromFunction>(context);
    function->FunctionName.Reset(MakeName({u"f"}));
    EXPECT_EQ(Written(*function), "f");
    function->Arguments.Reset(NewNode<TastNodeWithList>(context));
    function->Arguments->AddNumber(u"1");
    EXPECT_EQ(Written(*function), "f(1)");
    // The dialect is a local and dies before the fixture's context, so it is detached first;
    // otherwise the context would be left with a provider that no longer exists.
    context.SetSyntaxProvider(nullptr);
}

// A full join answers yes to both questions, so code that asks for a left or right outer join must
// expect both to hold at once.
TEST_F(FromGroupTest, OnlyOuterJoinsAnswerTheirSides) {
    struct Side {
        const TastNodeClass* Kind;
        bool Left;
        bool Right;
    };
    for (const Side& side :
         {Side{&TSQLJoinKindInner::StaticClass(), false, false}, Side{&TSQLJoinKindCross::StaticClass(), false, false},
          Side{&TSQLJoinKindLeft::StaticClass(), true, false}, Side{&TSQLJoinKindRight::StaticClass(), false, true},
          Side{&TSQLJoinKindFull::StaticClass(), true, true}}) {
        TastPtr<TSQLJoinKind> kind = NodeCast<TSQLJoinKind>(side.Kind->Create(context));
        // The class name is added to the message because the loop would otherwise not tell which
        // kind failed.
        EXPECT_EQ(kind->IsLeftOuter(), side.Left) << side.Kind->Name;
        EXPECT_EQ(kind->IsRightOuter(), side.Right) << side.Kind->Name;
    }
}

TEST_F(FromGroupTest, ANestedGroupIsBracketedWithItsJoinsAndWithoutItsAlias) {
    // A TSQLFromGroup writes brackets around its items, whereas the TSQLFromClause used as the
    // root below does not.
    TastPtr<TSQLFromGroup> nested = NewNode<TSQLFromGroup>(context);
    nested->Add(MakeTable({u"b"}));
    // The inner alias z does appear in the text, which shows that g is left out because it belongs
    // to the group and not because aliases are switched off.
    TastPtr<TSQLFromObject> c = MakeTable({u"c"}, u"z");
    c->JoinKind.Reset(NewNode<TSQLJoinKindInner>(context));
    c->JoinCondition.Reset(MakeExpression(u"x"));
    nested->Add(std::move(c));
    nested->Alias.Reset(MakeAlias(u"g"));
    // This kind and condition describe the join of the whole group with a. That is why "On y"
    // follows the closing bracket while "On x" stays inside it.
    nested->JoinKind.Reset(NewNode<TSQLJoinKindLeft>(context));
    nested->JoinCondition.Reset(MakeExpression(u"y"));

    TastPtr<TSQLFromClause> from = NewNode<TSQLFromClause>(context);
    from->Add(MakeTable({u"a"}));
    from->Add(std::move(nested));
    builder.MainQueryFormat().FromClauseFormat().SetNewLineAfterJoin(false);
    EXPECT_EQ(Written(*from), "a Left Join (b Inner Join c z On x) On y");
    // Written alone, as when it is the whole tree, the group keeps its brackets.
    EXPECT_EQ(Written(*from->GetItem(1)), "(b Inner Join c z On x)");
    EXPECT_EQ(Utf16ToUtf8(from->GetItem(1)->GetSourceSQLText(builder)), "(b Inner Join c z On x)");

    // The continuation line inside the brackets is indented by two spaces, and it stays so when
    // the group is written on its own.
    builder.MainQueryFormat().FromClauseFormat().SetNewLineAfterJoin(true);
    EXPECT_EQ(Written(*from), "a Left Join\n(b Inner Join\n  c z On x) On y");
    EXPECT_EQ(Written(*from->GetItem(1)), "(b Inner Join\n  c z On x)");
}

TEST_F(FromGroupTest, DatasourceBodiesAndReferences) {
    TastPtr<TSQLFromObject> table = MakeTable({u"s", u"orders"});
    table->ObjectName->DatabaseLink.Reset(MakeName<TSQLQualifiedName>({u"lnk"}));

    // The block has a FROM clause and no select list, which is enough to get a body: "(Select From
    // t)".
    TastPtr<TSQLFromQuery> derived = NewNode<TSQLFromQuery>(context);
    derived->Statement.Reset(NewNode<TSQLSubSelectStatement>(context));
    TastPtr<TSQLSubQuerySelectExpression> block = NewNode<TSQLSubQuerySelectExpression>(context);
    block->FromClause.Reset(NewNode<TSQLFromClause>(context));
    block->FromClause->Add(MakeTable({u"t"}));
    derived->Statement->Add(std::move(block));

    TastPtr<TSQLFromFunction> function = NewNode<TSQLFromFunction>(context);
    function->FunctionName.Reset(MakeName({u"dbo", u"f"}));
    // Binds the name to the very source that owns it. The body is still written as the name
    // itself, "dbo.f()".
    function->FunctionName->Datasource = function.get();

    // The main query and the derived table take their layout from separate formats, so both are
    // set to keep the expected texts on one line.
    builder.MainQueryFormat().SetMainPartsFromNewLine(false);
    builder.FromSubQueryFormat().SetMainPartsFromNewLine(false);
    const TSQLBuilderSelectFormat& format = builder.MainQueryFormat();
    // Gives "yes: " or "no: " for the answer of BuildReference, followed by the text that it and
    // BuildReferenceLink wrote.
    auto reference = [&](TSQLFromSource& source) {
        bool written = false;
        // TextOf runs the callback, which sets written. It stands in a statement of its own
        // because the order of evaluation within one sum would not be fixed.
        std::string text = Utf16ToUtf8(TastNode::TextOf(builder, [&] {
            written = source.BuildReference(builder, format);
            source.BuildReferenceLink(builder, format);
        }));
        return (written ? "yes: " : "no: ") + text;
    };

    EXPECT_EQ(Written(*table), "s.orders@lnk");
    EXPECT_EQ(reference(*table), "yes: s.orders@lnk");
    EXPECT_EQ(Written(*derived), "(Select From t)");
    EXPECT_EQ(reference(*derived), "no: ");
    EXPECT_EQ(Written(*function), "dbo.f()");
    EXPECT_EQ(reference(*function), "no: ");

    function->Arguments.Reset(NewNode<TastNodeWithList>(context));
    function->Arguments->AddNumber(u"1");
    function->Arguments->AddNode(MakeExpression(u"x"));
    EXPECT_EQ(Written(*function), "dbo.f(1, x)");

    // The list type is spelled out because the three pointers have different types, from which no
    // common one would be deduced. Each source gets an alias node of its own, as the slot takes
    // ownership.
    for (TSQLFromSource* source : std::initializer_list<TSQLFromSource*>{table.get(), derived.get(), function.get()})
        source->Alias.Reset(MakeAlias(u"q"));
    EXPECT_EQ(Written(*table), "s.orders@lnk q");
    // The alias stands in for the name and its link together, so "@lnk" disappears from the
    // reference although the body still writes it.
    EXPECT_EQ(reference(*table), "yes: q");
    EXPECT_EQ(Written(*derived), "(Select From t) q");
    EXPECT_EQ(reference(*derived), "yes: q");
    EXPECT_EQ(reference(*function), "yes: q");
}

TEST_F(FromGroupTest, ACloneWritesTheSameAndSharesNothing) {
    builder.MainQueryFormat().FromClauseFormat().SetNewLineAfterJoin(false);
    TastPtr<TSQLFromClause> from = MakeJoin(&TSQLJoinKindLeft::StaticClass(), true);
    // The alias of a clause is not written, so the text comparisons cannot show whether it was
    // copied; the last check of the test looks at it directly.
    from->Alias.Reset(MakeAlias(u"g"));
    TastPtr<TSQLFromClause> copy = NodeCast<TSQLFromClause>(from->Clone(context));
    EXPECT_EQ(Written(*copy), "a Left Outer Join b On c");

    // Changed after cloning on purpose: if the two trees shared the join kind, the copy would lose
    // its "Outer" as well.
    NodeCast<TSQLJoinKindOuter>(*from->GetItem(1)->JoinKind.Get()).OuterWritten = false;
    // The returned handle is dropped at once, which frees a and moves b to the first place, where
    // its join keywords are no longer written.
    from->Extract(0);
    EXPECT_EQ(Written(*from), "b On c");
    EXPECT_EQ(Written(*copy), "a Left Outer Join b On c");
    from.reset();
    EXPECT_EQ(Written(*copy), "a Left Outer Join b On c");
    ASSERT_EQ(copy->GetCount(), 2);
    EXPECT_TRUE(copy->Alias);
}

TEST_F(FromGroupTest, AssigningFromAnotherGroupReplacesTheItems) {
    builder.MainQueryFormat().FromClauseFormat().SetNewLineAfterJoin(false);
    TastPtr<TSQLFromGroup> target = NewNode<TSQLFromGroup>(context);
    target->Add(MakeTable({u"old"}));
    TastPtr<TSQLFromClause> source = MakeJoin(nullptr, false);
    target->Assign(*source);
    // The items come from the source, but the brackets show that the target remains a group
    // although it was assigned from a clause.
    EXPECT_EQ(Written(*target), "(a, b)");

    TastNodeList children;
    target->GetChildren(children);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0], target->GetItem(0));
    // The items are copies, so the source keeps its own.
    EXPECT_NE(children[0], source->GetItem(0));
}

TEST_F(FromGroupTest, AssigningAcrossDatasourceKindsKeepsOnlyTheSharedFields) {
    TastPtr<TSQLFromObject> table = MakeTable({u"orders"}, u"o");
    table->JoinKind.Reset(NewNode<TSQLJoinKindCross>(context));
    TastPtr<TSQLFromQuery> derived = NewNode<TSQLFromQuery>(context);
    // Filled first, so that the check below can tell a cleared Statement from one that was never
    // set.
    derived->Statement.Reset(NewNode<TSQLSubSelectStatement>(context));
    derived->Assign(*table);
    EXPECT_FALSE(derived->Statement);
    ASSERT_TRUE(derived->Alias);
    EXPECT_NE(derived->Alias.Get(), table->Alias.Get());
    EXPECT_NE(NodeAs<TSQLJoinKindCross>(derived->JoinKind.Get()), nullptr);

    TastPtr<TSQLFromFunction> function = NewNode<TSQLFromFunction>(context);
    function->FunctionName.Reset(MakeName({u"f"}));
    TastPtr<TSQLFromBuiltInFunction> builtIn = NewNode<TSQLFromBuiltInFunction>(context);
    // Both function classes have the name field in common, so here it carries over, unlike
    // Statement above.
    builtIn->Assign(*function);
    EXPECT_EQ(Written(*builtIn), "f()");
}

TEST_F(FromGroupTest, ExtractingHandsTheItemOver) {
    TastPtr<TSQLFromClause> from = MakeJoin(nullptr, false);
    // The raw pointer is both the key for finding the item and the proof that the same node, not a
    // copy, comes back. It stays valid because extracted takes over ownership.
    TSQLFromSource* b = from->GetItem(1);
    TastPtr<TSQLFromSource> extracted = from->ExtractItem(b);
    EXPECT_EQ(extracted.get(), b);
    EXPECT_EQ(from->GetCount(), 1);
    // An item that is no longer in the list gives null, while a bad index raises. With one item
    // left, 0 is the only valid index, so both 1 and -1 throw.
    EXPECT_EQ(from->ExtractItem(b), nullptr);
    EXPECT_THROW(from->Extract(1), EListError);
    EXPECT_THROW(from->GetItem(-1), EListError);
}

TEST_F(FromGroupTest, UnbindingLeavesTheOwnNameBoundAndUnbindsTheRest) {
    TastPtr<TSQLFromObject> orders = MakeTable({u"orders"}, u"o");
    TastPtr<TSQLFromObject> table = MakeTable({u"s", u"t"});
    TastPtr<TestExpression> condition = MakeExpression(u"");
    // Binds the column to a source outside the table's tree, so unbinding has a foreign link to
    // cut.
    condition->Column.Reset(MakeColumn(u"id", orders.get()));
    table->JoinCondition.Reset(std::move(condition));

    table->UnbindTree(true);
    EXPECT_EQ(table->ObjectName->Datasource.Get(), table.get());
    TSQLObjectColumn& column = *NodeCast<TestExpression>(*table->JoinCondition.Get()).Column;
    EXPECT_EQ(column.Datasource.Get(), nullptr);
    // The column still writes its prefix without the link, so its text no longer depends on
    // orders.
    EXPECT_EQ(Written(column), "o.id");
}

} // namespace
} // namespace velmar

/*
 * Checks the SQL text written by the nodes for order by, group by, limit, offset, top and
 * first/skip. A table pairs a function that makes a node with the text expected from a fast and
 * from a piped builder, and the parameterised tests run through it twice: once for the node itself
 * and once for its clone. The tests after them cover what the table cannot show: keywords written
 * apart from their items, list formats, and Assign between different node types. The nodes are
 * made in the fixture's context, which gets its syntax provider before each test.
 */
#include "DialectProvider.h"
#include "ExpressionTrees.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/Limit.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/SubQueryTopPart.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmar {
namespace {

using namespace test;

// The table shows what nullsOrder does: 1 writes Nulls First, 2 writes Nulls Last, and 0 and 3
// write nothing.
TastPtr<TSQLOrderByItem> OrderItem(TacBaseSQLContext& c, const std::u16string& name, bool descending,
                                   std::uint8_t nullsOrder) {
    TastPtr<TSQLOrderByItem> item = NewNode<TSQLOrderByItem>(c);
    item->Expression.Reset(Name(c, name));
    item->Descending = descending;
    item->NullsOrder = nullsOrder;
    return item;
}

// The offset reaches only types derived from TSQLOffsetLimit. For a plain TSQLLimit the assignment
// is discarded at compile time, so the type needs no Offset member and the argument has no effect.
template <class Limit>
TastPtr<Limit> LimitNode(TacBaseSQLContext& c, std::int32_t rowCount, std::int32_t offset) {
    TastPtr<Limit> limit = NewNode<Limit>(c);
    limit->RowCount = rowCount;
    if constexpr (std::is_base_of_v<TSQLOffsetLimit, Limit>) limit->Offset = offset;
    return limit;
}

TastPtr<TSQLSubQueryTopWithTies> WithTies(TacBaseSQLContext& c) { return NewNode<TSQLSubQueryTopWithTies>(c); }

// Serves both top nodes, which have the same fields. The expressions move into the node, and a
// null startAt leaves the start position unset.
template <class Top>
TastPtr<Top> TopNode(TacBaseSQLContext& c, Expr rowCount, Expr startAt, bool withTies) {
    TastPtr<Top> top = NewNode<Top>(c);
    top->RowCount.Reset(std::move(rowCount));
    top->StartAt.Reset(std::move(startAt));
    if (withTies) top->WithTies.Reset(WithTies(c));
    return top;
}

// Either count may be null. Without a first count the clause writes its keyword alone, and the
// skip count is left out as well.
TastPtr<TSQLSubQueryFirstSkipClause> FirstSkip(TacBaseSQLContext& c, Expr first, Expr skip) {
    TastPtr<TSQLSubQueryFirstSkipClause> clause = NewNode<TSQLSubQueryFirstSkipClause>(c);
    clause->FirstCount.Reset(std::move(first));
    clause->SkipCount.Reset(std::move(skip));
    return clause;
}

struct ClauseCase {
    const char* Name;
    // A function and not a finished node, because the table is built before any fixture exists and
    // each test needs a node of its own, made in its own context.
    std::function<TastPtr<TastNode>(TacBaseSQLContext&)> Make;
    // Written after "x" by a fast builder whose main parts follow on the same line, and by a piped builder
    // with the default select format (main parts from a new line) and upper-case keywords.
    const char* Written;
    // A '|' in an expected text stands for a line break, as ShowBreaks writes it.
    const char* Piped;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter, so a
// failure names its case.
void PrintTo(const ClauseCase& c, std::ostream* out) { *out << c.Name; }

// Limit and offset are main parts, so the piped text puts them on a new line. Order items, top,
// first and group by stay on the line of the "x" with both builders and differ only in keyword
// case.
const ClauseCase clauseCases[] = {
    {"descending with nulls last", [](TacBaseSQLContext& c) { return OrderItem(c, u"y", true, 2); },
     "x y Desc Nulls Last", "x y DESC NULLS LAST"},
    {"ascending without nulls order", [](TacBaseSQLContext& c) { return OrderItem(c, u"y", false, 0); }, "x y", "x y"},
    {"nulls first; other nulls orders are not written",
     [](TacBaseSQLContext& c) {
         // The clause as a node writes its items without the Order By keywords, which come from
         // BuildKeywords.
         TastPtr<TSQLOrderByClause> clause = NewNode<TSQLOrderByClause>(c);
         clause->Add(OrderItem(c, u"a", false, 1));
         clause->Add(OrderItem(c, u"b", true, 3));
         return clause;
     },
     "x a Nulls First, b Desc", "x a NULLS FIRST, b DESC"},
    {"order item with a trailer",
     [](TacBaseSQLContext& c) {
         // The trailer is written after the direction. Its keyword follows the builder's keyword
         // format and becomes COLLATE, while the identifier keeps its case.
         TastPtr<TSQLOrderByItem> item = OrderItem(c, u"y", true, 0);
         TastPtr<TastNodeWithList> collation = NewNode<TastNodeWithList>(c);
         collation->AddKeyword(u"Collate");
         collation->AddIdentifier(u"nocase", true);
         item->Trailer.Reset(std::move(collation));
         return item;
     },
     "x y Desc Collate nocase", "x y DESC COLLATE nocase"},
    {"limit", [](TacBaseSQLContext& c) { return LimitNode<TSQLLimit>(c, 10, 0); }, "x Limit 10", "x|LIMIT 10"},
    {"limit of 0", [](TacBaseSQLContext& c) { return LimitNode<TSQLLimit>(c, 0, 0); }, "x Limit 0", "x|LIMIT 0"},
    {"negative limit keeps its sign", [](TacBaseSQLContext& c) { return LimitNode<TSQLLimit>(c, -5, 0); }, "x Limit -5",
     "x|LIMIT -5"},
    {"offset first in LIMIT offset, count", [](TacBaseSQLContext& c) { return LimitNode<TSQLOffsetLimit>(c, 10, 20); },
     "x Limit 20, 10", "x|LIMIT 20, 10"},
    {"LIMIT count OFFSET offset", [](TacBaseSQLContext& c) { return LimitNode<TSQLLimitOffset>(c, 10, 20); },
     "x Limit 10 Offset 20", "x|LIMIT 10 OFFSET 20"},
    {"offset alone",
     [](TacBaseSQLContext& c) {
         TastPtr<TSQLOffset> offset = NewNode<TSQLOffset>(c);
         // The largest 32-bit signed value, which has to come out with all its digits.
         offset->Offset = 2147483647;
         return offset;
     },
     "x Offset 2147483647", "x|OFFSET 2147483647"},
    {"top with start and ties",
     [](TacBaseSQLContext& c) { return TopNode<TSQLSubQueryTopRows>(c, Number(c, u"10"), Number(c, u"5"), true); },
     "x Top 10 Starting At 5 With Ties", "x TOP 10 STARTING AT 5 WITH TIES"},
    {"top of an expression",
     [](TacBaseSQLContext& c) {
         return TopNode<TSQLSubQueryTopRows>(c, Brackets(c, Binary(c, Name(c, u"n"), u"+", Number(c, u"1"))), nullptr,
                                             false);
     },
     "x Top (n + 1)", "x TOP (n + 1)"},
    {"top percent ignores a start position",
     [](TacBaseSQLContext& c) { return TopNode<TSQLSubQueryTopPercent>(c, Number(c, u"10"), Number(c, u"5"), true); },
     "x Top 10 Percent With Ties", "x TOP 10 PERCENT WITH TIES"},
    {"first and skip", [](TacBaseSQLContext& c) { return FirstSkip(c, Number(c, u"10"), Number(c, u"20")); },
     "x First 10 Skip 20", "x FIRST 10 SKIP 20"},
    {"skip without first is not written", [](TacBaseSQLContext& c) { return FirstSkip(c, nullptr, Number(c, u"20")); },
     "x First", "x FIRST"},
    {"group by items", [](TacBaseSQLContext& c) { return ListOf<TSQLGroupByList>(c, Name(c, u"a"), Name(c, u"b")); },
     "x a, b", "x a, b"},
    {"group by all columns ignores its items",
     [](TacBaseSQLContext& c) {
         // The item stays in the list, so the expected "*" shows that AllColumns takes precedence
         // over it.
         TastPtr<TSQLGroupByList> list = ListOf<TSQLGroupByList>(c, Name(c, u"a"));
         list->AllColumns = true;
         return list;
     },
     "x *", "x *"},
};

class ClauseNodesTest : public ::testing::TestWithParam<ClauseCase> {
protected:
    // Declared before the context, which is given its address, so that it is destroyed after it.
    DialectProvider provider;
    TacBaseSQLContext context;

    void SetUp() override { context.SetSyntaxProvider(&provider); }

    // The identifier gives the clause something to be set apart from, which shows whether a space
    // or a line break comes between them. Where the clause starts a new line, the requested space
    // is not written: "x|LIMIT 10". Clearing first lets a builder be used again.
    static std::string WrittenAfterX(TastNode& node, TSQLBuilder& builder) {
        builder.Clear();
        builder.AppendIdentifier(u"x");
        builder.RequestSpace(3);
        node.BuildSQL(builder, builder.MainQueryFormat());
        builder.Flush();
        return ShowBreaks(builder.Text());
    }
};

// Both builders write the same node, so the second comparison also fails if the first writing
// changed it.
TEST_P(ClauseNodesTest, WritesTheClause) {
    TastPtr<TastNode> node = GetParam().Make(context);
    TSQLBuilderFast fast;
    // Without this, limit and offset would not be held to the line of the "x", as the expected
    // text needs.
    fast.MainQueryFormat().SetMainPartsFromNewLine(false);
    EXPECT_EQ(WrittenAfterX(*node, fast), GetParam().Written);
    TSQLBuilderPiped piped;
    piped.SetKeywordFormat(TacKeywordFormat::akfUpperCase);
    EXPECT_EQ(WrittenAfterX(*node, piped), GetParam().Piped);
}

TEST_P(ClauseNodesTest, CloneWritesTheSameClause) {
    TastPtr<TastNode> node = GetParam().Make(context);
    TastPtr<TastNode> copy = node->Clone(context);
    // The original is released before the copy is written, so the text has to come from parts the
    // copy owns itself.
    node.reset();
    TSQLBuilderFast fast;
    fast.MainQueryFormat().SetMainPartsFromNewLine(false);
    EXPECT_EQ(WrittenAfterX(*copy, fast), GetParam().Written);
}

INSTANTIATE_TEST_SUITE_P(Clauses, ClauseNodesTest, ::testing::ValuesIn(clauseCases));

// Takes over the provider, the context and SetUp. Its tests are plain TEST_F tests without a
// parameter, so they must not call GetParam.
class ClauseListsTest : public ClauseNodesTest {};

TEST_F(ClauseListsTest, KeywordsAndListFormats) {
    TSQLBuilderPiped builder;
    TastPtr<TSQLOrderByClause> orderBy = NewNode<TSQLOrderByClause>(context);
    orderBy->Add(OrderItem(context, u"a", false, 0));
    orderBy->Add(OrderItem(context, u"b", true, 0));
    orderBy->Siblings = true;

    builder.Clear();
    orderBy->BuildKeywords(builder);
    builder.RequestSpace(3);
    // This format takes effect below only because it is passed to BuildItems, which then breaks
    // the line after the comma.
    builder.MainQueryFormat().OrderByFormat().SetNewLineAfterItem(true);
    orderBy->BuildItems(builder, builder.MainQueryFormat(), &builder.MainQueryFormat().OrderByFormat());
    builder.Flush();
    EXPECT_EQ(ShowBreaks(builder.Text()), "Order Siblings By a,|b Desc");
    EXPECT_EQ(orderBy->GetItem(1)->Descending, true);

    // Written as a node the clause uses no list format.
    EXPECT_EQ(ShowBreaks(orderBy->GetSQLText(builder)), "a, b Desc");

    // Unlike the order by clause, a group by list written as a node does follow its list format:
    // the same builder gives "a,|b" once the break after items is set.
    TastPtr<TSQLGroupByList> groupBy = ListOf<TSQLGroupByList>(context, Name(context, u"a"), Name(context, u"b"));
    builder.Clear();
    groupBy->BuildKeywords(builder);
    builder.Flush();
    EXPECT_EQ(ShowBreaks(builder.Text()), "Group By");
    builder.MainQueryFormat().GroupByFormat().SetNewLineAfterItem(true);
    EXPECT_EQ(ShowBreaks(groupBy->GetSQLText(builder)), "a,|b");
}

// Assign takes over values but leaves the target's type, and with it the way the values are
// written.
TEST_F(ClauseListsTest, AssignCopiesThePlainFields) {
    TastPtr<TSQLOrderByItem> item = OrderItem(context, u"a", true, 2);
    TastPtr<TSQLOrderByItem> target = OrderItem(context, u"b", false, 0);
    target->Assign(*item);
    EXPECT_EQ(Written(*target), "a Desc Nulls Last");

    TastPtr<TSQLLimitOffset> limitOffset = LimitNode<TSQLLimitOffset>(context, 10, 20);
    TastPtr<TSQLOffsetLimit> offsetLimit = LimitNode<TSQLOffsetLimit>(context, 1, 2);
    // Row count 10 and offset 20 replace 1 and 2, yet the target still writes its offset first.
    offsetLimit->Assign(*limitOffset);
    EXPECT_EQ(Written(*offsetLimit), "Limit 20, 10");
    TastPtr<TSQLLimit> limit = LimitNode<TSQLLimit>(context, 1, 0);
    // A plain limit has only the row count in common with the source, so 10 arrives and the offset
    // is dropped.
    limit->Assign(*limitOffset);
    EXPECT_EQ(limit->RowCount, 10);

    // TOP and FIRST share the WITH TIES field of their common class and nothing else.
    TastPtr<TSQLSubQueryTopRows> top = TopNode<TSQLSubQueryTopRows>(context, Number(context, u"3"), nullptr, true);
    TastPtr<TSQLSubQueryFirstSkipClause> first = FirstSkip(context, Number(context, u"1"), nullptr);
    // The count of 1 that the target held is gone afterwards: a child the source cannot supply is
    // emptied, not kept.
    first->Assign(*top);
    EXPECT_TRUE(first->WithTies);
    EXPECT_FALSE(first->FirstCount);
    // Each clause has to own a separate node, so the ties are copied and not shared.
    EXPECT_NE(first->WithTies.Get(), top->WithTies.Get());
}

} // namespace
} // namespace velmar

/*
 * Checks how DB2's own clauses, which live in extender objects hung on ordinary query nodes, are
 * written, cloned, assigned and dropped. A provider ties extender classes to node classes, so
 * parsing a plain query yields nodes whose extenders are still empty. Helpers then reach those
 * extenders, fill in clause nodes by hand, and the tests compare the written SQL with exact
 * strings. One statement carrying many clauses together serves the keyword, layout, clone, assign
 * and provider tests. All nodes are made in one shared context, whose provider decides which
 * extenders they carry.
 */
#include "dialects/DialectTrees.h"
#include "dialects/ExtendedCommonTrees.h"
#include "dialects/RoundTrip.h"

#include "dialects/db2/DB2Extenders.h"
#include "dialects/db2/DB2Nodes.h"
#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "rtl/Exception.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLBuilderSelectFormat.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

using namespace velmar::db2;

// SQL-92's reading with the five DB2 extenders on its nodes: the trees DB2's builders make for the common parts of
// a query, whose DB2 clauses the tests set by hand.
class DB2ExtendedSQL92Provider : public TacSQL92SyntaxProvider {
public:
    // Registering in the constructor puts the pairs in place before any text can be parsed through
    // this provider, so the nodes it leads to have their extenders from the start.
    DB2ExtendedSQL92Provider() {
        RegisterExtender(TSQLSubQuerySelectExpression::StaticClass(),
                         TDB2SubQuerySelectExpressionExtender::StaticClass());
        RegisterExtender(TSQLSelectStatement::StaticClass(), TDB2SQLSelectStatementExtender::StaticClass());
        // The three kinds of FROM source get different extenders because DB2 adds different things
        // to them: ONLY or OUTER and TABLESAMPLE to a table, LATERAL or TABLE and a handler to a
        // derived table, and TABLE with brackets around a function call.
        RegisterExtender(TSQLFromObject::StaticClass(), TDB2SQLFromObjectExtender::StaticClass());
        RegisterExtender(TSQLFromQuery::StaticClass(), TDB2SQLFromQueryExtender::StaticClass());
        RegisterExtender(TSQLFromFunction::StaticClass(), TDB2SQLFromFunctionExtender::StaticClass());
    }
};

// Parsing gives the common part of a query, the static accessors lead to the extenders on it, and
// the remaining methods make loose clause nodes. Such a node belongs to the returned pointer until
// a Reset on an extender's field takes it over.
struct DB2HandTrees : DialectTrees<DB2ExtendedSQL92Provider> {
    TastPtr<TSQLSelectStatement> Statement(const std::u16string& text) {
        return NodeCast<TSQLSelectStatement>(Parse(TacParseEntry::SelectStatement, text));
    }
    TastPtr<TSQLExpressionItem> Expression(const std::u16string& text) {
        return NodeCast<TSQLExpressionItem>(Parse(TacParseEntry::Expression, text));
    }

    // The node must carry an extender, and Extender must be the class registered for the node's
    // own class, such as TDB2SQLFromQueryExtender for a derived table.
    template <class Extender>
    static Extender& ExtenderOf(const TastNode& node) {
        return NodeCast<Extender>(*node.Extender);
    }
    // The items of a statement are the blocks of its union, counted from 0: in "select a from t
    // Union select b from u" index 1 is the block that reads u.
    static TSQLSubQuerySelectExpression& Block(const TSQLSelectStatement& statement, int index = 0) {
        return NodeCast<TSQLSubQuerySelectExpression>(*statement.GetItem(index));
    }
    static TDB2SubQuerySelectExpressionExtender& BlockParts(const TSQLSelectStatement& statement, int index = 0) {
        return ExtenderOf<TDB2SubQuerySelectExpressionExtender>(Block(statement, index));
    }
    static TDB2SQLSelectStatementExtender& StatementParts(const TSQLSelectStatement& statement) {
        return ExtenderOf<TDB2SQLSelectStatementExtender>(statement);
    }
    // The index counts the sources in the FROM of the first block only, and that block must have a
    // FROM. In "from t x, (select b from u) v, f g" 0 is the table, 1 the derived table and 2 is
    // f.
    static TSQLFromSource& Source(const TSQLSelectStatement& statement, int index = 0) {
        return *Block(statement).FromClause->GetItem(index);
    }

    // The count is kept as text and not as a value, so 01 stays 01 when written; the FETCH FIRST
    // cases depend on that.
    TastPtr<TastTokenNumber> Number(const char16_t* text) { return NewToken<TastTokenNumber>(Context, text); }
    TastPtr<TastTokenKeyword> Keyword(const char16_t* text) { return NewToken<TastTokenKeyword>(Context, text); }
    // FETCH FIRST with the count, none for null.
    TastPtr<TSQLFetchFirst> FetchFirst(const char16_t* count) {
        // Without a count RowCount stays empty, which is not the same as a count of 1: the first
        // is written Fetch First Row Only, the second Fetch First 1 Row Only.
        auto clause = NewNode<TSQLFetchFirst>(Context);
        if (count != nullptr) clause->RowCount.Reset(Number(count));
        return clause;
    }
    // An empty list still gives a clause, one without columns, and it is written For Update with
    // no Of.
    TastPtr<TDB2SQLForUpdateClause> ForUpdate(std::initializer_list<const char16_t*> columns) {
        auto clause = NewNode<TDB2SQLForUpdateClause>(Context);
        for (const char16_t* name : columns) {
            auto column = NewNode<TSQLObjectColumn>(Context);
            // The name goes in as a single part, so a qualified column cannot be given as one
            // string with dots.
            column->AddPartText(name);
            clause->Add(std::move(column));
        }
        return clause;
    }
    // The count is required here: unlike in FetchFirst, there is no form for null.
    TastPtr<TDB2SQLOptimizeForClause> OptimizeFor(const char16_t* count) {
        auto clause = NewNode<TDB2SQLOptimizeForClause>(Context);
        clause->RowCount.Reset(Number(count));
        return clause;
    }
    // WITH level, and USE AND KEEP lock LOCKS unless the lock is null.
    TastPtr<TDB2SQLIsolationClause> Isolation(const char16_t* level, const char16_t* lock) {
        auto clause = NewNode<TDB2SQLIsolationClause>(Context);
        clause->IsolationLevel.Reset(Keyword(level));
        // LockType left empty drops the whole Use And Keep part, so UR with a null lock is written
        // With UR and nothing more.
        if (lock != nullptr) clause->LockType.Reset(Keyword(lock));
        return clause;
    }
    // A token list as the builders keep the DB2 clauses: a space of kind 2 before each word, none around brackets.
    TastPtr<TastNodeWithList> Words(std::initializer_list<const char16_t*> words) {
        // Turns TableSample, Bernoulli, (, 10, ), Repeatable, (, 3, ) into TableSample
        // Bernoulli(10) Repeatable(3): no space at the start or inside brackets, and one again
        // before the word after a closing bracket.
        auto list = NewNode<TastNodeWithList>(Context);
        // Starts as true so that the first word gets no space in front of it.
        bool afterBracket = true;
        for (const char16_t* word : words) {
            const std::u16string text = word;
            const bool space = !afterBracket && text != u"(" && text != u")";
            // Must come after the line that uses it, because it describes the current word for the
            // next one. Set earlier, it would be false again at 10, and the text would come out as
            // ( 10).
            afterBracket = text == u"(";
            // The first character picks the token class: a digit makes a number, a quote a string,
            // anything else a keyword. '01234' begins with its quote and so stays a string.
            if (text == u"(" || text == u")")
                list->AddSymbol(text);
            else if (text[0] >= u'0' && text[0] <= u'9')
                list->AddNumber(text, space, 2);
            else if (text[0] == u'\'')
                list->AddNode(NewToken<TastTokenString>(Context, text), space, 2);
            else
                list->AddKeyword(text, space, 2);
        }
        return list;
    }
    // The table at the index of the first block's FROM replaced by the table function name(arguments), with the
    // table's alias.
    void MakeTableFunction(const TSQLSelectStatement& statement, int index,
                           std::initializer_list<const char16_t*> arguments) {
        // The index must be that of an existing source and that source must be a plain table,
        // because its name and alias are taken over by the function.
        TSQLFromClause& from = *Block(statement).FromClause;
        // Sources are only appended below, so those from the index on are taken out first and put
        // back in order. Extracting at the same index each time works because the rest move up:
        // with "t x, u" and index 0 both come out, and u goes back behind the function.
        std::vector<TastPtr<TSQLFromSource>> rest;
        while (from.GetCount() > index) rest.push_back(from.Extract(index));
        auto& table = NodeCast<TSQLFromObject>(*rest.front());
        // Its DB2 extender comes with the node, through the provider of the context; nothing here
        // sets one, and yet the call is written inside TABLE( ).
        auto function = NewNode<TSQLFromFunction>(Context);
        // Name and alias are moved and not copied, and this has to happen while the table node
        // still exists.
        function->FunctionName.Reset(table.ObjectName.Release());
        function->Alias.Reset(table.Alias.Release());
        function->Arguments.Reset(NewNode<TastNodeWithList>(Context));
        // Each argument is parsed as an expression of its own, so 'a' becomes a string constant
        // and b a column.
        for (const char16_t* argument : arguments) function->Arguments->Add(Expression(argument));
        // Frees the old table node, so the reference to it must not be used from here on.
        rest.front() = std::move(function);
        for (TastPtr<TSQLFromSource>& source : rest) from.Add(std::move(source));
    }
};

// Holds the trees and the writers that the tests share. The test framework makes a new fixture
// object for each test, so a provider switched or a clause set in one test does not reach the
// next.
class DB2ExtendersTest : public ::testing::Test {
public:
    // A new builder per call keeps one writing from passing its format on to another.
    static std::string Written(TastNode& node) {
        TSQLBuilderFast builder;
        return Utf16ToUtf8(node.GetSQLText(builder));
    }
    static std::string WrittenUpperCase(TastNode& node) {
        TSQLBuilderFast builder;
        builder.SetKeywordFormat(TacKeywordFormat::akfUpperCase);
        return Utf16ToUtf8(node.GetSQLText(builder));
    }
    static std::string WrittenPiped(TastNode& node) {
        TSQLBuilderPiped builder;
        return Utf16ToUtf8(node.GetSQLText(builder));
    }

    // Every DB2 clause at once: FETCH FIRST on both blocks of a union, a sampled table under ONLY, a lateral
    // derived table, a table function, and the three statement clauses.
    TastPtr<TSQLSelectStatement> EveryPart() {
        using Trees = DB2HandTrees;
        // The third source is read as a table named f with the alias g, since no brackets follow
        // the name; it turns into a function further down.
        TastPtr<TSQLSelectStatement> statement =
            trees.Statement(u"select x.a, v.b from t x, (select b from u) v, f g where x.a > 0 group by x.a, v.b "
                            u"having Count(*) > 1 Union All select c, d from w");
        Trees::BlockParts(*statement).FetchFirst.Reset(trees.FetchFirst(u"5"));
        // The second block gets the form without a count, so that both forms stand in one text and
        // a mix-up of the blocks would show.
        Trees::BlockParts(*statement, 1).FetchFirst.Reset(trees.FetchFirst(nullptr));
        auto& table = Trees::ExtenderOf<TDB2SQLFromObjectExtender>(Trees::Source(*statement, 0));
        table.HierarchyKeyword.Reset(trees.Keyword(u"Only"));
        table.TableSample.Reset(trees.Words({u"TableSample", u"System", u"(", u"10", u")"}));
        auto& query = Trees::ExtenderOf<TDB2SQLFromQueryExtender>(Trees::Source(*statement, 1));
        query.Keyword.Reset(trees.Keyword(u"Lateral"));
        // Index 2 is the last source, so only that one is taken out and the two sources whose
        // extenders were just filled stay where they are.
        trees.MakeTableFunction(*statement, 2, {u"1", u"'a'"});
        // These clauses hang on the statement and not on a block, so they are written once, after
        // the last block of the union.
        auto& parts = Trees::StatementParts(*statement);
        parts.ForClause.Reset(trees.ForUpdate({u"a", u"b"}));
        parts.OptimizeForClause.Reset(trees.OptimizeFor(u"20"));
        parts.IsolationClause.Reset(trees.Isolation(u"RS", u"Exclusive"));
        return statement;
    }
    // Has to follow EveryPart word for word: a clause added there must be added here and in the
    // upper-case text below. The Fetch First before Union All belongs to the first block, the
    // other to the second. TABLE around the function is in capitals here too, while other keywords
    // have only their first letter raised.
    static constexpr const char* kEveryPart =
        "Select x.a, v.b From Only(t) x TableSample System(10), Lateral (Select b From u) v, TABLE(f(1, 'a')) g "
        "Where x.a > 0 Group By x.a, v.b Having Count(*) > 1 Fetch First 5 Rows Only Union All Select c, d From w "
        "Fetch First Row Only For Update Of a, b Optimize For 20 Rows With RS Use And Keep Exclusive Locks";

    // Nodes held by variables of a test body are freed before the fixture goes, so they do not
    // outlive this context.
    DB2HandTrees trees;
};

// Without DB2 clauses, each layout writes a statement as the common writer does.
TEST_F(DB2ExtendersTest, WithoutItsClausesAStatementIsWrittenAsTheCommonWriterWritesIt) {
    // Here the extenders are present but empty, so this shows that an extender with nothing set
    // adds no text.
    ExpectWrittenAsTheCommonWriterWritesThem(trees);
}

// Each row names its case, gives the plain text to parse, a step that sets clauses in the
// extenders, and the text expected on one line. Some rows add a second text with line breaks,
// where a DB2 clause that follows FROM starts a line of its own.
TEST_F(DB2ExtendersTest, EachClauseIsWrittenInItsPlace) {
    using Trees = DB2HandTrees;
    using Fixture = DB2ExtendersTest;
    auto fetchFirst = [](const char16_t* count) {
        // The count is captured as a pointer, which stays valid after the outer lambda returns
        // because the callers pass string literals.
        return [count](Fixture& test, TSQLSelectStatement& statement) {
            Trees::BlockParts(statement).FetchFirst.Reset(test.trees.FetchFirst(count));
        };
    };
    auto optimizeFor = [](const char16_t* count) {
        return [count](Fixture& test, TSQLSelectStatement& statement) {
            Trees::StatementParts(statement).OptimizeForClause.Reset(test.trees.OptimizeFor(count));
        };
    };
    const WrittenCase<Fixture> cases[] = {
        // Row or Rows follows the count's text, not its number.
        {"FETCH FIRST without a count", u"select a from t", fetchFirst(nullptr), "Select a From t Fetch First Row Only",
         "Select a\r\nFrom t\r\nFetch First Row Only"},
        {"FETCH FIRST 1", u"select a from t", fetchFirst(u"1"), "Select a From t Fetch First 1 Row Only"},
        {"FETCH FIRST 10", u"select a from t", fetchFirst(u"10"), "Select a From t Fetch First 10 Rows Only"},
        {"FETCH FIRST 01", u"select a from t", fetchFirst(u"01"), "Select a From t Fetch First 01 Rows Only"},
        {"FETCH FIRST 0", u"select a from t", fetchFirst(u"0"), "Select a From t Fetch First 0 Rows Only"},
        {"FETCH FIRST after every part of the block", u"select a from t where a > 1 group by a having a < 9",
         fetchFirst(u"3"), "Select a From t Where a > 1 Group By a Having a < 9 Fetch First 3 Rows Only",
         "Select a\r\nFrom t\r\nWhere a > 1\r\nGroup By a\r\nHaving a < 9\r\nFetch First 3 Rows Only"},
        {"FETCH FIRST on the second block of a union", u"select a from t Union select b from u",
         [](Fixture& test, TSQLSelectStatement& statement) {
             // The clause belongs to the second block, so it stands behind From u and does not
             // limit the union as a whole.
             Trees::BlockParts(statement, 1).FetchFirst.Reset(test.trees.FetchFirst(u"2"));
         },
         "Select a From t Union Select b From u Fetch First 2 Rows Only"},
        {"OPTIMIZE FOR 1", u"select a from t", optimizeFor(u"1"), "Select a From t Optimize For 1 Row"},
        {"OPTIMIZE FOR 5", u"select a from t", optimizeFor(u"5"), "Select a From t Optimize For 5 Rows"},
        {"FOR UPDATE without columns", u"select a from t",
         [](Fixture& test, TSQLSelectStatement& statement) {
             // The clause is present but has no columns, which differs from leaving ForClause
             // empty: the first writes For Update, the second nothing.
             Trees::StatementParts(statement).ForClause.Reset(test.trees.ForUpdate({}));
         },
         "Select a From t For Update"},
        {"FOR UPDATE OF two columns after the ORDER BY", u"select a, b from t order by a",
         [](Fixture& test, TSQLSelectStatement& statement) {
             Trees::StatementParts(statement).ForClause.Reset(test.trees.ForUpdate({u"a", u"b"}));
         },
         "Select a, b From t Order By a For Update Of a, b",
         "Select a, b\r\nFrom t\r\nOrder By a\r\nFor Update Of a, b"},
        {"FOR FETCH ONLY", u"select a from t",
         [](Fixture& test, TSQLSelectStatement& statement) {
             // This clause has nothing to fill in; its class alone decides the words. ForClause
             // takes this class as well as the update and read-only ones, so a statement has one
             // of them at most.
             Trees::StatementParts(statement).ForClause.Reset(NewNode<TDB2SQLForFetchOnlyClause>(test.trees.Context));
         },
         "Select a From t For Fetch Only"},
        {"WITH UR", u"select a from t",
         [](Fixture& test, TSQLSelectStatement& statement) {
             Trees::StatementParts(statement).IsolationClause.Reset(test.trees.Isolation(u"UR", nullptr));
         },
         "Select a From t With UR"},
        {"WITH RS USE AND KEEP EXCLUSIVE LOCKS", u"select a from t",
         [](Fixture& test, TSQLSelectStatement& statement) {
             Trees::StatementParts(statement).IsolationClause.Reset(test.trees.Isolation(u"RS", u"Exclusive"));
         },
         "Select a From t With RS Use And Keep Exclusive Locks"},
        {"the statement clauses in their order, whatever order they were set in", u"select a from t order by a",
         [](Fixture& test, TSQLSelectStatement& statement) {
             // The fields are filled in the reverse of the written order, so the text can come out
             // right only if the writer fixes the order itself.
             auto& parts = Trees::StatementParts(statement);
             parts.IsolationClause.Reset(test.trees.Isolation(u"CS", nullptr));
             parts.OptimizeForClause.Reset(test.trees.OptimizeFor(u"7"));
             parts.ForClause.Reset(NewNode<TDB2SQLForReadOnlyClause>(test.trees.Context));
         },
         "Select a From t Order By a For Read Only Optimize For 7 Rows With CS",
         "Select a\r\nFrom t\r\nOrder By a\r\nFor Read Only\r\nOptimize For 7 Rows\r\nWith CS"},
        {"TABLESAMPLE after the alias", u"select a from t x where a = 1",
         [](Fixture& test, TSQLSelectStatement& statement) {
             // TABLESAMPLE belongs to the table and not to the block, so it stands behind the
             // alias x and ahead of Where.
             Trees::ExtenderOf<TDB2SQLFromObjectExtender>(Trees::Source(statement))
                 .TableSample.Reset(test.trees.Words(
                     {u"TableSample", u"Bernoulli", u"(", u"10", u")", u"Repeatable", u"(", u"3", u")"}));
         },
         "Select a From t x TableSample Bernoulli(10) Repeatable(3) Where a = 1"},
        // Left out, ONLY would add the rows of the sub-tables and OUTER would drop their columns.
        {"ONLY around a table, the alias after the brackets", u"select a from t x",
         [](Fixture& test, TSQLSelectStatement& statement) {
             Trees::ExtenderOf<TDB2SQLFromObjectExtender>(Trees::Source(statement))
                 .HierarchyKeyword.Reset(test.trees.Keyword(u"Only"));
         },
         "Select a From Only(t) x"},
        {"OUTER around a qualified table without an alias", u"select a from s.t, u",
         [](Fixture& test, TSQLSelectStatement& statement) {
             // The brackets go around the whole qualified name, s.t, and end before the comma, so
             // the second source is untouched.
             Trees::ExtenderOf<TDB2SQLFromObjectExtender>(Trees::Source(statement))
                 .HierarchyKeyword.Reset(test.trees.Keyword(u"Outer"));
         },
         "Select a From Outer(s.t), u"},
        {"LATERAL before a derived table", u"select a from t, (select b from u where u.c = t.c) v",
         [](Fixture& test, TSQLSelectStatement& statement) {
             // Index 1 is needed because the derived table is the second source; the plain table
             // at 0 has an extender of another class.
             Trees::ExtenderOf<TDB2SQLFromQueryExtender>(Trees::Source(statement, 1))
                 .Keyword.Reset(test.trees.Keyword(u"Lateral"));
         },
         "Select a From t, Lateral (Select b From u Where u.c = t.c) v"},
        {"TABLE and a RETURN DATA UNTIL handler before a derived table", u"select a from (select b from u) v",
         [](Fixture& test, TSQLSelectStatement& statement) {
             auto& query = Trees::ExtenderOf<TDB2SQLFromQueryExtender>(Trees::Source(statement));
             // For a derived table this word stands in front of the query's own brackets and adds
             // none, unlike the TABLE around a function in the next case.
             query.Keyword.Reset(test.trees.Keyword(u"Table"));
             query.ContinueHandler.Reset(test.trees.Words(
                 {u"Return", u"Data", u"Until", u"Federated", u"SqlState", u"Value", u"'01234'", u"Within"}));
         },
         "Select a From Table Return Data Until Federated SqlState Value '01234' Within (Select b From u) v"},
        {"TABLE around a table function and before its alias", u"select a from t x, u",
         [](Fixture& test, TSQLSelectStatement& statement) {
             // Replaces the first of two sources, which shows that u keeps its place behind the
             // function. The table's name t becomes the function's name, and its alias x moves
             // outside the TABLE brackets.
             test.trees.MakeTableFunction(statement, 0, {u"1", u"b"});
         },
         "Select a From TABLE(t(1, b)) x, u"},
    };
    ExpectWrittenCases<Fixture>(*this, cases);
}

// The keyword format reaches every DB2 word; names, counts and strings keep their text.
TEST_F(DB2ExtendersTest, TheKeywordFormatReachesEveryDB2Word) {
    const TastPtr<TSQLSelectStatement> statement = EveryPart();
    EXPECT_EQ(Written(*statement), kEveryPart);
    // Count stays as typed because it is the name of a function, not a keyword, and names such as
    // f and x keep their case as well.
    EXPECT_EQ(WrittenUpperCase(*statement),
              "SELECT x.a, v.b FROM ONLY(t) x TABLESAMPLE SYSTEM(10), LATERAL (SELECT b FROM u) v, TABLE(f(1, 'a')) g "
              "WHERE x.a > 0 GROUP BY x.a, v.b HAVING Count(*) > 1 FETCH FIRST 5 ROWS ONLY UNION ALL SELECT c, d FROM "
              "w FETCH FIRST ROW ONLY FOR UPDATE OF a, b OPTIMIZE FOR 20 ROWS WITH RS USE AND KEEP EXCLUSIVE LOCKS");
}

TEST_F(DB2ExtendersTest, EveryLayoutWritesEveryClause) {
    const TastPtr<TSQLSelectStatement> statement = EveryPart();
    ExpectEveryLayoutWritesEveryPart(*statement, kEveryPart);
}

// A clone is written as the original and holds copies of every clause, none shared.
TEST_F(DB2ExtendersTest, ClonesCarryEveryClause) {
    using Trees = DB2HandTrees;
    const TastPtr<TSQLSelectStatement> statement = EveryPart();
    const TastPtr<TastNode> clone = statement->Clone(trees.Context);
    EXPECT_EQ(Written(*clone), kEveryPart);
    // The second writer lays the text out differently, and comparing it with the original avoids
    // spelling out that layout.
    EXPECT_EQ(WrittenPiped(*clone), WrittenPiped(*statement));

    const auto& copy = NodeCast<TSQLSelectStatement>(*clone);
    // Compares the nodes themselves, since two equal texts would not show that one node is used
    // twice.
    EXPECT_NE(Trees::BlockParts(copy).FetchFirst.Get(), Trees::BlockParts(*statement).FetchFirst.Get());
    // Changing the original leaves the clone as it was.
    Trees::BlockParts(*statement).FetchFirst->RowCount->SetText(u"1");
    // Two kinds of change are mixed on purpose of coverage: emptying a field would show in the
    // clone if both trees used one extender, while changing a text in place would show if they
    // used one token.
    Trees::BlockParts(*statement, 1).FetchFirst.Reset();
    Trees::ExtenderOf<TDB2SQLFromObjectExtender>(Trees::Source(*statement)).HierarchyKeyword.Reset();
    Trees::ExtenderOf<TDB2SQLFromQueryExtender>(Trees::Source(*statement, 1)).Keyword->SetText(u"Table");
    auto& parts = Trees::StatementParts(*statement);
    // Takes b out of the column list, so a list used by both trees would leave the clone with For
    // Update Of a.
    NodeCast<TDB2SQLForUpdateClause>(*parts.ForClause).Delete(1);
    parts.OptimizeForClause->RowCount->SetText(u"1");
    parts.IsolationClause->LockType.Reset();
    EXPECT_EQ(Written(*clone), kEveryPart);
}

// Assign takes every clause of the source and drops the target's own.
TEST_F(DB2ExtendersTest, AssignTakesTheSourcesClauses) {
    using Trees = DB2HandTrees;
    const TastPtr<TSQLSelectStatement> target = trees.Statement(u"select 1 from v");
    // The target gets clauses of its own that the source also has, with other values, so anything
    // kept from before would show as a count of 9 or as RR.
    Trees::BlockParts(*target).FetchFirst.Reset(trees.FetchFirst(u"9"));
    Trees::StatementParts(*target).IsolationClause.Reset(trees.Isolation(u"RR", nullptr));
    // The source is a temporary that is freed at the end of this line, so the target must hold
    // copies by the time it is written.
    target->Assign(*EveryPart());
    EXPECT_EQ(Written(*target), kEveryPart);

    // Now the source has empty extenders. Its missing clauses must clear those of the target and
    // not merely be passed over.
    target->Assign(*trees.Statement(u"select c from v"));
    EXPECT_EQ(Written(*target), "Select c From v");
}

// Another dialect's provider drops the DB2 clauses with the extenders; coming back does not restore them, and only
// the table function, whose extender holds nothing, is written with TABLE again.
TEST_F(DB2ExtendersTest, AnotherProviderDropsTheDB2Clauses) {
    const TastPtr<TSQLSelectStatement> statement = EveryPart();
    TacSQL92SyntaxProvider sql92;
    trees.Context.SetSyntaxProvider(&sql92);
    // The function loses its TABLE brackets but keeps its name and arguments, because the word
    // comes from the extender and the rest from the node itself.
    EXPECT_EQ(Written(*statement), "Select x.a, v.b From t x, (Select b From u) v, f(1, 'a') g Where x.a > 0 "
                                   "Group By x.a, v.b Having Count(*) > 1 Union All Select c, d From w");
    // Besides starting the second half of the test, this takes the context off the local provider
    // before that one goes out of scope.
    trees.Context.SetSyntaxProvider(&trees.Provider);
    EXPECT_EQ(Written(*statement), "Select x.a, v.b From t x, (Select b From u) v, TABLE(f(1, 'a')) g Where x.a > 0 "
                                   "Group By x.a, v.b Having Count(*) > 1 Union All Select c, d From w");
    // An empty extender writes nothing, so the text cannot tell whether the statement has one
    // again; it has to be asked for directly.
    EXPECT_TRUE(NodeAs<TDB2SQLSelectStatementExtender>(*statement->Extender));
}

TEST_F(DB2ExtendersTest, TheExtendersRefuseANodeOfAnotherClass) {
    TastPtr<TSQLExpressionItem> expression = trees.Expression(u"a");
    TSQLBuilderFast builder;
    // These extenders are made loose, without a node they belong to, and held by their base class
    // so that one loop can try them all.
    const TastPtr<TastExtender> extenders[] = {
        NewNode<TDB2SubQuerySelectExpressionExtender>(trees.Context),
        NewNode<TDB2SQLFromObjectExtender>(trees.Context),
        NewNode<TDB2SQLFromFunctionExtender>(trees.Context),
    };
    for (const TastPtr<TastExtender>& extender : extenders) {
        SCOPED_TRACE(extender->ClassType().Name);
        // The node to write is passed in as a plain argument, so nothing but the extender's own
        // cast ties it to the right class. A column expression must end in EInvalidCast and not be
        // read as a block or a FROM source.
        EXPECT_THROW(extender->BuildSQLForNode(*expression, builder, builder.MainQueryFormat()), EInvalidCast);
    }
}

} // namespace
} // namespace velmar::test

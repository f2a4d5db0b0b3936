/*
 * Builds Oracle's own syntax tree nodes by hand, hangs them on SELECT trees made from common SQL,
 * and compares the text the builders write with literal strings. The fixture's makers each return
 * one owned clause made in the shared tree context; the parts of a statement, a query block or a
 * FROM item are reached through extenders found by OracleHandTrees. EveryPart joins the makers
 * into one statement and kEveryPart is its text, so the two have to change together. On that pair
 * rest the tests of layouts, cloning, assignment and the change of provider, while tables of small
 * cases cover single modes and optional parts.
 */
#include "OracleHandTrees.h"

#include "dialects/ExtendedCommonTrees.h"
#include "dialects/RoundTrip.h"
#include "rtl/Exception.h"
#include "sql/SQLBuilder.h"
#include "sql/tree/FromGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

using namespace velmar::oracle;

// The members are public because the case tables use lambdas that reach them through an
// OracleNodesTest reference. Inside a TEST_F body, which belongs to a derived class, protected
// members could not be reached that way.
class OracleNodesTest : public ::testing::Test {
public:
    // Writes the node on one line, the form the expected texts in these tests mostly have. Each
    // call has a builder of its own, so writing one node cannot influence the text of the next.
    static std::string Written(TastNode& node) {
        TSQLBuilderFast builder;
        return Utf16ToUtf8(node.GetSQLText(builder));
    }
    // Writes in the layout of the piped builder, which puts main parts on lines of their own. The
    // clone test uses it to compare two trees in a second layout without spelling out the text.
    static std::string WrittenPiped(TastNode& node) {
        TSQLBuilderPiped builder;
        return Utf16ToUtf8(node.GetSQLText(builder));
    }

    // An empty column list leaves out the OF part. The seconds are stored whatever the mode is, so
    // that a case can give NoWait 9 seconds and show that they are not written.
    TastPtr<ToraSQLForUpdateClause> ForUpdate(std::initializer_list<const char16_t*> columns, ToraWaitMode mode,
                                              int seconds) {
        auto clause = NewNode<ToraSQLForUpdateClause>(trees.Context);
        for (const char16_t* column : columns) clause->Add(trees.Column(column));
        clause->WaitMode = mode;
        clause->WaitSeconds = seconds;
        return clause;
    }
    // A null constraint leaves the child empty. A constraint may be given with any kind, even
    // ReadOnly, so that a case can show which kinds write it.
    TastPtr<ToraSQLSubQueryRestrictionClause> Restriction(ToraRestrictionKind kind, const char16_t* constraint) {
        auto clause = NewNode<ToraSQLSubQueryRestrictionClause>(trees.Context);
        clause->Kind = kind;
        if (constraint != nullptr) clause->Constraint.Reset(trees.Identifier(constraint));
        return clause;
    }
    TastPtr<ToraSQLPartitionClause> Partition(ToraPartitionKind kind, const char16_t* name) {
        auto clause = NewNode<ToraSQLPartitionClause>(trees.Context);
        clause->Kind = kind;
        clause->Name.Reset(trees.Identifier(name));
        return clause;
    }
    // Percent and seed are kept as text, so 0.5 is written just as it was given. An empty seed
    // leaves out the SEED part: Sample(false, u"0.5", u"") writes "Sample (0.5)".
    TastPtr<ToraSQLSampleClause> Sample(bool block, const char16_t* percent, const char16_t* seed) {
        auto clause = NewNode<ToraSQLSampleClause>(trees.Context);
        clause->Block = block;
        clause->Percent = percent;
        clause->Seed = seed;
        return clause;
    }
    // Null for iterate or until leaves that child empty. Until may be given without iterate, a
    // combination the mode test uses to show that the condition is then not written.
    TastPtr<ToraSQLModelRulesClause> Rules(ToraModelUpdateMode update, ToraModelOrderMode order,
                                           const char16_t* iterate, const char16_t* until) {
        auto rules = NewNode<ToraSQLModelRulesClause>(trees.Context);
        rules->UpdateMode = update;
        rules->OrderMode = order;
        if (iterate != nullptr) rules->IterateCount.Reset(NewToken<TastTokenNumber>(trees.Context, iterate));
        if (until != nullptr) rules->UntilCondition.Reset(trees.Condition(until));
        // The two fixed rules cover two shapes: one with a mode word, two cell indexes and ORDER
        // BY, and one with a single index and nothing else. They are written "(Update s[d = 1, 2]
        // Order By d = 5, s[3] = s + 1)", which several expected texts repeat, so a change here
        // has to be made there too.
        rules->Add(trees.Rule(ToraModelUpdateMode::Update, u"s", {u"d = 1", u"2"}, true, u"d", u"5"));
        rules->Add(trees.Rule(ToraModelUpdateMode::None, u"s", {u"3"}, false, nullptr, u"s + 1"));
        return rules;
    }
    // Every part a MODEL clause has: options, RETURN ROWS, a reference model and a named main model.
    TastPtr<ToraSQLModelClause> FullModel() {
        auto model = NewNode<ToraSQLModelClause>(trees.Context);
        // These options belong to the clause as a whole and are written straight after MODEL,
        // before RETURN ROWS. The reference model and the main model have options of their own,
        // set below.
        model->CellReferenceOptions.Reset(
            trees.Options(ToraModelNavMode::IgnoreNav, ToraModelUniqueMode::UniqueDimension));
        auto returnRows = NewNode<ToraSQLModelReturnRowsClause>(trees.Context);
        returnRows->Kind = ToraModelReturnRows::Updated;
        model->ReturnRows.Reset(std::move(returnRows));
        auto reference = NewNode<ToraSQLModelReference>(trees.Context);
        reference->Name.Reset(trees.Identifier(u"r"));
        reference->Query.Reset(trees.SubStatement(u"select a, b from u"));
        // The arguments are the partition columns, the partition alias, the dimensions and the
        // measures. A dimension or measure is a pair of expression and alias, with null for no
        // alias. With no partition columns, PARTITION BY is left out: "Dimension By (a) Measures
        // (b)".
        reference->ColumnClauses.Reset(trees.ColumnClauses({}, nullptr, {{u"a", nullptr}}, {{u"b", nullptr}}));
        // An options node with both modes None is present in the tree but writes nothing, so MAIN
        // follows directly after the reference model's measures.
        reference->CellReferenceOptions.Reset(trees.Options(ToraModelNavMode::None, ToraModelUniqueMode::None));
        // Reference models are the list items of the clause, while the main model is a named
        // child. That is why the clone test finds this one with GetItem(0).
        model->Add(std::move(reference));
        auto main = NewNode<ToraSQLModelMain>(trees.Context);
        main->MainName.Reset(trees.Identifier(u"m"));
        // Here all four arguments are filled, giving "Partition By c p Dimension By (d As dd)
        // Measures (s, x + 1 As x1)". The partition alias follows without AS, unlike the others.
        main->ColumnClauses.Reset(
            trees.ColumnClauses({u"c"}, u"p", {{u"d", u"dd"}}, {{u"s", nullptr}, {u"x + 1", u"x1"}}));
        main->CellReferenceOptions.Reset(trees.Options(ToraModelNavMode::KeepNav, ToraModelUniqueMode::None));
        main->RulesClause.Reset(Rules(ToraModelUpdateMode::UpsertAll, ToraModelOrderMode::Sequental, u"10", u"x > 1"));
        model->MainModel.Reset(std::move(main));
        return model;
    }
    // A MODEL clause of its main model alone, without name, options or ITERATE.
    TastPtr<ToraSQLModelClause> BareModel() {
        // The main model gets no name, so the word MAIN is not written either, and DIMENSION BY
        // follows MODEL directly.
        auto model = NewNode<ToraSQLModelClause>(trees.Context);
        auto main = NewNode<ToraSQLModelMain>(trees.Context);
        main->ColumnClauses.Reset(trees.ColumnClauses({}, nullptr, {{u"d", nullptr}}, {{u"s", nullptr}}));
        main->RulesClause.Reset(Rules(ToraModelUpdateMode::None, ToraModelOrderMode::None, nullptr, nullptr));
        model->MainModel.Reset(std::move(main));
        return model;
    }

    // Every Oracle part of a statement at once.
    TastPtr<TSQLSelectStatement> EveryPart() {
        // The text holds common SQL alone; the Oracle parts are attached afterwards. FROM source 0
        // is the table x and source 1 the derived table v, and the index given to Source below
        // depends on that order.
        TastPtr<TSQLSelectStatement> statement = trees.Statement(
            u"select x.a, d, s from t x, (select b from u) v where x.a > 0 group by x.a, d, s having Count(*) > 1 "
            u"order by d");
        // The hierarchy and MODEL belong to a query block, FOR UPDATE and the restriction to the
        // whole statement. The order in which they are attached here does not decide where they
        // are written.
        OracleHandTrees::BlockParts(*statement)
            .HierarchicalClause.Reset(trees.Hierarchy(u"x.a = 1", u"x.a = x.b", true));
        OracleHandTrees::BlockParts(*statement).ModelClause.Reset(FullModel());
        // Partition and sample sit in the same extender, that of a table in FROM. A derived table
        // has another extender class, so source 1 below is asked for ToraSQLFromQueryExtender.
        auto& table = OracleHandTrees::ExtenderOf<ToraSQLFromObjectExtender>(OracleHandTrees::Source(*statement, 0));
        table.PartitionClause.Reset(Partition(ToraPartitionKind::SubPartition, u"p1"));
        table.SampleClause.Reset(Sample(true, u"10", u"3"));
        // This restriction ends up inside the brackets of v. The statement has one of its own, of
        // the other kind, so the two cannot be mistaken for each other in the text.
        OracleHandTrees::ExtenderOf<ToraSQLFromQueryExtender>(OracleHandTrees::Source(*statement, 1))
            .RestrictionClause.Reset(Restriction(ToraRestrictionKind::ReadOnly, nullptr));
        OracleHandTrees::StatementParts(*statement)
            .ForUpdateClause.Reset(ForUpdate({u"x.a", u"d"}, ToraWaitMode::Wait, 5));
        OracleHandTrees::StatementParts(*statement)
            .RestrictionClause.Reset(Restriction(ToraRestrictionKind::CheckOption, u"c1"));
        return statement;
    }
    // This is the one-line text of EveryPart as Written gives it. The literals are joined by the
    // language without a separator, so the space at the end of each piece is part of the expected
    // text.
    static constexpr const char* kEveryPart =
        "Select x.a, d, s From t SubPartition(p1) Sample Block (10) Seed (3) x, (Select b From u With Read Only) v "
        "Where x.a > 0 Start With x.a = 1 Connect By NoCycle x.a = x.b Group By x.a, d, s "
        "Having Count(*) > 1 Model Ignore Nav Unique Dimension Return Updated Rows Reference r On "
        "(Select a, b From u) Dimension By (a) Measures (b) MAIN m Partition By c p Dimension By (d As dd) "
        "Measures (s, x + 1 As x1) Keep Nav Rules Upsert All Sequental Order Iterate(10) Until(x > 1) "
        "(Update s[d = 1, 2] Order By d = 5, s[3] = s + 1) Order By d For Update Of x.a, d Wait 5 "
        "With Check Option Constraint c1";

    // Each test gets a fixture, and so a context, of its own. The locals of a test body are
    // destroyed before the fixture, so their nodes go before the context they were made in.
    OracleHandTrees trees;
};

// Without any Oracle part, each layout writes a statement as the common writer does.
TEST_F(OracleNodesTest, WithoutItsPartsAStatementIsWrittenAsTheCommonWriterWritesIt) {
    // This is the baseline for the other tests: having Oracle's provider installed must not change
    // a statement by itself, so what differs elsewhere comes from an attached part.
    ExpectWrittenAsTheCommonWriterWritesThem(trees);
}

// Each case gives a name, common SQL, a function that attaches the part and the expected text. The
// functions capture nothing and get the fixture as an argument, which lets them stand in a plain
// table.
TEST_F(OracleNodesTest, EachPartIsWrittenInItsPlace) {
    using Trees = OracleHandTrees;
    const WrittenCase<OracleNodesTest> cases[] = {
        {"FOR UPDATE OF two columns WAIT", u"select a, b from t",
         [](OracleNodesTest& test, TSQLSelectStatement& statement) {
             Trees::StatementParts(statement).ForUpdateClause.Reset(
                 test.ForUpdate({u"a", u"t.b"}, ToraWaitMode::Wait, 5));
         },
         "Select a, b From t For Update Of a, t.b Wait 5"},
        {"bare FOR UPDATE", u"select a from t",
         [](OracleNodesTest& test, TSQLSelectStatement& statement) {
             Trees::StatementParts(statement).ForUpdateClause.Reset(test.ForUpdate({}, ToraWaitMode::None, 0));
         },
         "Select a From t For Update"},
        {"FOR UPDATE NOWAIT keeps no seconds", u"select a from t",
         [](OracleNodesTest& test, TSQLSelectStatement& statement) {
             // The 9 seconds are there to be ignored: a number is written after WAIT alone.
             Trees::StatementParts(statement).ForUpdateClause.Reset(test.ForUpdate({}, ToraWaitMode::NoWait, 9));
         },
         "Select a From t For Update NoWait"},
        {"an unknown wait mode writes no word", u"select a from t",
         [](OracleNodesTest& test, TSQLSelectStatement& statement) {
             // The value 7 matches no listed mode. The columns are still written, but neither a
             // wait word nor the seconds.
             Trees::StatementParts(statement).ForUpdateClause.Reset(
                 test.ForUpdate({u"a"}, static_cast<ToraWaitMode>(7), 9));
         },
         "Select a From t For Update Of a"},
        {"WITH CHECK OPTION CONSTRAINT after ORDER BY and FOR UPDATE", u"select a from t order by a",
         [](OracleNodesTest& test, TSQLSelectStatement& statement) {
             // The restriction is attached before FOR UPDATE and yet expected after it, which
             // shows that the writer sets the order.
             Trees::StatementParts(statement).RestrictionClause.Reset(
                 test.Restriction(ToraRestrictionKind::CheckOption, u"c1"));
             Trees::StatementParts(statement).ForUpdateClause.Reset(test.ForUpdate({}, ToraWaitMode::None, 0));
         },
         "Select a From t Order By a For Update With Check Option Constraint c1"},
        {"WITH CHECK OPTION without a constraint, after a union", u"select a from t Union select b from u",
         [](OracleNodesTest& test, TSQLSelectStatement& statement) {
             // The clause hangs on the statement and not on a block, so it is written once, behind
             // the last SELECT of the union.
             Trees::StatementParts(statement).RestrictionClause.Reset(
                 test.Restriction(ToraRestrictionKind::CheckOption, nullptr));
         },
         "Select a From t Union Select b From u With Check Option"},
        {"WITH READ ONLY writes no constraint", u"select a from t",
         [](OracleNodesTest& test, TSQLSelectStatement& statement) {
             // The constraint c1 is stored in the node on purpose, to show that READ ONLY does not
             // write it.
             Trees::StatementParts(statement).RestrictionClause.Reset(
                 test.Restriction(ToraRestrictionKind::ReadOnly, u"c1"));
         },
         "Select a From t With Read Only"},
        {"an unknown restriction writes WITH alone", u"select a from t",
         [](OracleNodesTest& test, TSQLSelectStatement& statement) {
             Trees::StatementParts(statement).RestrictionClause.Reset(
                 test.Restriction(static_cast<ToraRestrictionKind>(2), u"c1"));
         },
         "Select a From t With"},
        {"START WITH first, after WHERE and before GROUP BY", u"select a from t where b > 0 group by a",
         [](OracleNodesTest& test, TSQLSelectStatement& statement) {
             // The arguments are the START WITH condition, the CONNECT BY condition and the
             // NOCYCLE flag. A null first argument, as in the next case, leaves out START WITH.
             Trees::BlockParts(statement).HierarchicalClause.Reset(
                 test.trees.Hierarchy(u"pid is null", u"id = pid", true));
         },
         "Select a From t Where b > 0 Start With pid Is Null Connect By NoCycle id = pid Group By a"},
        {"CONNECT BY alone", u"select a from t",
         [](OracleNodesTest& test, TSQLSelectStatement& statement) {
             Trees::BlockParts(statement).HierarchicalClause.Reset(test.trees.Hierarchy(nullptr, u"id = pid", false));
         },
         "Select a From t Connect By id = pid"},
        {"each block of a union its own hierarchy", u"select a from t Union select b from u",
         [](OracleNodesTest& test, TSQLSelectStatement& statement) {
             // The second argument picks the block of the union, counted from 0, so 1 is "select b
             // from u". The first block must stay without a hierarchy.
             Trees::BlockParts(statement, 1).HierarchicalClause.Reset(test.trees.Hierarchy(nullptr, u"b = c", false));
         },
         "Select a From t Union Select b From u Connect By b = c"},
        {"ONLY, SAMPLE BLOCK with SEED, then the alias", u"select x.a from t x",
         [](OracleNodesTest& test, TSQLSelectStatement& statement) {
             TSQLFromObject& table = NodeCast<TSQLFromObject>(Trees::Source(statement, 0));
             auto only = NewNode<ToraSQLFromObjectOnly>(test.trees.Context);
             // The table's name and its alias x are copied into the ONLY node while the old source
             // is still in the list. After Extract below the reference to it must not be used.
             only->Assign(table);
             Trees::ExtenderOf<ToraSQLFromObjectExtender>(*only).SampleClause.Reset(test.Sample(true, u"10", u"3"));
             auto& from = *Trees::Block(statement).FromClause;
             // The returned owner is dropped at once, which destroys the old source. As it was the
             // only one, Add then puts the ONLY node in its place at index 0.
             from.Extract(0);
             from.Add(std::move(only));
         },
         "Select x.a From Only(t) Sample Block (10) Seed (3) x"},
        {"PARTITION and SAMPLE without SEED", u"select a from t",
         [](OracleNodesTest& test, TSQLSelectStatement& statement) {
             auto& table = Trees::ExtenderOf<ToraSQLFromObjectExtender>(Trees::Source(statement, 0));
             table.PartitionClause.Reset(test.Partition(ToraPartitionKind::Partition, u"p_2024"));
             table.SampleClause.Reset(test.Sample(false, u"0.5", u""));
         },
         "Select a From t Partition(p_2024) Sample (0.5)"},
        {"an unknown partition kind writes the bracketed name alone", u"select a from t y",
         [](OracleNodesTest& test, TSQLSelectStatement& statement) {
             // The unknown kind loses its keyword, but the brackets and the name stay: "(p)",
             // followed by the alias y.
             Trees::ExtenderOf<ToraSQLFromObjectExtender>(Trees::Source(statement, 0))
                 .PartitionClause.Reset(test.Partition(static_cast<ToraPartitionKind>(5), u"p"));
         },
         "Select a From t (p) y"},
        {"a restricted derived table keeps the clause in its brackets", u"select v.b from (select b from u) v",
         [](OracleNodesTest& test, TSQLSelectStatement& statement) {
             // The clause is held by the FROM item, not by the inner statement, and must still
             // come before the closing bracket and the alias.
             Trees::ExtenderOf<ToraSQLFromQueryExtender>(Trees::Source(statement, 0))
                 .RestrictionClause.Reset(test.Restriction(ToraRestrictionKind::CheckOption, u"c"));
         },
         "Select v.b From (Select b From u With Check Option Constraint c) v"},
        {"a collection in FROM", u"select * from t",
         [](OracleNodesTest& test, TSQLSelectStatement& statement) {
             // The node writes TABLE and the brackets around its expression itself, so f(1)
             // becomes "Table(f(1))". Add appends it, which is why it follows t.
             auto collection = NewNode<ToraSQLFromCollection>(test.trees.Context);
             collection->CollectionExpression.Reset(test.trees.Expression(u"f(1)"));
             auto alias = NewNode<TSQLAliasObjectAlias>(test.trees.Context);
             alias->AliasName.Reset(test.trees.Identifier(u"c"));
             collection->Alias.Reset(std::move(alias));
             Trees::Block(statement).FromClause->Add(std::move(collection));
         },
         "Select * From t, Table(f(1)) c"},
        {"MODEL after HAVING, before ORDER BY", u"select d, s from t group by d, s having Count(*) > 0 order by d",
         [](OracleNodesTest& test, TSQLSelectStatement& statement) {
             Trees::BlockParts(statement).ModelClause.Reset(test.BareModel());
         },
         "Select d, s From t Group By d, s Having Count(*) > 0 Model Dimension By (d) Measures (s) Rules "
         "(Update s[d = 1, 2] Order By d = 5, s[3] = s + 1) Order By d"},
    };
    ExpectWrittenCases<OracleNodesTest>(*this, cases);
}

// A MODEL clause keeps every part, in the order it is read: options, RETURN ROWS, the reference models, then the
// main model; a reference model writes its name, its query and its column clauses.
TEST_F(OracleNodesTest, AStatementWithEveryPartWritesThemAll) {
    const TastPtr<TSQLSelectStatement> statement = EveryPart();
    // The whole text is compared, so a part that is lost, written twice or written in another
    // place fails the test.
    EXPECT_EQ(Written(*statement), kEveryPart);
}

// With the main parts on lines of their own, the hierarchy, MODEL, FOR UPDATE and the restriction are main parts;
// the clauses of a FROM item stay on its line.
TEST_F(OracleNodesTest, TheOraclePartsOfASelectAreMainParts) {
    const TastPtr<TSQLSelectStatement> statement = trees.Statement(u"select a from t where b = 1 group by a");
    OracleHandTrees::BlockParts(*statement).HierarchicalClause.Reset(trees.Hierarchy(nullptr, u"a = b", false));
    OracleHandTrees::BlockParts(*statement).ModelClause.Reset(BareModel());
    OracleHandTrees::ExtenderOf<ToraSQLFromObjectExtender>(OracleHandTrees::Source(*statement, 0))
        .SampleClause.Reset(Sample(false, u"5", u"1"));
    OracleHandTrees::StatementParts(*statement).ForUpdateClause.Reset(ForUpdate({}, ToraWaitMode::NoWait, 0));
    OracleHandTrees::StatementParts(*statement)
        .RestrictionClause.Reset(Restriction(ToraRestrictionKind::ReadOnly, nullptr));
    TSQLBuilderPiped builder;
    // The MODEL line is 91 characters long. A margin of 200 leaves it room, so the line breaks in
    // the expected text are those before main parts and not breaks of a long line.
    builder.SetRightMargin(200);
    EXPECT_EQ(Utf16ToUtf8(statement->GetSQLText(builder)),
              "Select a\r\nFrom t Sample (5) Seed (1)\r\nWhere b = 1\r\nConnect By a = b\r\nGroup By a\r\n"
              "Model Dimension By (d) Measures (s) Rules (Update s[d = 1, 2] Order By d = 5, s[3] = s + 1)\r\n"
              "For Update NoWait\r\nWith Read Only");
}

// Uses the same pair of statement and text as the test of all parts above. If both fail, look at
// the parts first; if this one fails alone, look at the layouts.
TEST_F(OracleNodesTest, EveryLayoutWritesEveryPart) {
    const TastPtr<TSQLSelectStatement> statement = EveryPart();
    ExpectEveryLayoutWritesEveryPart(*statement, kEveryPart);
}

// The standalone nodes: each mode in its words, a value outside the listed ones in none, and a clone writes as its
// original.
TEST_F(OracleNodesTest, ModesAndOptionalPartsOfTheModelNodes) {
    using Nav = ToraModelNavMode;
    using Unique = ToraModelUniqueMode;
    using Update = ToraModelUpdateMode;
    using Order = ToraModelOrderMode;
    const auto returning = [&](ToraModelReturnRows kind) {
        auto clause = NewNode<ToraSQLModelReturnRowsClause>(trees.Context);
        clause->Kind = kind;
        return clause;
    };
    // Gives the shortest rule, "s[1] = 0", with the mode word in front if there is one, so the
    // cases differ in that word alone.
    const auto withoutOrderBy = [&](Update mode) { return trees.Rule(mode, u"s", {u"1"}, false, nullptr, u"0"); };
    // Builds a main model with or without a name. The options are taken by value and moved in, and
    // null means no options node at all.
    const auto bareMain = [&](bool named, TastPtr<ToraSQLModelCellReferenceOptions> options) {
        auto main = NewNode<ToraSQLModelMain>(trees.Context);
        if (named) main->MainName.Reset(trees.Identifier(u"m"));
        // Two partition columns without an alias are written "Partition By a, b", and the measure
        // pair s and v becomes "s As v".
        main->ColumnClauses.Reset(trees.ColumnClauses({u"a", u"b"}, nullptr, {{u"d", nullptr}}, {{u"s", u"v"}}));
        main->CellReferenceOptions.Reset(std::move(options));
        main->RulesClause.Reset(NewNode<ToraSQLModelRulesClause>(trees.Context));
        main->RulesClause->Add(withoutOrderBy(Update::None));
        return main;
    };
    // The array owns its nodes, so they live until the loop below is done. Nodes of different
    // classes share the base pointer type, and writing and cloning go through it.
    const struct {
        TastPtr<TastNode> Node;
        const char* Written;
    } cases[] = {
        {trees.Options(Nav::None, Unique::None), ""},
        {trees.Options(Nav::IgnoreNav, Unique::None), "Ignore Nav"},
        {trees.Options(Nav::None, Unique::UniqueSingleReference), "Unique Single Reference"},
        {trees.Options(Nav::KeepNav, Unique::UniqueDimension), "Keep Nav Unique Dimension"},
        {trees.Options(static_cast<Nav>(3), static_cast<Unique>(3)), ""},
        {returning(ToraModelReturnRows::All), "Return All Rows"},
        {returning(ToraModelReturnRows::Updated), "Return Updated Rows"},
        {returning(static_cast<ToraModelReturnRows>(2)), "Return Rows"},
        {Rules(Update::Update, Order::Automatic, u"3", nullptr),
         "Rules Update Automatic Order Iterate(3) (Update s[d = 1, 2] Order By d = 5, s[3] = s + 1)"},
        // UNTIL belongs to ITERATE.
        {Rules(Update::Upsert, Order::None, nullptr, u"x > 1"),
         "Rules Upsert (Update s[d = 1, 2] Order By d = 5, s[3] = s + 1)"},
        {Rules(static_cast<Update>(4), static_cast<Order>(3), nullptr, nullptr),
         "Rules (Update s[d = 1, 2] Order By d = 5, s[3] = s + 1)"},
        {withoutOrderBy(Update::Upsert), "Upsert s[1] = 0"},
        {withoutOrderBy(Update::UpsertAll), "Upsert All s[1] = 0"},
        {withoutOrderBy(static_cast<Update>(9)), "s[1] = 0"},
        {bareMain(false, nullptr), "Partition By a, b Dimension By (d) Measures (s As v) Rules (s[1] = 0)"},
        {bareMain(true, trees.Options(Nav::None, Unique::None)),
         "MAIN m Partition By a, b Dimension By (d) Measures (s As v) Rules (s[1] = 0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Written);
        EXPECT_EQ(Written(*c.Node), c.Written);
        // Cloning through the base pointer must still give a node of the original's class with its
        // plain values. That includes the values outside the listed ones, which would otherwise
        // show up as a mode word.
        const TastPtr<TastNode> clone = c.Node->Clone(trees.Context);
        EXPECT_EQ(Written(*clone), c.Written);
    }
}

// A clone is written as the original and holds copies of every part, none shared.
TEST_F(OracleNodesTest, ClonesCarryEveryPart) {
    // Checks a clone in three steps: equal text, different child addresses, and no change when the
    // original is altered.
    const TastPtr<TSQLSelectStatement> statement = EveryPart();
    const TastPtr<TastNode> clone = statement->Clone(trees.Context);
    EXPECT_EQ(Written(*clone), kEveryPart);
    // Comparing the two trees with each other in the piped layout covers line breaks without a
    // second long literal.
    EXPECT_EQ(WrittenPiped(*clone), WrittenPiped(*statement));

    const auto& copy = NodeCast<TSQLSelectStatement>(*clone);
    // Equal text would not reveal a child shared by both trees, so addresses are compared, at
    // several depths: a clause, a model inside a clause, and list items.
    EXPECT_NE(OracleHandTrees::BlockParts(copy).HierarchicalClause.Get(),
              OracleHandTrees::BlockParts(*statement).HierarchicalClause.Get());
    EXPECT_NE(OracleHandTrees::BlockParts(copy).ModelClause->MainModel.Get(),
              OracleHandTrees::BlockParts(*statement).ModelClause->MainModel.Get());
    // Item 0 of the model clause is the reference model r.
    EXPECT_NE(OracleHandTrees::BlockParts(copy).ModelClause->GetItem(0),
              OracleHandTrees::BlockParts(*statement).ModelClause->GetItem(0));
    EXPECT_NE(OracleHandTrees::StatementParts(copy).ForUpdateClause->GetItem(0),
              OracleHandTrees::StatementParts(*statement).ForUpdateClause->GetItem(0));
    // Changing the original leaves the clone as it was.
    OracleHandTrees::BlockParts(*statement).ModelClause->MainModel->RulesClause->OrderMode = ToraModelOrderMode::None;
    // The original now writes "Wait 1" and no order words in its rules. The clone must still write
    // "Wait 5" and its order, which a shared clause would not do.
    OracleHandTrees::StatementParts(*statement).ForUpdateClause->WaitSeconds = 1;
    EXPECT_EQ(Written(*clone), kEveryPart);
}

// Assign copies a class's plain values with its children; a node of another class gives only the children they
// share.
TEST_F(OracleNodesTest, AssignCopiesThePlainValues) {
    // The target starts as a different statement without Oracle parts. Assign has to replace its
    // contents and bring over the parts that hang on extenders.
    const TastPtr<TSQLSelectStatement> source = EveryPart();
    const TastPtr<TSQLSelectStatement> target = trees.Statement(u"select 1 from t");
    target->Assign(*source);
    EXPECT_EQ(Written(*target), kEveryPart);

    // Each target is a fresh node of its source's class with nothing set, so whatever it writes
    // afterwards came from Assign.
    const struct {
        TastPtr<TastNode> Source;
        TastPtr<TastNode> Target;
        const char* Written;
    } cases[] = {
        {ForUpdate({u"a"}, ToraWaitMode::Wait, 3), NewNode<ToraSQLForUpdateClause>(trees.Context),
         "For Update Of a Wait 3"},
        {Restriction(ToraRestrictionKind::CheckOption, u"k"), NewNode<ToraSQLSubQueryRestrictionClause>(trees.Context),
         "With Check Option Constraint k"},
        {trees.Hierarchy(u"a = 1", u"b = 2", true), NewNode<ToraSQLHierarchicalQueryClause>(trees.Context),
         "Start With a = 1 Connect By NoCycle b = 2"},
        {Partition(ToraPartitionKind::SubPartition, u"p"), NewNode<ToraSQLPartitionClause>(trees.Context),
         "SubPartition(p)"},
        {Sample(true, u"1.5", u"42"), NewNode<ToraSQLSampleClause>(trees.Context), "Sample Block (1.5) Seed (42)"},
        {trees.Options(ToraModelNavMode::KeepNav, ToraModelUniqueMode::UniqueSingleReference),
         NewNode<ToraSQLModelCellReferenceOptions>(trees.Context), "Keep Nav Unique Single Reference"},
        {Rules(ToraModelUpdateMode::UpsertAll, ToraModelOrderMode::Automatic, u"2", u"a < b"),
         NewNode<ToraSQLModelRulesClause>(trees.Context),
         "Rules Upsert All Automatic Order Iterate(2) Until(a < b) (Update s[d = 1, 2] Order By d = 5, s[3] = s + 1)"},
        {trees.Rule(ToraModelUpdateMode::Upsert, u"m", {u"x"}, false, nullptr, u"1"),
         NewNode<ToraSQLModelRuleItem>(trees.Context), "Upsert m[x] = 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Written);
        // The loop variable is const, but that covers the owning pointer and not the node behind
        // it, so the target can be changed.
        c.Target->Assign(*c.Source);
        EXPECT_EQ(Written(*c.Target), c.Written);
    }

    // From a list of another class the rules take the items and keep their own modes.
    TastPtr<ToraSQLModelRulesClause> rules =
        Rules(ToraModelUpdateMode::Update, ToraModelOrderMode::Automatic, nullptr, nullptr);
    auto other = NewNode<ToraSQLModelColumnsList>(trees.Context);
    other->Add(trees.Rule(ToraModelUpdateMode::UpsertAll, u"q", {u"1"}, false, nullptr, u"2"));
    // The two rules made by Rules are replaced by the single one of the other list. UPDATE and
    // AUTOMATIC ORDER are the clause's own values and stay, while UPSERT ALL arrives with the
    // item.
    rules->Assign(*other);
    EXPECT_EQ(Written(*rules), "Rules Update Automatic Order (Upsert All q[1] = 2)");
}

// Removing a datasource from the query frees what names it, but the hierarchy stays as it was written, and so does
// the block's extender that holds it.
TEST_F(OracleNodesTest, RemovingADatasourceKeepsTheHierarchy) {
    const TastPtr<TSQLSelectStatement> statement = trees.Statement(u"select x.a from t x, u where u.b = 1");
    // Both conditions name u, the source that is removed below. The hierarchy is attached before
    // the tree is prepared, so that its names are linked to their sources along with the others.
    OracleHandTrees::BlockParts(*statement)
        .HierarchicalClause.Reset(trees.Hierarchy(u"u.b is null", u"x.a = u.b", true));
    // These two calls, in this order, link column names to FROM sources. The search for used
    // datasources and the removal below depend on those links.
    statement->BeforePrepareTree();
    statement->PrepareAndFixup({}, {});
    TSQLSubQuerySelectExpression& block = OracleHandTrees::Block(*statement);
    // Extract passes ownership of u to this local. The source stays alive although it has left the
    // FROM list, so names that still link to it remain valid for the checks that follow.
    TastPtr<TSQLFromSource> removed = block.FromClause->Extract(1);
    std::vector<TSQLFromSource*> used;
    OracleHandTrees::BlockParts(*statement).HierarchicalClause->CollectUsedDatasourcesTree(used);
    // This guards the checks below: if the hierarchy did not link to u, its staying as it was
    // would prove nothing.
    ASSERT_NE(std::find(used.begin(), used.end(), removed.get()), used.end()) << "the hierarchy names u";

    // The true result says that something was removed. Here it is u.b = 1, the sole condition, so
    // the whole WHERE goes with it, as the next check shows.
    EXPECT_TRUE(block.RemoveDatasourceReferences(*removed));
    EXPECT_EQ(block.Where.Get(), nullptr);
    // The names are still written as u.b, because the removed source is alive and can give its
    // name.
    EXPECT_EQ(Written(*statement), "Select x.a From t x Start With u.b Is Null Connect By NoCycle x.a = u.b");

    // With the datasource gone the names lose their link, nothing more.
    removed.reset();
    // Destroying the source turns u.b into b. The name x.a keeps its qualifier, since its source t
    // is still in the FROM list.
    EXPECT_EQ(Written(*statement), "Select x.a From t x Start With b Is Null Connect By NoCycle x.a = b");
}

// Installing another dialect's provider drops the Oracle parts: the nodes' extenders are chosen again.
TEST_F(OracleNodesTest, AnotherProviderDropsTheOracleParts) {
    const TastPtr<TSQLSelectStatement> statement = EveryPart();
    // The context is given a pointer to this local, and the context lives longer than the test
    // body. The provider therefore has to be set back before the function ends.
    TacSQL92SyntaxProvider other;
    trees.Context.SetSyntaxProvider(&other);
    // The expected text is kEveryPart without its Oracle parts, those of the FROM items and of the
    // derived table included. EXPECT rather than ASSERT lets the test go on to restore the
    // provider when the comparison fails.
    EXPECT_EQ(Written(*statement), "Select x.a, d, s From t x, (Select b From u) v Where x.a > 0 Group By x.a, d, s "
                                   "Having Count(*) > 1 Order By d");
    trees.Context.SetSyntaxProvider(&trees.Provider);
}

// An extender writes parts for one class of node. Called directly with another one, it must throw
// instead of treating the node as its own.
TEST_F(OracleNodesTest, TheExtendersRefuseANodeOfAnotherClass) {
    TastPtr<TSQLExpressionItem> expression = trees.Expression(u"a");
    TSQLBuilderFast builder;
    // An expression item belongs to none of the classes these three extend. The array holds them
    // by their base type, so one loop can make the same call on each.
    const TastPtr<TastExtender> extenders[] = {
        NewNode<ToraSQLSubQueryExtender>(trees.Context),
        NewNode<ToraSQLFromObjectExtender>(trees.Context),
        NewNode<ToraSQLFromQueryExtender>(trees.Context),
    };
    for (const TastPtr<TastExtender>& extender : extenders) {
        SCOPED_TRACE(extender->ClassType().Name);
        // One builder serves all the calls, as no text is read from it. The trace above names the
        // extender's class, which tells which of the three failed.
        EXPECT_THROW(extender->BuildSQLForNode(*expression, builder, builder.MainQueryFormat()), EInvalidCast);
    }
}

} // namespace
} // namespace velmar::test

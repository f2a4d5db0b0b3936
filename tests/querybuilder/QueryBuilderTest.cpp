/*
 * Drives the query builder through its public calls: SQL text goes in by SetQueryText, is parsed
 * and loaded into a model of sub-queries and union sub-queries, and is read back by QueryText,
 * while counters on the events show how often a host is told. Most tests share the fixture's
 * builder and its updates counter, and their checks count on that counter standing at zero once
 * Load returns. The parameterised suites build their own builder instead. Providers and views are
 * stack objects lent to the builder, so a test that lends one to the fixture's builder detaches it
 * before it goes out of scope.
 */
#include "ModelFixture.h"

#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "dialects/universal/UniversalSyntaxProvider.h"
#include "querybuilder/SQLBuilderPlainText.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/SQLError.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataProvider.h"
#include "sql/tree/QualifiedName.h"

#include <gtest/gtest.h>

#include <ostream>

namespace velmar::test {
namespace {

using QueryBuilderTest = BuilderTest;

TEST_F(QueryBuilderTest, StartsWithTheDefaultDialectAndOneEmptyActiveUnionSubQuery) {
    TacUniversalSyntaxProvider universal;
    TacQueryBuilder fresh(&universal);
    // The cast yields null both for a provider of another type and for no provider at all, so one
    // check rules out both.
    EXPECT_NE(dynamic_cast<TacUniversalSyntaxProvider*>(fresh.SyntaxProvider()), nullptr);
    EXPECT_EQ(builder.Query().GetCount(), 1);
    EXPECT_EQ(builder.Query().GetUnionSubQueryCount(), 1);
    // Addresses are compared here, so the active block must be the very object held at index 0 and
    // not merely one that looks the same.
    EXPECT_EQ(builder.Query().ActiveUnionSubQuery(), &builder.Query().GetUnionSubQuery(0));
    EXPECT_EQ(builder.ActiveSubQuery(), &builder.Query());
    EXPECT_EQ(builder.QueryText(), u"");
    EXPECT_FALSE(builder.Asleep());
}

TEST_F(QueryBuilderTest, TextSetIsLoadedAndReadBackWithRealNames) {
    // Keywords return in the builder's own casing while names and the literal stay as typed. Two
    // blocks are loaded, yet the host hears of one update for the whole text.
    builder.SetQueryText(u"select a, b from t where a > 1 Union All select c, d from u order by 1");
    EXPECT_EQ(updates.Count, 1);
    EXPECT_EQ(builder.QueryText(), u"Select a, b From t Where a > 1 Union All Select c, d From u Order By 1");
    EXPECT_EQ(builder.Query().GetCount(), 2);
    // The operator is read from the second item: it is the one that joins that item to the block
    // before it.
    EXPECT_EQ(builder.Query().GetItem(1).GetOperatorText(), u"Union All");
}

TEST_F(QueryBuilderTest, TheSameSQLAgainChangesNothing) {
    Load(u"SELECT a FROM t");
    const TacQuery* query = &builder.Query();
    // The text differs from the loaded one in keyword case, spacing and a line break. No update
    // and an unchanged model address show that such differences do not cause a reload.
    builder.SetQueryText(u"select   a\nfrom t");
    EXPECT_EQ(updates.Count, 0);
    EXPECT_EQ(&builder.Query(), query);
}

TEST_F(QueryBuilderTest, ABlankTextLoadsTheEmptyQueryWhichReadsBackEmpty) {
    Load(u"SELECT a FROM t");
    // Blank text takes a different path from a statement that is no query: it is not kept as
    // typed, or QueryText would return these spaces, but replaces the model with an empty one.
    builder.SetQueryText(u"  \r\n ");
    EXPECT_EQ(updates.Count, 1);
    EXPECT_EQ(builder.QueryText(), u"");
    EXPECT_EQ(builder.Query().GetUnionSubQueryCount(), 1);
}

TEST_F(QueryBuilderTest, ClearQueryLeavesOneEmptyUnionSubQueryAndNotifiesOnce) {
    Load(u"SELECT a FROM t UNION SELECT b FROM u");
    // Going from two blocks to one empty block takes several changes to the model, but they reach
    // the host as a single update.
    builder.ClearQuery();
    EXPECT_EQ(updates.Count, 1);
    EXPECT_EQ(builder.Query().GetCount(), 1);
    EXPECT_EQ(builder.Query().GetUnionSubQueryCount(), 1);
    EXPECT_EQ(builder.QueryText(), u"");
}

// A text that does not parse leaves the model and the text as they were, whether the error is raised or
// handed to OnSQLError.
TEST_F(QueryBuilderTest, ASyntaxErrorLeavesModelAndTextUnchanged) {
    Load(u"SELECT a FROM t");
    const TacQuery* query = &builder.Query();
    try {
        builder.SetQueryText(u"SELECT a, FROM t");
        FAIL() << "no error";
    } catch (const EacSQLError& error) {
        EXPECT_EQ(error.TokenText, u"FROM");
        EXPECT_EQ(error.Col, 11);
        EXPECT_EQ(error.Line, 1);
        EXPECT_NE(error.Message().find("Invalid SELECT statement."), std::string::npos);
    }
    // The same address as before the call shows that the old model was never swapped out, not that
    // an equal one was rebuilt.
    EXPECT_EQ(&builder.Query(), query);
    EXPECT_EQ(builder.QueryText(), u"Select a From t");
    EXPECT_EQ(updates.Count, 0);

    std::u16string reportedSQL, reportedToken;
    TacPos reportedPos;
    // With a handler in place the error is passed to it and SetQueryText returns normally. The
    // arguments are copied out so that they can be checked after the call.
    builder.OnSQLError = [&](TacQueryBuilder&, const std::u16string& sql, const std::string&,
                             const std::u16string& token, const TacPos& pos) {
        reportedSQL = sql;
        reportedToken = token;
        reportedPos = pos;
    };
    EXPECT_NO_THROW(builder.SetQueryText(u"SELECT a, FROM t"));
    EXPECT_EQ(reportedSQL, u"SELECT a, FROM t");
    EXPECT_EQ(reportedToken, u"FROM");
    // Pos counts from zero, so the token reported at column 11 above has position 10 here.
    EXPECT_EQ(reportedPos.Pos, 10);
    EXPECT_EQ(builder.QueryText(), u"Select a From t");
    EXPECT_EQ(updates.Count, 0);
}

// A union sub-query that cannot load a block with a WHERE clause, as a model may meet what it cannot hold.
class RefusingBlock : public TacUnionSubQuery {
public:
    using TacUnionSubQuery::TacUnionSubQuery;
    void LoadFromSelectExpression(TastPtr<TSQLSubQuerySelectExpression> node) override {
        // The check comes before the base class fills the block, so a refused block takes nothing
        // from the node. It also has to precede the std::move below, which gives the node away.
        if (node->Where) throw Exception("cannot hold this");
        TacUnionSubQuery::LoadFromSelectExpression(std::move(node));
    }
};

TEST_F(QueryBuilderTest, AStatementThatFailsToLoadLeavesModelAndTextAsTheyWereAndRaises) {
    // The factory must be set before the first Load so that blocks made for later texts are of the
    // refusing kind. New creates the block under its parent, and the factory hands back just a
    // reference to it.
    builder.SetUnionSubQueryFactory([](TacSubQuery& parent) -> TacUnionSubQueryBase& {
        return TacQueryBuilderControlOwner::New<RefusingBlock>(parent, parent.QueryBuilder());
    });
    Load(u"SELECT a FROM t");
    const TacQuery* query = &builder.Query();
    // Declared ahead of plainText, whose handler writes to it by reference, so that it is
    // destroyed after plainText.
    std::vector<std::u16string> editor;
    TacSQLBuilderPlainText plainText;
    plainText.SetQueryBuilder(&builder);
    plainText.OnSQLUpdated = [&](TacBaseSQLBuilder& sender) { editor.push_back(sender.SQLText()); };

    // Just the second of the two blocks has a WHERE clause, so the statement parses and its first
    // block could be loaded. The failure comes from loading, not from the parser, and must still
    // leave no trace.
    EXPECT_THROW(builder.SetQueryText(u"SELECT b FROM u UNION SELECT c FROM v WHERE c = 1"), Exception);
    EXPECT_EQ(&builder.Query(), query);
    EXPECT_EQ(builder.QueryText(), u"Select a From t");
    EXPECT_EQ(builder.Query().GetUnionSubQueryCount(), 1);
    // A sub-query left behind by the abandoned load would raise this count above 1.
    EXPECT_EQ(builder.GetSubQueryCount(), 1);
    EXPECT_EQ(updates.Count, 0);
    EXPECT_TRUE(editor.empty());
}

TEST_F(QueryBuilderTest, ATextLoadedUnderTheBuildersLockIsAnnouncedOnceWhenItEnds) {
    builder.BeginUpdate();
    // Both loads happen inside one lock. The first text is replaced before anyone is told of it,
    // and the single update at EndUpdate finds the second.
    builder.SetQueryText(u"SELECT a FROM t");
    builder.SetQueryText(u"SELECT b FROM u");
    EXPECT_EQ(updates.Count, 0);
    // The query checked here was created while the builder was already locked, so it has to take
    // on the lock itself; otherwise its changes would be announced early.
    EXPECT_TRUE(builder.Query().IsLocked());
    builder.EndUpdate();
    EXPECT_EQ(updates.Count, 1);
    EXPECT_FALSE(builder.Query().IsLocked());
    EXPECT_EQ(builder.QueryText(), u"Select b From u");
    // A change made after the lock proves that the new model still reports to the builder and that
    // no lock count was left over: the total goes from 1 to 2.
    builder.Query().GetUnionSubQuery(0).Changed();
    EXPECT_EQ(updates.Count, 2);
}

TEST_F(QueryBuilderTest, ALoadedTextReleasesTheOldModelsControlsAndGivesTheNewOneItsOwn) {
    // The log comes before the views that write to it, so it outlives them.
    std::vector<std::string> log;
    FakeViews views(log);
    builder.SetViews(&views);
    builder.CreateControls();
    ASSERT_TRUE(builder.Query().ControlsCreated());
    // Loading replaces the model while its controls exist. The new model gets controls at once,
    // but the old ones are merely set aside as released until posted work frees them.
    builder.SetQueryText(u"SELECT a FROM t");
    EXPECT_TRUE(builder.Query().ControlsCreated());
    // The old top query's tab sheet and its empty union sub-query's four.
    EXPECT_EQ(builder.ReleasedControlCount(), 5);
    EXPECT_GT(views.Posts, 0);
    // Freeing is deferred to the message queue, so the count falls from 5 to 0 here and not during
    // the load.
    builder.ProcessPostedMessages();
    EXPECT_EQ(builder.ReleasedControlCount(), 0);
    // Taking the views away releases the new model's controls as well. The queue is run once more
    // afterwards so that they are freed while views and log still exist.
    builder.SetViews(nullptr);
    builder.ProcessPostedMessages();
}

struct LoadableCase {
    const char16_t* Text;
    bool Loadable;
};

// GoogleTest finds this overload through the argument's namespace and uses it to show a failing
// case as its SQL text; without it the report would be a dump of the struct's bytes.
void PrintTo(const LoadableCase& c, std::ostream* out) { *out << Utf16ToUtf8(c.Text); }

class LoadableText : public ::testing::TestWithParam<LoadableCase> {};

TEST_P(LoadableText, OnlyQueriesAreLoadable) {
    // The provider is declared before the builder that keeps a pointer to it, so the builder is
    // destroyed first.
    TacUniversalSyntaxProvider universal;
    TacQueryBuilder builder(&universal);
    EXPECT_EQ(builder.IsQueryTextLoadable(GetParam().Text), GetParam().Loadable);
}

// A WITH clause is judged by the statement that follows it, and a VALUES list rules a text out
// wherever it stands: in FROM, in an IN list or after UNION. Quoted, "values" is an ordinary name
// and does no harm. Empty text is not loadable by this test, although SetQueryText accepts blank
// text as the empty query.
INSTANTIATE_TEST_SUITE_P(
    Texts, LoadableText,
    ::testing::Values(LoadableCase{u"select 1", true}, LoadableCase{u"((SELECT a FROM t))", true},
                      LoadableCase{u"(((", false}, LoadableCase{u"", false},
                      LoadableCase{u"INSERT INTO t VALUES (1)", false},
                      LoadableCase{u"WITH q AS (SELECT 1) SELECT * FROM q", true},
                      LoadableCase{u"WITH q AS (SELECT 1) INSERT INTO t SELECT * FROM q", false},
                      LoadableCase{u"WITH q AS (SELECT 1) UPDATE t SET a = 1", false},
                      LoadableCase{u"WITH q AS (SELECT 1) DELETE FROM t WHERE a IN (SELECT * FROM q)", false},
                      LoadableCase{u"with q as (select 1) merge into t using q on (1 = 1)", false},
                      LoadableCase{u"SELECT * FROM (VALUES (1, 2), (3, 4))", false},
                      LoadableCase{u"SELECT 1 WHERE 1 IN (values (1))", false},
                      LoadableCase{u"SELECT a FROM t UNION VALUES (1)", false},
                      LoadableCase{u"SELECT \"values\" FROM t", true}));

TEST_F(QueryBuilderTest, ATextThatIsNoQueryIsKeptAsTypedInSleepModeUntilAQueryIsSet) {
    Load(u"SELECT a FROM t");
    int slept = 0, woke = 0;
    builder.OnSleep = [&](TacQueryBuilder&) { ++slept; };
    builder.OnWake = [&](TacQueryBuilder&) { ++woke; };
    TacSQLBuilderPlainText plainText;
    plainText.SetQueryBuilder(&builder);

    // The double space and the line break are there to show that the text is kept character for
    // character and not printed anew from a model.
    const std::u16string typed = u"insert  into t\nvalues (1)";
    builder.SetQueryText(typed);
    EXPECT_TRUE(builder.Asleep());
    EXPECT_EQ(slept, 1);
    EXPECT_EQ(builder.QueryText(), typed);
    EXPECT_EQ(plainText.SQLText(), typed);
    EXPECT_EQ(builder.Query().GetUnionSubQueryCount(), 1);
    // The exact number of updates on falling asleep is left open; what matters is that the host
    // hears of the new text.
    EXPECT_GT(updates.Count, 0);

    // A loadable text ends sleep: the kept text is dropped, OnWake fires once, and QueryText is
    // again printed from the model.
    builder.SetQueryText(u"SELECT b FROM u");
    EXPECT_FALSE(builder.Asleep());
    EXPECT_EQ(woke, 1);
    EXPECT_EQ(builder.QueryText(), u"Select b From u");
}

TEST_F(QueryBuilderTest, WithoutSleepModeATextThatIsNoQueryGoesToTheParser) {
    // With sleep mode off there is nowhere to keep such a text, so the INSERT that would otherwise
    // be accepted raises a syntax error.
    builder.AllowSleepMode = false;
    EXPECT_THROW(builder.SetQueryText(u"INSERT INTO t VALUES (1)"), EacSQLError);
    EXPECT_FALSE(builder.Asleep());
}

TEST_F(QueryBuilderTest, ASyntaxErrorWhileAsleepKeepsTheKeptText) {
    builder.SetQueryText(u"DELETE FROM t");
    // The empty handler swallows the error so that the call below returns instead of raising.
    builder.OnSQLError = [](TacQueryBuilder&, const std::u16string&, const std::string&, const std::u16string&,
                            const TacPos&) {};
    // A malformed SELECT is treated as a query with an error, not as another text to keep, so it
    // does not replace the DELETE already held.
    builder.SetQueryText(u"SELECT a, FROM t");
    EXPECT_TRUE(builder.Asleep());
    EXPECT_EQ(builder.QueryText(), u"DELETE FROM t");
}

TEST_F(QueryBuilderTest, AModelChangeRefusedWhileAsleepIsUndoneByThePostedWork) {
    builder.SetQueryText(u"DELETE FROM t");
    // The host is asked before a model change may wake the builder; clearing allow refuses it.
    builder.OnWakeQuery = [](TacQueryBuilder&, bool& allow) { allow = false; };
    // The refusal does not stop the call: the added block is there when it returns, giving a count
    // of 2. The undo waits in the message queue, which keeps the model intact under the code that
    // is changing it, and brings the count back to 1.
    builder.Query().AddUnionSubQuery();
    EXPECT_EQ(builder.Query().GetUnionSubQueryCount(), 2);
    builder.ProcessPostedMessages();
    EXPECT_EQ(builder.Query().GetUnionSubQueryCount(), 1);
    EXPECT_TRUE(builder.Asleep());
    EXPECT_EQ(builder.QueryText(), u"DELETE FROM t");
}

TEST_F(QueryBuilderTest, AModelChangeAllowedWhileAsleepWakesTheBuilder) {
    builder.SetQueryText(u"DELETE FROM t");
    // No OnWakeQuery handler is set here, and without one the change is allowed. From then on the
    // text comes from the model, so the DELETE is gone.
    builder.Query().AddUnionSubQuery();
    EXPECT_FALSE(builder.Asleep());
    EXPECT_NE(builder.QueryText(), u"DELETE FROM t");
}

TEST_F(QueryBuilderTest, ASyntaxProviderChangeNotifiesAndAMetadataProviderChangeDoesNot) {
    Load(u"SELECT a FROM t");
    TacSQLBuilderPlainText plainText;
    plainText.SetQueryBuilder(&builder);
    int textUpdates = 0;
    plainText.OnSQLUpdated = [&](TacBaseSQLBuilder&) { ++textUpdates; };

    TacBaseMetadataProvider metadata;
    // A new metadata provider does not alter the text by itself, so neither the host nor the text
    // builder is told.
    builder.SetMetadataProvider(&metadata);
    EXPECT_EQ(updates.Count, 0);
    EXPECT_EQ(textUpdates, 0);

    TacSQL92SyntaxProvider other;
    // Syntax decides how SQL is written, so replacing the provider announces the text even though
    // it happens to read the same afterwards.
    builder.SetSyntaxProvider(&other);
    EXPECT_EQ(updates.Count, 1);
    EXPECT_EQ(textUpdates, 1);
    // The provider's settings count as a change of syntax too.
    other.SetIdentCaseSens(TacIdentCaseSensitivity::icsSensitiveLowerCase);
    EXPECT_EQ(updates.Count, 2);
    EXPECT_EQ(builder.QueryText(), u"Select a From t");
    // Both providers are locals, while the builder belongs to the fixture and outlives them, so
    // its pointers are cleared before they are destroyed.
    builder.SetSyntaxProvider(nullptr);
    builder.SetMetadataProvider(nullptr);
}

TEST_F(QueryBuilderTest, ASyntaxProviderChangeWhileAsleepWakesTheBuilder) {
    builder.SetQueryText(u"DELETE FROM t");
    TacSQL92SyntaxProvider other;
    builder.SetSyntaxProvider(&other);
    EXPECT_FALSE(builder.Asleep());
    // Waking by this route discards the kept text, and since no query was loaded the model prints
    // as empty.
    EXPECT_EQ(builder.QueryText(), u"");
    builder.SetSyntaxProvider(nullptr);
}

TEST_F(QueryBuilderTest, WithoutProvidersTextAndMetadataRaise) {
    TacBaseMetadataProvider metadata;
    builder.SetSyntaxProvider(nullptr);
    // Both actions go through one loop because they must fail with the same message: the syntax
    // provider is checked before anything else is done.
    for (const auto& action : std::vector<std::function<void()>>{[&] { builder.SetQueryText(u"SELECT 1"); },
                                                                 [&] { builder.ReloadMetadata(); }}) {
        try {
            action();
            // ADD_FAILURE records the failure and carries on, where FAIL would return and skip the
            // remaining cases and the detaching of the provider at the end.
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), "Syntax provider is not specified");
        }
    }
    // With a syntax provider present, ReloadMetadata gets past the first check and complains about
    // the metadata provider instead.
    TacSQL92SyntaxProvider provider;
    builder.SetSyntaxProvider(&provider);
    try {
        builder.ReloadMetadata();
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Metadata provider is not specified");
    }
    builder.SetSyntaxProvider(nullptr);
}

// A connection with one table and one view.
class TwoObjectsProvider : public TacBaseMetadataProvider {
public:
    void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter*,
                     const TSQLQualifiedName*) override {
        for (const char16_t* name : {u"ORDERS", u"BIG_ORDERS"}) {
            std::unique_ptr<TacMetadataObject> object;
            if (std::u16string(name) == u"ORDERS")
                object = std::make_unique<TacMetadataTable>(&container, context);
            else
                object = std::make_unique<TacMetadataView>(&container, context);
            // The identifier's handle is a temporary that lives to the end of the statement, which
            // keeps the node valid for the whole SetName call.
            object->SetName(TastTokenIdentifier::CreateWithCase(context, name, false).get());
            // The field list is marked as loaded although it is empty, so the objects count as
            // complete without any fields.
            object->GetFields().Loaded = true;
            // The container takes ownership, so object is empty after this line.
            container.AddObject(std::move(object));
        }
    }
    // Replaced by an empty body so that the base class's own loading of relations does not run.
    void LoadRelations(TacBaseSQLContext&, TacMetadataContainer&, const TacMetadataFilter*,
                       const TSQLQualifiedName*) override {}
};

TEST_F(QueryBuilderTest, ReloadMetadataFillsTheContainerWithoutNotifyingAndBindsTheNextText) {
    TwoObjectsProvider metadata;
    builder.SetMetadataProvider(&metadata);
    std::vector<std::u16string> filtered;
    // The handler hides whatever it is asked about and notes the name, so the checks below can
    // tell which objects the builder consults it on.
    builder.OnFilterView = [&](TacQueryBuilder&, const std::u16string& name, bool& visible) {
        filtered.push_back(name);
        visible = false;
    };
    builder.ReloadMetadata();
    EXPECT_EQ(builder.MetadataContainer().GetCount(), 2);
    EXPECT_EQ(updates.Count, 0);
    EXPECT_TRUE(builder.MetadataContainer().HasMetadata);
    // Calls made during the reload are forgotten here, leaving just those caused by the two
    // visibility checks. The table is visible without the handler being asked; the view is asked
    // about and hidden.
    filtered.clear();
    EXPECT_TRUE(builder.MetadataContainer().IsObjectVisible(builder.MetadataContainer().GetObject(0)));
    EXPECT_FALSE(builder.MetadataContainer().IsObjectVisible(builder.MetadataContainer().GetObject(1)));
    EXPECT_EQ(filtered, std::vector<std::u16string>{u"BIG_ORDERS"});

    // The stray entry shows that GetTableNames replaces the list's contents and does not append to
    // them. The call with true further down empties the list even though it has nothing to add.
    std::vector<std::u16string> names{u"left over"};
    builder.GetTableNames(names, false);
    EXPECT_EQ(names, std::vector<std::u16string>{u"ORDERS"});
    builder.GetTableNames(names, true);
    EXPECT_TRUE(names.empty());
    builder.GetViewNames(names, false);
    EXPECT_EQ(names, std::vector<std::u16string>{u"BIG_ORDERS"});
    // The name is written in lower case and still matches ORDERS, so the lookup follows the syntax
    // provider's rules and not plain string equality. The handle keeps the parsed node alive for
    // both checks.
    TastNodeHandle name = builder.SQLContext().ParseQualifiedName(u"orders");
    EXPECT_TRUE(builder.IsTableName(NodeCast<TSQLQualifiedName>(*name)));
    EXPECT_FALSE(builder.IsViewName(NodeCast<TSQLQualifiedName>(*name)));

    // Once this is set, a name missing from the metadata is treated as a syntax error at that
    // token, so "orders" loads and "nowhere" raises. The failed text leaves the earlier one in
    // place.
    builder.ParsingErrorOnUnknownObjects = true;
    EXPECT_NO_THROW(builder.SetQueryText(u"SELECT * FROM orders"));
    try {
        builder.SetQueryText(u"SELECT * FROM nowhere");
        FAIL() << "no error";
    } catch (const EacSQLError& error) {
        EXPECT_TRUE(error.Message().starts_with("Unknown object name: \"nowhere\"")) << error.Message();
        EXPECT_EQ(error.TokenText, u"nowhere");
    }
    // The table bound to the metadata is written by the name the metadata knows it by.
    EXPECT_EQ(builder.QueryText(), u"Select * From ORDERS");
    builder.SetMetadataProvider(nullptr);
}

// Statements that select everything from nothing count as empty; any clause that restricts, sorts or folds
// rows makes them a query of their own.
struct EmptyCase {
    const char16_t* Text;
    bool Empty;
};

void PrintTo(const EmptyCase& c, std::ostream* out) { *out << Utf16ToUtf8(c.Text); }

class EmptyStatement : public ::testing::TestWithParam<EmptyCase> {};

TEST_P(EmptyStatement, OnlyAStatementThatSelectsEverythingFromNothingIsEmpty) {
    TacUniversalSyntaxProvider universal;
    TacQueryBuilder builder(&universal);
    // Emptiness is checked twice: on the parsed statement directly, and through a full load, where
    // an empty statement must read back as no text at all.
    TastPtr<TSQLSelectStatement> statement = builder.ParseQueryText(GetParam().Text);
    EXPECT_EQ(TacQueryBuilder::IsEmptyStatement(*statement), GetParam().Empty);
    builder.SetQueryText(GetParam().Text);
    EXPECT_EQ(builder.QueryText().empty(), GetParam().Empty);
}

// Most of the false cases add one thing to SELECT *, so each clause is shown to matter by itself.
// A filter that can match nothing still counts, and a union of two empty selects is not empty.
INSTANTIATE_TEST_SUITE_P(Texts, EmptyStatement,
                         ::testing::Values(EmptyCase{u"", true}, EmptyCase{u"SELECT *", true},
                                           EmptyCase{u"SELECT * FROM t", false}, EmptyCase{u"SELECT a", false},
                                           EmptyCase{u"SELECT * WHERE 1 = 0", false},
                                           EmptyCase{u"SELECT * ORDER BY 1", false},
                                           EmptyCase{u"SELECT DISTINCT *", false},
                                           EmptyCase{u"SELECT * UNION SELECT *", false}));

TEST_F(QueryBuilderTest, ActiveSubQueryChangesWhileLockedAreAnnouncedOnceWhenTheLockEnds) {
    TacSubQuery& inner = TacQueryBuilderControlOwner::New<TacSubQuery>(builder.Query(), builder);
    int subQueryEvents = 0, unionEvents = 0;
    builder.OnActiveSubQueryChanged = [&](TacQueryBuilder&) { ++subQueryEvents; };
    builder.OnActiveUnionSubQueryChanged = [&](TacQueryBuilder&) { ++unionEvents; };

    builder.BeginUpdate();
    // The active sub-query goes inner, top, inner across two nested locks. The first EndUpdate
    // closes just the inner lock, so nothing fires until the second, which then reports the net
    // change once.
    builder.SetActiveSubQuery(&inner);
    builder.BeginUpdate();
    builder.SetActiveSubQuery(&builder.Query());
    builder.SetActiveSubQuery(&inner);
    builder.EndUpdate();
    EXPECT_EQ(subQueryEvents, 0);
    builder.EndUpdate();
    EXPECT_EQ(subQueryEvents, 1);
    EXPECT_EQ(unionEvents, 1);

    builder.BeginUpdate();
    // The new block becomes the active one of a sub-query that is already active, so the union
    // event fires again while the sub-query event stays at 1.
    inner.AddUnionSubQuery();
    builder.EndUpdate();
    EXPECT_EQ(subQueryEvents, 1);
    EXPECT_EQ(unionEvents, 2);

    // Outside a lock the change is announced at once. It also makes inner inactive, so freeing it
    // next leaves the active sub-query alone.
    builder.SetActiveSubQuery(&builder.Query());
    EXPECT_EQ(subQueryEvents, 2);
    inner.Free();
    EXPECT_EQ(builder.ActiveSubQuery(), &builder.Query());
}

TEST_F(QueryBuilderTest, FreeingTheActiveSubQueryMakesTheTopQueryActive) {
    TacSubQuery& inner = TacQueryBuilderControlOwner::New<TacSubQuery>(builder.Query(), builder);
    builder.SetActiveSubQuery(&inner);
    int events = 0;
    builder.OnActiveSubQueryChanged = [&](TacQueryBuilder&) { ++events; };
    // The builder must let go of its pointer to the active sub-query as that object dies. It falls
    // back to the top query and announces this once; inner must not be used after this line.
    inner.Free();
    EXPECT_EQ(builder.ActiveSubQuery(), &builder.Query());
    EXPECT_EQ(events, 1);
}

TEST_F(QueryBuilderTest, ALoadedTextMakesTheNewTopQueryActive) {
    TacSubQuery& inner = TacQueryBuilderControlOwner::New<TacSubQuery>(builder.Query(), builder);
    builder.SetActiveSubQuery(&inner);
    builder.SetQueryText(u"SELECT a FROM t");
    // Query is read again after the load and so names the new top query. The inner sub-query
    // belonged to the old model and went with it, which leaves a count of 1.
    EXPECT_EQ(builder.ActiveSubQuery(), &builder.Query());
    EXPECT_EQ(builder.GetSubQueryCount(), 1);
}

TEST_F(QueryBuilderTest, PrinterOptionsReachTheirPrinters) {
    TacBaseSQLContext& context = builder.SQLContext();
    // The option reaches the default, expanded and quoted printers, but the unquoted one must keep
    // icNone, since writing names bare is its purpose.
    builder.SetQuoteAllIdentifiers(true);
    EXPECT_EQ(context.DefaultPrinter().QuoteIdentifiers(), TacIdentQuotation::icAll);
    EXPECT_EQ(context.ExpandedPrinter().QuoteIdentifiers(), TacIdentQuotation::icAll);
    EXPECT_EQ(context.QuotedPrinter().QuoteIdentifiers(), TacIdentQuotation::icAll);
    EXPECT_EQ(context.UnquotedPrinter().QuoteIdentifiers(), TacIdentQuotation::icNone);
    EXPECT_TRUE(builder.QuoteAllIdentifiers());

    builder.SetUseAltNames(false);
    EXPECT_FALSE(context.UnquotedPrinter2().UseAltNames());
    EXPECT_FALSE(context.ExpandedPrinter().UseAltNames());
    // Switching the option back on reaches the default printer alone among those checked here;
    // both expanded printers stay without alternative names.
    builder.SetUseAltNames(true);
    EXPECT_TRUE(context.DefaultPrinter().UseAltNames());
    EXPECT_FALSE(context.ExpandedPrinter().UseAltNames());
    EXPECT_FALSE(context.ExpandedUnquotedPrinter().UseAltNames());

    builder.SetAsKeywordInObjectAlias(TacSkipKeywordMode::skPrintAlways);
    builder.SetObjectPrefixSkipping(TacObjectPrefixSkipping::opsSkipNone);
    // These two options have no exceptions, so the same values are expected from all six printers
    // listed.
    for (TSQLBuilderFast* printer :
         {&context.DefaultPrinter(), &context.QuotedPrinter(), &context.UnquotedPrinter(), &context.ExpandedPrinter(),
          &context.ExpandedUnquotedPrinter(), &context.UnquotedPrinter2()}) {
        EXPECT_EQ(printer->AsKeywordInObjectAlias(), TacSkipKeywordMode::skPrintAlways);
        EXPECT_EQ(printer->ObjectPrefixSkipping(), TacObjectPrefixSkipping::opsSkipNone);
    }
}

TEST_F(QueryBuilderTest, OptionsThatChangeHowNamesAreWrittenClearTheQuery) {
    Load(u"SELECT a FROM t");
    builder.SetQuoteAllIdentifiers(true);
    EXPECT_EQ(builder.QueryText(), u"");
    // The query was cleared by the change above, so it is loaded again. Setting the value already
    // held must then neither clear it nor notify.
    Load(u"SELECT a FROM t");
    builder.SetQuoteAllIdentifiers(true);
    EXPECT_EQ(updates.Count, 0);
    builder.SetObjectPrefixSkipping(TacObjectPrefixSkipping::opsSkipDatabase);
    EXPECT_EQ(builder.QueryText(), u"");
}

TEST_F(QueryBuilderTest, DragsUnknownToTheDiagramGoToTheHostWithTheActiveBlock) {
    Load(u"SELECT a FROM t");
    const std::any source = 7;
    // With no handlers set, a drag is refused and a drop is ignored without error.
    EXPECT_FALSE(builder.DoWorkAreaDragOver(source, 1, 2, TacQueryBuilder::TDragState::dsDragEnter));
    builder.DoWorkAreaDragDrop(source, 1, 2);

    TacUnionSubQuery* sender = nullptr;
    std::vector<int> seen;
    builder.OnDragOver = [&](TacUnionSubQuery& block, const std::any& dragged, int x, int y,
                             TacQueryBuilder::TDragState, bool& accept) {
        sender = &block;
        seen = {std::any_cast<int>(dragged), x, y};
        // Acceptance hangs on x so that both answers can be seen: x = 1 is accepted and x = 0
        // refused.
        accept = x > 0;
    };
    builder.OnDragDrop = [&](TacUnionSubQuery& block, const std::any& dragged, int x, int y) {
        sender = &block;
        // The extra trailing zero marks the entry as written by the drop handler, so the final
        // check cannot be met by a leftover from a drag-over.
        seen = {std::any_cast<int>(dragged), x, y, 0};
    };
    EXPECT_TRUE(builder.DoWorkAreaDragOver(source, 1, 2, TacQueryBuilder::TDragState::dsDragMove));
    EXPECT_FALSE(builder.DoWorkAreaDragOver(source, 0, 2, TacQueryBuilder::TDragState::dsDragMove));
    EXPECT_EQ(sender, &builder.Query().GetUnionSubQuery(0));
    builder.DoWorkAreaDragDrop(source, 3, 4);
    EXPECT_EQ(seen, (std::vector{7, 3, 4, 0}));
}

TEST_F(QueryBuilderTest, DisplaySettingsRefreshTheControlsOnlyWhenTheyChange) {
    int applied = 0;
    const EventToken token = builder.SettingsApplied.Add([&] { ++applied; });
    // A negative height is stored as 0. That equals the value already held, so it counts as no
    // change and no refresh follows.
    builder.SetMaxTableHeight(-3);
    EXPECT_EQ(builder.MaxTableHeight(), 0);
    EXPECT_EQ(applied, 0);
    // The first call changes the colour and the second repeats it, so with the font below the
    // total is two refreshes for three calls.
    builder.SetBkColor(0x102030);
    builder.SetBkColor(0x102030);
    TacFont font;
    font.Bold = true;
    builder.SetTableFont(font);
    EXPECT_EQ(applied, 2);
    // The handler refers to a local counter, and the builder outlives this function, so it is
    // removed before the counter goes away.
    builder.SettingsApplied.Remove(token);
}

// The builder owns one link painter, an Access-style one at first. Its class name is the property's value, and
// a name puts a new painter of that class in place (an unknown name an Access-style one). A change of the
// painter's colours refreshes the builder's controls while they exist.
TEST_F(QueryBuilderTest, TheLinkPainterIsAnObjectOfTheBuilders) {
    ASSERT_NE(builder.LinkPainter(), nullptr);
    EXPECT_EQ(builder.LinkPainterClassName(), "TacQueryBuilderLinkPainterAccess");
    EXPECT_EQ(builder.LinkPainter()->QueryBuilder(), &builder);
    // Columns are the name set, the class name then read back and the style. The lower-case row
    // shows that names are matched by exact case: it falls through to the Access style just as the
    // empty name does.
    const struct {
        const char* Set;
        const char* Read;
        const char* Style;
    } names[] = {{"TacQueryBuilderLinkPainterSimple", "TacQueryBuilderLinkPainterSimple", "Simple"},
                 {"TacQueryBuilderLinkPainterMSSQL", "TacQueryBuilderLinkPainterMSSQL", "MS SQL Style"},
                 {"tacquerybuilderlinkpaintersimple", "TacQueryBuilderLinkPainterAccess", "Access Style"},
                 {"", "TacQueryBuilderLinkPainterAccess", "Access Style"}};
    for (const auto& name : names) {
        builder.SetLinkPainterClassName(name.Set);
        EXPECT_EQ(builder.LinkPainterClassName(), name.Read) << name.Set;
        EXPECT_EQ(builder.LinkPainter()->GetStyleName(), name.Style) << name.Set;
        EXPECT_EQ(builder.LinkPainter()->QueryBuilder(), &builder) << name.Set;
    }
    // The builder may be left without a painter, and its class name then reads as empty. The
    // shared default painter stays available regardless.
    builder.SetLinkPainter(nullptr);
    EXPECT_EQ(builder.LinkPainterClassName(), "");
    EXPECT_EQ(DefaultLinkPainter().GetStyleName(), "Access Style");

    auto simple = std::make_unique<TacQueryBuilderLinkPainterSimple>(&builder);
    // The reference is taken before ownership moves to the builder. It stays good because moving a
    // unique_ptr does not move the object it points to.
    TacQueryBuilderLinkPainterSimple& painter = *simple;
    builder.SetLinkPainter(std::move(simple));
    EXPECT_EQ(builder.LinkPainter(), &painter);
    int applied = 0;
    const EventToken token = builder.SettingsApplied.Add([&] { ++applied; });
    // No controls exist yet, so there is nothing to refresh and the count stays at 0, though the
    // colour itself is stored.
    painter.SetLinkColor(0xFF0000);
    EXPECT_EQ(applied, 0);
    std::vector<std::string> log;
    FakeViews views(log);
    builder.SetViews(&views);
    builder.CreateControls();
    // The link colour was already set to this value before the controls existed, so repeating it
    // is no change and causes no refresh.
    painter.SetLinkColor(0xFF0000);
    painter.SetLinkShapesColor(0xFFFFFF);
    EXPECT_EQ(applied, 0);
    // Now that controls exist, two real changes of colour bring one refresh each.
    painter.SetLinkColor(0x0000FF);
    painter.SetMarkColor(0x00FF00);
    EXPECT_EQ(applied, 2);
    builder.SettingsApplied.Remove(token);
    builder.SetViews(nullptr);
    // The released controls are freed now, while the log they write to on their way out still exists.
    builder.ProcessPostedMessages();
}

// The icon and picture settings refresh the controls when they change; the expression column's width is the
// grid options' own, so the grid follows it through their change.
TEST_F(QueryBuilderTest, IconPictureAndExpressionWidthSettings) {
    EXPECT_TRUE(builder.UseTableIcons());
    EXPECT_EQ(builder.BkImageDarkness(), TacBkImageDarkness::bgidWhite);
    EXPECT_EQ(builder.ColumnWidthExpression(), 100);
    int applied = 0;
    const EventToken token = builder.SettingsApplied.Add([&] { ++applied; });
    // These are the values already checked above, so setting them again must not refresh; the
    // opposite values below count once each.
    builder.SetUseTableIcons(true);
    builder.SetBkImageDarkness(TacBkImageDarkness::bgidWhite);
    EXPECT_EQ(applied, 0);
    builder.SetUseTableIcons(false);
    builder.SetBkImageDarkness(TacBkImageDarkness::bgidDark);
    EXPECT_EQ(applied, 2);
    EXPECT_FALSE(builder.UseTableIcons());
    EXPECT_EQ(builder.BkImageDarkness(), TacBkImageDarkness::bgidDark);
    builder.SettingsApplied.Remove(token);

    int gridChanges = 0;
    const EventToken gridToken =
        builder.SelectListOptions().AddChangeHandler([&](TacUpdatablePersistent*) { ++gridChanges; });
    // 100 is the current width and is passed over, so just the step to 150 reaches the grid's
    // handler.
    builder.SetColumnWidthExpression(100);
    builder.SetColumnWidthExpression(150);
    EXPECT_EQ(gridChanges, 1);
    EXPECT_EQ(builder.SelectListOptions().ExpressionColumnWidth(), 150);
    // Set from the other side this time: the builder reads 120 because it keeps no copy of the
    // width that could fall out of step.
    builder.SelectListOptions().SetExpressionColumnWidth(120);
    EXPECT_EQ(builder.ColumnWidthExpression(), 120);
    builder.SelectListOptions().RemoveChangeHandler(gridToken);
}

} // namespace
} // namespace velmar::test

/*
 * Checks how TacBaseSQLContext turns text into syntax nodes, keeps a scanner and parser, announces
 * changes and passes metadata requests on. Text goes through a parse entry to the parser, and the
 * test provider notes in Built what the tree builder was handed, so the parsing tests compare that
 * string or the raised error instead of walking a tree. Those tests run once per dialect through
 * the fixture. The others build their own context, with no provider, with two, or with a metadata
 * connection whose recorded calls are compared. Providers are passed by address and stay owned by
 * the test.
 */
#include "TestMetadataProvider.h"
#include "TestSyntaxProvider.h"

#include "dialects/sql92/SQL92Dialect.h"
#include "dialects/sqlite/SQLiteDialect.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/SQLError.h"
#include "sql/engine/BaseParser.h"
#include "sql/engine/Dialect.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/FromObject.h"
#include "support/RaisedBy.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

class SQLContextTest : public testing::TestWithParam<const TacDialect*> {
protected:
    SQLContextTest() : provider(*GetParam()) { context.SetSyntaxProvider(&provider); }

    // Declared ahead of the context, so it is destroyed after it. In the other order the provider
    // would go first, and the context would drop it and fire a syntax change while the fixture is
    // being torn down.
    TestSyntaxProvider provider;
    TacBaseSQLContext context;
};

INSTANTIATE_TEST_SUITE_P(Dialects, SQLContextTest, testing::Values(&kSQL92Dialect, &kSQLiteDialect),
                         [](const testing::TestParamInfo<const TacDialect*>& dialect) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, and the names must differ, so a dialect added to
                             // the list needs a Name() that fits.
                             return std::string(dialect.param->Name());
                         });

using Entry = std::function<TastNodeHandle(TacBaseSQLContext&, const std::u16string&)>;

// One row of the entry table. Entry gives context methods with different parameters a single call
// shape, so one loop can drive them; the context arrives as an argument because each test instance
// has its own.
struct EntryCase {
    const char* Name;
    Entry Parse;
    std::u16string Text;
    // What the tree builder was handed; empty when the entry gives no node and builds nothing.
    std::string Built;
};

const Entry kSelect = [](TacBaseSQLContext& c, const std::u16string& t) { return c.ParseSelectStatement(t); };
const Entry kFrom = [](TacBaseSQLContext& c, const std::u16string& t) { return c.ParseFromObject(t); };
const Entry kExpression = [](TacBaseSQLContext& c, const std::u16string& t) { return c.ParseExpression(t); };
// The two condition entries differ in the first flag alone. With true, "= 1" gives no node because
// the left operand is missing; with false the same text is accepted as a whole condition.
const Entry kFullCondition = [](TacBaseSQLContext& c, const std::u16string& t) {
    return c.ParseCondition(t, true, false);
};
const Entry kCriteriaCell = [](TacBaseSQLContext& c, const std::u16string& t) {
    return c.ParseCondition(t, false, false);
};
const Entry kSelectItem = [](TacBaseSQLContext& c, const std::u16string& t) { return c.ParseSelectItem(t); };
const Entry kName = [](TacBaseSQLContext& c, const std::u16string& t) { return c.ParseQualifiedName(t); };
const Entry kIdentifier = [](TacBaseSQLContext& c, const std::u16string& t) { return c.ParseIdentifier(t); };
// Falls back to quoting when the text does not read as an identifier. For a"b the plain reading
// fails, then "a"b" fails because the inner quote closes the name early, and doubling it to "a""b"
// succeeds.
const Entry kIdentifierQuoted = [](TacBaseSQLContext& c, const std::u16string& t) {
    return c.ParseIdentifierQuoted(t);
};
const Entry kNameQuoted = [](TacBaseSQLContext& c, const std::u16string& t) { return c.ParseQualifiedNameQuoted(t); };

// Built holds the record's kind and then its tokens joined by single blanks, so "s.t  x" is
// expected as "s . t x". Blanks inside a quoted name belong to the token and are kept. Statements
// and FROM objects that do not parse are left out here, because they raise instead of giving an
// empty node.
const EntryCase kEntryCases[] = {
    {"statement", kSelect, u"select a from t", "SelectStatement: select a from t"},
    {"from object", kFrom, u"s.t  x", "FromObject: s . t x"},
    {"expression", kExpression, u"a + 1", "Expression: a + 1"},
    {"broken expression", kExpression, u"a +", ""},
    {"expression with a trailing word", kExpression, u"a b", ""},
    {"full condition", kFullCondition, u"a = 1", "SearchCondition: a = 1"},
    {"a full condition needs its left operand", kFullCondition, u"= 1", ""},
    {"criteria cell", kCriteriaCell, u"= 1", "SearchCondition: = 1"},
    {"select item", kSelectItem, u"a as b", "SelectItem: a as b"},
    {"empty select item", kSelectItem, u"", ""},
    {"qualified name", kName, u"s . t", "DatabaseObject: s . t"},
    {"empty qualified name", kName, u"", ""},
    {"identifier", kIdentifier, u"name", "Identifier: name"},
    {"quoted identifier", kIdentifier, u"\"a b\"", "Identifier: \"a b\""},
    {"identifier after a blank", kIdentifier, u" name", ""},
    {"identifier before a blank", kIdentifier, u"name ", ""},
    {"identifier after a comment", kIdentifier, u"/*c*/name", ""},
    {"empty identifier", kIdentifier, u"", ""},
    {"plain name, first try", kIdentifierQuoted, u"name", "Identifier: name"},
    {"blank, second try in quotes", kIdentifierQuoted, u" name", "Identifier: \" name\""},
    {"quote, third try doubled", kIdentifierQuoted, u"a\"b", "Identifier: \"a\"\"b\""},
    {"reserved word as a name", kNameQuoted, u"select", "DatabaseObject: \"select\""},
    {"empty name quoted", kNameQuoted, u"", ""},
};

TEST_P(SQLContextTest, EntriesHandTheirRecordsToTheBuilderOrGiveNoNode) {
    for (const EntryCase& c : kEntryCases) {
        SCOPED_TRACE(c.Name);
        // The rows share one provider, so records from the row before must go, or the size check
        // below would count them too.
        provider.Built.clear();
        const TastNodeHandle node = c.Parse(context, c.Text);
        if (c.Built.empty()) {
            EXPECT_FALSE(node);
            // The streamed part is evaluated only when the check fails, and then Built has an
            // element, so front() is valid there.
            EXPECT_TRUE(provider.Built.empty()) << provider.Built.front();
        } else {
            EXPECT_TRUE(node);
            // Has to be an ASSERT, since the next line reads element 0. When it fails, the
            // remaining rows are not run.
            ASSERT_EQ(provider.Built.size(), 1u);
            EXPECT_EQ(provider.Built[0], c.Built);
        }
    }
}

struct ErrorCase {
    const char* Name;
    Entry Parse;
    std::u16string Text;
    std::string Message;
    int Line;
    int Col;
};

const ErrorCase kErrorCases[] = {
    {"empty statement", kSelect, u"", "Invalid SELECT statement.\r\n Unexpected token \"EOF\" at line 1, pos 1", 1, 1},
    {"statement", kSelect, u"select a\nfrom t t t",
     "Invalid SELECT statement.\r\n Unexpected token \"t\" at line 2, pos 10", 2, 10},
    {"from object", kFrom, u"t x y", "Invalid FROM object expression\r\n Unexpected token \"y\" at line 1, pos 5", 1,
     5},
    {"empty from object", kFrom, u"", "Invalid FROM object expression\r\n Unexpected token \"EOF\" at line 1, pos 1", 1,
     1},
};

TEST_P(SQLContextTest, StatementsAndFromObjectsThatDoNotParseRaiseNamingTheToken) {
    for (const ErrorCase& c : kErrorCases) {
        SCOPED_TRACE(c.Name);
        try {
            c.Parse(context, c.Text);
            // Recorded without leaving the loop, so later rows still run. An exception of an
            // unrelated type is not caught below and ends the whole test.
            ADD_FAILURE() << "no error";
        } catch (const EacSQLError& error) {
            EXPECT_EQ(error.Message(), c.Message);
            EXPECT_EQ(error.Line, c.Line);
            EXPECT_EQ(error.Col, c.Col);
        }
    }
    // Built is not cleared between the rows, so this covers the whole table: the error comes
    // before the builder is handed anything.
    EXPECT_TRUE(provider.Built.empty());
}

TEST_P(SQLContextTest, PlainIdentifiers) {
    // Makes the provider turn down one word that otherwise reads well, to show that being plain
    // takes both the parser's reading and the provider's consent.
    provider.RefusedPlainName = u"refused";
    const struct {
        std::u16string Text;
        bool Plain;
    } cases[] = {
        {u"name", true},      {u"na me", false},  {u" name", false},   {u"", false},
        {u"\"name\"", false}, {u"select", false}, {u"refused", false}, {u"1a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(context.IsPlainIdentifier(c.Text), c.Plain) << std::string(c.Text.begin(), c.Text.end());
    // The identifier test keeps its scanner, which reads blanks; the parse entries still skip them.
    EXPECT_TRUE(context.ParseSelectStatement(u"select a from t"));
    // One record, from the statement above: asking whether a text is a plain identifier hands
    // nothing to the builder.
    EXPECT_TRUE(provider.Built.size() == 1);
}

// Plain words are answered without reading them; the answer must be the dialect's reading of the word.
TEST_P(SQLContextTest, PlainWordsAnswerAsTheDialectReadsThem) {
    provider.RefusedPlainName = u"refused";
    // The slow answer to compare with. Blanks and comments have to reach the parser as tokens, or
    // " name" would pass as an identifier, so both flags are set before Tokenize. The parser reads
    // from this same scanner, and the provider is asked only once the parser has recognised the
    // text.
    auto readsAsPlainIdentifier = [&](const std::u16string& text) {
        TacBaseScanner& scanner = context.GetScanner();
        scanner.SkipComments = false;
        scanner.SkipWhitespace = false;
        scanner.Tokenize(text);
        return context.GetParser().Recognize(TacParseEntry::Identifier) && provider.AcceptsPlainIdentifier(text);
    };
    // No expected answers are listed, because they may differ between dialects. The words sit near
    // the limits of a shortcut: single letters, digits and underscores inside, signs such as $ and
    // #, a letter outside ASCII, a leading digit and a length of 70.
    std::vector<std::u16string> words = {
        u"a",     u"Z",       u"a1", u"a_b", u"A_B9",    u"_a",  u"e",
        u"end",   u"endx",    u"x",  u"n",   u"b",       u"N1",  u"count",
        u"Count", u"refused", u"a$", u"a#",  u"a\u00e9", u"1e5", std::u16string(70, u'q')};
    const TacTokenVocabulary& vocabulary = GetParam()->Vocabulary();
    // Each keyword is tried as the vocabulary spells it, in lower case, and with "_1" added. The
    // last form would expose a lookup that compares only the beginning of a word.
    for (const int kind : vocabulary.KeywordKinds()) {
        const std::u16string keyword = Utf8ToUtf16(vocabulary.NameOf(kind));
        words.push_back(keyword);
        words.push_back(WideLowerCase(keyword));
        words.push_back(keyword + u"_1");
    }
    // The two sides are evaluated in an unspecified order on the same context, so the lambda sets
    // the scanner up on every call and relies on nothing left behind by the other side.
    for (const std::u16string& word : words)
        EXPECT_EQ(context.IsPlainIdentifier(word), readsAsPlainIdentifier(word)) << Utf16ToUtf8(word);
}

TEST_P(SQLContextTest, KeptScannerAndParserLastUntilTheSyntaxChanges) {
    TacBaseScanner& scanner = context.GetScanner();
    EXPECT_EQ(&context.GetParser().Scanner(), &scanner);
    context.GetScanner();
    EXPECT_EQ(provider.ScannersMade, 1);
    // A parse asks the provider for one more scanner and leaves the kept one in place, which is
    // why the GetScanner call after it does not raise the count above 2.
    context.ParseExpression(u"a");
    EXPECT_EQ(provider.ScannersMade, 2);
    context.GetScanner();
    EXPECT_EQ(provider.ScannersMade, 2);

    // A new case sensitivity counts as a syntax change and drops the kept scanner, so the
    // reference taken at the top must not be used from here on. Asking for the parser makes the
    // third scanner.
    provider.SetIdentCaseSens(TacIdentCaseSensitivity::icsNonSensitive);
    context.GetParser();
    EXPECT_EQ(provider.ScannersMade, 3);
}

TEST(SQLContextWithoutProviderTest, EntriesThatNeedTheDialectRaise) {
    TacBaseSQLContext context;
    const Entry raising[] = {kSelect, kFrom, kExpression, kFullCondition, kSelectItem};
    // Without a provider even the expression entry raises, although with one it answers unreadable
    // text with an empty node. Callers can thus tell a missing setup from a failed parse.
    for (const Entry& parse : raising)
        EXPECT_EQ(ErrorOf([&] { parse(context, u"a"); }), "Syntax provider is not specified");
    EXPECT_THROW(context.IsPlainIdentifier(u"a"), Exception);
    EXPECT_THROW(context.GetScanner(), Exception);
}

// With no dialect there is nothing to split or unquote by, so the whole text becomes one name
// part: "a.b" gives a count of 1, and blanks and quotes stay in the name.
TEST(SQLContextWithoutProviderTest, NamesAndIdentifiersAreTakenAsTheyStand) {
    TacBaseSQLContext context;
    for (const std::u16string text : {u"a.b", u" x ", u"\"q\""}) {
        SCOPED_TRACE(Utf16ToUtf8(text));
        const TastNodeHandle name = context.ParseQualifiedName(text);
        const auto* qualified = NodeAs<TSQLQualifiedName>(name.get());
        // Fatal, because the pointer is dereferenced next. It points into the node held by the
        // handle above, which therefore has to stay in scope.
        ASSERT_NE(qualified, nullptr);
        ASSERT_EQ(qualified->GetCount(), 1);
        EXPECT_EQ(qualified->NameParts().Parts, (std::vector<TacNamePart>{{text, true, false}}));
        const TastNodeHandle identifier = context.ParseIdentifier(text);
        ASSERT_NE(NodeAs<TastTokenIdentifier>(identifier.get()), nullptr);
        EXPECT_EQ(NodeAs<TastTokenIdentifier>(identifier.get())->NamePart(), (TacNamePart{text, true, false}));
    }
    EXPECT_FALSE(context.ParseQualifiedName(u""));
    EXPECT_FALSE(context.ParseIdentifier(u""));
}

TEST(SQLContextFromObjectTest, NewSourcesHoldCopiesOfNameAndAlias) {
    TestSyntaxProvider provider(kSQL92Dialect);
    TacBaseSQLContext context;
    context.SetSyntaxProvider(&provider);
    TastPtr<TSQLQualifiedName> name = NewNode<TSQLQualifiedName>(context);
    name->AddName(u"s", false);
    name->AddName(u"t", true);
    const TastPtr<TastTokenIdentifier> alias = TastTokenIdentifier::CreateWithCase(context, u"x", false);

    const TastPtr<TSQLFromObject> source = context.CreateFromObject(name.get(), alias.get());
    ASSERT_TRUE(source->ObjectName);
    EXPECT_NE(source->ObjectName.Get(), name.get());
    EXPECT_EQ(source->ObjectName->NameParts(), name->NameParts());
    // The copied name points back to the source that now holds it.
    EXPECT_EQ(source->ObjectName->Datasource.Get(), source.get());
    ASSERT_TRUE(source->Alias);
    ASSERT_TRUE(source->Alias->AliasName);
    EXPECT_NE(source->Alias->AliasName.Get(), alias.get());
    EXPECT_EQ(source->Alias->AliasName->NamePart(), alias->NamePart());
    // The copies outlive the nodes they were taken from.
    const TacQualifiedNameParts parts = name->NameParts();
    // The parts were copied out first, since nothing of the original name is left to compare with
    // after this.
    name.reset();
    EXPECT_EQ(source->ObjectName->NameParts(), parts);

    // Null arguments are allowed but treated differently: the source still gets an empty name
    // linked to it, while the alias stays unset. Code using a source has to check Alias before
    // following it.
    const TastPtr<TSQLFromObject> bare = context.CreateFromObject(nullptr, nullptr);
    ASSERT_TRUE(bare->ObjectName);
    EXPECT_TRUE(bare->ObjectName->IsEmpty());
    EXPECT_EQ(bare->ObjectName->Datasource.Get(), bare.get());
    EXPECT_FALSE(bare->Alias);
}

TEST(SQLContextNotificationTest, SyntaxChangesWithinOneUpdateNotifyOnce) {
    TestSyntaxProvider first(kSQL92Dialect);
    TestSyntaxProvider second(kSQLiteDialect);
    int fired = 0;
    TacBaseSQLContext context;
    context.AddSyntaxChangedHandler([&](TacBaseSQLContext* sender) {
        EXPECT_EQ(sender, &context);
        ++fired;
    });
    // Two changes inside one update collapse into a single call, made when the update ends; the
    // count is still 0 inside.
    context.WithinUpdate([&] {
        context.SetSyntaxProvider(&first);
        context.SetSyntaxProvider(&second);
        EXPECT_EQ(fired, 0);
    });
    EXPECT_EQ(fired, 1);
    // Setting the provider that is already in place is no change.
    context.SetSyntaxProvider(&second);
    EXPECT_EQ(fired, 1);
    // The first provider was replaced, so its changes no longer reach the context, while those of
    // the second do and raise the count to 2.
    first.SetIdentCaseSens(TacIdentCaseSensitivity::icsNonSensitive);
    EXPECT_EQ(fired, 1);
    second.SetIdentCaseSens(TacIdentCaseSensitivity::icsNonSensitive);
    EXPECT_EQ(fired, 2);
}

TEST(SQLContextNotificationTest, HandlersAddedOrRemovedWhileTheSyntaxChangeFires) {
    TestSyntaxProvider provider(kSQL92Dialect);
    std::vector<std::string> calls;
    // Declared before the handlers because the first one captures it by reference. It gets its
    // real value below, before the change fires.
    EventToken second = 0;
    TacBaseSQLContext context;
    context.AddSyntaxChangedHandler([&](TacBaseSQLContext*) {
        calls.push_back("first");
        context.RemoveSyntaxChangedHandler(second);
        // The size check limits this to the first run; without it, each further change would
        // register another handler.
        if (calls.size() == 1) context.AddSyntaxChangedHandler([&](TacBaseSQLContext*) { calls.push_back("added"); });
    });
    second = context.AddSyntaxChangedHandler([&](TacBaseSQLContext*) { calls.push_back("second"); });
    context.SetSyntaxProvider(&provider);
    // Changes to the list take effect within the running round: the removed handler is skipped
    // though it was registered when the round began, and the one added meanwhile is still called.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(SQLContextNotificationTest, DestroyedProvidersAreDropped) {
    int fired = 0;
    TacBaseSQLContext context;
    auto syntax = std::make_unique<TestSyntaxProvider>(kSQL92Dialect);
    auto metadata = std::make_unique<TestMetadataProvider>();
    context.SetSyntaxProvider(syntax.get());
    context.SetMetadataProvider(metadata.get());
    // Added after both providers are set, so the count of 1 below comes from the destruction
    // alone.
    context.AddSyntaxChangedHandler([&](TacBaseSQLContext*) { ++fired; });
    syntax.reset();
    EXPECT_EQ(context.SyntaxProvider(), nullptr);
    EXPECT_EQ(fired, 1);
    metadata.reset();
    EXPECT_EQ(context.MetadataProvider(), nullptr);
}

TEST(SQLContextNotificationTest, AssignTakesProvidersAndPrinterOptionsInOneChange) {
    TestSyntaxProvider provider(kSQL92Dialect);
    TestMetadataProvider metadata;
    TacBaseSQLContext source;
    source.SetSyntaxProvider(&provider);
    source.SetMetadataProvider(&metadata);
    source.DefaultPrinter().SetQuoteIdentifiers(TacIdentQuotation::icAll);
    source.UnquotedPrinter2().SetUseAltNames(false);

    int changes = 0;
    TacBaseSQLContext target;
    // Counts changes of any kind on the target. Two providers and two printer options arrive as
    // one change, because Assign groups them.
    target.AddChangeHandler([&](TacUpdatablePersistent*) { ++changes; });
    target.Assign(source);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(target.SyntaxProvider(), &provider);
    EXPECT_EQ(target.MetadataProvider(), &metadata);
    EXPECT_EQ(target.DefaultPrinter().QuoteIdentifiers(), TacIdentQuotation::icAll);
    EXPECT_FALSE(target.UnquotedPrinter2().UseAltNames());
    // The unquoted printer keeps its own setting and does not follow the default printer, which
    // now quotes everything.
    EXPECT_EQ(target.UnquotedPrinter().QuoteIdentifiers(), TacIdentQuotation::icNone);
    // A syntax provider is accepted by the compiler as an argument, so the wrong kind of source is
    // refused at run time.
    EXPECT_THROW(target.Assign(provider), EConvertError);
}

TEST(SQLContextMetadataTest, LoadingGoesThroughTheDialectToTheConnection) {
    TestSyntaxProvider provider(kSQL92Dialect);
    TestMetadataProvider connection;
    TacBaseSQLContext context;
    const auto loadEverything = [&] {
        context.LoadObjects(StandIn<TacMetadataContainer>(), nullptr, nullptr);
        context.LoadRelations(StandIn<TacMetadataContainer>(), nullptr, nullptr);
        context.LoadUserAggregates(StandIn<TacMetadataContainer>(), nullptr);
        context.LoadQueryFields(u"select 1", StandIn<TacMetadataFieldsList>());
    };
    // The first call that raises ends the lambda, so each of the two failing runs tests a single
    // call. The syntax provider is asked for before the metadata provider.
    EXPECT_EQ(ErrorOf(loadEverything), "Syntax provider is not specified");
    context.SetSyntaxProvider(&provider);
    EXPECT_EQ(ErrorOf(loadEverything), "Metadata provider is not specified");
    context.SetMetadataProvider(&connection);
    loadEverything();
    // Four loads leave three entries: user aggregates do not reach the connection with this
    // dialect, and query fields arrive as LoadFieldsOfSQL.
    EXPECT_EQ(connection.Calls, (std::vector<std::string>{"LoadObjects", "LoadRelations", "LoadFieldsOfSQL"}));
    EXPECT_EQ(connection.Context, &context);
}

// Answers no to databases and schemas whatever its base would say, to reach the refusals for both.
class FlatDialect : public TestSyntaxProvider {
public:
    FlatDialect() : TestSyntaxProvider(kSQLiteDialect) {}
    bool SupportsDatabases() const override { return false; }
    bool SupportsSchemas() const override { return false; }
};

TEST(SQLContextMetadataTest, DefaultsOfADialectWithoutDatabasesOrSchemas) {
    FlatDialect provider;
    TestMetadataProvider connection;
    TacBaseSQLContext context;
    context.SetSyntaxProvider(&provider);
    context.SetMetadataProvider(&connection);
    EXPECT_EQ(ErrorOf([&] { provider.GetDefaultDatabase(context); }),
              "The server doesn't support queries with objects from different databases.");
    EXPECT_EQ(ErrorOf([&] { provider.GetDefaultSchemas(context, StandIn<TSQLIdentifiersCollection>()); }),
              "The server doesn't support schemas.");
    EXPECT_TRUE(connection.Calls.empty());
    // Not set on the context, which still holds the flat one. The provider that is called decides
    // whether schemas exist, and the context supplies the connection.
    TestSyntaxProvider full(kSQL92Dialect);
    full.GetDefaultSchemas(context, StandIn<TSQLIdentifiersCollection>());
    EXPECT_EQ(connection.Calls, (std::vector<std::string>{"GetDefaultSchemas"}));
}

TEST(SQLContextMetadataTest, CanSelectFromOpensAnEmptyQueryOfTheObject) {
    TestMetadataProvider connection;
    TacBaseSQLContext context;
    EXPECT_FALSE(context.CanSelectFrom(u"s.t"));
    context.SetMetadataProvider(&connection);
    EXPECT_TRUE(context.CanSelectFrom(u"s.t"));
    // The condition is false for every row, so the server has to resolve the object but returns no
    // data. No syntax provider is needed, as the name goes into the query as given.
    EXPECT_EQ(connection.Sent, (std::vector<std::u16string>{u"select 1 as dummy_value from s.t where 0<>0"}));
    // A query that fails to open is sent and answered with false, so the count reaches 2. A
    // connection that cannot run queries gets none, and the count stays there.
    connection.Opens = false;
    EXPECT_FALSE(context.CanSelectFrom(u"s.t"));
    EXPECT_EQ(connection.Sent.size(), 2u);
    connection.CanRun = false;
    EXPECT_FALSE(context.CanSelectFrom(u"s.t"));
    EXPECT_EQ(connection.Sent.size(), 2u);
}

} // namespace
} // namespace velmar::test

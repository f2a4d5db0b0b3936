/*
 * Tests the SQL-92 syntax provider on three levels: its fixed answers and name lists, the settings
 * it copies, stores and reports, and the catalogue queries it sends through a connection. Test
 * connections take the place of a server: one refuses to open queries, the other records the SQL
 * sent and gives prepared rows, so the tests can compare both the query text and the fields loaded
 * from its answer. The last test goes through a parsing context to see the provider's answers put
 * to use.
 */
#include "SQL92Trees.h"
#include "dialects/ProviderLists.h"
#include "sql/RecordedCatalog.h"
#include "sql/StandIn.h"
#include "sql/TestMetadataProvider.h"

#include "rtl/Exception.h"
#include "sql/NameParts.h"
#include "sql/QueryBuilderError.h"
#include "sql/SQLBuilder.h"
#include "sql/WideStrings.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataObject.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace velmar::test {
namespace {

TEST(SQL92SyntaxProviderTest, ListsItsFunctionsAndSetOperatorsAndKeepsTheBaseOnes) {
    const TacSQL92SyntaxProvider provider;
    // Order and spelling both count in this comparison. The last test relies on the spelling,
    // where CHARACTER_LENGTH becomes Character_Length.
    EXPECT_EQ(
        Listed(&TacBaseSyntaxProvider::GetBuiltinFunctionNames, provider),
        (std::vector<std::u16string>{u"Position", u"Char_Length", u"Character_Length", u"Octet_Length", u"Bit_Length",
                                     u"Extract", u"SubString", u"Upper", u"Lower", u"Convert", u"Translate", u"Trim",
                                     u"Current_Time", u"Current_Timestamp", u"NullIf", u"Coalesce"}));
    EXPECT_EQ(Listed(&TacBaseSyntaxProvider::GetSetOperators, provider),
              (std::vector<std::u16string>{u"Union", u"Union All", u"Except", u"Intersect"}));

    const TacBaseSyntaxProvider base;
    // Pointers to members let one loop ask both providers the same four questions, so a dialect
    // list that differs from the base one fails here.
    for (auto list :
         {&TacBaseSyntaxProvider::GetStarAggregateNames, &TacBaseSyntaxProvider::GetNonDistinctAggregateNames,
          &TacBaseSyntaxProvider::GetDistinctAggregateNames, &TacBaseSyntaxProvider::GetComparisonOperators})
        EXPECT_EQ(Listed(list, provider), Listed(list, base));
}

TEST(SQL92SyntaxProviderTest, AnswersOfTheDialect) {
    const TacSQL92SyntaxProvider provider;
    EXPECT_EQ(provider.GetDescription(), u"ANSI SQL92");
    EXPECT_EQ(provider.GetIdentCaseSens(), TacIdentCaseSensitivity::icsNonSensitive);
    EXPECT_FALSE(provider.UseInformationSchema());
    EXPECT_TRUE(provider.SupportsDatabases());
    EXPECT_TRUE(provider.SupportsSchemas());
    EXPECT_EQ(provider.GetOpeningQuote(), u"\"");
    EXPECT_EQ(provider.GetClosingQuote(), u"\"");
    EXPECT_EQ(provider.GetUpperFunctionName(), u"upper");
    EXPECT_EQ(provider.DetectServer(StandIn<TacBaseMetadataProvider>()), 3);
    EXPECT_NE(provider.GetDialect(), nullptr);
}

TEST(SQL92SyntaxProviderTest, OnlyCharacterAndBinaryTypesCarryALength) {
    const TacSQL92SyntaxProvider provider;
    // The whole name is compared and case is ignored, so CHARACTER and National Character count as
    // types with a length.
    for (const char16_t* type : {u"char", u"CHARACTER", u"nchar", u"national char", u"National Character", u"VARCHAR",
                                 u"char varying", u"character varying", u"nvarchar", u"national char varying",
                                 u"national character varying", u"binary", u"varbinary"})
        EXPECT_FALSE(provider.HasNoLength(type)) << Utf16ToUtf8(type);
    // Near misses must not match: varchar2 has one character too many and "char " a trailing
    // blank, so neither a prefix test nor trimming would do.
    for (const char16_t* type : {u"integer", u"date", u"decimal", u"varchar2", u"char ", u"", u"bit varying"})
        EXPECT_TRUE(provider.HasNoLength(type)) << Utf16ToUtf8(type);
}

TEST(SQL92SyntaxProviderTest, AssignCopiesTheInformationSchemaSwitchOnlyFromAnotherSQL92Provider) {
    TacSQL92SyntaxProvider source;
    // The case rule and the schema switch move away from their defaults here, so that a value that
    // was not copied shows up.
    source.SetIdentCaseSens(TacIdentCaseSensitivity::icsSensitiveLowerCase);
    source.SetUseInformationSchema(true);
    source.SetDenyIntoClause(true);
    source.SetDetectServerVersion(false);

    TacSQL92SyntaxProvider target;
    int changes = 0;
    // The counter sees only the assignment, which must report one change for all the settings it
    // copies, not one for each.
    target.AddChangeHandler([&](TacUpdatablePersistent*) { ++changes; });
    target.Assign(source);
    EXPECT_EQ(target.GetIdentCaseSens(), TacIdentCaseSensitivity::icsSensitiveLowerCase);
    EXPECT_TRUE(target.UseInformationSchema());
    EXPECT_TRUE(target.DenyIntoClause());
    EXPECT_FALSE(target.DetectServerVersion());
    EXPECT_EQ(changes, 1);

    // Assigning from a plain base provider must leave the target's schema switch as it was, here
    // true.
    TacBaseSyntaxProvider other;
    other.SetIdentCaseSens(TacIdentCaseSensitivity::icsNonSensitive);
    TacSQL92SyntaxProvider fromOther;
    fromOther.SetUseInformationSchema(true);
    fromOther.Assign(other);
    EXPECT_EQ(fromOther.GetIdentCaseSens(), TacIdentCaseSensitivity::icsNonSensitive);
    EXPECT_TRUE(fromOther.UseInformationSchema());
    EXPECT_TRUE(fromOther.DetectServerVersion());

    // An off switch is copied too: the target had it on since the first assignment, and a source
    // with default settings turns it off again.
    const TacSQL92SyntaxProvider defaults;
    target.Assign(defaults);
    EXPECT_FALSE(target.UseInformationSchema());
}

TEST(SQL92SyntaxProviderTest, PublishesTheCaseRuleAndTheInformationSchemaSwitch) {
    TacSQL92SyntaxProvider provider;
    // Nothing is written while both published settings have their default values.
    EXPECT_TRUE(provider.WriteProperties().empty());
    int changes = 0;
    provider.AddChangeHandler([&](TacUpdatablePersistent*) { ++changes; });

    // Reading the schema switch raises no change report, whereas reading the case rule below
    // raises one.
    provider.ReadProperties({{"UseInformationSchema", "True", {}}});
    EXPECT_TRUE(provider.UseInformationSchema());
    EXPECT_EQ(changes, 0);
    provider.ReadProperties({{"IdentCaseSens", "icsSensitiveUpperCase", {}}});
    EXPECT_EQ(provider.GetIdentCaseSens(), TacIdentCaseSensitivity::icsSensitiveUpperCase);
    EXPECT_EQ(changes, 1);

    // The second read named only the case rule, yet the switch read before it is still on: a read
    // sets what it is given and leaves the rest alone.
    EXPECT_EQ(provider.WriteProperties(), (TacStoredProperties{{"IdentCaseSens", "icsSensitiveUpperCase", {}},
                                                               {"UseInformationSchema", "True", {}}}));
    // DenyIntoClause can be set in code but is not a stored property of this provider, so reading
    // it is an error and is not passed over.
    EXPECT_THROW(provider.ReadProperties({{"DenyIntoClause", "True", {}}}), EReadError);
}

// Metadata goes to the connection's catalogue queries only while the provider reads the INFORMATION_SCHEMA
// views, and to the metadata provider when they do not answer.
TEST(SQL92SyntaxProviderTest, ReadsTheInformationSchemaOnlyWhenToldTo) {
    SQL92Trees trees;
    TestMetadataProvider connection;
    // No query opens on this connection, so the second half shows what happens when the views give
    // no answer.
    connection.Opens = false;
    trees.Context.SetMetadataProvider(&connection);
    auto& container = StandIn<TacMetadataContainer>();

    // With the switch off the loads go straight to the metadata provider: both are recorded as
    // calls and no SQL is sent.
    trees.Provider.LoadObjects(trees.Context, container, nullptr, nullptr);
    trees.Provider.LoadRelations(trees.Context, container, nullptr, nullptr);
    EXPECT_FALSE(trees.Provider.GetDefaultDatabase(trees.Context));
    EXPECT_TRUE(connection.Sent.empty());
    EXPECT_EQ(connection.Calls, (std::vector<std::string>{"LoadObjects", "LoadRelations"}));

    trees.Provider.SetUseInformationSchema(true);
    // Cleared so that the same two entries can show that the loads reached the metadata provider
    // again, this time after the view queries failed. Sent needs no clearing, as it was just found
    // empty.
    connection.Calls.clear();
    trees.Provider.LoadObjects(trees.Context, container, nullptr, nullptr);
    trees.Provider.LoadRelations(trees.Context, container, nullptr, nullptr);
    EXPECT_FALSE(trees.Provider.GetDefaultDatabase(trees.Context));
    EXPECT_EQ(connection.Calls, (std::vector<std::string>{"LoadObjects", "LoadRelations"}));
    EXPECT_FALSE(connection.Sent.empty());
    for (const std::u16string& sql : connection.Sent)
        EXPECT_NE(WideLowerCase(sql).find(u"information_schema."), std::u16string::npos) << Utf16ToUtf8(sql);
}

// A table of the SQL-92 dialect reading the INFORMATION_SCHEMA views over a recorded connection that answers
// the column query with a key column and a nullable one.
struct ColumnQueryFixture {
    SQL92Trees Trees;
    RecordedCatalogProvider Connection;
    // The table takes the context in its constructor, so Trees must be declared before it. Members
    // are destroyed in reverse order, so the table also goes before its context.
    TacMetadataTable Table{nullptr, Trees.Context};

    // A null database leaves the table without one; a database of other than plain letters is quoted.
    explicit ColumnQueryFixture(const char16_t* database) {
        Trees.Context.SetMetadataProvider(&Connection);
        Trees.Provider.SetUseInformationSchema(true);
        if (database != nullptr) {
            TastPtr<TSQLQualifiedName> name = NewNode<TSQLQualifiedName>(Trees.Context);
            // The string view is needed to compare characters, since two plain pointers would
            // compare addresses. The flag asks for quotes, so SALES goes in bare and Sales 2
            // quoted.
            name->AddName(database, std::u16string_view(database) != u"SALES");
            Table.SetDatabase(name.get());
        }
        Table.SetSchema(TastTokenIdentifier::CreateWithCase(Trees.Context, u"dbo", false).get());
        // The apostrophe lets the queries show that it is doubled in a string literal: O'Hara
        // becomes 'O''Hara'.
        Table.SetName(TastTokenIdentifier::CreateWithCase(Trees.Context, u"O'Hara", true).get());
        // The answer is tied to a piece of the query text, its ORDER BY. A column counts as a key
        // when PRIMARY_KEY is not null: ID has its own name there, NAME has null. Columns the
        // query selects beyond these seven are left out of the answer, and the load does without
        // them.
        Connection.Answers.push_back({u"order by c.ORDINAL_POSITION",
                                      {{"COLUMN_NAME"},
                                       {"DATA_TYPE"},
                                       {"CHARACTER_MAXIMUM_LENGTH", ftInteger},
                                       {"NUMERIC_PRECISION", ftInteger},
                                       {"NUMERIC_SCALE", ftInteger},
                                       {"IS_NULLABLE"},
                                       {"PRIMARY_KEY"}},
                                      {{"ID", "numeric", Value::Null(), 10, 2, "NO", "ID"},
                                       {"NAME", "varchar", 40, Value::Null(), Value::Null(), "YES", Value::Null()}}});
    }
    // The prefix goes in front as it stands, so it must bring its own dot, and its quotes where
    // needed. The column query joins all three views, so a test that expects it opens all of them.
    void OpenViews(const std::u16string& prefix) {
        for (const char16_t* view : {u"INFORMATION_SCHEMA.COLUMNS", u"INFORMATION_SCHEMA.TABLE_CONSTRAINTS",
                                     u"INFORMATION_SCHEMA.CONSTRAINT_COLUMN_USAGE"})
            Connection.Selectable.insert(prefix + view);
    }
    void Load() { Trees.Provider.LoadFieldsFromCatalog(Trees.Context, Table); }
    int ColumnQueries() const { return Connection.CountSent(u"order by c.ORDINAL_POSITION"); }
};

TEST(SQL92SyntaxProviderTest, ColumnQueryKeepsTheDatabaseFormWhereOnlyTheUnprefixedViewsOpen) {
    ColumnQueryFixture f(u"SALES");
    f.OpenViews(u"");
    f.Load();
    // Stops the test before back() could be called on an empty list.
    ASSERT_EQ(f.ColumnQueries(), 1);
    // The whole text is compared, tabs and double blank included. The views still carry the SALES
    // prefix although only the bare names were opened.
    EXPECT_EQ(f.Connection.Sent.back(),
              u"select c.TABLE_CATALOG, c.TABLE_SCHEMA, c.TABLE_NAME, c.COLUMN_NAME, c.DATA_TYPE, "
              u"c.CHARACTER_MAXIMUM_LENGTH, c.NUMERIC_PRECISION, c.NUMERIC_SCALE, c.IS_NULLABLE, c.COLUMN_DEFAULT, "
              u"ccu.COLUMN_NAME as PRIMARY_KEY from SALES.INFORMATION_SCHEMA.COLUMNS c left join "
              u"(SALES.INFORMATION_SCHEMA.TABLE_CONSTRAINTS "
              u"tc inner join  SALES.INFORMATION_SCHEMA.CONSTRAINT_COLUMN_USAGE ccu on "
              u"\tccu.CONSTRAINT_NAME=tc.CONSTRAINT_NAME "
              u"and ccu.CONSTRAINT_SCHEMA=tc.CONSTRAINT_SCHEMA and \tccu.CONSTRAINT_CATALOG=tc.CONSTRAINT_CATALOG and "
              u"tc.CONSTRAINT_TYPE='PRIMARY KEY') on c.TABLE_NAME=tc.TABLE_NAME and c.TABLE_SCHEMA=tc.TABLE_SCHEMA and "
              u"c.TABLE_CATALOG=tc.TABLE_CATALOG and c.COLUMN_NAME=ccu.COLUMN_NAME where c.TABLE_CATALOG='SALES' and "
              u"c.TABLE_SCHEMA='dbo' and c.TABLE_NAME='O''Hara' order by c.ORDINAL_POSITION");

    const TacMetadataFieldsList& fields = f.Table.GetFields();
    ASSERT_EQ(fields.GetCount(), 2);
    const TacMetadataField& id = fields.GetItem(0);
    EXPECT_EQ(id.GetNameStrNotQuoted(), u"ID");
    EXPECT_EQ(id.FieldTypeName, u"numeric");
    EXPECT_EQ(id.Precision, 10);
    EXPECT_EQ(id.Scale, 2);
    EXPECT_TRUE(id.PrimaryKey);
    EXPECT_FALSE(id.Nullable);
    const TacMetadataField& name = fields.GetItem(1);
    EXPECT_EQ(name.Size, 40);
    EXPECT_FALSE(name.PrimaryKey);
    EXPECT_TRUE(name.Nullable);
}

TEST(SQL92SyntaxProviderTest, ColumnQueryWithoutADatabaseHasNoCatalogCondition) {
    ColumnQueryFixture f(nullptr);
    f.OpenViews(u"");
    f.Load();
    ASSERT_EQ(f.ColumnQueries(), 1);
    const std::u16string& sql = f.Connection.Sent.back();
    EXPECT_NE(sql.find(u" from INFORMATION_SCHEMA.COLUMNS c left join (INFORMATION_SCHEMA.TABLE_CONSTRAINTS tc"),
              std::u16string::npos);
    // The quote is part of the search text because the full query also has c.TABLE_CATALOG in its
    // select list and its join; only the comparison with a literal must be gone.
    EXPECT_EQ(sql.find(u"c.TABLE_CATALOG='"), std::u16string::npos);
    EXPECT_TRUE(sql.ends_with(u"where c.TABLE_SCHEMA='dbo' and c.TABLE_NAME='O''Hara' order by c.ORDINAL_POSITION"));
    EXPECT_EQ(f.Table.GetFields().GetCount(), 2);
}

// The views are named in the database's SQL form, and the catalogue column compared with its plain name.
TEST(SQL92SyntaxProviderTest, ColumnQueryQuotesADatabaseNameOnlyWhereItNamesTheViews) {
    ColumnQueryFixture f(u"Sales 2");
    f.OpenViews(u"\"Sales 2\".");
    f.Load();
    ASSERT_EQ(f.ColumnQueries(), 1);
    const std::u16string& sql = f.Connection.Sent.back();
    EXPECT_NE(sql.find(u" from \"Sales 2\".INFORMATION_SCHEMA.COLUMNS c "), std::u16string::npos);
    EXPECT_NE(sql.find(u"where c.TABLE_CATALOG='Sales 2' and "), std::u16string::npos);
}

TEST(SQL92SyntaxProviderTest, ColumnQueryIsNotSentWhenAViewDoesNotOpenOrTheSwitchIsOff) {
    ColumnQueryFixture closed(u"SALES");
    // CONSTRAINT_COLUMN_USAGE opens in neither form and TABLE_CONSTRAINTS only without the prefix,
    // so no form has all three views.
    closed.Connection.Selectable = {u"SALES.INFORMATION_SCHEMA.COLUMNS", u"INFORMATION_SCHEMA.COLUMNS",
                                    u"INFORMATION_SCHEMA.TABLE_CONSTRAINTS"};
    closed.Load();
    EXPECT_EQ(closed.ColumnQueries(), 0);
    EXPECT_EQ(closed.Table.GetFields().GetCount(), 0);

    ColumnQueryFixture off(u"SALES");
    off.OpenViews(u"SALES.");
    // The constructor turned the switch on. With all three views open, turning it off is what
    // stops the query.
    off.Trees.Provider.SetUseInformationSchema(false);
    off.Load();
    EXPECT_TRUE(off.Connection.Sent.empty());
}

TEST(SQL92SyntaxProviderTest, ColumnQueryErrorReachesTheCaller) {
    ColumnQueryFixture f(u"SALES");
    f.OpenViews(u"SALES.");
    // The views open but the column query has no answer, so it fails. Unlike a closed view, that
    // failure must not pass as a table without fields.
    f.Connection.Answers.clear();
    EXPECT_THROW(f.Load(), EacQueryBuilderError);
}

TacQualifiedNameParts OnePart(const char16_t* text) { return {{TacNamePart{text, false, false}}, {}}; }

// The context names the dialect's functions as the provider lists them and quotes names in its quotes.
TEST(SQL92SyntaxProviderTest, TheContextWritesByTheProvidersAnswers) {
    SQL92Trees trees;
    EXPECT_EQ(trees.Context.NormalizeFunctionName(OnePart(u"CHARACTER_LENGTH")), OnePart(u"Character_Length"));
    EXPECT_EQ(trees.Context.NormalizeFunctionName(OnePart(u"nullif")), OnePart(u"NullIf"));
    // current_date is not among the built-in names the provider lists, so there is no spelling to
    // offer and the result is empty.
    EXPECT_EQ(trees.Context.NormalizeFunctionName(OnePart(u"current_date")), std::nullopt);

    const TastNodeHandle statement = trees.Context.ParseSelectStatement(u"SELECT \"odd name\" FROM t");
    ASSERT_TRUE(statement);
    TSQLBuilderFast builder;
    EXPECT_EQ(NodeCast<TastNode>(*statement).GetSQLText(builder), u"Select \"odd name\" From t");
}

} // namespace
} // namespace velmar::test
